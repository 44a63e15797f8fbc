/*
 * Flies a plane along the children of a path transform, one frame at a time. A start method places
 * the body on the first point and clears the run's counters; Update then advances the target
 * point, hides the plane at the last one, and calls Steer before Spray so that spraying happens at
 * the new position. Steer and Spray share the current point, the path and the field set at the
 * start, and Steer relies on Update having checked that the path has points and clamped the index.
 */
#include "fields/crop_duster.h"

#include <algorithm>

#include "fields/field_controller.h"
#include "fields/field_host.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"

namespace game {
namespace math = engine::math;
using engine::Vector3;

namespace {

// Below this distance the way to a point has no direction to turn to.
constexpr float kNoDirection = 1e-6f;

}  // namespace

float CropDuster::AngleDir(const Vector3& fwd, const Vector3& targetDir, const Vector3& up) {
  // With forward +z and up +y, a target toward +x gives a cross product along +y and so 1; a
  // target toward -x gives -1.
  const float d = Vector3::Dot(Vector3::Cross(fwd, targetDir), up);
  return d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f;
}

float CropDuster::EngineTargetPitch(float pitch_deg) {
  // Angles above 180 stand for nose up: 10 gives 1.1, 350 gives 0.9, and 330 comes to -0.3, past
  // the limit, so 0.75. Nose down at 40 is capped at 1.25.
  const float q = pitch_deg <= 180 ? pitch_deg / 100 : (360 - pitch_deg) / -100;
  return q < -0.25f ? 0.75f : 1 + std::min(q, 0.25f);
}

engine::Transform& CropDuster::body() const { return plane ? *plane : transform(); }

int CropDuster::point_count() const { return points ? points->child_count() : 0; }

bool CropDuster::shown() const { return object().active_self(); }

void CropDuster::Show(bool on) { object().SetActive(on); }

void CropDuster::ResetRun() {
  ps_timer = 0;
  plumes_playing = false;
  money_spent = 0;
  cells_sprayed = 0;
}

bool CropDuster::StartDusting(FieldController& field) {
  engine::Transform* path = field.crop_dusting_points.get();
  if (!path || path->child_count() == 0) {
    engine::log::Warning("Crop duster \"{}\": tile \"{}\" has no crop-dusting path; the plane stays", name(),
                         field.name());
    return false;
  }
  FC = field;
  points = *path;
  engine::Transform& b = body();
  // The body is placed before it is turned, since LookAt works from the current position.
  b.SetPosition(path->GetChild(0)->position());
  if (path->child_count() > 1) b.LookAt(*path->GetChild(1));
  // A path of a single point has no second one to fly toward, so the index stays 0.
  current_point_index = std::min(1, path->child_count() - 1);
  ResetRun();
  return true;
}

bool CropDuster::StartFlyover(engine::Transform& path) {
  if (path.child_count() == 0) {
    engine::log::Warning("Crop duster \"{}\": flyover path \"{}\" has no points", name(), path.name());
    return false;
  }
  points = path;
  body().SetPosition(path.GetChild(0)->position());
  // The plane stands on this point already, so with a positive turn_dist the first Update moves on
  // to the next one, if there is one.
  current_point_index = 0;
  ResetRun();
  Show(true);
  return true;
}

void CropDuster::Start() {
  LC = scene().FindWithTag(kFieldHostTag);
  // A host set through SetHost before Start is kept; the tagged object is searched only when there
  // is none.
  if (engine::SceneObject* lc = LC.get(); lc && !host_) host_ = FindHostOn<CropDusterHost>(*lc);
}

void CropDuster::Update() {
  const int count = point_count();
  if (count == 0) {
    engine::log::Warning("Crop duster \"{}\" has no path to fly; it is hidden", name());
    Show(false);
    return;
  }
  const float dt = time().delta_time();
  const engine::Transform& path = *points;
  const auto point = [&](int k) { return path.GetChild(k)->position(); };
  const int last = count - 1;
  // Children may have been removed from the path since the last frame, and the index must stay
  // valid for GetChild here and in Steer.
  current_point_index = std::clamp(current_point_index, 0, last);
  engine::Transform& b = body();

  const Vector3 p = b.position();
  // Advances by one point a frame at most, measured from the position before this frame's move.
  if (current_point_index < last && Vector3::Distance(p, point(current_point_index)) < turn_dist)
    ++current_point_index;
  // Only the last point flown toward ends the flight: a path that passes near its end earlier
  // (a loop, a pattern folding back) is flown whole.
  if (current_point_index == last && Vector3::Distance(p, point(last)) < turn_dist) Show(false);

  Steer(dt);
  if (prop) prop->Rotate(Vector3::Forward(), kPropellerSpeed * dt, engine::Space::Self);
  const float target = EngineTargetPitch(b.local_euler_angles().x);
  // A 0.02 s frame closes 1% of the gap, taking a pitch of 1 to 1.0025 for a target of 1.25. The
  // clamp keeps a frame longer than 2 s from overshooting.
  engine_pitch += (target - engine_pitch) * math::Clamp01(dt * kSoundFollow);
  Spray(dt);
}

void CropDuster::Steer(float dt) {
  engine::Transform& b = body();
  b.Translate(Vector3::Forward() * (fly_velocity * dt), engine::Space::Self);

  const engine::Transform& path = *points;
  const Vector3 p = b.position();
  const Vector3 to_current = path.GetChild(current_point_index)->position() - p;
  // The limit is compared with the squared length, so it stands for 1 mm; a shorter vector has no
  // usable direction for LookRotation.
  if (to_current.SqrMagnitude() > kNoDirection)
    b.SetRotation(engine::Quaternion::Slerp(b.rotation(), engine::Quaternion::LookRotation(to_current),
                                            turn_velocity * dt));

  // On the last leg there is no further point, so the bank follows the point being flown toward.
  const int next = std::min(current_point_index + 1, path.child_count() - 1);
  const Vector3 to_next = path.GetChild(next)->position() - p;
  const float a = Vector3::Angle(to_next, transform().forward()) * math::Deg2Rad;
  const float s = AngleDir(b.forward(), to_next, Vector3::Up());
  // The bank grows with the angle to the next point: a rotate_speed of 30, a 0.02 s frame and 90
  // degrees (1.571 rad) roll the body by about 0.94 degrees.
  b.Rotate(Vector3::Forward(), rotate_speed * dt * a * s, engine::Space::Self);
}

void CropDuster::Spray(float dt) {
  if (!flyover_only && FC && trig && trig->enabled()) {
    const float amount = FC->FieldAction(FieldActionType::spray, CropType::none, *trig).x;
    if (amount > 0) {
      cells_sprayed += static_cast<int>(amount);
      // Money that does not cover the cells takes nothing; the spraying stands.
      const double cost = static_cast<double>(amount) * kCellPrice;
      // Twelve cells cost 3.996. Without a host, or when the payment is refused, money_spent stays
      // as it was while the cells still count as sprayed.
      if (CropDusterHost* h = host(); h && h->SubtractMoney(cost)) money_spent += cost;
      ps_timer = kPlumeTime;
    }
  }
  // Counted down after the refill above, so the plumes outlast gaps shorter than kPlumeTime
  // between sprayed cells. After a reset to 0, the first frame without spraying goes below 0 and
  // leaves them off.
  ps_timer -= dt;
  plumes_playing = ps_timer >= 0;
}

}  // namespace game
