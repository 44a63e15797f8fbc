// The feed chain's machines in the authored game scene, each held still over a building's volume:
// the milk tanker fills at the dairy's tank and empties at the elevator's intake, the mixer wagon
// fills at the dairy's silo and puts its ration on a mound, the feed wagon's auger swings over a
// hog barn's feeder and fills it, and the silo filler blows into the dairy's silo.
#include <gtest/gtest.h>

#include <string_view>

#include "farm/dairy_farm_controller.h"
#include "farm/grain_triggers.h"
#include "farm/hog_barn_controller.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/auger_lineup.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "world/game_fixture.h"
#include "world/templates.h"

namespace game::test {
namespace {

using engine::Vector3;

struct FeedChain : GameFixture {
  FeedChain() {
    if (!engine.templates().Contains("Implements/Milk_Tanker")) RegisterTemplates(engine);
  }

  // The building's volume named `name` (the first, when several share it).
  GrainTriggers& Volume(std::string_view name) {
    for (GrainTriggers* t : engine.scene().FindObjectsOfType<GrainTriggers>())
      if (t->object().name() == name && !t->IC && !t->VC) return *t;
    ADD_FAILURE() << "no volume " << name;
    return *engine.scene().FindObjectsOfType<GrainTriggers>().front();
  }
  // An implement held still (kinematic) with its root at `at`, facing +z.
  ImplementController& Place(std::string_view path, const Vector3& at) {
    engine::SceneObject* o = engine.scene().Instantiate(path, at, engine::Quaternion::Identity());
    o->GetComponent<engine::RigidBody>()->SetKinematic(true);
    return *o->GetComponent<ImplementController>();
  }
  void Move(ImplementController& ic, const Vector3& to) {
    ic.object().GetComponent<engine::RigidBody>()->MovePosition(to);
    Run(0.1f);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Step(0.02f);
  }
  static Vector3 Ground(const GrainTriggers& v, float lift) { return v.transform().position() - Vector3{0, lift, 0}; }
};

TEST(FeedChainTest, AMilkTankerTakesTheDairysMilkAndSellsItAtTheElevator) {
  FeedChain g;
  DairyFarmController& dairy = *g.level->DFC;
  dairy.milk_storage = 600.5;
  // Its rear, where it fills and empties, over the tank's volume.
  ImplementController& tanker =
      g.Place("Implements/Milk_Tanker", FeedChain::Ground(g.Volume("MilkTankUnload"), 1.5f) + Vector3{0, 0, 3.2f});
  g.Run(1);
  EXPECT_EQ(tanker.storage, 600) << "whole units leave the tank";
  EXPECT_NEAR(dairy.milk_storage, 0.5, 1e-9);

  const double money = g.level->PlayerMoney;
  g.Move(tanker, FeedChain::Ground(g.Volume("MilkIntake"), 2.5f) + Vector3{0, 0, 3.2f});
  g.Run(1);
  EXPECT_EQ(tanker.storage, 0);
  EXPECT_GT(g.level->PlayerMoney, money) << "paid for the milk";
}

TEST(FeedChainTest, AMixerWagonFillsAtTheSiloAndPutsItsRationOnAMound) {
  FeedChain g;
  DairyFarmController& dairy = *g.level->DFC;
  dairy.storage_silage = 1000;
  // Its tub over the silo's volume.
  auto& mixer = static_cast<TrailerController&>(
      g.Place("Implements/Feed_Mixer", FeedChain::Ground(g.Volume("SiloUnload"), 1.5f)));
  g.Run(1);
  EXPECT_EQ(dairy.storage_silage, 0);
  EXPECT_EQ(mixer.storage, 1000);
  EXPECT_NEAR(mixer.mixer_silage, 1000.0f / mixer.max_storage, 1e-5);

  // Its discharge door over the dairy's first mound, started.
  ASSERT_GT(dairy.bunk.size(), 0u);
  const std::string mound(dairy.bunk.feed_mounds[0]->name());
  g.Move(mixer, FeedChain::Ground(g.Volume(mound), 0.75f) - Vector3{2.5f, 0, 1.0f});
  EXPECT_FLOAT_EQ(dairy.bunk.feed_mounds_storage[0], 0) << "not before it is started";
  mixer.is_active = true;
  g.Run(0.5f);
  EXPECT_GT(dairy.bunk.feed_mounds_storage[0], 0);
  EXPECT_EQ(dairy.bunk.feed_mounds_storage[0], static_cast<float>(1000 - mixer.storage));
  EXPECT_LT(mixer.mixer_silage, 1000.0f / mixer.max_storage);
}

TEST(FeedChainTest, AFeedWagonsAugerSwingsOverAHogFeederAndFillsIt) {
  FeedChain g;
  HogBarnController& barns = *g.level->HBC;
  GrainTriggers& bin = g.Volume("FeedBin");
  ASSERT_TRUE(bin.is_feedbin);
  ASSERT_TRUE(bin.bin_top);
  // The bin 3.6 m to the right of the auger's base, which stands on the wagon's front right.
  ImplementController& wagon = g.Place("Implements/Feed_Wagon", FeedChain::Ground(bin, 1.5f) - Vector3{4.6f, 0, 1.8f});
  EXPECT_EQ(wagon.crop_type, static_cast<int>(CropType::feed));
  wagon.storage = 1000;
  const AugerLineup& auger = *wagon.GetComponent<AugerLineup>();
  const double fed = barns.feed_level_barn[bin.barn_number];
  g.Run(0.2f);
  EXPECT_EQ(auger.bin_top.get(), bin.bin_top.get()) << "aims at the bin's top";
  g.Run(6);
  EXPECT_TRUE(auger.CanUnload());
  EXPECT_LT(wagon.storage, 1000);
  EXPECT_NEAR(barns.feed_level_barn[bin.barn_number], fed + (1000 - wagon.storage), 1e-6);
}

TEST(FeedChainTest, TheSiloFillerIsLinkedToTheDairysSiloAndNeedsItsTractor) {
  FeedChain g;
  ImplementController& filler = g.Place("Implements/Silo_Filler", {500, 200, 500});
  const GrainTriggers* intake = filler.GetComponentInChildren<GrainTriggers>();
  ASSERT_NE(intake, nullptr);
  EXPECT_EQ(intake->DFC.get(), g.level->DFC.get());
  EXPECT_TRUE(intake->requires_pto);
  EXPECT_FALSE(intake->unloads_grain);
}

}  // namespace
}  // namespace game::test
