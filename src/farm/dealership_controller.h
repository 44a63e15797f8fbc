#pragma once
// The equipment dealership: tells the interface when the walking player stands at its door,
// finds a free lot space for newly bought equipment, and aims the showroom camera at the
// equipment on show and back home. In a multiplayer room only the master keeps it working.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {
class Camera;
}

namespace game {

class LevelController;

class DealershipController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kMarket;
  // A lot space is free when this box, centred kLotLift above it and aligned with the world
  // axes, touches no collider.
  static constexpr engine::Vector3 kLotHalfExtents{5, 1, 5};
  static constexpr float kLotLift = 1.5f;
  static constexpr float kDoorReach = 1;
  // The showroom camera's pose for a model without options, relative to the model.
  static constexpr engine::Vector3 kDefaultCameraPosition{-4, 2, 4};
  static constexpr engine::Vector3 kDefaultCameraRotation{7, 130, 0};

  engine::Ref<LevelController> LC;
  engine::Ref<engine::Camera> camera;  // the showroom camera (scene value)
  engine::Vector3 cam_start_pos;        // its home pose, taken at creation
  engine::Quaternion cam_start_rot;
  engine::Ref<engine::Transform> dealershipLotSpaces;    // its children, in order, are the spaces
  engine::Ref<engine::Transform> dealershipDoorTrigger;  // the point at the door
  bool showDealershipButton = false;
  engine::Ref<engine::Transform> money_symbol;

  // The first free lot space, or null when every one is taken.
  engine::Transform* FindLotSpace() const;
  // Puts the camera at `cam_pos` with Euler angles `cam_rotation` (degrees), both relative to
  // `equipment`, and keeps it a child of the dealership.
  void SetupCamera(engine::Transform& equipment, const engine::Vector3& cam_pos, const engine::Vector3& cam_rotation);
  // The camera back at its home pose.
  void ResetCamera();

  void Awake() override;
  void Update() override;

 private:
  LevelController* Level();
};

}  // namespace game
