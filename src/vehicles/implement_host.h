#pragma once
// What implements and the hitches of vehicles read of the level they stand in: the level's list
// of implements, the field tile under a point, the driving and camera state, the multiplayer
// controller's network view that hitch replays go through, and the interface's return of lost
// equipment to the home lot. src/world/ puts one on the level controller's object (tag
// "LevelController"), so the vehicles module does not depend on the level module.
#include <functional>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace engine {
class NetworkView;
}

namespace game {

class FieldController;

class ImplementHost {
 public:
  // The level's implements and trailers (their root objects), in list order; entries may be null.
  virtual const std::vector<engine::Ref<engine::SceneObject>>& implements() const = 0;
  virtual void AddImplement(engine::SceneObject& implement) = 0;
  virtual void RemoveImplement(const engine::SceneObject& implement) = 0;
  // The tile 4 × floor(x / 256) + floor(z / 256) of a point on the map; null outside 0 <= x, z < 1024.
  virtual FieldController* FieldTileAt(const engine::Vector3& position) const = 0;
  virtual bool playing_multiplayer() const = 0;
  // The player sits in a vehicle; the root object of the vehicle driven (null when none).
  virtual bool is_driving() const = 0;
  virtual const engine::SceneObject* driven_vehicle() const = 0;
  // Where the player object stands and where the main camera is.
  virtual engine::Vector3 player_position() const = 0;
  virtual engine::Vector3 camera_position() const = 0;
  // Puts an implement that left the map on a free home lot space; false when none is free (it is
  // tried again next frame).
  virtual bool ResetEquipmentHome(engine::SceneObject& implement) = 0;
  // The multiplayer controller's view; null when there is none.
  virtual engine::NetworkView* multiplayer_view() const = 0;
  // The moisture of the standing crop, percent (what a harvest puts in a tank); 0 when the level
  // keeps none.
  virtual float global_crop_moisture() const { return 0; }
  // The farm's money, and a payment out of it: taken only when `amount` is strictly less than the
  // money (false: nothing changed, and the caller does not deliver). A level without money
  // refuses every payment.
  virtual double player_money() const { return 0; }
  virtual bool SubtractMoney(double amount) {
    (void)amount;
    return false;
  }
  // A client's purchase: `cost` goes to the master client, which takes it from the farm's money;
  // `answer` runs once with whether the master took it (at once with false when no master can be
  // asked). The caller delivers only on true.
  virtual void BuyFromMaster(float cost, std::function<void(bool accepted)> answer) {
    (void)cost;
    answer(false);
  }

  // The host on the level object of `scene`, found by the level controller's tag; null when none.
  static ImplementHost* Find(engine::Scene& scene);

 protected:
  ~ImplementHost() = default;
};

}  // namespace game
