// The feedlot: a frame's and a day's feeding with enough, little and no ration (hunger, weight,
// health, manure), the mounds of each pen, the pit and piles, the dead, and the cattle's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "farm/feed_lot_controller.h"
#include "level/level_fixture.h"

namespace game::test {
namespace {

using Sex = Animal::AnimalSex;
using Type = Animal::AnimalType;

constexpr float kMoundCapacity = 50000;

// A level with a feedlot of three mounds a pen. Feed rate 10 (hunger +0.3 and a bite of 10 a
// unit), 1 lb a unit at quality 1, health 0.5 a unit, manure 0.25 a unit.
struct Feedlot : LevelFixture {
  FeedLotController* lot = nullptr;

  Feedlot() {
    engine.random().Seed(23);
    for (const char* name : {"AngusCow", "AngusSteer", "HerefordCow", "HerefordSteer"})
      engine.templates().Register(name, [name](engine::Scene& s) { return s.CreateObject(name); });
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* o = scene.CreateObject("Feedlot");
      lot = o->AddComponent<FeedLotController>();
      lot->LC = level;
      for (std::size_t pen = 0; pen < 2; ++pen) {
        engine::SceneObject* root = scene.CreateObject("Bunk", &o->transform());
        for (int i = 0; i < 3; ++i)
          scene.CreateObject("Lot" + std::to_string(pen + 1) + "Mound" + std::to_string(i), &root->transform());
        lot->feed_mound_root[pen] = &root->transform();
        lot->bunks[pen].max_feed_per_mound = kMoundCapacity;
        lot->bunks[pen].feed_mound_max_height = 2;
        lot->manure_bunk_pile[pen] = &scene.CreateObject("Pile", &o->transform())->transform();
      }
      lot->manure_pit_texture = &scene.CreateObject("Pit", &o->transform())->transform();
      lot->manure_y_min = -2;
      lot->manure_y_max = 0;
      lot->manure_bunk_pile_max = 1000;
      lot->feed_rate = 10;
      lot->weight_gain_rate = 1;
      lot->health_rate = 0.5f;
      lot->manure_rate = 0.25f;
      lot->minimum_weight = 400;
      lot->maximum_weight = 1800;
      lot->templates = {{{"AngusCow", "AngusSteer"}, {"HerefordCow", "HerefordSteer"}}};
    });
  }

  Animal& Add(int pen, float weight = 800, float hunger = 50, float health = 50, Sex sex = Sex::steer,
              Type type = Type::beef_cow_angus) {
    Animal a;
    a.animal_id = NewAnimalId(IdsOf({lot->feedlot_cows}));
    a.animal_type = type;
    a.animal_sex = sex;
    a.production = weight;
    a.hunger = hunger;
    a.health = health;
    a.barn_number = pen;
    lot->AddAnimal(a);
    return lot->feedlot_cows.back();
  }
  void Mounds(std::size_t pen, float storage, float quality) {
    FeedBunk& bunk = lot->bunks[pen];
    std::fill(bunk.feed_mounds_storage.begin(), bunk.feed_mounds_storage.end(), storage);
    std::fill(bunk.feed_mound_quality.begin(), bunk.feed_mound_quality.end(), quality);
  }
  bool Messaged(std::string_view text) const {
    return std::find(ui->messages.begin(), ui->messages.end(), text) != ui->messages.end();
  }
};

