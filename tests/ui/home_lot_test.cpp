// The search for a free home lot space and the move onto one.
#include <gtest/gtest.h>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/layer_mask.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "support/temp_data_folder.h"
#include "ui/interface_controller.h"

namespace game::test {
namespace {

// Three spaces 12 m apart on flat ground.
struct HomeLot {
  test_support::TempDataFolder data;  // the level's start-up saves its preferences
  engine::Engine engine;
  LevelController* level = nullptr;
  InterfaceController* ui = nullptr;
  std::vector<engine::Transform*> spaces;

  HomeLot() {
    engine.SetDataFolder(data.Path());
    level = engine.scene().CreateObject("LevelController")->AddComponent<LevelController>();
    ui = engine.scene().CreateObject("InterfaceController")->AddComponent<InterfaceController>();
    ui->LC = level;
    engine::SceneObject* lot = engine.scene().CreateObject("HomeLotSpaces");
    level->homeLotSpaces = &lot->transform();
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject* s = engine.scene().CreateObject("Space" + std::to_string(i), &lot->transform());
      s->transform().SetPosition({100.0f + 12.0f * static_cast<float>(i), 20, 50});
      spaces.push_back(&s->transform());
    }
    // The ground under them: its top lies below the tested box.
    Box("Ground", {112, 19.5f, 50}, {100, 1, 100});
  }
  engine::SceneObject* Box(const char* name, engine::Vector3 at, engine::Vector3 size, bool trigger = false) {
    engine::SceneObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }
};

TEST(HomeLotTest, FirstSpaceWhoseBoxTouchesNothing) {
  HomeLot lot;
  EXPECT_EQ(lot.ui->FindHomeLotSpace(), lot.spaces[0]) << "the ground does not take a space";

  // Something standing on space 0, just inside the box's corner (x 95..105, y 20.5..22.5).
  lot.Box("Tractor", {104.5f, 21, 54.5f}, {1, 1, 1});
  EXPECT_EQ(lot.ui->FindHomeLotSpace(), lot.spaces[1]);

  // An object on the ignore-raycast layer does not take space 1; a trigger does while queries
  // hit triggers.
  lot.Box("Marker", {112, 21, 50}, {2, 2, 2})->SetLayer(engine::kIgnoreRaycastLayer);
  EXPECT_EQ(lot.ui->FindHomeLotSpace(), lot.spaces[1]);
  lot.Box("Zone", {112, 21, 50}, {2, 2, 2}, /*trigger=*/true);
  EXPECT_EQ(lot.ui->FindHomeLotSpace(), lot.spaces[2]);
  engine::Physics::Of(lot.engine).SetQueriesHitTriggers(false);
  EXPECT_EQ(lot.ui->FindHomeLotSpace(), lot.spaces[1]);
  engine::Physics::Of(lot.engine).SetQueriesHitTriggers(true);

  // Just outside space 2's box: above it.
  lot.Box("Crane", {124, 23.1f, 50}, {2, 1, 2});
  EXPECT_EQ(lot.ui->FindHomeLotSpace(), lot.spaces[2]);
  lot.Box("Truck", {124, 21, 50}, {2, 2, 2});
  EXPECT_EQ(lot.ui->FindHomeLotSpace(), nullptr) << "every space taken";

  InterfaceController alone;
  EXPECT_EQ(alone.FindHomeLotSpace(), nullptr) << "no level";
}

TEST(HomeLotTest, PlacingStopsTheBody) {
  HomeLot lot;
  engine::SceneObject* baler = lot.Box("Baler", {300, 40, 300}, {2, 2, 2});
  auto* body = baler->AddComponent<engine::RigidBody>();
  body->SetVelocity({4, -9, 1});
  body->SetAngularVelocity({0, 2, 0});
  lot.spaces[1]->SetEulerAngles({0, 90, 0});
  InterfaceController::PlaceAtHomeLotSpace(baler->transform(), *lot.spaces[1], 1.0f);  // resting on the ground
  EXPECT_NEAR(engine::Vector3::Distance(baler->transform().position(), {112, 21, 50}), 0, 1e-4);
  EXPECT_NEAR(baler->transform().euler_angles().y, 90, 1e-3);
  EXPECT_EQ(body->velocity(), engine::Vector3::Zero());
  EXPECT_EQ(body->angular_velocity(), engine::Vector3::Zero());
  lot.engine.Step(0.02f);
  EXPECT_NEAR(baler->transform().position().y, 21, 0.01f) << "it starts from rest at the space";
}

}  // namespace
}  // namespace game::test
