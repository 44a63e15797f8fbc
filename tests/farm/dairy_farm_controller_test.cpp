// The dairy: a frame's and a day's feeding with enough, little and no ration (hunger, milk yield,
// health, milk and manure), the mounds and stores a wagon fills, the dead, and the cows' objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "farm/dairy_farm_controller.h"
#include "level/level_fixture.h"

namespace game::test {
namespace {

constexpr char kCowTemplate[] = "TestDairyCow";
constexpr float kMoundCapacity = 20000;

// A level with a dairy of `mounds` feed mounds. Its feed rate of 3.6 moves a cow's hunger by
// exactly 1 a unit; a mound holds 20000.
struct Dairy : LevelFixture {
  DairyFarmController* dairy = nullptr;
  engine::SceneObject* sign = nullptr;

  explicit Dairy(int mounds = 3) {
    engine.random().Seed(17);
    engine.templates().Register(kCowTemplate, [](engine::Scene& s) { return s.CreateObject(kCowTemplate); });
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* o = scene.CreateObject("Dairy");
      dairy = o->AddComponent<DairyFarmController>();
      dairy->LC = level;
      engine::SceneObject* root = scene.CreateObject("Mounds", &o->transform());
      for (int i = 0; i < mounds; ++i) scene.CreateObject("Mound" + std::to_string(i), &root->transform());
      dairy->feed_mound_root = &root->transform();
      dairy->feed_rate = 3.6f;
      dairy->milk_rate = 0.05f;
      dairy->manure_rate = 0.25f;
      dairy->bunk.max_feed_per_mound = kMoundCapacity;
      dairy->bunk.feed_mound_max_height = 2;
      dairy->max_storage_silo = dairy->max_storage_feedbins = 1000;
      dairy->dairy_cow_template = kCowTemplate;
      sign = scene.CreateObject("Sign", &o->transform());
      dairy->sale.purchase_transform = &sign->transform();
      dairy->sale.purchase_price = 5000;
    });
  }

  Animal& Add(float yield = 50, float hunger = 50, float health = 50) {
    Animal a;
    a.animal_id = NewAnimalId(IdsOf({dairy->dairy_cows}));
    a.animal_type = Animal::AnimalType::dairy_cow;
    a.animal_sex = Animal::AnimalSex::cow;
    a.production = yield;
    a.hunger = hunger;
    a.health = health;
    dairy->AddAnimal(a);
    return dairy->dairy_cows.back();
  }
  // Every mound at `storage` of `quality`, with the total the cows see.
  void Mounds(float storage, float quality) {
    std::fill(dairy->bunk.feed_mounds_storage.begin(), dairy->bunk.feed_mounds_storage.end(), storage);
    std::fill(dairy->bunk.feed_mound_quality.begin(), dairy->bunk.feed_mound_quality.end(), quality);
    dairy->current_total_feed = dairy->bunk.Total();
  }
  bool Messaged(std::string_view text) const {
    return std::find(ui->messages.begin(), ui->messages.end(), text) != ui->messages.end();
  }
};

