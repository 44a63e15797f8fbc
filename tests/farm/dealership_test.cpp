// The dealership: its lot space search, the door flag, the showroom camera and the non-master
// switch-off.
#include <gtest/gtest.h>

#include <memory>

#include "farm/dealership_controller.h"
#include "level/level_fixture.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"

namespace game::test {
namespace {

// Two lot spaces 12 m apart on flat ground, the door at (0, 0, -10), the camera at its home pose.
struct Dealership : LevelFixture {
  DealershipController* dealer = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* sign = nullptr;
  std::vector<engine::Transform*> spaces;

  Dealership() {
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* o = scene.CreateObject("Dealership");
      dealer = o->AddComponent<DealershipController>();
      dealer->LC = level;
      engine::SceneObject* lot = scene.CreateObject("LotSpaces", &o->transform());
      for (int i = 0; i < 2; ++i) {
        engine::SceneObject* s = scene.CreateObject("Space", &lot->transform());
        s->transform().SetPosition({12.0f * static_cast<float>(i), 0, 0});
        spaces.push_back(&s->transform());
      }
      dealer->dealershipLotSpaces = &lot->transform();
      engine::SceneObject* door = scene.CreateObject("Door", &o->transform());
      door->transform().SetPosition({0, 0, -10});
      dealer->dealershipDoorTrigger = &door->transform();
      sign = scene.CreateObject("MoneySign", &o->transform());
      dealer->money_symbol = &sign->transform();
      engine::SceneObject* cam = scene.CreateObject("ShowroomCamera", &o->transform());
      cam->transform().SetPosition({3, 4, 5});
      cam->transform().SetEulerAngles({10, 20, 0});
      dealer->camera = cam->AddComponent<engine::Camera>();
      player = scene.CreateObject("Player");
      level->Player = player;
    });
    // The slab reaches from x = -24 to 36 and z = -30 to 30, so a search has to cope with a
    // collider under either space.
    Box({6, -0.5f, 0}, {60, 1, 60});  // the ground: its top is the spaces' height
  }
  void Box(engine::Vector3 at, engine::Vector3 size) {
    engine::SceneObject* o = engine.scene().CreateObject("Box");
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
  }
};

TEST(DealershipTest, TheFirstSpaceWhoseBoxSpansNothingIsFree) {
  const struct {
    const char* what;
    engine::Vector3 at;
    bool blocks;
  } cases[] = {
      {"a vehicle on the space", {0, 1, 0}, true},
      {"a vehicle 4 m to its side", {4, 1, 0}, true},
      {"a vehicle 6 m to its side", {-6, 1, 0}, false},
      {"something above the box (2.5 m)", {0, 3.1f, 0}, false},
      {"something just under the box's bottom (0.5 m)", {0, -0.1f, 0}, false},
  };
  for (const auto& c : cases) {
    Dealership d;
    EXPECT_EQ(d.dealer->FindLotSpace(), d.spaces[0]) << "the ground does not block";
    d.Box(c.at, {1, 1, 1});
    EXPECT_EQ(d.dealer->FindLotSpace(), c.blocks ? d.spaces[1] : d.spaces[0]) << c.what;
  }
  Dealership d;
  // At 20 m wide around x = 6, this one box runs from -4 to 16 and covers both spaces, and with
  // none left the search answers null.
  d.Box({6, 1, 0}, {20, 1, 2});
  EXPECT_EQ(d.dealer->FindLotSpace(), nullptr) << "every space taken";
}

// The door is at z = -10, so the player stands 0.5 m away in the first two cases and 1.1 m in the
// last. The cases share one dealership: the flag raised by the first has to drop again in the
// second, where only driving has changed.
TEST(DealershipTest, TheDoorButtonWantsThePlayerOnFootWithinAMetre) {
  Dealership d;
  const struct {
    engine::Vector3 at;
    bool driving, shown;
  } cases[] = {{{0, 0, -10.5f}, false, true}, {{0, 0, -10.5f}, true, false}, {{0, 0, -11.1f}, false, false}};
  for (const auto& c : cases) {
    d.player->transform().SetPosition(c.at);
    d.level->is_driving = c.driving;
    d.Step();
    EXPECT_EQ(d.dealer->showDealershipButton, c.shown) << c.at.z << (c.driving ? " driving" : " on foot");
  }
}

