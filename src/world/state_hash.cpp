/*
 * Folds the state of a running game into one 64-bit number, value by value in a fixed order.
 * StateHash feeds the random source and the clock, then walks the scene's objects and passes on
 * those that carry a level controller or a field tile to AddLevel and AddTile. Each byte is mixed
 * into the result of all bytes before it, so adding, dropping or reordering a value here changes
 * the hash even for an unchanged game.
 */
#include "world/state_hash.h"

#include <string_view>
#include <type_traits>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"

namespace game {
namespace {

class Fnv1a {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ULL;
  }
  template <class T>
    requires std::is_arithmetic_v<T>
  void Add(T value) {
    // Takes the bytes as they lie in memory, so the type's width counts, and 0.0 and -0.0 hash
    // differently although they compare equal.
    Bytes(&value, sizeof value);
  }
  void Add(std::string_view text) {
    // The length goes first, so that "ab" followed by "c" does not feed the same bytes as "a"
    // followed by "bc".
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  void Add(const engine::Vector3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(const engine::Quaternion& q) {
    Add(q.x);
    Add(q.y);
    Add(q.z);
    Add(q.w);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void AddTile(Fnv1a& h, const FieldController& tile) {
  h.Add(tile.start_finished);
  // A tile that has not finished its start adds only the flag; its cells are not read.
  if (!tile.start_finished) return;
  for (int x = 0; x < kTileCells; ++x)
    for (int z = 0; z < kTileCells; ++z) {
      h.Add(static_cast<std::int32_t>(tile.cells.foliage_type_unchecked(x, z)));
      for (int layer = 0; layer < kFieldLayers; ++layer)
        h.Add(tile.cells.growth_data_unchecked(x, z, static_cast<FieldLayer>(layer)));
    }
}

void AddLevel(Fnv1a& h, const LevelController& level) {
  h.Add(level.PlayerMoney);
  h.Add(level.globalMoisture);
  h.Add(level.globalCropMoisture);
  h.Add(level.shader_snow_level);
  h.Add(level.shader_dead_level);
  if (const NimbrelMobileWeatherSystem_C* clock = level.weather.get()) {
    h.Add(clock->Hour);
    for (int counter : {clock->minuteCounter, clock->hourCounter, clock->dayCounter, clock->monthCounter,
                        clock->yearCounter, clock->weatherForecaster})
      h.Add(counter);
  }
}

}  // namespace

std::uint64_t StateHash(engine::Engine& engine) {
  Fnv1a h;
  for (std::uint64_t word : engine.random().state()) h.Add(word);
  const engine::Time& time = engine.time();
  h.Add(time.time_as_double());
  h.Add(time.frame_count());
  h.Add(time.fixed_step_count());
  for (engine::SceneObject* o : engine.scene().objects()) {
    h.Add(std::string_view(o->name()));
    h.Add(o->active_in_hierarchy());
    h.Add(o->transform().position());
    h.Add(o->transform().rotation());
    if (const auto* body = o->GetComponent<engine::RigidBody>()) {
      h.Add(body->velocity());
      h.Add(body->angular_velocity());
    }
    if (const auto* level = o->GetComponent<LevelController>()) AddLevel(h, *level);
    if (const auto* tile = o->GetComponent<FieldController>()) AddTile(h, *tile);
  }
  return h.value();
}

}  // namespace game
