#pragma once
// What a field tile reads of the level it lies in: the clock's calendar and weather, the ground
// moisture and growth rate, whether the game is played in multiplayer, and the interface's
// message list. The level controller implements it
// and carries the scene tag "LevelController"; the tiles find it through that tag, so the
// fields module does not depend on the level module.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace game {

// The level controller's scene tag.
inline constexpr std::string_view kFieldHostTag = "LevelController";

// The first component of `level` that implements the interface `Host`; null without one. The
// Ref reads null once that component is destroyed.
template <class Host>
engine::Ref<Host> FindHostOn(const engine::SceneObject& level) {
  for (engine::Component* c : level.components())
    if (auto* h = dynamic_cast<Host*>(c)) return engine::Ref<Host>(h, *c);
  return nullptr;
}

class FieldHost {
 public:
  virtual int month() const = 0;  // the clock's monthCounter, 1 (March) to 12 (February)
  virtual int day() const = 0;    // the clock's dayCounter, 1 or 2
  virtual bool is_daytime() const = 0;
  virtual int weather_type() const = 0;        // the clock's weatherForecaster
  virtual float global_moisture() const = 0;  // the level's ground moisture, 0 to 100
  // Growth seconds a second: the level's daySpeed times the crop speed factor of the settings.
  virtual float growth_speed() const = 0;
  virtual bool playing_multiplayer() const = 0;
  // Queues a message for `seconds`; a message whose id is still queued is ignored.
  virtual void AddMessage(std::string_view id, std::string_view text, float seconds) = 0;

 protected:
  ~FieldHost() = default;
};

}  // namespace game
