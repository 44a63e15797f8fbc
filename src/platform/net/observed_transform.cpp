/*
 * Captures an object's pose for sending and, on copies owned elsewhere, moves the object toward
 * the last pose received. Receive stores the target and Update acts on it each frame, through the
 * NetworkBody when there is one and otherwise through the transform.
 */
#include "platform/net/observed_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"

namespace engine {
namespace {
// Received velocities carry a copy forward by at most this much of the message's age (seconds).
constexpr double kMaxExtrapolation = 0.5;
}  // namespace

void ObservedTransform::Awake() {
  view_ = GetComponent<NetworkView>();
  if (!view_) log::Warning("Network: ObservedTransform on '{}' has no NetworkView beside it", name());
}

NetworkBody* ObservedTransform::Body() const { return dynamic_cast<NetworkBody*>(body.get()); }

ViewState ObservedTransform::Capture() const {
  ViewState s;
  s.view = view_ ? view_->view_id() : kNoView;
  s.position = transform().position();
  s.rotation = transform().rotation();
  if (NetworkBody* b = Body()) {
    s.has_body = true;
    s.velocity = b->NetworkVelocity();
    s.angular_velocity = b->NetworkAngularVelocity();
  }
  return s;
}

void ObservedTransform::Receive(const ViewState& state, double time) {
  // The new state replaces the old one whole, so of several arriving between two updates the last
  // one counts.
  target_ = state;
  target_time_ = time;
  has_target_ = true;
}

void ObservedTransform::Update() {
  NetworkView* v = view_.get();
  // The owner's object is the source of the pose, so a target left from before a transfer must not
  // pull it back.
  if (!v || !has_target_ || v->IsMine()) return;
  NetworkBody* b = Body();
  const Vector3 pos = transform().position();
  const Quaternion rot = transform().rotation();

  if (v->teleport_only) {
    // Exactly the last pose received: no smoothing, no extrapolation.
    if (b) {
      if (Vector3::Distance(pos, target_.position) > body_teleport_dead_band) {
        b->ApplyNetworkPose(target_.position, target_.rotation, target_.velocity, target_.angular_velocity);
      }
    } else {
      transform().SetPositionAndRotation(target_.position, target_.rotation);
    }
    return;
  }

  Vector3 goal = target_.position;
  if (target_.has_body) {
    NetworkScene* n = NetworkScene::Of(engine());
    // At 10 m/s a state 0.2 s old puts the goal 2 m ahead, and one 3 s old counts as 0.5 s, so 5
    // m. A stamp ahead of the local clock counts as age 0.
    const double age = n ? std::clamp(n->client().Time() - target_time_, 0.0, kMaxExtrapolation) : 0.0;
    goal += target_.velocity * static_cast<float>(age);
  }
  const float gap = Vector3::Distance(pos, goal);
  const float angle = Quaternion::Angle(rot, target_.rotation);
  if (gap <= dead_band && angle <= dead_band_degrees) return;

  // The exponential makes the speed independent of frame rate: with smoothing 10, one 0.02 s frame
  // closes about 18% of the gap, as two 0.01 s frames do together.
  const float k = 1.0f - std::exp(-smoothing * time().unscaled_delta_time());
  const Vector3 next = Vector3::Lerp(pos, goal, k);
  const Quaternion next_rot = Quaternion::Slerp(rot, target_.rotation, k);
  if (b) {
    b->ApplyNetworkPose(next, next_rot, target_.velocity, target_.angular_velocity);
  } else {
    transform().SetPositionAndRotation(next, next_rot);
  }
}

}  // namespace engine
