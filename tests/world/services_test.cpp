// The services and utility buttons in the game scene, pressed as the console's ui-click presses
// them: the walking header's teleports, the hunting stand's buttons with the save that follows,
// and the menu's services page hiring the crop duster while its mark follows the plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "farm/dealership_controller.h"
#include "farm/deer_stand.h"
#include "fields/crop_duster.h"
#include "fields/field_controller.h"
#include "platform/core/scene_object.h"
#include "platform/input/virtual_input.h"
#include "platform/math/mathf.h"
#include "platform/ui/ui_tree.h"
#include "save/save_routines.h"
#include "save/saved_transform.h"
#include "save/tagged_save_file.h"
#include "ui/interface_controller.h"
#include "ui/services_page.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/deer_stand_fixture.h"
#include "world/game_fixture.h"
#include "world/player_seat.h"
#include "world/templates.h"
#include "world/vehicle_spawn.h"

namespace game::test {
namespace {

constexpr float kFrame = 1.0f / 30;

struct ServicesGame : GameFixture {
  engine::UiTree& tree = engine::UiTree::Of(engine);
  InterfaceController* ic = engine.scene().FindObjectOfType<InterfaceController>();

  ServicesGame() {
    RegisterTemplates(engine);
    StartNewGame(*level, 1);
    Run(0.2f);
  }
  // One frame of the walking look turned by `x`.
  void Look(float x) {
    engine::VirtualInput& input = engine::VirtualInput::Of(engine);
    input.SetAxis(engine::axis::kLookX, x);
    engine.Step(kFrame);
    input.SetAxis(engine::axis::kLookX, 0);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Step(kFrame);
  }
  bool Shown(const std::string& name) {
    const engine::Widget* w = tree.Find(name);
    return w && tree.Shown(*w);
  }
  // A click of a shown button, then a frame.
  bool Click(const std::string& name) {
    const bool clicked = tree.Click(name);
    Run(kFrame);
    return clicked;
  }
  engine::Transform& Player() { return level->Player->transform(); }
  float Yaw() { return Player().euler_angles().y; }
};

TEST(Services, TheTeleportsPutTheWalkingPlayerAtTheirSpotsFacingNorth) {
  ServicesGame g;
  ASSERT_TRUE(g.level->game_loaded);
  const DealershipController* dealer = g.level->DLC.get();
  ASSERT_TRUE(dealer && dealer->dealershipDoorTrigger);
  // Turned away first, so that the new heading shows.
  for (int i = 0; i < 30; ++i) g.Look(1);
  ASSERT_GT(std::abs(engine::math::DeltaAngle(0, g.Yaw())), 30);

  ASSERT_TRUE(g.Click("buttonTeleportDealership"));
  EXPECT_LT(engine::Vector3::Distance(g.Player().position(), dealer->dealershipDoorTrigger->position()), 0.01f);
  EXPECT_NEAR(engine::math::DeltaAngle(0, g.Yaw()), 0, 0.01f);
  EXPECT_TRUE(dealer->showDealershipButton) << "the teleport lands at the door";
  g.Run(kFrame);  // the interface shows the door's button from the flag of the frame before
  EXPECT_TRUE(g.Shown("buttonDealershipPanel"));
  // The look turns on from the new heading, not from the one before the teleport.
  g.Look(1);
  const float one_step = std::abs(engine::math::DeltaAngle(0, g.Yaw()));
  EXPECT_GT(one_step, 0);
  EXPECT_LT(one_step, 10);

  ASSERT_TRUE(g.Click("buttonTeleportHome"));
  EXPECT_LT(engine::Vector3::Distance(g.Player().position(), InterfaceController::kTeleportHomeSpot), 0.01f);
  EXPECT_NEAR(engine::math::DeltaAngle(0, g.Yaw()), 0, 0.01f);
}

TEST(Services, TheTeleportsWaitWhileThePlayerSits) {
  ServicesGame g;
  VehicleParent* body = SpawnVehicle(g.engine, "Vehicles/Tractor_Mid_2WD", 320, 320, 0);
  ASSERT_TRUE(body);
  g.Run(0.5f);
  g.level->GetComponent<PlayerSeat>()->TakeSeatOf(*body->GetComponent<VehicleController>());
  g.Run(0.2f);
  ASSERT_TRUE(g.level->is_driving);
  const engine::Vector3 seated = g.Player().position();
  EXPECT_FALSE(g.ic->TeleportHome());
  EXPECT_FALSE(g.ic->TeleportDealership());
  EXPECT_EQ(g.Player().position(), seated);
  EXPECT_FALSE(g.Shown("buttonTeleportHome")) << "the walking header is down while driving";
}

TEST(Services, TheStandButtonsAndTheSaveFromTheStand) {
  ServicesGame g;
  const engine::Vector3 entrance{300, 26, 340}, interior{300, 30, 343};
  DeerStand& stand = AddStand(g, entrance, interior);
  g.Player().SetPosition(entrance + engine::Vector3(0.4f, 0, 0));
  g.Run(kFrame);
  ASSERT_TRUE(g.level->next_to_stand);
  ASSERT_TRUE(g.Click("buttonEnterStand"));
  EXPECT_EQ(g.level->active_deer_stand.get(), &stand);
  EXPECT_EQ(g.Player().position(), interior);
  EXPECT_TRUE(g.Shown("StandPanel"));
  EXPECT_FALSE(g.Shown("buttonEnterStand")) << "not offered from inside the stand";
  EXPECT_FALSE(g.ic->TeleportHome()) << "the stand keeps the player";
  EXPECT_EQ(g.Player().position(), interior);

  ASSERT_TRUE(g.level->SaveGame());
  g.Run(0.2f);
  SavedTransform saved{};
  ASSERT_TRUE(TaggedSaveFile::LoadValue(kPlayerPositionFile, saved));
  EXPECT_EQ(saved.local_position, entrance) << "saved on the ground at the entrance";
  EXPECT_EQ(g.Player().position(), interior);

  ASSERT_TRUE(g.Click("buttonExitStand"));
  EXPECT_FALSE(g.level->in_deer_stand);
  EXPECT_FALSE(stand.in_stand);
  EXPECT_FALSE(g.Shown("StandPanel"));
  // Climbed down, the character stands on the ground by the entrance.
  EXPECT_NEAR(g.Player().position().x, entrance.x, 0.01f);
  EXPECT_NEAR(g.Player().position().z, entrance.z, 0.01f);
}

TEST(Services, TheServicesPageHiresTheCropDusterAndMarksItsFlight) {
  ServicesGame g;
  const CropDuster* plane = g.level->CropDusterPlane.get();
  ASSERT_TRUE(plane);
  const double money = g.level->PlayerMoney;
  ASSERT_TRUE(g.Click("MenuButton"));
  ASSERT_TRUE(g.Click("MenuTabServices"));
  ASSERT_TRUE(g.Shown("ServicesPanel"));
  EXPECT_FALSE(g.Shown("CD_Hired"));
  // A tile without fields has no dusting path: its button takes no tap.
  for (int n = 0; n < LevelController::kFieldTileCount; ++n) {
    const FieldController* tile = g.level->FieldControllers[static_cast<std::size_t>(n)].get();
    EXPECT_EQ(g.tree.Find(CropDusterTileButton(n))->interactable, tile && tile->crop_dusting_points) << n;
  }
  ASSERT_TRUE(g.tree.Click(CropDusterTileButton(1)));
  EXPECT_TRUE(plane->shown());
  EXPECT_EQ(plane->FC.get(), g.level->FieldControllers[1].get());
  EXPECT_DOUBLE_EQ(g.level->PlayerMoney, money - LevelController::kCropDusterFee);
  g.Run(kFrame);
  EXPECT_TRUE(g.Shown("CD_Hired"));
  // The flight's end hides the plane, and the mark with it.
  g.level->CropDusterPlane->Show(false);
  g.Run(kFrame);
  EXPECT_FALSE(g.Shown("CD_Hired"));
}

}  // namespace
}  // namespace game::test
