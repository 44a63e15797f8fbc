#pragma once
#include "platform/physics/joint.h"

namespace engine {

// Holds the relative pose the bodies had when it was made.
class FixedJoint final : public Joint {
 public:
  FixedJoint() : Joint(JointType::Fixed) {}
};

}  // namespace engine
