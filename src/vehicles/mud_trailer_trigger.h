#pragma once
// A trigger volume on a vehicle that records the trailer (an object named "TrailerTriggerTrailer")
// or, in mud mode, the mud patch ("MudTrigger") the vehicle stands at, in the vehicle's hitches.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class VehicleHitches;

class MudTrailerTrigger : public engine::Component {
 public:
  static constexpr char kTrailerTriggerName[] = "TrailerTriggerTrailer";
  static constexpr char kMudTriggerName[] = "MudTrigger";

  engine::Ref<VehicleHitches> VC;  // on the trigger's root object, found at start
  bool is_mud_trigger = false;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