// One frame of one age unit for one animal.
TEST(FeedlotTest, OneFrameOfFeeding) {
  struct Case {
    const char* name;
    int pen;
    float mound, quality;  // in every mound of both pens
    float weight, hunger;
    float want_weight, want_hunger, want_health;
    bool eats, hungry_message;
  };
  const Case cases[] = {
      {"the best ration", 0, 100, 0.999f, 800, 50, 800.999f, 40.3f, 50.5f, true, false},
      {"hay alone gains little", 1, 100, 0.28333f, 800, 50, 800.28333f, 40.3f, 50.5f, true, false},
      {"fed cattle stay at hunger 0", 0, 100, 0.999f, 800, 0, 800.999f, 0, 50.5f, true, false},
      {"eating ignores hunger", 0, 100, 0.999f, 800, 0.1f, 800.999f, 0, 50.5f, true, false},
      {"a mound short of a bite", 0, 9.9f, 0.999f, 800, 50, 800, 50.3f, 50.5f, false, false},
      {"an animal of no pen does not eat", 5, 100, 0.999f, 800, 50, 800, 50.3f, 50.5f, false, false},
      {"hungry band loses weight", 0, 0, 0, 800, 95, 799, 95.3f, 50, false, false},
      {"starving", 0, 0, 0, 800, 99.9f, 798.5f, 100, 49.5f, false, true},
      {"starving at the minimum weight", 0, 0, 0, 400.5f, 100, 400, 100, 49, false, true},
      {"the weight stays within its maximum", 0, 100, 0.999f, 1799.5f, 50, 1800, 40.3f, 50.5f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feedlot f;
    f.Mounds(0, c.mound, c.quality);
    f.Mounds(1, c.mound, c.quality);
    f.Add(c.pen, c.weight, c.hunger);
    f.lot->Step(1);
    const Animal& a = f.lot->feedlot_cows.at(0);
    EXPECT_NEAR(a.production, c.want_weight, 1e-3);
    EXPECT_NEAR(a.hunger, c.want_hunger, 1e-4);
    EXPECT_NEAR(a.health, c.want_health, 1e-4);
    EXPECT_FLOAT_EQ(a.age, 1);
    const std::size_t pen = FeedLotController::BunkOf(c.pen);
    EXPECT_NEAR(f.lot->current_total_feed[pen], 3 * c.mound - (c.eats ? 10 : 0), 1e-3);
    EXPECT_NEAR(f.lot->current_total_feed[1 - pen], 3 * c.mound, 1e-3);  // the other pen's bunk is not touched
    EXPECT_FLOAT_EQ(f.lot->manure_level, c.eats ? 0.25f : 0);
    EXPECT_FLOAT_EQ(f.lot->manure_bunk_pile_lvl[pen], c.eats ? 0.25f : 0);
    EXPECT_FLOAT_EQ(f.lot->manure_bunk_pile_lvl[1 - pen], 0);
    EXPECT_EQ(f.Messaged("Feedlot Cows Hungry!"), c.hungry_message);
  }
}

// A game day (3420 age units) in frames of one unit for three steers in lot 1 and one in lot 2
// with feed only in lot 1.
TEST(FeedlotTest, ADayOfFeeding) {
  struct Case {
    const char* name;
    float per_mound;
  };
  constexpr int kUnits = 3420;
  for (const Case& c : {Case{"enough", kMoundCapacity}, Case{"little", 2000}, Case{"none", 0}}) {
    SCOPED_TRACE(c.name);
    Feedlot f;
    f.lot->weight_gain_rate = 0.01f;
    f.lot->health_rate = 0.02f;
    f.Mounds(0, c.per_mound, 0.94933f);
    for (int i = 0; i < 3; ++i) f.Add(0, 800, 25, 100);
    f.Add(1, 800, 25, 100);
    for (int i = 0; i < kUnits; ++i) f.lot->Step(1);
    ASSERT_EQ(f.lot->feedlot_cows.size(), 4u);
    const float eaten = 3 * c.per_mound - f.lot->current_total_feed[0];
    for (int i = 0; i < 3; ++i) {
      const Animal& a = f.lot->feedlot_cows[static_cast<std::size_t>(i)];
      if (c.per_mound == kMoundCapacity) {
        EXPECT_FLOAT_EQ(a.hunger, 0);
        EXPECT_FLOAT_EQ(a.health, 100);
        EXPECT_GT(a.production, 800);
      } else {
        EXPECT_FLOAT_EQ(a.hunger, 100);
        EXPECT_LT(a.production, 800);
        EXPECT_LT(a.health, 100);
        EXPECT_GT(a.health, 1);
      }
    }
    // The animals gained what they ate, 0.94933 × 0.01 lb a bite (to the weight's float rounding),
    // and left its manure.
    double gained = 0;
    for (int i = 0; i < 3; ++i) gained += f.lot->feedlot_cows[static_cast<std::size_t>(i)].production - 800;
    if (c.per_mound == kMoundCapacity) {
      EXPECT_NEAR(gained, eaten / 10 * 0.94933f * 0.01f, 0.5);
      EXPECT_NEAR(eaten, 3 * kUnits * 10, 30);  // every animal ate every frame: the bunk never ran short
    } else {
      EXPECT_NEAR(eaten, 3 * c.per_mound, 3 * 10);
    }
    EXPECT_NEAR(f.lot->manure_level, eaten / 10 * 0.25f, 0.1f);
    EXPECT_NEAR(f.lot->manure_bunk_pile_lvl[0], f.lot->manure_level, 1e-3);
    EXPECT_FLOAT_EQ(f.lot->manure_bunk_pile_lvl[1], 0);
    // Lot 2 had nothing: its steer starves as the unfed do.
    EXPECT_FLOAT_EQ(f.lot->feedlot_cows[3].hunger, 100);
    EXPECT_LT(f.lot->feedlot_cows[3].production, 800);
  }
}

TEST(FeedlotTest, AnimalsDieAtHealthOneAndOnlyTheyAreRemoved) {
  Feedlot f;
  // Starving at the minimum weight: health falls 1 a unit.
  f.Add(0, 400, 100, 1.99f);  // to 0.99: dies
  f.Add(0, 400, 100, 2.01f);  // to 1.01: lives
  f.Add(1, 400, 100, 2);      // to exactly 1: dies, in the other pen
  const std::string survivor = f.lot->feedlot_cows[1].animal_id;
  ASSERT_EQ(f.lot->animal_gameobjects.size(), 3u);
  f.lot->Step(1);
  ASSERT_EQ(f.lot->feedlot_cows.size(), 1u);
  EXPECT_EQ(f.lot->feedlot_cows[0].animal_id, survivor);
  EXPECT_NEAR(f.lot->feedlot_cows[0].health, 1.01f, 1e-4);
  EXPECT_EQ(f.lot->animal_gameobjects.size(), 1u);
  EXPECT_TRUE(f.Messaged("Feedlot Cow Died!"));
}

// Only the pastures breed: a pregnancy or a calf brought in stays as it came.
TEST(FeedlotTest, PregnancyAndCalfDoNotAdvance) {
  Feedlot f;
  f.Mounds(0, kMoundCapacity, 0.999f);
  Animal& heifer = f.Add(0, 800, 0, 100, Sex::heifer);
  heifer.pregnancy = 64000;
  heifer.child_age = 57000;
  heifer.child_id = "0F0F";
  for (int i = 0; i < 100; ++i) f.lot->Step(10);
  const Animal& a = f.lot->feedlot_cows.at(0);
  EXPECT_FLOAT_EQ(a.pregnancy, 64000);
  EXPECT_FLOAT_EQ(a.child_age, 57000);
  EXPECT_EQ(f.lot->feedlot_cows.size(), 1u);
}

// Lot 1 for pen 0, lot 2 for any other number; a mound is found by name in the chosen lot only.
TEST(FeedlotTest, FeedMoundsOfEachLot) {
  struct Case {
    const char* name;
    const char* mound;
    int barn_number;
    bool taken;
    std::size_t lot, index;
  };
  const Case cases[] = {
      {"lot 1", "Lot1Mound2", 0, true, 0, 2},
      {"lot 2", "Lot2Mound0", 1, true, 1, 0},
      {"pen 2 fills lot 2", "Lot2Mound1", 2, true, 1, 1},
      {"a lot 2 mound is not in lot 1", "Lot2Mound1", 0, false, 1, 1},
      {"a lot 1 mound is not in lot 2", "Lot1Mound1", 1, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feedlot f;
    EXPECT_EQ(f.lot->AddToFeedMound(c.mound, "0.333:0.000:0.333:0.333", 15, c.barn_number), c.taken);
    EXPECT_FLOAT_EQ(f.lot->bunks[c.lot].feed_mounds_storage[c.index], c.taken ? 15 : 0);
    EXPECT_FLOAT_EQ(f.lot->bunks[c.lot].feed_mound_quality[c.index], c.taken ? 0.94933f : 0);
    EXPECT_FLOAT_EQ(f.lot->bunks[0].Total() + f.lot->bunks[1].Total(), c.taken ? 15 : 0);
  }
  Feedlot f;
  f.lot->bunks[0].feed_mounds_storage[0] = kMoundCapacity - 10;
  EXPECT_FALSE(f.lot->AddToFeedMound("Lot1Mound0", "1:0:0:0", 15, 0));
  EXPECT_TRUE(f.lot->AddFeed(125));
  f.lot->storage_feedbins = f.lot->max_storage_feedbins;
  EXPECT_FALSE(f.lot->AddFeed(125));
}

// The pit's surface rises with the level up to 30000; the piles scale with theirs.
TEST(FeedlotTest, PitAndPilesShowTheirLevels) {
  struct Case {
    float pit, pile;
    float want_height, want_scale;
  };
  for (const Case& c : {Case{0, 0, -2, 0}, Case{15000, 500, -1, 0.5f}, Case{45000, 2000, 0, 1}}) {
    SCOPED_TRACE(c.pit);
    Feedlot f;
    f.lot->manure_level = c.pit;
    f.lot->manure_bunk_pile_lvl = {c.pile, 0};
    f.lot->Step(0);
    EXPECT_FLOAT_EQ(f.lot->manure_pit_texture->local_position().y, c.want_height);
    EXPECT_FLOAT_EQ(f.lot->manure_bunk_pile[0]->local_scale().y, c.want_scale);
    EXPECT_FLOAT_EQ(f.lot->manure_bunk_pile[1]->local_scale().y, 0);
  }
}

// Steers get their breed's steer object, every other sex its cow object, placed in their pen.
TEST(FeedlotTest, ObjectsByBreedAndSexInTheirPen) {
  struct Case {
    Sex sex;
    Type type;
    int pen;
    const char* want;
    float x0, x1;
  };
  const Case cases[] = {{Sex::steer, Type::beef_cow_angus, 0, "AngusSteer", 820, 835},
                        {Sex::heifer, Type::beef_cow_angus, 1, "AngusCow", 794, 810},
                        {Sex::steer, Type::beef_cow_hereford, 1, "HerefordSteer", 794, 810},
                        {Sex::cow, Type::beef_cow_hereford, 3, "HerefordCow", 794, 810}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    Feedlot f;
    const std::string id = f.Add(c.pen, 800, 0, 100, c.sex, c.type).animal_id;
    const engine::SceneObject* o = f.lot->animal_gameobjects.at(id).get();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), c.want);
    const engine::Vector3 at = o->transform().position();
    EXPECT_GE(at.x, c.x0);
    EXPECT_LE(at.x, c.x1);
    EXPECT_GE(at.z, 370);
    EXPECT_LE(at.z, 419);
    EXPECT_FLOAT_EQ(at.y, 20.1f);
    EXPECT_TRUE(f.lot->RemoveAnimal(id));
    EXPECT_TRUE(f.lot->animal_gameobjects.empty());
    EXPECT_FALSE(f.lot->RemoveAnimal(id));
  }
}

}  // namespace
}  // namespace game::test
