// The pastures: a step's feeding with enough, little and no hay, the grazing accounts, breeding
// with the pen's one bull, the calving and weaning dates with their objects, and the dead.
#include <gtest/gtest.h>

#include <string>

#include "farm/barn_controller.h"
#include "fields/field_controller.h"
#include "level/level_fixture.h"

namespace game::test {
namespace {

using Sex = Animal::AnimalSex;
using Type = Animal::AnimalType;

// A level with the pastures over four field tiles that have cells but no assets (their grass is
// set by hand), and plain objects for the cattle templates.
struct Pastures : LevelFixture {
  BarnController* barn = nullptr;
  std::array<FieldController*, 4> tiles{};

  Pastures() {
    engine.random().Seed(41);
    for (int b = 0; b < 2; ++b)
      for (int k = 0; k < 4; ++k) {
        const std::string name = "Cattle_" + std::to_string(b) + "_" + std::to_string(k);
        engine.templates().Register(name, [name](engine::Scene& s) { return s.CreateObject(name); });
      }
    engine.scene().Build([&](engine::Scene& scene) {
      for (auto& t : tiles) t = scene.CreateObject("Tile")->AddComponent<FieldController>();
      barn = scene.CreateObject("Pastures")->AddComponent<BarnController>();
      barn->LC = level;
      barn->FC_01 = tiles[0];
      barn->FC_02 = tiles[1];
      barn->FC_10 = tiles[2];
      barn->FC_11 = tiles[3];
      barn->feed_rate = 0.2f;
      barn->weight_gain_rate = 0.01f;
      barn->health_rate = 0.02f;
      barn->minimum_weight = 400;
      barn->maximum_weight = 1800;
      barn->max_feed_level = 32000;
      for (int b = 0; b < 2; ++b)
        for (int k = 0; k < 4; ++k)
          barn->templates[static_cast<std::size_t>(b)][static_cast<std::size_t>(k)] =
              "Cattle_" + std::to_string(b) + "_" + std::to_string(k);
    });
  }

