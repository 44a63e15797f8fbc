#pragma once
// Keeps an object's world pose in step: the owner's NetworkScene sends it; on every other device
// this component moves the object toward the last pose received, or puts it exactly there while
// the view's `teleport_only` is set. Sits on the same object as its NetworkView.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/net/network_body.h"
#include "platform/net/wire.h"

namespace engine {

class NetworkView;

class ObservedTransform : public Component {
 public:
  // How fast a copy closes on the received pose: the share of the gap left after one second is
  // exp(-smoothing).
  float smoothing = 10.0f;
  // Gaps this small are left alone rather than chased frame after frame (metres, degrees).
  float dead_band = 0.01f;
  float dead_band_degrees = 0.1f;
  // A component implementing NetworkBody on this object (the rigid body), or null: then the body
  // is moved instead of the transform, and its velocities are sent with the pose.
  Ref<Component> body;
  // While `teleport_only` is set, body corrections this small are skipped (metres).
  float body_teleport_dead_band = 0.05f;

  // The pose this device would send now.
  ViewState Capture() const;
  // A state from the owner, stamped with its network time.
  void Receive(const ViewState& state, double time);
  bool has_received() const { return has_target_; }
  const ViewState& received() const { return target_; }

  void Awake() override;
  void Update() override;

 private:
  NetworkBody* Body() const;

  Ref<NetworkView> view_;
  ViewState target_;
  double target_time_ = 0;
  bool has_target_ = false;
};

}  // namespace engine
