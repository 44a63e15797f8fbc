// The cattle's wandering: which building gives the target, staying inside the pen over many
// targets, the ground snap while walking (every 0.1 s in the second pasture), the poses, and the
// chickens walking between their feeding spots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "farm/animal_ai.h"
#include "farm/barn_controller.h"
#include "farm/chicken_controller.h"
#include "level/level_fixture.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/box_collider.h"

namespace game::test {
namespace {

using Sex = Animal::AnimalSex;

// A building that hands out one fixed target and records what it was asked.
class FixedTargets final : public engine::Component, public DairyWaypoints, public PenWaypoints {
 public:
  engine::Vector2 target{50, 60};
  std::vector<std::string> asked;
  engine::Vector2 GetNewWaypoint(engine::Vector2 current_pos) override {
    asked.push_back("dairy at " + std::to_string(static_cast<int>(current_pos.x)));
    return target;
  }
  engine::Vector2 GetNewWaypoint(int barn_number) override {
    asked.push_back("pen " + std::to_string(barn_number));
    return target;
  }
};

// A level with flat ground (top at y = 5) on the ground layer, the pastures with cattle
// templates that wander, and a cattle object of its own to drive by hand.
struct Wander : LevelFixture {
  static constexpr float kGround = 5;
  BarnController* barn = nullptr;
  FixedTargets* dairy = nullptr;
  FixedTargets* pens = nullptr;
  AnimalAI* cow = nullptr;

  Wander() {
    engine.random().Seed(17);
    engine.templates().Register("WanderingCow", [](engine::Scene& s) {
      engine::SceneObject* o = s.CreateObject("WanderingCow");
      o->AddComponent<AnimalAI>()->walk_speed = 1;
      return o;
    });
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* ground = scene.CreateObject("Ground");
      ground->SetLayer(engine::kGroundLayer);
      ground->transform().SetPosition({500, kGround - 50, 500});
      ground->AddComponent<engine::BoxCollider>()->SetSize({2000, 100, 2000});
      barn = scene.CreateObject("Pastures")->AddComponent<BarnController>();
      barn->LC = level;
      for (auto& breed : barn->templates) breed = {"WanderingCow", "WanderingCow", "WanderingCow", "WanderingCow"};
      engine::SceneObject* buildings = scene.CreateObject("Buildings");
      dairy = buildings->AddComponent<FixedTargets>();
      pens = buildings->AddComponent<FixedTargets>();
      engine::SceneObject* o = scene.CreateObject("Cow");
      o->transform().SetPosition({40, 12, 60});  // within the ground snap's 10 m
      cow = o->AddComponent<AnimalAI>();
    });
  }
  void AddCattle(int pen, int head) {
    for (int i = 0; i < head; ++i) {
      Animal a;
      a.animal_id = NewAnimalId(IdsOf({barn->cows}));
      a.animal_type = Animal::AnimalType::beef_cow_angus;
      a.animal_sex = Sex::steer;
      a.barn_number = pen;
      barn->AddAnimal(std::move(a));
    }
  }
};

