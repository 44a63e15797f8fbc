#pragma once
// Base of the transmissions: sits on an engine's output drive, scales speed and torque by its
// ratio and hands them to its own output drives (the suspensions), whose feedback it passes back.
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class DriveForce;
class VehicleParent;

class Transmission : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kTransmission;
  float strength = 1;
  float health = 1;
  engine::Ref<VehicleParent> vp;
  engine::Ref<DriveForce> targetDrive;  // on the same object, fed by the engine
  engine::Ref<DriveForce> newDrive;     // added at start
  bool automatic = false;
  bool skidSteerDrive = false;
  bool skidsteersteering = false;  // split the drive between the sides by steering
  bool differential = true;        // outputs aim at speeds in proportion to their ground speeds
  bool legacyTorqueMultiplier = false;
  std::vector<engine::Ref<DriveForce>> outputDrives;
  float driveDividePower = 3;
  float maxRPM = -1;  // -1: taken from the drive curve at the next physics step

  void ResetMaxRPM() { maxRPM = -1; }
  // Hands newDrive to the active output drives and sets targetDrive's feedback from theirs.
  void SetOutputDrives(float ratio);

  virtual void StartTransmission();
  virtual void PhysicsStep() {}
  virtual void FrameStep() {}

  // Registers with its body (VehicleParent), which steps it.
  void Awake() override;
  void Start() override { StartTransmission(); }
  void Update() override { FrameStep(); }
  void OnDestroy() override;
};

}  // namespace game
