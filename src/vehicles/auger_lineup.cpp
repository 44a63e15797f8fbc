/*
 * Each update eases the auger's base and then its tube by a share of the frame time, then measures
 * the outlet's distance, which decides whether the bin is kept.
 */
#include "vehicles/auger_lineup.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace game {

void AugerLineup::Update() {
  using engine::Quaternion;
  using engine::Vector3;
  const float dt = time().delta_time();
  distance = kNoBinDistance;
  engine::Transform* base = auger_base.get();
  engine::Transform* tube = auger_tube.get();
  const engine::Transform* bin = bin_top.get();
  if (!bin) {
    if (base) base->SetLocalRotation(Quaternion::Slerp(base->local_rotation(), Quaternion::Identity(), dt));
    if (tube) tube->SetLocalRotation(Quaternion::Slerp(tube->local_rotation(), Quaternion::Identity(), dt));
    return;
  }
  if (base) {
    Vector3 to_bin = bin->position() - base->position();
    to_bin.y = 0;
    // With the bin straight above or below the base there is no heading to turn to, so the base
    // keeps its rotation.
    if (to_bin.Magnitude() > 0)
      base->SetRotation(Quaternion::Slerp(base->rotation(), Quaternion::LookRotation(to_bin), dt));
  }
  if (base && tube) {
    const float theta = Vector3::Angle(base->forward(), bin->position() - tube->position());
    tube->SetLocalRotation(Quaternion::Slerp(tube->local_rotation(), Quaternion::Euler(-theta, 0, 0), dt * kTubeRate));
  }
  if (const engine::Transform* end = auger_end.get()) distance = Vector3::Distance(end->position(), bin->position());
  // Without an `auger_end` the distance is still 10, above the limit of 8, so the bin is dropped
  // in the same update.
  if (distance > kLoseDistance) bin_top.Reset();
}

}  // namespace game