TEST(AnimalAITest, TheOwningBuildingGivesTheTarget) {
  struct Case {
    const char* name;
    bool dairy, feedlot, pasture;
    int asked;  // which building is asked: 0 dairy, 1 feedlot, 2 pasture
    const char* question;
  };
  const Case cases[] = {
      {"dairy first, with where the cow stands", true, true, true, 0, "dairy at 40"},
      {"feedlot before the pasture, with the pen", false, true, true, 1, "pen 3"},
      {"pasture", false, false, true, 2, "pen 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wander w;
    FixedTargets* feedlot = w.dairy->object().AddComponent<FixedTargets>();
    const std::array<FixedTargets*, 3> buildings{w.dairy, feedlot, w.pens};
    w.cow->barn_number = 3;
    if (c.dairy) w.cow->DFC = w.dairy;
    if (c.feedlot) w.cow->FLC = feedlot;
    if (c.pasture) w.cow->BC = w.pens;
    w.Step();
    for (int b = 0; b < 3; ++b) {
      const std::vector<std::string>& asked = buildings[static_cast<std::size_t>(b)]->asked;
      ASSERT_EQ(asked.size(), b == c.asked ? 1u : 0u) << "building " << b;
      if (b == c.asked) {
        EXPECT_EQ(asked[0], c.question);
      }
    }
    EXPECT_EQ(w.cow->current_waypoint, engine::Vector2(50, 60));
    EXPECT_GE(w.cow->task_timer, AnimalAI::kMinIdle);
    EXPECT_LE(w.cow->task_timer, AnimalAI::kMaxIdle);
    EXPECT_TRUE(w.cow->future_task == 0 || w.cow->future_task == 1);
    EXPECT_EQ(w.cow->transform().position(), engine::Vector3(40, 12, 60)) << "no step in the frame it chose";
  }
}

TEST(AnimalAITest, WithoutABuildingNothingHappens) {
  Wander w;
  w.Step(20);
  EXPECT_EQ(w.cow->task_timer, -1);
  EXPECT_EQ(w.cow->transform().position(), engine::Vector3(40, 12, 60));
}

// It walks to its target at its pace and takes the walking pose, stands there in its idle pose
// for the time drawn, then asks for the next target.
TEST(AnimalAITest, WalksThenStandsThenMovesOn) {
  Wander w;
  w.pens->target = {40, 80};  // straight ahead, 20 m
  w.cow->FLC = w.pens;
  w.cow->raycast_timer = -1e9f;  // no ground snap in this test
  w.Step();
  const float standing = w.cow->task_timer;
  w.Step(10);  // a second
  const engine::Vector3 at = w.cow->transform().position();
  EXPECT_NEAR(engine::Vector3::Distance(at, {40, 12, 60}), 1, 1e-3) << "1 m/s along its own forward axis";
  EXPECT_TRUE(w.cow->walking());
  EXPECT_NEAR(w.cow->cow_blend, 0.5f * (1 - std::pow(0.8f, 10.0f)), 1e-4);
  w.Step(400);
  EXPECT_FALSE(w.cow->walking());
  const engine::Vector3 there = w.cow->transform().position();
  EXPECT_LE(engine::Vector2::Distance({there.x, there.z}, {40, 80}), AnimalAI::kArrived);
  EXPECT_NEAR(w.cow->cow_blend, w.cow->future_task, 1e-3) << "blended to its idle pose";
  EXPECT_LT(w.cow->task_timer, standing) << "counting down its standing time";
  EXPECT_EQ(w.pens->asked.size(), 1u);
  w.Step(static_cast<int>(standing * 10) + 2);
  EXPECT_EQ(w.pens->asked.size(), 2u) << "a new target once the standing time ran out";
  EXPECT_EQ(w.cow->transform().position(), there) << "standing still meanwhile";
}

// A walking animal is put on the ground when its snap timer passes 5 s, or 0.1 s in the second
// pasture; one standing at its target keeps its height.
TEST(AnimalAITest, GroundSnapWhileWalking) {
  struct Case {
    const char* name;
    bool pasture;
    int pen;
    float raycast_timer;
    float target_x;  // the cow stands at x 40
    bool snapped;
  };
  const Case cases[] = {
      {"walking, timer past 5 s", false, 0, 4.95f, 50, true},
      {"walking, timer short of 5 s", false, 0, 4.8f, 50, false},
      {"walking in the second pasture", true, AnimalAI::kRoughPasture, 0.05f, 50, true},
      {"another pasture waits its 5 s", true, 2, 0.05f, 50, false},
      {"the second feedlot pen waits its 5 s", false, AnimalAI::kRoughPasture, 0.05f, 50, false},
      {"standing at its target", false, 0, 100, 40.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wander w;
    w.pens->target = {c.target_x, 60};
    if (c.pasture)
      w.cow->BC = w.pens;
    else
      w.cow->FLC = w.pens;
    w.cow->barn_number = c.pen;
    w.Step();  // picks the target
    w.cow->raycast_timer = c.raycast_timer;
    w.Step();
    EXPECT_FLOAT_EQ(w.cow->transform().position().y, c.snapped ? Wander::kGround : 12);
  }
}

// Many targets later, each animal is still within its pen (its placing area and wander targets),
// give or take the turn it makes on the way; a pen that is no pasture sends it toward the origin.
TEST(AnimalAITest, CattleWanderInsideTheirPens) {
  struct Area {
    float x0, x1, z0, z1;
  };
  const std::vector<std::vector<Area>> pens = {{{12, 169, 492, 592}}, {{434, 499, 395, 490}},
                                               {{290, 400, 255, 310}, {400, 500, 235, 350}}};
  constexpr float kTurnMargin = 2;
  Wander w;
  for (int pen = 0; pen < 3; ++pen) w.AddCattle(pen, 4);
  ASSERT_EQ(w.barn->animal_gameobjects.size(), 12u);
  std::vector<std::pair<int, AnimalAI*>> cattle;
  std::vector<engine::Vector3> start;
  for (const Animal& a : w.barn->cows) {
    AnimalAI* ai = w.barn->animal_gameobjects.at(a.animal_id)->GetComponent<AnimalAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->barn_number, a.barn_number);
    cattle.emplace_back(a.barn_number, ai);
    start.push_back(ai->transform().position());
  }
  std::vector<float> walked(cattle.size(), 0);
  for (int frame = 0; frame < 6000; ++frame) {  // ten minutes
    std::vector<engine::Vector3> before;
    for (const auto& [pen, ai] : cattle) before.push_back(ai->transform().position());
    w.Step();
    for (std::size_t i = 0; i < cattle.size(); ++i) {
      const engine::Vector3 p = cattle[i].second->transform().position();
      walked[i] += engine::Vector2::Distance({p.x, p.z}, {before[i].x, before[i].z});
      const auto& areas = pens[static_cast<std::size_t>(cattle[i].first)];
      const bool inside = std::any_of(areas.begin(), areas.end(), [&](const Area& a) {
        return p.x >= a.x0 - kTurnMargin && p.x <= a.x1 + kTurnMargin && p.z >= a.z0 - kTurnMargin &&
               p.z <= a.z1 + kTurnMargin;
      });
      ASSERT_TRUE(inside) << "pen " << cattle[i].first << " at " << p.x << ", " << p.z << " in frame " << frame;
    }
  }
  for (std::size_t i = 0; i < cattle.size(); ++i) EXPECT_GT(walked[i], 30) << "animal " << i << " wandered";

  Wander lost;
  lost.AddCattle(5, 1);
  AnimalAI* stray = lost.barn->animal_gameobjects.begin()->second->GetComponent<AnimalAI>();
  stray->transform().SetPosition({30, 12, 40});  // its template puts it at the origin; moved off it
  const engine::Vector3 from = stray->transform().position();
  lost.Step(100);
  EXPECT_EQ(stray->current_waypoint, engine::Vector2(0, 0));
  EXPECT_LT(stray->transform().position().Magnitude(), from.Magnitude() - 5) << "off toward the origin";
}

// A flock of chickens over spots on a line: each walks at 0.25 m/s to its spot, eats there 10 s,
// and draws the next.
struct Flock : LevelFixture {
  ChickenController* flock = nullptr;
  std::vector<engine::SceneObject*> spots, chickens;

  Flock(int spot_count, int chicken_count) {
    engine.random().Seed(23);
    engine.scene().Build([&](engine::Scene& scene) {
      engine::SceneObject* o = scene.CreateObject("Chickens");
      flock = o->AddComponent<ChickenController>();
      for (int i = 0; i < spot_count; ++i) {
        spots.push_back(scene.CreateObject("Spot_" + std::to_string(i)));
        spots.back()->transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
        flock->waypoints.emplace_back(&spots.back()->transform());
      }
      for (int i = 0; i < chicken_count; ++i) {
        chickens.push_back(scene.CreateObject("Chicken_" + std::to_string(i)));
        chickens.back()->transform().SetPosition({0, 0, 2});
        flock->chickens.emplace_back(&chickens.back()->transform());
      }
    });
  }
};

TEST(ChickenTest, WalkEatAndMoveOn) {
  Flock f(1, 1);
  const engine::Transform& chicken = f.chickens[0]->transform();
  f.Step(10);
  EXPECT_NEAR(chicken.position().z, 2 - 0.25f, 1e-4) << "0.25 m in a second";
  EXPECT_EQ(f.flock->anims[0], ChickenController::kWalkClip);
  EXPECT_EQ(f.flock->timers[0], ChickenController::kEatTime);
  EXPECT_NEAR(chicken.forward().z, -1, 1e-4) << "facing its spot";
  f.Step(40);  // 0.75 m from the spot
  EXPECT_EQ(f.flock->anims[0], ChickenController::kWalkClip);
  int frames = 0;
  while (f.flock->anims[0] != ChickenController::kEatClip && frames < 20) {
    f.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 11, 1) << "the last 0.25 m to within 0.5 m of it";
  EXPECT_NEAR(f.flock->timers[0], ChickenController::kEatTime - 0.1f, 1e-4);
  const engine::Vector3 eating_at = chicken.position();
  f.Step(98);
  EXPECT_EQ(chicken.position(), eating_at) << "eats where it stopped";
  EXPECT_GT(f.flock->timers[0], 0);
  // Its one spot is the only one to draw: it stays, drawing again every frame while it eats.
  f.Step(5);
  EXPECT_LE(f.flock->timers[0], 0);
  EXPECT_EQ(f.flock->anims[0], ChickenController::kEatClip);
  EXPECT_EQ(chicken.position(), eating_at);
}

TEST(ChickenTest, EveryChickenGetsASpotAndGoesToIt) {
  Flock f(3, 6);
  for (int i = 0; i < 6; ++i) {
    const engine::Transform* spot = f.flock->targets.at(static_cast<std::size_t>(i)).get();
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(std::find(f.spots.begin(), f.spots.end(), &spot->object()) != f.spots.end());
  }
  f.Step(400);  // 40 s: every chicken has reached a spot at least 20.1 m away
  int eating = 0;
  for (int i = 0; i < 6; ++i) eating += f.flock->anims[static_cast<std::size_t>(i)] == ChickenController::kEatClip;
  EXPECT_GT(eating, 0);
}

TEST(ChickenTest, AFlockWithoutSpotsStands) {
  Flock f(0, 2);
  f.Step(10);
  EXPECT_EQ(f.chickens[0]->transform().position(), engine::Vector3(0, 0, 2));
}

}  // namespace
}  // namespace game::test
