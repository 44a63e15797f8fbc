#pragma once
// On a vehicle's or an implement's root object: when the network layer creates the object on a
// device that is not the master client (a copy of one another player bought or spawned), it is
// logged ("Spawned Vehicle", "Spawned Implement") and added to the level controller's Vehicles or
// Implements. The master and the device that made the object list it themselves.
#include "platform/core/component.h"

namespace game {

class NetworkSpawnListing : public engine::Component {
 public:
  enum class Kind { vehicle, implement };
  Kind kind = Kind::vehicle;

  void OnNetworkCreated(const engine::NetworkSpawnInfo& info) override;
};

}  // namespace game
