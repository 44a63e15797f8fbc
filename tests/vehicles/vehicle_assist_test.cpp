// Driving assists: the constructor defaults give downforce only; the grounded share; angular
// drag in the air.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/machine_fixture.h"
#include "vehicles/vehicle_assist.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"

namespace game {
namespace {

using engine::Vector3;

// A machine floating without gravity or ground, its wheels reported grounded as asked.
class AssistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject* o = BuildVehicle(engine.scene(), test::SmallMachine());
    vp = o->GetComponent<VehicleParent>();
    assist = o->GetComponent<VehicleAssist>();
    auto* rb = o->GetComponent<engine::RigidBody>();
    rb->SetUseGravity(false);
    rb->SetDrag(0);
    engine.Step(kDt);
  }
  // One step with the first `grounded` wheels on the ground (as their last cast left them).
  void Step(int grounded) {
    for (std::size_t i = 0; i < vp->wheels.size(); ++i) vp->wheels[i]->grounded = static_cast<int>(i) < grounded;
    engine.Step(kDt);
  }
  static constexpr float kDt = 0.02f;
  engine::Engine engine;
  VehicleParent* vp = nullptr;
  VehicleAssist* assist = nullptr;
};

TEST_F(AssistTest, DefaultsPushDownOnlyAndTheGroundedShareCounts) {
  vp->rb->SetVelocity({0, 0, 10});
  vp->rb->SetAngularVelocity({});
  Step(4);
  // 0.5 m/s² along the body's down axis at 10 m/s, nothing else.
  EXPECT_NEAR(vp->rb->velocity().y, -0.5f * kDt, 1e-4f);
  EXPECT_NEAR(vp->rb->velocity().z, 10, 1e-4f);
  EXPECT_NEAR(vp->rb->angular_velocity().Magnitude(), 0, 1e-4f);
  EXPECT_EQ(assist->groundedFactor, 1);

  assist->basedOnWheelsGrounded = true;
  vp->rb->SetVelocity({0, 0, 10});
  Step(3);
  EXPECT_EQ(assist->groundedFactor, 0) << "3 of 4 in whole numbers";
  EXPECT_NEAR(vp->rb->velocity().y, 0, 1e-5f);
}

TEST_F(AssistTest, AngularDragRisesWhileAirborneAndUpright) {
  assist->angularDragOnJump = true;
  const float initial = assist->initialAngularDrag;
  Step(4);
  EXPECT_EQ(assist->angDragTime, 20);
  int raised = 0;
  for (int i = 0; i < 15; ++i) {
    Step(0);
    if (vp->rb->angular_drag() == 10) ++raised;
  }
  EXPECT_EQ(raised, 9) << "20 hundredths at two a step, the last step back to the start value";
  EXPECT_FLOAT_EQ(vp->rb->angular_drag(), initial);
  Step(4);
  EXPECT_FLOAT_EQ(vp->rb->angular_drag(), initial);
}

}  // namespace
}  // namespace game