// One frame of one age unit for one cow.
TEST(DairyTest, OneFrameOfFeeding) {
  struct Case {
    const char* name;
    float mound, quality;  // in every mound
    float yield, hunger, health;
    float want_yield, want_hunger, want_health, want_mound;
    bool hungry_message;
  };
  const Case cases[] = {
      {"a 0.666 ration raises the yield toward 66.6", 100, 0.666f, 50, 50, 50, 50.15f, 49, 50.0185f, 96.4f, false},
      {"a 0.333 ration lowers a full yield", 100, 0.333f, 100, 50, 50, 99.85f, 49, 50.0185f, 96.4f, false},
      {"within a step of the target, the target", 100, 0.666f, 66.55f, 50, 50, 66.6f, 49, 50.0185f, 96.4f, false},
      {"eating never takes hunger below 0", 100, 0.999f, 50, 0.5f, 50, 50.15f, 0, 50.0185f, 96.4f, false},
      {"mounds short of a bite", 3, 0.999f, 50, 50, 50, 50, 51, 50.0185f, 3, false},
      {"no feed", 0, 0, 50, 50, 50, 50, 51, 50.0185f, 0, false},
      {"at exactly 90 after eating, health rises", 100, 0.666f, 50, 91, 50, 50.15f, 90, 50.0185f, 96.4f, false},
      {"hungry band loses yield", 0, 0, 50, 94, 50, 49.97f, 95, 50, 0, false},
      {"starving loses twice the yield and health", 0, 0, 50, 99.5f, 50, 49.94f, 100, 49.9815f, 0, true},
      {"yield stays within 0", 0, 0, 0.01f, 100, 50, 0, 100, 49.9815f, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dairy d;
    d.Mounds(c.mound, c.quality);
    d.Add(c.yield, c.hunger, c.health);
    d.dairy->Step(1);
    const Animal& cow = d.dairy->dairy_cows.at(0);
    EXPECT_NEAR(cow.production, c.want_yield, 1e-4);
    EXPECT_NEAR(cow.hunger, c.want_hunger, 1e-4);
    EXPECT_NEAR(cow.health, c.want_health, 1e-4);
    EXPECT_NEAR(cow.age, 1, 1e-6);
    // One mound is eaten from.
    EXPECT_NEAR(d.dairy->bunk.Total(), 2 * c.mound + c.want_mound, 1e-3);
    EXPECT_NEAR(d.dairy->current_total_feed, 2 * c.mound + c.want_mound, 1e-3);
    const bool ate = c.want_mound < c.mound;
    EXPECT_FLOAT_EQ(d.dairy->manure_bunk_pile_lvl, ate ? 0.25f : 0);
    EXPECT_NEAR(d.dairy->milk_storage, 0.05 * c.want_yield / 100, 1e-7);  // the yield after the frame
    EXPECT_EQ(d.Messaged("Dairy Cows Hungry!"), c.hungry_message);
  }
}

// The cows of a frame see the total the last frame left: a ration put on the mounds after it is
// eaten from the next frame on.
TEST(DairyTest, AFreshRationIsEatenFromTheNextFrame) {
  Dairy d;
  d.Add(50, 50, 100);
  d.dairy->Step(1);
  ASSERT_TRUE(d.dairy->AddToFeedMound("Mound0", "1:1:0:0", 500));
  ASSERT_TRUE(d.dairy->AddToFeedMound("Mound1", "1:1:0:0", 500));
  ASSERT_TRUE(d.dairy->AddToFeedMound("Mound2", "1:1:0:0", 500));
  d.dairy->Step(1);
  EXPECT_FLOAT_EQ(d.dairy->dairy_cows[0].hunger, 52);
  EXPECT_FLOAT_EQ(d.dairy->bunk.Total(), 1500);
  d.dairy->Step(1);
  EXPECT_FLOAT_EQ(d.dairy->dairy_cows[0].hunger, 51);
  EXPECT_FLOAT_EQ(d.dairy->bunk.Total(), 1500 - 3.6f);
}

// A game day (3420 age units) in frames of one unit for four cows, from yield 50, hunger 25 and
// full health.
TEST(DairyTest, ADayOfFeeding) {
  struct Case {
    const char* name;
    float per_mound;
  };
  constexpr int kUnits = 3420;
  double milk_enough = 0;
  for (const Case& c : {Case{"enough", kMoundCapacity}, Case{"little", 1000}, Case{"none", 0}}) {
    SCOPED_TRACE(c.name);
    Dairy d;
    d.Mounds(c.per_mound, 0.666f);
    for (int i = 0; i < 4; ++i) d.Add(50, 25, 100);
    for (int i = 0; i < kUnits; ++i) d.dairy->Step(1);
    const float eaten = 3 * c.per_mound - d.dairy->bunk.Total();
    for (const Animal& cow : d.dairy->dairy_cows) {
      EXPECT_FLOAT_EQ(cow.age, kUnits);
      if (c.per_mound == kMoundCapacity) {
        EXPECT_NEAR(cow.production, 66.6f, 1e-3);
        EXPECT_FLOAT_EQ(cow.hunger, 0);
        EXPECT_FLOAT_EQ(cow.health, 100);
      } else {
        EXPECT_FLOAT_EQ(cow.hunger, 100);
        EXPECT_LT(cow.health, 100);
        EXPECT_GT(cow.health, 1);  // a day does not starve a cow
        EXPECT_LT(cow.production, 50);
      }
    }
    ASSERT_EQ(d.dairy->dairy_cows.size(), 4u);
    // Every bite left manure; the milk follows the yield.
    EXPECT_NEAR(d.dairy->manure_bunk_pile_lvl, eaten / 3.6f * 0.25f, 0.5f);
    if (c.per_mound == kMoundCapacity) {
      EXPECT_NEAR(eaten, 4 * kUnits * 3.6f, 5);
      EXPECT_GT(d.dairy->milk_storage, 4 * kUnits * 0.05 * 0.66 * 0.95);
      EXPECT_LT(d.dairy->milk_storage, 4 * kUnits * 0.05 * 0.666);
      milk_enough = d.dairy->milk_storage;
    } else {
      EXPECT_NEAR(eaten, 3 * c.per_mound, 3 * 3.6f);  // the mounds are eaten down
      EXPECT_LT(d.dairy->milk_storage, 0.6 * milk_enough);
    }
    if (c.per_mound == 0) {
      EXPECT_FLOAT_EQ(d.dairy->dairy_cows[0].production, 0);  // starving from the 76th unit on
      // 0.0185 a unit from the 75th unit, when hunger passes 99.
      EXPECT_NEAR(d.dairy->dairy_cows[0].health, 100 - 0.0185f * (kUnits - 74), 0.05f);
    }
  }
}

TEST(DairyTest, CowsDieAtHealthOneAndOnlyTheyAreRemoved) {
  Dairy d;
  d.Add(50, 100, 1.0185f - 0.001f);  // falls to 0.999: dies
  d.Add(50, 100, 1.0185f + 0.002f);  // falls to 1.002: lives
  d.Add(50, 100, 1.01f);             // dies in the same frame
  const std::string survivor = d.dairy->dairy_cows[1].animal_id;
  ASSERT_EQ(d.dairy->animal_gameobjects.size(), 3u);
  d.dairy->Step(1);
  ASSERT_EQ(d.dairy->dairy_cows.size(), 1u);
  EXPECT_EQ(d.dairy->dairy_cows[0].animal_id, survivor);
  EXPECT_EQ(d.dairy->animal_gameobjects.size(), 1u);
  EXPECT_TRUE(d.dairy->animal_gameobjects.contains(survivor));
  EXPECT_TRUE(d.Messaged("Dairy Cow Died!"));
}

// The dairy keeps no breeding: a pregnant cow or one with a calf stays as she came.
TEST(DairyTest, PregnancyAndCalfDoNotAdvance) {
  Dairy d;
  d.Mounds(kMoundCapacity, 0.999f);
  Animal& cow = d.Add(50, 25, 100);
  cow.pregnancy = 64000;
  cow.child_id = "AB12";
  cow.child_age = 100;
  for (int i = 0; i < 100; ++i) d.dairy->Step(10);
  EXPECT_FLOAT_EQ(d.dairy->dairy_cows[0].pregnancy, 64000);
  EXPECT_FLOAT_EQ(d.dairy->dairy_cows[0].child_age, 100);
  EXPECT_FLOAT_EQ(d.dairy->dairy_cows[0].age, 1000);
}

TEST(DairyTest, FeedMoundsTakeARationUntilNearlyFull) {
  struct Case {
    const char* name;
    const char* mound;
    float before;
    int amount;
    bool taken;
    float after, quality;
  };
  const Case cases[] = {
      {"an empty mound", "Mound1", 0, 15, true, 15, 0.999f},
      {"10.5 short of full takes and clamps", "Mound1", kMoundCapacity - 10.5f, 15, true, kMoundCapacity, 0.999f},
      {"10 short of full refuses", "Mound1", kMoundCapacity - 10, 15, false, kMoundCapacity - 10, 0.333f},
      {"no such mound", "Mound9", 0, 15, false, 0, 0.333f},
      {"nothing to put on", "Mound1", 0, 0, false, 0, 0.333f},
      {"a negative amount takes nothing away", "Mound1", 100, -50, false, 100, 0.333f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dairy d;
    d.dairy->bunk.feed_mounds_storage[1] = c.before;
    d.dairy->bunk.feed_mound_quality[1] = 0.333f;
    EXPECT_EQ(d.dairy->AddToFeedMound(c.mound, "0.333:0.333:0.333:0.000", c.amount), c.taken);
    EXPECT_FLOAT_EQ(d.dairy->bunk.feed_mounds_storage[1], c.after);
    EXPECT_FLOAT_EQ(d.dairy->bunk.feed_mound_quality[1], c.quality);  // the new ration's, replacing the old
    EXPECT_FLOAT_EQ(d.dairy->bunk.feed_mounds_storage[0], 0);
  }
  // Each mound is drawn as high as it is full.
  Dairy d;
  ASSERT_TRUE(d.dairy->AddToFeedMound("Mound2", "1:0:0:0", 5000));
  d.dairy->Step(0);
  EXPECT_FLOAT_EQ(d.dairy->bunk.feed_mounds[2]->local_position().y, 0.5f);
  EXPECT_FLOAT_EQ(d.dairy->bunk.feed_mounds[0]->local_position().y, 0);
}

// The silo and the feed bins take a whole delivery while below their capacity.
TEST(DairyTest, StoresTakeDeliveriesBelowCapacity) {
  struct Case {
    const char* name;
    std::int32_t before, amount;
    bool taken;
    std::int32_t after;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const Case cases[] = {
      {"empty", 0, 125, true, 125},
      {"just below: ends above by less than a load", 990, 125, true, 1115},
      {"full", 1000, 125, false, 1000},
      {"nothing", 0, 0, false, 0},
      {"a negative amount", 500, -125, false, 500},
      {"no overflow past the saved range", 999, kMax, true, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dairy d;
    d.dairy->storage_silage = d.dairy->storage_feedbins = c.before;
    EXPECT_EQ(d.dairy->AddSilage(c.amount), c.taken);
    EXPECT_EQ(d.dairy->AddFeed(c.amount), c.taken);
    EXPECT_EQ(d.dairy->storage_silage, c.after);
    EXPECT_EQ(d.dairy->storage_feedbins, c.after);
  }
}

TEST(DairyTest, CowsHaveObjectsInTheYardAndKeepTheirIds) {
  Dairy d;
  Animal& first = d.Add();
  const std::string id = first.animal_id;
  Animal twin = first;  // a different cow with the same id
  twin.production = 77;
  const std::string kept = d.dairy->AddAnimal(twin);
  EXPECT_NE(kept, id);
  EXPECT_EQ(kept.size(), Animal::kIdLength);
  ASSERT_EQ(d.dairy->dairy_cows.size(), 2u);
  EXPECT_EQ(d.dairy->Find(kept)->production, 77);
  ASSERT_EQ(d.dairy->animal_gameobjects.size(), 2u);
  for (const auto& [cow, object] : d.dairy->animal_gameobjects) {
    const engine::Vector3 at = object->transform().position();
    EXPECT_GE(at.x, 588);
    EXPECT_LE(at.x, 700);
    EXPECT_GE(at.z, 902);
    EXPECT_LE(at.z, 996);
  }
  EXPECT_TRUE(d.dairy->RemoveAnimal(id));
  EXPECT_FALSE(d.dairy->RemoveAnimal(id));
  EXPECT_EQ(d.dairy->animal_gameobjects.size(), 1u);
}

TEST(DairyTest, WanderTargets) {
  Dairy d;
  int bunk_side = 0;
  for (int i = 0; i < 500; ++i) {
    const engine::Vector2 west = d.dairy->GetNewWaypoint({600, 950});
    EXPECT_GE(west.y, 902);  // a cow west of the bunk always gets the main yard
    const engine::Vector2 t = d.dairy->GetNewWaypoint({650, 950});
    if (t.y < 902) {
      ++bunk_side;
      EXPECT_GE(t.x, 642);
      EXPECT_GE(t.y, 892);
    }
    EXPECT_LE(t.x, 700);
  }
  EXPECT_GT(bunk_side, 60);  // one in five, of 500
  EXPECT_LT(bunk_side, 140);
}

// The yard and the strip along the bunk meet east of x 642: a walk between the strip and the yard's
// west part first goes to their common edge.
TEST(DairyTest, WalksBetweenTheStripAndTheYardPassTheirCommonEdge) {
  struct Case {
    const char* name;
    engine::Vector2 from, target, want;
  };
  const Case cases[] = {
      {"strip to the west yard", {660, 895}, {600, 950}, {660, 902}},
      {"west yard to the strip", {600, 950}, {680, 894}, {680, 902}},
      {"strip to the east yard", {660, 895}, {690, 990}, {690, 990}},
      {"along the strip", {645, 893}, {699, 900}, {699, 900}},
      {"across the yard", {590, 990}, {699, 903}, {699, 903}},
  };
  Dairy d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Vector2 leg = d.dairy->NextLeg(c.from, c.target);
    EXPECT_FLOAT_EQ(leg.x, c.want.x);
    EXPECT_FLOAT_EQ(leg.y, c.want.y);
  }
}

// A frame runs the rules on the day speed times the animal speed, and turns the sign on frame time.
TEST(DairyTest, FramesRunOnTheDayAndAnimalSpeeds) {
  Dairy d;
  d.Add(50, 25, 100);
  d.Step();  // the level starts, at speed 1
  const float age = d.dairy->dairy_cows[0].age;
  const float angle = d.sign->transform().local_euler_angles().y;
  d.level->daySpeed = 20;
  d.level->animalSpeed = 1.25f;
  d.Step(4);
  EXPECT_NEAR(d.dairy->dairy_cows[0].age - age, 4 * 0.1f * 20 * 1.25f, 1e-3);
  EXPECT_NEAR(d.sign->transform().local_euler_angles().y - angle, 4 * 0.1f * 45, 0.01);
}

TEST(DairyTest, BuyingTheDairy) {
  Dairy d;
  d.level->PlayerMoney = 5000;  // not more than the price
  EXPECT_FALSE(d.dairy->sale.Purchase(*d.level));
  EXPECT_FALSE(d.dairy->sale.is_purchased);
  EXPECT_TRUE(d.sign->active_self());
  d.level->PlayerMoney = 7000;
  EXPECT_TRUE(d.dairy->sale.Purchase(*d.level));
  EXPECT_TRUE(d.dairy->sale.is_purchased);
  EXPECT_FALSE(d.sign->active_self());
  EXPECT_DOUBLE_EQ(d.level->PlayerMoney, 2000);
  EXPECT_FALSE(d.dairy->sale.Purchase(*d.level));  // once
  EXPECT_DOUBLE_EQ(d.level->PlayerMoney, 2000);
}

}  // namespace
}  // namespace game::test