TEST(DealershipTest, TheCameraLooksFromTheEquipmentsPoseAndGoesHome) {
  Dealership d;
  engine::SceneObject* model = d.engine.scene().CreateObject("Model");
  // The model is both moved and turned, so a camera pose that ignored its position or its rotation
  // would miss the expected values.
  model->transform().SetPosition({50, 0, 20});
  model->transform().SetEulerAngles({0, 90, 0});
  engine::Transform& cam = d.dealer->camera->transform();
  // This is a copy taken before SetupCamera, since cam refers to the live transform, which moves.
  const engine::Vector3 home = cam.position();
  d.dealer->SetupCamera(model->transform(), DealershipController::kDefaultCameraPosition,
                        DealershipController::kDefaultCameraRotation);
  const engine::Vector3 want = model->transform().TransformPoint(DealershipController::kDefaultCameraPosition);
  EXPECT_NEAR(engine::Vector3::Distance(cam.position(), want), 0, 1e-4);
  // The angles are written out rather than read from kDefaultCameraRotation, so changing that
  // constant fails here. The model's rotation is the left factor, which makes the camera's angles
  // relative to the model.
  EXPECT_NEAR(engine::Quaternion::Angle(cam.rotation(), model->transform().rotation() *
                                                            engine::Quaternion::Euler(7, 130, 0)),
              0, 0.01);
  EXPECT_EQ(cam.parent(), &d.dealer->transform()) << "a child of the dealership again";
  d.dealer->ResetCamera();
  EXPECT_NEAR(engine::Vector3::Distance(cam.position(), home), 0, 1e-4);
  EXPECT_NEAR(engine::Quaternion::Angle(cam.rotation(), engine::Quaternion::Euler(10, 20, 0)), 0, 0.01);
}

TEST(DealershipTest, OnAPlayerWhoIsNotTheMasterItSwitchesOffInTheFirstFrameInARoom) {
  engine::LocalHub hub;
  // The hub is declared before the games, so it outlives the engines that take over its clients.
  Dealership master, joiner;
  std::unique_ptr<engine::NetworkClient> clients[] = {std::make_unique<engine::NetworkClient>(hub.NewClient()),
                                                      std::make_unique<engine::NetworkClient>(hub.NewClient())};
  Dealership* games[] = {&master, &joiner};
  engine::NetworkScene* nets[2];
  for (int i = 0; i < 2; ++i)
    nets[i] = games[i]->engine.AddSubsystem(std::make_unique<engine::NetworkScene>(games[i]->engine, std::move(clients[i])));
  const auto step = [&] {
    hub.Advance(0.1);
    master.Step();
    joiner.Step();
  };
  // Game 0 is in the room before game 1 connects, which makes it the master. Connecting and
  // joining progress only as steps run; each wait gives up after 20 steps, 2 s of hub time, and
  // leaves the asserts below to report it.
  for (int i = 0; i < 2; ++i) {
    nets[i]->client().ConnectUsingSettings("test");
    for (int k = 0; k < 20 && !nets[i]->client().IsConnected(); ++k) step();
    nets[i]->client().JoinOrCreateRoom("ROOM");
    for (int k = 0; k < 20 && !nets[i]->client().InRoom(); ++k) step();
    games[i]->level->playing_multiplayer = true;
  }
  ASSERT_TRUE(nets[0]->client().IsMasterClient());
  ASSERT_TRUE(nets[1]->client().InRoom() && !nets[1]->client().IsMasterClient());
  // The joiner switches off in this step, while its player is still at the origin, 10 m from the
  // door. The players move only afterwards, so the flag the joiner keeps is false, while the
  // master raises its own in the next step.
  step();
  for (Dealership* g : games) g->player->transform().SetPosition({0, 0, -10.5f});
  step();
  EXPECT_TRUE(master.dealer->enabled());
  EXPECT_TRUE(master.sign->active_self());
  EXPECT_TRUE(master.dealer->showDealershipButton);
  EXPECT_FALSE(joiner.dealer->enabled());
  EXPECT_FALSE(joiner.sign->active_self()) << "the money sign is hidden";
  EXPECT_FALSE(joiner.dealer->showDealershipButton) << "kept from the frame it switched off in";
}

}  // namespace
}  // namespace game::test
