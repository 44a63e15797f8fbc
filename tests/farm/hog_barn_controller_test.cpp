// The hog barns: a pass's eating and hunger bands, a day's feeding with enough, little and no
// feed, the shared pit, death at health 1, the feeders' deliveries, the purchase, and the fans and
// pit surface that run on frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "farm/hog_barn_controller.h"
#include "level/level_fixture.h"
#include "platform/math/quaternion.h"

namespace game::test {

namespace {

// Rates chosen so a pass of one age unit moves each value by a round amount.
struct HogBarns : LevelFixture {
  HogBarnController* barns = nullptr;
  engine::SceneObject* sign = nullptr;
  engine::SceneObject* fan = nullptr;
  engine::SceneObject* pit = nullptr;

  HogBarns() {
    engine.scene().Build([&](engine::Scene& scene) {
      barns = scene.CreateObject("HogBarns")->AddComponent<HogBarnController>();
      barns->LC = level;
      barns->feed_rate = 0.1f;
      barns->weight_gain_rate = 0.005f;
      barns->health_rate = 0.02f;
      barns->manure_rate = 0.002f;
      barns->minimum_weight = 40;
      barns->maximum_weight = 300;
      barns->max_feed_level = 1000;
      barns->purchase_price = 40000;
      barns->manure_y_min = -2;
      barns->manure_y_max = 0;
      sign = scene.CreateObject("Sign");
      fan = scene.CreateObject("Fan");
      pit = scene.CreateObject("Pit");
      barns->purchase_transform = &sign->transform();
      barns->fans.emplace_back(&fan->transform());
      barns->manure_pit_texture = &pit->transform();
    });
  }

