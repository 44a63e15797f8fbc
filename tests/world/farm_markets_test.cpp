// The markets in the game scene, and bales bought at the yard in a room of two.
#include <gtest/gtest.h>

#include <memory>

#include "farm/dealership_controller.h"
#include "farm/grain_elevator.h"
#include "farm/livestock_yard_controller.h"
#include "level/level_controller.h"
#include "mapdata/farm_map.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/local_hub.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "world/bale_templates.h"
#include "world/farm_markets.h"
#include "world/game_fixture.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

// Height is ignored, and a point exactly on an edge counts as inside.
bool Inside(const engine::Vector3& p, const MapRect& r) { return p.x >= r.x0 && p.x <= r.x1 && p.z >= r.z0 && p.z <= r.z1; }

// A missing area throws, which fails the test there and then, so callers can use the result
// without a check.
const MapArea& Area(std::string_view name) {
  for (const MapArea& a : TheFarmMap().areas)
    if (a.name == name) return a;
  throw std::runtime_error("no area");
}

// The result is the axis-aligned box round the outline, so for an outline that is not such a
// rectangle Inside() also accepts points between the outline and its box.
MapRect Bounds(const MapArea& a) {
  // Starts inside out so that the first point replaces all four bounds: (3, 5) gives x0 = x1 = 3
  // and z0 = z1 = 5. An empty outline stays inside out, and Inside() is then false for any point.
  MapRect r{1e9, 1e9, -1e9, -1e9};
  for (const MapPoint& p : a.outline) r = {std::min(r.x0, p.x), std::min(r.z0, p.z), std::max(r.x1, p.x), std::max(r.z1, p.z)};
  return r;
}

TEST(FarmMarketsTest, TheMarketsStandInTheirYardsWithTheirLotsFree) {
  GameFixture g;
  LevelController* level = g.level;
  ASSERT_TRUE(level->GrainElevator && level->LYC && level->DLC);

  const MapRect town = Bounds(Area("town yard")), livestock = Bounds(Area("livestock yard"));
  EXPECT_TRUE(Inside(level->GrainElevator->transform().position(), town));
  EXPECT_TRUE(Inside(level->DLC->dealershipDoorTrigger->position(), town));
  EXPECT_GT(level->GrainElevator->corn_multiplier[0], 0) << "seeded at creation";

  // The yard's 15 bale places and the dealership's spaces lie in their yards on level ground.
  LivestockYardController& yard = *level->LYC;
  for (int i = 0; i < LivestockYardController::kBaleLotPlaces; ++i) {
    // The places run toward lower x, 2 apart: place 14 lies 28 from the first.
    const engine::Vector3 place = yard.bale_lot_first - engine::Vector3(2.0f * i, 0, 0);
    // Two opposite corners are enough for the 6 by 10 rectangle round the place, since the bounds
    // are axis-aligned.
    EXPECT_TRUE(Inside(place - engine::Vector3(3, 0, 5), livestock) && Inside(place + engine::Vector3(3, 0, 5), livestock)) << i;
  }
  EXPECT_EQ(yard.FindLotSpace(), yard.bale_lot_first) << "the ground does not take the first place";
  const auto spaces = level->DLC->dealershipLotSpaces->children();
  // Must stop here when empty, because front() below needs an element.
  ASSERT_FALSE(spaces.empty());
  for (engine::Transform* s : spaces) EXPECT_TRUE(Inside(s->position(), town)) << s->object().name();
  EXPECT_EQ(level->DLC->FindLotSpace(), spaces.front());
}

// One device of a room: the level controller, the yard with its scene view and the bale
// templates, on a ground box under the bale lot.
struct Device {
  // Each device has an engine and scene of its own; the two share only the hub. The engine owns
  // the network scene, so the raw pointers below are good only as long as it lives.
  engine::Engine engine;
  engine::NetworkScene* net = nullptr;
  LevelController* level = nullptr;
  LivestockYardController* yard = nullptr;

  explicit Device(engine::LocalHub& hub) {
    net = engine.AddSubsystem(std::make_unique<engine::NetworkScene>(engine, std::make_unique<engine::NetworkClient>(hub.NewClient())));
    RegisterBaleTemplates(engine);
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* lo = scene.CreateObject("LevelController");
      lo->SetTag(kLevelControllerTag);
      level = lo->AddComponent<LevelController>();
      engine::SceneObject* yo = scene.CreateObject("LivestockYard");
      auto* view = yo->AddComponent<engine::NetworkView>();
      // Both devices give their yard's view this same id, so that the two copies stand for one
      // networked object.
      view->scene_view_id = kLivestockYardViewId;
      yard = yo->AddComponent<LivestockYardController>();
      yard->PV = view;
      yard->LC = level;
      yard->bale_lot_first = {100, 20, 50};
      engine::SceneObject* ground = scene.CreateObject("Ground");
      // Centre 19 and height 2 put the top at y = 20, the height of the lot. In x the box spans 30
      // to 130, which covers the places from 100 down to 72.
      ground->transform().SetPosition({80, 19, 50});
      ground->AddComponent<engine::BoxCollider>()->SetSize({100, 2, 40});
    });
    level->PlayerMoney = 1000;
  }
};

TEST(FarmMarketsTest, BalesBoughtAnywhereAreMadeByTheMasterAndListedOncePerDevice) {
  engine::LocalHub hub;
  Device master(hub), client(hub);
  // The hub's clock and both engines advance by the same 0.02 s, so step(5) gives a request and
  // its answer 0.1 s to cross.
  const auto step = [&](int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      hub.Advance(0.02);
      master.engine.Step(0.02f);
      client.engine.Step(0.02f);
    }
  };
  JoinOneRoom({master.net, client.net}, [&] { step(); });
  // The owner and balance checks below depend on which device holds which role.
  ASSERT_TRUE(master.net->client().IsMasterClient());
  ASSERT_TRUE(client.net->client().InRoom());

  const float cost = client.yard->BaleCost(0);
  ASSERT_TRUE(client.yard->PurchaseHay(0));
  // Both balances are read before any step, so the buyer is charged within the call itself,
  // without waiting for the master.
  EXPECT_DOUBLE_EQ(client.level->PlayerMoney, 1000 - cost) << "the buyer pays";
  EXPECT_DOUBLE_EQ(master.level->PlayerMoney, 1000);
  step(5);
  EXPECT_EQ(master.level->RoundBalesHay.size(), 4u) << "the master made and listed them: it saves them";
  // A buyer that also listed bales of its own would show more than the master's 4.
  EXPECT_EQ(client.level->RoundBalesHay.size(), 4u) << "listed once on the buyer";

  ASSERT_TRUE(master.yard->PurchaseHay(3));
  step(5);
  EXPECT_EQ(master.level->SquareBalesStraw.size(), 4u);
  EXPECT_EQ(client.level->SquareBalesStraw.size(), 4u);
  for (Device* d : {&master, &client})
    for (const auto& bale : d->level->RoundBalesHay) {
      ASSERT_TRUE(bale);
      // The client bought these, yet on both devices their owner is the master's actor.
      EXPECT_EQ(bale->object().GetComponent<engine::NetworkView>()->Owner(), master.net->client().LocalActor());
    }
}

}  // namespace
}  // namespace game::test
