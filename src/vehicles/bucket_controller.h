#pragma once
// A loader bucket, beside its implement's ImplementController. Each frame it measures its tilt
// (the angle of `bucket_tip`'s forward axis from world up: 90 level, more with the lip down), its
// speed along its own forward axis (of `bucket_rb`, the vehicle's body while hitched), whether it
// moves forward and whether it dumps (tipped past kDumpAngle with a load), and shows its load. It
// scoops manure from a pile (ReceiveManure) only held level enough and moving forward.
//
// The load is `bucket_fill`; the implement's `storage` follows it in whole units, so the body's
// mass and the saved implement carry it, and a bucket made with a stored load starts with it.
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace engine {
class Collider;
class RigidBody;
class Transform;
}  // namespace engine

namespace game {

class ImplementController;

class BucketController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kBucket;
  static constexpr float kDumpAngle = 110;      // degrees; beyond it a loaded bucket dumps
  static constexpr float kScoopLowAngle = 80;   // scooping between these, both excluded
  static constexpr float kScoopHighAngle = 110;
  static constexpr float kMovingForwardSpeed = 0.25f;  // m/s
  static constexpr float kParticlesPerUnit = 750;  // dump particles per unit of fill change a frame
  static constexpr float kScoopDirt = 0.003f, kScoopVehicleDirt = 0.002f;
  // The load surface shows from this fill on.
  static constexpr float kShownFill = 1;

  // --- Scene values.
  engine::Ref<ImplementController> IC;
  engine::Ref<engine::Transform> bucket_tip;  // its forward axis is the cutting direction
  engine::Ref<engine::Collider> bucket_trig;  // the inside volume, on an object named "BucketTrigger"
  float bucket_size = 0;                      // capacity
  engine::Vector3 bdf_pos, bdf_scale{1, 1, 1}, bde_pos, bde_scale{1, 1, 1};  // load surface full, empty
  engine::Ref<engine::Transform> bd_texture;  // the visible load surface; may be null
  float fill_multiplier = 1;

  // --- Runtime state.
  engine::Ref<engine::RigidBody> bucket_rb;  // the vehicle's body while hitched, else its own
  float bucket_fill = 0;
  float bucket_angle = 0;  // degrees, 0 to 180
  float bucket_speed = 0;  // m/s along the bucket's forward axis
  bool moving_fwd = false;
  bool dumping = false;
  float prev_bucket_fill = 0;
  // The dump particles as a window would draw them.
  bool particles_playing = false;
  float particle_rate = 0;

  // Takes `amount` of manure when not full, moving forward and held strictly between the scoop
  // angles: the fill grows (capped at bucket_size) and the bucket and its vehicle get dirtier.
  // False, changing nothing, otherwise.
  bool ReceiveManure(int amount);
  // The hitch gives the bucket its vehicle's body; unhitched it goes back to its own, so a bucket
  // left standing does not move with the machine that put it down.
  void SetVehicleBody(engine::RigidBody* vehicle_body);
  void ForgetVehicleBody();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void PlaceLoadSurface();
  engine::Ref<engine::RigidBody> own_rb_;
};

}  // namespace game
