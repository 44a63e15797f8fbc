/*
 * Changes the spring's settings one at a time: each setter writes its field of desc_ and then
 * calls Apply.
 */
#include "platform/physics/spring_joint.h"

namespace engine {

void SpringJoint::SetSpring(float s) {
  desc_.spring_force = s;
  Apply();
}
void SpringJoint::SetDamper(float d) {
  desc_.spring_damper = d;
  Apply();
}
void SpringJoint::SetMinDistance(float d) {
  desc_.min_distance = d;
  Apply();
}
void SpringJoint::SetMaxDistance(float d) {
  desc_.max_distance = d;
  Apply();
}

}  // namespace engine
