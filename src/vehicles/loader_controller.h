#pragma once
// A vehicle's front loader (tractor, skid steer, wheel loader), on the loader's own object below
// the vehicle's root. The player's loader axes "Loader_Y" (arm lift) and "Loader_X" (tool tilt)
// drive the commanded angles at `loader_speed` and `bucket_speed` degrees a second; each frame the
// angles are kept within their hinge joints' limits and become the targets of the joints' springs
// (the spring and damper the template gave them stay). In a room the owner of the loader's view
// sends both angles every kSyncPeriod; the other devices ease their copy toward them at the same
// rates. In single player a parked loader is frozen.
//
// Each frame (Update):
//   1. the owner's message timer and "SyncLoaderPosition" (a master client only counts while it
//      drives this vehicle);
//   2. nothing more without VC, or in single player while the vehicle is not driven;
//   3. the loader's material shows the vehicle's dirt;
//   4. a remote copy moves toward the received angles;
//   5. and 6. the angles clamped to the joints' limits and handed to the springs;
//   7. the axes (single player, or the owner driving here; with a gamepad only while its left
//      bumper is held) move the angles, applied by 5 and 6 of the next frame;
//   8. the z-bar follows the tool's angle.
#include <memory>
#include <string_view>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/net/call_table.h"
#include "platform/physics/physics_types.h"
#include "vehicles/gamepad_mode.h"

namespace engine {
class HingeJoint;
class Material;
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class ImplementController;
class VehicleController;

class LoaderController : public engine::Component, public engine::CallReceiver {
 public:
  static constexpr int kExecutionOrder = order::kLoader;
  static constexpr std::string_view kSyncCall = "SyncLoaderPosition";  // (float l_angle, float b_angle)
  static constexpr float kSyncPeriod = 0.25f;  // s
  // An axis moves the loader only beyond this, either way.
  static constexpr float kAxisDeadZone = 0.05f;

  // --- Links (found at start when the template left them empty).
  engine::Ref<VehicleController> VC;  // on the loader's root object
  engine::Ref<engine::NetworkView> PV;  // on the loader's own object, else the vehicle's
  // The interface's input mode; when null, the vehicle's host's (none: keyboard or touch).
  engine::Ref<GamepadMode> input_mode;

  // --- Scene values.
  engine::Ref<engine::Transform> attachment_point;  // where tools attach
  engine::Ref<engine::Transform> z_bar;             // the linkage bar turned with the tool angle
  engine::Ref<engine::HingeJoint> loader_arms_joint;      // its limits bound loader_angle
  engine::Ref<engine::HingeJoint> bucket_attacher_joint;  // its limits bound bucket_angle
  float loader_speed = 20;  // degrees per second at full axis; also a remote copy's catch-up
  float bucket_speed = 40;
  float loader_scale = 1;  // a hitched tool's local scale
  float z_bar_max_angle = 0, z_bar_max_angle_bucket = 1;
  float loader_angle_move_snow = 0, bucket_angle_fill_snow = 0, bucket_angle_dump_snow = 0;
  std::shared_ptr<engine::Material> mat;  // the loader's material: dirt and the loader colour

  // --- Runtime state.
  engine::JointSpring loader_arms_joint_spring, bucket_attacher_joint_spring;  // taken at start
  float loader_angle = 0, bucket_angle = 0;  // degrees, commanded
  float loader_angle_mp = 0, bucket_angle_mp = 0;  // last received from the owner
  float mpSyncImplementDataTimer = 0;  // seconds since the last message

  // The tool on the loader: the vehicle's loader slot, or on a skid steer or wheel loader (whose
  // loader is the machine) its main hitch. Null when nothing is hitched.
  ImplementController* connected_implement() const;

  // Receiver of "SyncLoaderPosition": taken only from the owner of the loader's view, and only
  // finite angles.
  void SyncLoaderPosition(const engine::CallInfo& info, float l_angle, float b_angle);
  const engine::CallTableBase& Calls() const override;

  void Start() override;
  void Update() override;

 private:
  bool InMultiplayer() const;
  void Message(float dt);
  void ApplyJoints();
  void ReadAxes(float dt);
};

}  // namespace game
