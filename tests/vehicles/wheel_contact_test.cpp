// The wheels' ground casts on a flat ground: the shared buffer, the machine's own colliders,
// surface friction and mud.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/machine_fixture.h"
#include "vehicles/suspension.h"
#include "vehicles/transmission.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"
#include "vehicles/wheel_hit_buffer.h"

namespace game {
namespace {

using engine::Vector3;

class WheelContactTest : public ::testing::Test {
 protected:
  VehicleParent* Spawn(const Vector3& at, float terrain_modifier = 0) {
    engine::SceneObject* o = BuildVehicle(engine.scene(), test::SmallMachine());
    o->transform().SetPosition(at);
    VehicleParent* vp = o->GetComponent<VehicleParent>();
    for (auto& w : vp->wheels) w->terrain_modifier = terrain_modifier;
    return vp;
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine.Step(0.02f);
  }
  // Boxes of the machine itself stacked under its first wheel's cast, on a layer that passes
  // through the ground (the wheels' casts still see it).
  void AddOwnPlates(VehicleParent& vp, int count) {
    constexpr int kPlateLayer = 3;
    engine::Physics::Of(engine).IgnoreLayerCollision(kPlateLayer, engine::kGroundLayer);
    const Vector3 wheel_at = vp.wheels[0]->transform().parent()->local_position();  // its suspension
    for (int i = 0; i < count; ++i) {
      engine::SceneObject* plate = engine.scene().CreateObject("Plate", &vp.transform());
      plate->transform().SetLocalPosition(wheel_at + Vector3(0, -0.15f - 0.05f * i, 0));
      plate->SetLayer(kPlateLayer);
      plate->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.02f, 0.3f});
    }
  }
  engine::Engine engine;
};

TEST_F(WheelContactTest, CastsShareTheScenesBufferAndReadTheGroundsFriction) {
  test::AddFlatGround(engine.scene(), 0.6f);
  auto* shared = engine.scene().CreateObject("Level")->AddComponent<WheelHitBuffer>();
  VehicleParent* vp = Spawn({0, 1, 0});
  Run(100);
  EXPECT_EQ(vp->sharedWheelHits.get(), shared);
  EXPECT_EQ(vp->groundedWheels, 4);
  EXPECT_TRUE(shared->hits[0].collider) << "the last cast's hit is in the shared buffer";
  for (auto& w : vp->wheels) {
    EXPECT_FLOAT_EQ(w->contactPoint.surfaceFriction, 1.2f);
    EXPECT_EQ(w->contactPoint.surfaceType, -1);
  }
}

TEST_F(WheelContactTest, OwnCollidersAreLeftOutOfTheCast) {
  test::AddFlatGround(engine.scene());
  VehicleParent* one_plate = Spawn({-10, 1, 0});
  AddOwnPlates(*one_plate, 1);
  VehicleParent* five_plates = Spawn({10, 1, 0});
  AddOwnPlates(*five_plates, 5);
  VehicleParent* high = Spawn({0, 20, 30});
  AddOwnPlates(*high, 1);
  auto* high_body = high->GetComponent<engine::RigidBody>();
  high_body->SetKinematic(true);  // held far above the ground: its cast meets only its own plate
  Run(100);
  EXPECT_TRUE(one_plate->wheels[0]->grounded) << "its own plate is passed over";
  EXPECT_TRUE(five_plates->wheels[0]->grounded) << "own colliders never reach the five-hit buffer to crowd out the ground";
  EXPECT_TRUE(five_plates->wheels[1]->grounded);
  high_body->SetKinematic(false);
  high_body->SetUseGravity(false);
  Run(1);
  EXPECT_FALSE(high->wheels[0]->grounded);
}

TEST_F(WheelContactTest, MudLetsTheWheelsSinkByUpToTheSidewall) {
  test::AddFlatGround(engine.scene());
  VehicleParent* firm = Spawn({-5, 1, 0});
  VehicleParent* half = Spawn({0, 1, 0}, 0.5f);
  VehicleParent* deep = Spawn({5, 1, 0}, 1.3f);
  VehicleParent* negative = Spawn({10, 1, 0}, -0.5f);
  Run(150);
  const float y = firm->transform().position().y;
  // Sidewall 0.5 - 0.3 = 0.2 m: half mud sinks 0.1 m, deep mud the whole 0.2 m.
  EXPECT_NEAR(y - half->transform().position().y, 0.1f, 0.01f);
  EXPECT_NEAR(y - deep->transform().position().y, 0.2f, 0.01f);
  EXPECT_NEAR(y - negative->transform().position().y, 0, 0.005f);
}

TEST_F(WheelContactTest, SkidSteerModifierScalesTheTargetAndFlippedRimsTurnTheOtherWay) {
  test::AddFlatGround(engine.scene());
  VehicleParent* vp = Spawn({0, 1, 0});
  Run(50);
  vp->transmissions().front()->outputDrives.clear();  // the suspension's drive is set by hand
  Wheel& w = *vp->wheels[2];
  w.skidsteer_modifier = 0.4f;
  vp->suspensions()[2]->targetDrive->rpm = 500;
  vp->suspensions()[2]->targetDrive->torque = 0.1f;
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(w.actualTargetRPM, 200);

  // The same spin turns left and right rims in opposite senses about their own axles.
  Wheel& left = *vp->wheels[0];
  Wheel& right = *vp->wheels[1];
  ASSERT_TRUE(left.suspensionParent->flippedSide);
  ASSERT_FALSE(right.suspensionParent->flippedSide);
  left.rim->SetLocalRotation({});
  right.rim->SetLocalRotation({});
  vp->DisableWheels();  // the wheels step no more, so the spin stays as set for the frame
  left.currentRPM = right.currentRPM = 100;
  left.suspensionParent->SetEnabled(true);
  right.suspensionParent->SetEnabled(true);
  engine.Step(0.02f);
  const float l = left.rim->local_euler_angles().z;
  const float r = right.rim->local_euler_angles().z;
  EXPECT_NEAR(r, 2, 1e-3f);
  EXPECT_NEAR(l, 358, 1e-3f);
}

}  // namespace
}  // namespace game
