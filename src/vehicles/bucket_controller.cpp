/*
 * Keeps a bucket's load, tilt and motion current and mirrors the load into the implement's
 * storage. Start takes the load from storage, after which the fill is the master value and Update
 * writes it back every frame. Scooping relies on the angle and forward motion measured by the
 * latest Update, not on fresh readings.
 */
#include "vehicles/bucket_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/field_work.h"
#include "vehicles/implement_controller.h"

namespace game {

void BucketController::Awake() {
  if (!IC) IC = GetComponent<ImplementController>();
  // The bucket's own body is remembered apart from the one in use, as the fallback whenever no
  // vehicle carries it.
  own_rb_ = GetComponent<engine::RigidBody>();
  if (!bucket_rb) bucket_rb = own_rb_;
}

void BucketController::Start() {
  if (const ImplementController* ic = IC.get()) bucket_fill = std::clamp(static_cast<float>(ic->storage), 0.0f, bucket_size);
  // Matching the previous fill to the loaded one keeps the first frame from counting the stored
  // load as a change.
  prev_bucket_fill = bucket_fill;
  PlaceLoadSurface();
}

void BucketController::SetVehicleBody(engine::RigidBody* vehicle_body) {
  bucket_rb = vehicle_body ? engine::Ref<engine::RigidBody>(vehicle_body) : own_rb_;
}

void BucketController::ForgetVehicleBody() { bucket_rb = own_rb_; }

void BucketController::Update() {
  ImplementController* ic = IC.get();
  // A vehicle that went away while the bucket hung on it leaves it its own body.
  if (ic && !ic->connected_vehicle && bucket_rb != own_rb_) bucket_rb = own_rb_;
  const engine::RigidBody* rb = bucket_rb.get();
  if (!rb) return;

  const engine::Vector3 tip = bucket_tip ? bucket_tip->forward() : transform().forward();
  bucket_angle = tip.Magnitude() > 0 ? engine::Vector3::Angle(tip, engine::Vector3::Up()) : 0.0f;

  // Must come before the previous fill is overwritten. A drop from 10 to 9.8 gives a rate of 150,
  // and a rise of that size gives the same.
  particle_rate = std::abs(prev_bucket_fill - bucket_fill) * kParticlesPerUnit;
  prev_bucket_fill = bucket_fill;
  dumping = bucket_angle > kDumpAngle && bucket_fill > 0;
  particles_playing = dumping;

  PlaceLoadSurface();
  bucket_speed = engine::Vector3::Dot(rb->velocity(), transform().forward());
  moving_fwd = bucket_speed > kMovingForwardSpeed;
  // Storage holds the rounded load: a fill of 2.4 is stored as 2, while the fraction lives on in
  // the fill.
  if (ic) ic->storage = static_cast<int>(std::lround(bucket_fill));
}

void BucketController::PlaceLoadSurface() {
  engine::Transform* surface = bd_texture.get();
  if (!surface) return;
  surface->object().SetActive(bucket_fill >= kShownFill);
  const float f = bucket_size > 0 ? std::clamp(bucket_fill / bucket_size, 0.0f, 1.0f) : 0.0f;
  surface->SetLocalPosition(engine::Vector3::Lerp(bde_pos, bdf_pos, f));
  surface->SetLocalScale(engine::Vector3::Lerp(bde_scale, bdf_scale, f));
}

bool BucketController::ReceiveManure(int amount) {
  if (bucket_fill >= bucket_size || !moving_fwd) return false;
  if (!(bucket_angle > kScoopLowAngle && bucket_angle < kScoopHighAngle)) return false;
  // The load stops at capacity: 3 units into a bucket holding 9 of 10 leave it at 10, and the call
  // still reports success.
  bucket_fill = std::clamp(bucket_fill + static_cast<float>(amount), 0.0f, bucket_size);
  if (ImplementController* ic = IC.get()) field_work::AddDirt(*ic, kScoopDirt, kScoopVehicleDirt);
  return true;
}

}  // namespace game