  Animal& Add(Sex sex, int pen = 0, float weight = 600, float hunger = 20, float health = 50) {
    Animal a;
    a.animal_id = NewAnimalId(IdsOf({barn->cows}));
    a.animal_type = Type::beef_cow_angus;
    a.animal_sex = sex;
    a.production = weight;
    a.hunger = hunger;
    a.health = health;
    a.barn_number = pen;
    barn->AddAnimal(a);
    return barn->cows.back();
  }
  // Every cell of pasture 1's first rectangle (tile FC_02 x 10..169, z 0..80) at `growth_time`.
  void Grass(std::uint16_t growth_time) {
    FieldCells& cells = tiles[1]->cells;
    const auto lock = cells.LockForEdit();
    for (int x = 10; x <= 169; ++x)
      for (int z = 0; z <= 80; ++z) cells.SetGrowthData(lock, x, z, FieldLayer::growth_time, growth_time);
  }
  bool Messaged(std::string_view text) const {
    return std::find(ui->messages.begin(), ui->messages.end(), text) != ui->messages.end();
  }
};

// One step of one age unit, from a cow at 600 lb and health 50.
TEST(PastureTest, OneStepOfFeeding) {
  struct Case {
    const char* name;
    float hay, hunger, weight;
    bool grass;
    float want_hunger, want_weight, want_health, want_hay;
    bool hungry_message;
  };
  const Case cases[] = {
      {"enough hay", 100, 20, 600, false, 19.9f, 600.01f, 50.02f, 99.8f, false},
      {"hay short of a bite, no grass", 0.1f, 20, 600, false, 20.1f, 600, 50.02f, 0.1f, false},
      {"hay short of a bite, grass", 0.1f, 20, 600, true, 19.9f, 600.01f, 50.02f, 0.1f, false},
      {"not hungry enough to eat", 100, 9.8f, 600, false, 9.9f, 600, 50.02f, 100, false},
      {"just hungry enough to eat", 100, 10.4f, 600, false, 10.3f, 600.01f, 50.02f, 99.8f, false},
      {"thin band without feed", 0, 95, 600, false, 95.1f, 599.99f, 50, 0, false},
      {"starving", 0, 99.95f, 600, false, 100.05f, 599.985f, 49.98f, 0, true},
      {"starving at the minimum weight", 0, 150, 400, false, 150.1f, 400, 49.96f, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pastures p;
    if (c.grass) p.Grass(7200);
    p.barn->feed_level_feeder[0] = c.hay;
    p.Add(Sex::steer, 0, c.weight, c.hunger);
    p.barn->Step(1);
    const Animal& a = p.barn->cows.at(0);
    EXPECT_NEAR(a.hunger, c.want_hunger, 1e-3);
    EXPECT_NEAR(a.production, c.want_weight, 1e-3);
    EXPECT_NEAR(a.health, c.want_health, 1e-3);
    EXPECT_NEAR(p.barn->feed_level_feeder[0], c.want_hay, 1e-3);
    EXPECT_EQ(p.Messaged("Pasture Cows Hungry!"), c.hungry_message);
  }
}

// A game day (3420 age units) of one-unit steps with a full feeder, a feeder that runs dry, and
// none: what is eaten is what was gained, and without feed the herd thins and sickens.
TEST(PastureTest, ADayOfFeeding) {
  struct Case {
    const char* name;
    float hay;
  };
  for (const Case& c : {Case{"enough", 2000}, Case{"little", 100}, Case{"none", 0}}) {
    SCOPED_TRACE(c.name);
    Pastures p;
    p.barn->feed_level_feeder[0] = c.hay;
    p.Add(Sex::steer, 0, 600, 25, 100);
    for (int i = 0; i < 3420; ++i) p.barn->Step(1);
    const Animal& a = p.barn->cows.at(0);
    const float eaten = c.hay - p.barn->feed_level_feeder[0];
    if (c.hay >= 2000) {
      EXPECT_NEAR(a.production - 600, eaten / 0.2f * 0.01f, 0.1f);  // each bite adds the gain
      EXPECT_GT(a.production, 600 + 0.01f * 3420 * 0.4f);
      EXPECT_LE(a.hunger, 10.2f);
      EXPECT_FLOAT_EQ(a.health, 100);
    } else {
      EXPECT_NEAR(eaten, c.hay, 0.2f);                 // the feeder is used up
      EXPECT_GT(a.hunger, 99);                          // and hunger climbs without bound
      EXPECT_LT(a.production, 600);
      EXPECT_LT(a.health, 100);
      EXPECT_GT(a.health, 1);                           // a day is not enough to starve
    }
  }
}

TEST(PastureTest, DeathAtHealthOneRemovesOnlyTheDead) {
  Pastures p;
  // Starving at the minimum weight: health falls 0.04 a step.
  p.Add(Sex::steer, 0, 400, 150, 1.03f);  // to 0.99: dies
  p.Add(Sex::steer, 0, 400, 150, 1.05f);  // to 1.01: lives
  p.Add(Sex::heifer, 1, 400, 150, 1.02f); // dies in another pen in the same step
  const std::string survivor = p.barn->cows[1].animal_id;
  EXPECT_EQ(p.barn->animal_gameobjects.size(), 3u);
  p.barn->Step(1);
  ASSERT_EQ(p.barn->cows.size(), 1u);
  EXPECT_EQ(p.barn->cows[0].animal_id, survivor);
  EXPECT_NEAR(p.barn->cows[0].health, 1.01f, 1e-4);
  EXPECT_EQ(p.barn->animal_gameobjects.size(), 1u);
  EXPECT_TRUE(p.Messaged("Pasture Cow Died!"));
}

// Only a pen with exactly one bull breeds its females; each has a 1 in 10 chance per 60 units.
TEST(PastureTest, BreedingNeedsExactlyOneBullInThePen) {
  struct Case {
    const char* name;
    int bulls_here, bulls_elsewhere;
    bool conceives;
  };
  const Case cases[] = {{"no bull", 0, 1, false}, {"one bull", 1, 0, true}, {"two bulls", 2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pastures p;
    p.barn->feed_level_feeder[0] = p.barn->feed_level_feeder[1] = 1e6f;
    for (int i = 0; i < c.bulls_here; ++i) p.Add(Sex::bull, 0, 1000, 0, 100);
    for (int i = 0; i < c.bulls_elsewhere; ++i) p.Add(Sex::bull, 1, 1000, 0, 100);
    for (int i = 0; i < 8; ++i) p.Add(Sex::heifer, 0, 600, 0, 100);
    for (int step = 0; step < 200; ++step) p.barn->Step(61);  // 200 chances: all but surely each
    int pregnant = 0;
    for (const Animal& a : p.barn->cows) pregnant += a.pregnancy > 1;
    EXPECT_EQ(pregnant, c.conceives ? 8 : 0);
  }
}

// A cow two units into pregnancy calves in the step that takes her to 64800 and shows her calf at
// once; the calf is weaned 57600 units later as a new 550 lb animal of her pen, whatever the
// weight bounds.
TEST(PastureTest, CalvingAndWeaningDates) {
  Pastures p;
  p.barn->minimum_weight = 600;
  p.barn->feed_level_feeder[2] = 1e6f;
  Animal& cow = p.Add(Sex::heifer, 2, 700, 0, 100);
  cow.pregnancy = 2;
  const std::string mother = cow.animal_id;
  for (int i = 0; i < 647; ++i) p.barn->Step(100);
  EXPECT_FALSE(p.barn->cows[0].HasCalf());
  EXPECT_TRUE(p.barn->animal_child_gameobjects.empty());
  p.barn->Step(100);
  ASSERT_TRUE(p.barn->cows[0].HasCalf());
  EXPECT_EQ(p.barn->cows[0].animal_sex, Sex::cow);
  EXPECT_EQ(p.barn->cows[0].pregnancy, 0);
  EXPECT_EQ(p.barn->cows[0].child_age, 0);
  EXPECT_EQ(p.barn->animal_child_gameobjects.count(mother), 1u);  // at once, her object already out
  const std::string calf = p.barn->cows[0].child_id;

  for (int i = 0; i < 575; ++i) p.barn->Step(100);
  EXPECT_EQ(p.barn->cows.size(), 1u);
  p.barn->Step(100);
  ASSERT_EQ(p.barn->cows.size(), 2u);
  const Animal& weaned = p.barn->cows[1];
  EXPECT_EQ(weaned.animal_id, calf);
  EXPECT_TRUE(weaned.animal_sex == Sex::heifer || weaned.animal_sex == Sex::steer);
  EXPECT_EQ(weaned.barn_number, 2);
  EXPECT_EQ(weaned.animal_type, Type::beef_cow_angus);
  EXPECT_EQ(weaned.production, 550);
  EXPECT_EQ(weaned.age, 57600 + 100);  // updated in the pass it joined
  EXPECT_FALSE(p.barn->cows[0].HasCalf());
  EXPECT_EQ(p.barn->cows[0].child_age, 0);
  EXPECT_TRUE(p.barn->animal_child_gameobjects.empty());
  EXPECT_EQ(p.barn->animal_gameobjects.size(), 2u);
  const engine::Vector3 at = p.barn->animal_gameobjects.at(calf)->transform().position();
  const bool in_west = at.x >= 290 && at.x <= 400 && at.z >= 255 && at.z <= 310;
  const bool in_east = at.x >= 400 && at.x <= 500 && at.z >= 235 && at.z <= 350;
  EXPECT_TRUE(in_west || in_east) << at.x << "," << at.z;
}

TEST(PastureTest, AddAndRemoveIgnoreWhatIsAlreadyThereOrGone) {
  Pastures p;
  Animal& a = p.Add(Sex::bull, 1);
  const Animal copy = a;
  p.barn->AddAnimal(copy);
  EXPECT_EQ(p.barn->cows.size(), 1u);
  EXPECT_TRUE(p.barn->RemoveAnimal(copy.animal_id));
  EXPECT_FALSE(p.barn->RemoveAnimal(copy.animal_id));
  EXPECT_TRUE(p.barn->cows.empty());
  EXPECT_TRUE(p.barn->animal_gameobjects.empty());
}

TEST(PastureTest, FeedersTakeHayUntilFull) {
  Pastures p;
  EXPECT_TRUE(p.barn->AddHay(0, 8000));
  p.barn->feed_level_feeder[1] = 32000;
  EXPECT_FALSE(p.barn->AddHay(1, 8000));
  EXPECT_FALSE(p.barn->AddHay(3, 8000));
  EXPECT_FALSE(p.barn->AddHay(0, -5));
  EXPECT_EQ(p.barn->feed_level_feeder[0], 8000);
  EXPECT_EQ(p.barn->feed_level_feeder[1], 32000);
}

// The grazing accounts over a 2 × 2 rectangle of one tile.
TEST(PastureGrazingTest, RemovalAndGrassCount) {
  struct Case {
    const char* name;
    float removal, threshold, factor;
    std::uint16_t start;
    std::uint16_t want_cell;
    float want_removal, want_grass;
  };
  const Case cases[] = {
      {"pasture 2 at 0.6 subtracts 1", 0.6f, 0.5f, 2, 7200, 7199, 0, 4 * 7199 / 7200.0f},
      {"pasture 1 at 0.6 carries over", 0.6f, 1, 1, 7200, 7200, 0.6f, 4},
      {"2.5 rounds to 2", 2.5f, 1, 1, 3602, 3600, 0, 2},
      {"3.5 rounds to 4", 3.5f, 1, 1, 3604, 3600, 0, 2},
      {"never below 0", 5, 1, 1, 3, 0, 0, 0},
      {"grown past full counts 1", 0, 1, 1, 20000, 20000, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldCells cells;
    {
      const auto lock = cells.LockForEdit();
      for (int x = 5; x <= 6; ++x)
        for (int z = 7; z <= 8; ++z) cells.SetGrowthData(lock, x, z, FieldLayer::growth_time, c.start);
    }
    float removal = c.removal;
    const float grass = GrazePasture({nullptr, nullptr, nullptr, &cells}, {{3, 5, 6, 7, 8}}, removal, c.threshold,
                                     c.factor);
    EXPECT_EQ(cells.growth_data(5, 7, FieldLayer::growth_time), c.want_cell);
    EXPECT_EQ(cells.growth_data(6, 8, FieldLayer::growth_time), c.want_cell);
    EXPECT_EQ(cells.growth_data(4, 7, FieldLayer::growth_time), 0);  // outside
    EXPECT_FLOAT_EQ(removal, c.want_removal);
    EXPECT_NEAR(grass, c.want_grass, 1e-4);
  }
}

// Eating from the grass gathers removal until it passes the grass counted; the next step takes
// it off every cell of the pasture.
TEST(PastureGrazingTest, CattleGrazeTheTilesDown) {
  Pastures p;
  p.Grass(7200);
  p.Add(Sex::steer, 0, 600, 50, 100);
  p.barn->Step(10);  // eats 2 of grass
  EXPECT_FLOAT_EQ(p.barn->pasture_removal_amount[0], 2);
  EXPECT_FLOAT_EQ(p.barn->pasture_grass_amount[0], 160 * 81);
  p.barn->Step(10);  // the 2 is grazed off each cell first
  EXPECT_EQ(p.tiles[1]->cells.growth_data(10, 0, FieldLayer::growth_time), 7198);
  EXPECT_EQ(p.tiles[1]->cells.growth_data(169, 80, FieldLayer::growth_time), 7198);
  EXPECT_EQ(p.tiles[1]->cells.growth_data(170, 80, FieldLayer::growth_time), 0);  // outside
}

}  // namespace
}  // namespace game::test