  Animal& Add(int barn, float weight = 125, float hunger = 20, float health = 50) {
    Animal a;
    a.animal_id = NewAnimalId(IdsOf({barns->hogs}));
    a.animal_sex = Animal::AnimalSex::cow;
    a.production = weight;
    a.hunger = hunger;
    a.health = health;
    a.barn_number = barn;
    barns->hogs.push_back(a);
    return barns->hogs.back();
  }
  bool Messaged(std::string_view text) const {
    return std::find(ui->messages.begin(), ui->messages.end(), text) != ui->messages.end();
  }
};

// One pass of `d` age units over one hog at health 50, with feed only in barn 1's feeder.
TEST(HogBarnTest, OnePassOfEating) {
  struct Case {
    const char* name;
    int barn;
    float feed, hunger, weight, d;
    float want_hunger, want_weight, want_health, want_feed, want_manure;
    bool hungry_message;
  };
  const Case cases[] = {
      {"eats its meal", 0, 100, 20, 125, 1, 19.95f, 125.005f, 50.02f, 99.9f, 0.002f, false},
      {"not hungry enough", 0, 100, 9.9f, 125, 1, 9.95f, 125, 50.02f, 100, 0, false},
      {"just hungry enough", 0, 100, 10.5f, 125, 1, 10.45f, 125.005f, 50.02f, 99.9f, 0.002f, false},
      {"hunger clamped at 0", 0, 100, 10.5f, 125, 300, 0, 126.5f, 56, 70, 0.6f, false},
      {"less than a meal feeds nobody", 0, 0.09f, 20, 125, 1, 20.05f, 125, 50.02f, 0.09f, 0, false},
      {"barn 2 does not eat barn 1's feed", 1, 100, 20, 125, 1, 20.05f, 125, 50.02f, 100, 0, false},
      {"a hog of no barn never eats", 4, 100, 20, 125, 1, 20.05f, 125, 50.02f, 100, 0, false},
      {"thin band", 0, 0, 95, 125, 1, 95.05f, 124.995f, 50, 0, 0, false},
      {"hunger held at 100", 0, 0, 99.99f, 125, 1, 100, 124.9925f, 49.98f, 0, 0, true},
      {"starving at the minimum weight", 0, 0, 100, 40, 1, 100, 40, 49.96f, 0, 0, true},
      {"gain held at the maximum weight", 0, 100, 20, 300, 1, 19.95f, 300, 50.02f, 99.9f, 0.002f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HogBarns h;
    h.barns->feed_level_barn = {c.feed, 0};
    h.Add(c.barn, c.weight, c.hunger);
    h.barns->Step(c.d);
    const Animal& a = h.barns->hogs.at(0);
    EXPECT_NEAR(a.hunger, c.want_hunger, 1e-3);
    EXPECT_NEAR(a.production, c.want_weight, 1e-3);
    EXPECT_NEAR(a.health, c.want_health, 1e-3);
    EXPECT_NEAR(a.age, c.d, 1e-6);
    EXPECT_NEAR(h.barns->feed_level_barn[0], c.want_feed, 1e-3);
    EXPECT_NEAR(h.barns->manure_level, c.want_manure, 1e-6);
    EXPECT_EQ(h.Messaged("Hogs Hungry!"), c.hungry_message);
  }
}

// A game day (3420 age units) of one-unit passes from a 125 lb hog at hunger 25 and full health.
TEST(HogBarnTest, ADayOfFeeding) {
  struct Case {
    const char* name;
    double feed;
  };
  for (const Case& c : {Case{"enough", 1000}, Case{"little", 20}, Case{"none", 0}}) {
    SCOPED_TRACE(c.name);
    HogBarns h;
    h.barns->feed_level_barn[1] = c.feed;
    h.Add(1, 125, 25, 100);
    for (int i = 0; i < 3420; ++i) h.barns->Step(1);
    const Animal& a = h.barns->hogs.at(0);
    const double eaten = c.feed - h.barns->feed_level_barn[1];
    const double meals = eaten / 0.1;
    EXPECT_NEAR(h.barns->manure_level, meals * 0.002, 1e-3);  // every meal and only meals
    if (c.feed >= 1000) {
      EXPECT_NEAR(a.production - 125, meals * 0.005, 0.01);
      EXPECT_GT(a.production, 125 + 0.005f * 3420 * 0.4f);  // eating most passes
      EXPECT_LE(a.hunger, 10.1f);
      EXPECT_FLOAT_EQ(a.health, 100);
    } else {
      EXPECT_LT(h.barns->feed_level_barn[1], 0.1);  // what there was is eaten
      EXPECT_FLOAT_EQ(a.hunger, 100);                // and hunger stops at its top
      EXPECT_LT(a.production, 125);
      EXPECT_LT(a.health, 80);
      EXPECT_GT(a.health, 1);  // a day is not enough to starve
    }
  }
}

TEST(HogBarnTest, BothBarnsFillOnePit) {
  HogBarns h;
  h.barns->feed_level_barn = {100, 100};
  h.Add(0);
  h.Add(1);
  h.Add(1, 125, 5);  // not hungry: no manure
  h.barns->Step(2);
  EXPECT_NEAR(h.barns->manure_level, 2 * 0.002 * 2, 1e-9);
  EXPECT_NEAR(h.barns->feed_level_barn[0], 99.8, 1e-5);
  EXPECT_NEAR(h.barns->feed_level_barn[1], 99.8, 1e-5);
}

// Starving at the minimum weight a hog loses 0.04 health a unit; those at 1 or less go after the
// pass, in either barn, and the rest are untouched.
TEST(HogBarnTest, DeathAtHealthOneRemovesOnlyTheDead) {
  HogBarns h;
  h.Add(0, 40, 100, 1.03f);  // to 0.99: dies
  h.Add(0, 40, 100, 1.05f);  // to 1.01: lives
  h.Add(1, 40, 100, 1.02f);  // to 0.98: dies
  h.Add(1, 125, 50, 80);     // fine
  const std::string survivor = h.barns->hogs[1].animal_id;
  const std::string fine = h.barns->hogs[3].animal_id;
  h.barns->Step(1);
  ASSERT_EQ(h.barns->hogs.size(), 2u);
  EXPECT_EQ(h.barns->hogs[0].animal_id, survivor);
  EXPECT_NEAR(h.barns->hogs[0].health, 1.01f, 1e-4);
  EXPECT_EQ(h.barns->hogs[1].animal_id, fine);
  EXPECT_NEAR(h.barns->hogs[1].health, 80.02f, 1e-4);
  EXPECT_TRUE(h.Messaged("Hog Died!"));
}

TEST(HogBarnTest, FeedersTakeDeliveriesWhileBelowTheirTop) {
  struct Case {
    const char* name;
    int barn;
    double before, amount;
    bool taken;
    double after;
  };
  const Case cases[] = {
      {"empty barn 1", 0, 0, 20, true, 20},
      {"barn 2", 1, 0, 20, true, 20},
      {"just below the top, may pass it", 0, 999, 20, true, 1019},
      {"at the top", 0, 1000, 20, false, 1000},
      {"no such barn", 2, 0, 20, false, 0},
      {"nothing offered", 0, 0, 0, false, 0},
      {"a negative amount", 1, 50, -20, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HogBarns h;
    const std::size_t i = c.barn == 1 ? 1 : 0;
    h.barns->feed_level_barn[i] = c.before;
    EXPECT_EQ(h.barns->AddFeed(c.barn, c.amount), c.taken);
    EXPECT_DOUBLE_EQ(h.barns->feed_level_barn[i], c.after);
  }
}

TEST(HogBarnTest, PurchasePaysOnceAndHidesTheSign) {
  HogBarns h;
  h.level->PlayerMoney = 40000;  // the whole money is never paid
  EXPECT_FALSE(h.barns->Purchase());
  EXPECT_FALSE(h.barns->is_purchased);
  EXPECT_TRUE(h.sign->active_self());
  h.level->PlayerMoney = 50000;
  EXPECT_TRUE(h.barns->Purchase());
  EXPECT_TRUE(h.barns->is_purchased);
  EXPECT_DOUBLE_EQ(h.level->PlayerMoney, 10000);
  EXPECT_FALSE(h.sign->active_self());
  EXPECT_FALSE(h.barns->Purchase());
  EXPECT_DOUBLE_EQ(h.level->PlayerMoney, 10000);
}

TEST(HogBarnTest, PitSurfaceFollowsTheManureLevel) {
  struct Case {
    double level;
    float height;
  };
  for (const Case& c : {Case{0, -2}, Case{15000, -1}, Case{30000, 0}, Case{45000, 0}}) {
    SCOPED_TRACE(c.level);
    HogBarns h;
    h.barns->manure_level = c.level;
    h.Step();
    EXPECT_NEAR(h.pit->transform().local_position().y, c.height, 1e-5);
  }
}

// The rules run on frame time × day speed × animal speed; the fans and the sign on frame time
// alone, with or without hogs.
TEST(HogBarnTest, FramesScaleTheRulesButNotTheFans) {
  struct Case {
    float day_speed, animal_speed;
    bool with_hog;
  };
  const Case cases[] = {{1, 1, false}, {1, 1, true}, {60, 1, true}, {60, 0.75f, true}, {60, 1.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day_speed << " x " << c.animal_speed << (c.with_hog ? " with a hog" : ""));
    HogBarns h;
    h.Step();  // the level's start-up sets its speeds
    h.level->daySpeed = c.day_speed;
    h.level->animalSpeed = c.animal_speed;
    if (c.with_hog) h.Add(0, 125, 0, 100);
    const engine::Quaternion fan0 = h.fan->transform().rotation();
    const engine::Quaternion sign0 = h.sign->transform().rotation();
    h.Step();  // 0.1 s
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(
        h.fan->transform().rotation(), fan0 * engine::Quaternion::AngleAxis(-72, engine::Vector3::Right()), 0.01f));
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(
        h.sign->transform().rotation(), sign0 * engine::Quaternion::AngleAxis(4.5f, engine::Vector3::Up()), 0.01f));
    if (c.with_hog) {
      EXPECT_NEAR(h.barns->hogs[0].age, 0.1f * c.day_speed * c.animal_speed, 1e-4);
    }
  }
}

}  // namespace
}  // namespace game::test
