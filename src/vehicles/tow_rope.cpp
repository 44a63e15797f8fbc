/*
 * Draws a rope as a line of points and ties the bodies at its first two ends together with a
 * spring joint. Regenerate replaces the joint and lays the points. LateUpdate then lays the points
 * afresh from the moving ends and lets go once the start or the first end is gone. It leaves the
 * joint alone otherwise, so a new end or length changes the pull only after another Regenerate.
 */
#include "vehicles/tow_rope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spring_joint.h"

namespace game {

namespace {

engine::RigidBody* BodyOf(const engine::Transform& t) { return t.object().GetComponentInParent<engine::RigidBody>(); }

}  // namespace

void TowRope::LayPoints() {
  points.clear();
  const engine::Transform* from = start.get();
  if (!from) return;
  engine::Vector3 a = from->position();
  points.push_back(a);
  for (const Segment& s : segments) {
    const engine::Transform* to = s.end.get();
    if (!to) break;
    const engine::Vector3 b = to->position();
    // A slack rope hangs by about a quarter of its spare length in the middle.
    const float spare = std::max(0.0f, s.length - engine::Vector3::Distance(a, b));
    // Counts from 1 because the segment's first point is already in the list: two whole segments
    // give 17 points.
    for (int i = 1; i <= kPointsPerSegment; ++i) {
      const float t = static_cast<float>(i) / kPointsPerSegment;
      engine::Vector3 p = engine::Vector3::Lerp(a, b, t);
      // The factor 4t(1 - t) is 0 at both ends and 1 halfway. A 10 m segment with ends 6 m apart
      // has 4 m spare, so its middle drops 1 m.
      p.y -= 0.25f * spare * 4 * t * (1 - t);
      points.push_back(p);
    }
    a = b;
  }
}

void TowRope::Regenerate() {
  Release();
  LayPoints();
  engine::Transform* from = start.get();
  engine::Transform* to = segments.empty() ? nullptr : segments.front().end.get();
  if (!from || !to) return;
  engine::RigidBody* a = BodyOf(*from);
  engine::RigidBody* b = BodyOf(*to);
  // A rope from a machine to itself pulls nothing.
  if (!a || !b || a == b) return;
  auto* joint = a->object().AddComponent<engine::SpringJoint>();
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetConnectedBody(b);
  joint->SetAnchor(a->transform().InverseTransformPoint(from->position()));
  joint->SetConnectedAnchor(b->transform().InverseTransformPoint(to->position()));
  joint->SetMinDistance(0);
  joint->SetMaxDistance(segments.front().length);
  joint->SetSpring(kSpring);
  joint->SetDamper(kDamper);
  joint->SetEnableCollision(true);
  joint_ = *joint;
}

void TowRope::Release() {
  if (engine::SpringJoint* j = joint_.get()) {
    j->SetEnabled(false);  // lets go now; the component goes at the end of the frame
    j->scene().Destroy(j);
  }
  joint_ = nullptr;
}

void TowRope::LateUpdate() {
  if (!start || segments.empty() || !segments.front().end) {
    Release();
    points.clear();
    return;
  }
  LayPoints();
}

}  // namespace game
