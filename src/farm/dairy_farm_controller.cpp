/*
 * Runs the dairy in one step per frame: Update turns the sale sign by plain frame time and passes
 * scaled time to Step, which updates each cow, removes the dead and then totals the bunk. Feeding,
 * yield, health, manure and milk are all settled cow by cow in UpdateCow. `current_total_feed` is
 * written at the end of a step and read in the next, so it does not fall as the cows of one pass
 * eat.
 */
#include "farm/dairy_farm_controller.h"

#include <algorithm>
#include <cmath>

#include "farm/feed_ration.h"
#include "farm/livestock_level.h"
#include "farm/livestock_records.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/random/random.h"

namespace game {
namespace {

float Clamp100(float v) { return engine::math::Clamp(v, 0.0f, 100.0f); }

}  // namespace

LevelController* DairyFarmController::Level() { return FindLevelController(*this, LC); }

bool DairyFarmController::AddToFeedMound(std::string_view name, std::string_view feed_string, std::int32_t amount) {
  return bunk.Fill(name, DairyRationQuality(feed_string), amount);
}

bool DairyFarmController::AddSilage(std::int32_t amount) { return AddToStore(storage_silage, max_storage_silo, amount); }

bool DairyFarmController::AddFeed(std::int32_t amount) {
  return AddToStore(storage_feedbins, max_storage_feedbins, amount);
}

const Animal* DairyFarmController::Find(std::string_view id) const { return FindAnimal(dairy_cows, id); }

std::string DairyFarmController::AddAnimal(Animal animal) {
  animal.barn_number = 0;  // the dairy has one pen
  std::string id = AppendAnimal(dairy_cows, std::move(animal), "Dairy");
  CreateMissingObjects();
  return id;
}

bool DairyFarmController::RemoveAnimal(std::string_view id) {
  return RemoveAnimalAndObject(scene(), dairy_cows, animal_gameobjects, id);
}

void DairyFarmController::CreateMissingObjects() {
  engine::Random& random = engine().random();
  // By index: an object's hooks may run game code that changes the list.
  for (std::size_t i = 0; i < dairy_cows.size(); ++i) {
    const std::string id = dairy_cows[i].animal_id;
    if (animal_gameobjects.contains(id)) continue;
    const float x = random.Range(kYardX0, kYardX1);
    const engine::Vector3 at(x, kPlaceHeight, random.Range(kYardZ0, kYardZ1));
    engine::SceneObject* o = scene().Instantiate(dairy_cow_template, at, engine::Quaternion::Identity());
    // Without an entry in the map the cow counts as missing, so a later call tries again.
    if (!o) continue;
    if (AnimalAI* ai = o->GetComponent<AnimalAI>()) ai->DFC = this;  // its pen stays the template's
    animal_gameobjects[id] = o;
  }
}

engine::Vector2 DairyFarmController::GetNewWaypoint(engine::Vector2 current_pos) {
  engine::Random& random = engine().random();
  // The strip by the bunk is offered only to a cow already at or east of kBunkX0, and then only on
  // a draw of 0; any other cow gets a target in the yard.
  const bool bunk_side = random.Range(0, 5) == 0 && current_pos.x >= kBunkX0;
  const float x = random.Range(bunk_side ? kBunkX0 : kYardX0, kYardX1);
  const float z = bunk_side ? random.Range(kBunkZ0, kBunkZ1) : random.Range(kYardZ0, kYardZ1);
  return {x, z};
}

// The strip lies at z below kYardZ0 (`y` of a point is world z) and east of kBunkX0, so a straight
// way between it and the yard's west would cut the corner. A cow leaves or enters the strip at
// constant x through the line z = kYardZ0. A point on that line no longer counts as strip, so the
// next leg from there is the target itself.
engine::Vector2 DairyFarmController::NextLeg(engine::Vector2 from, engine::Vector2 target) {
  const auto on_strip = [](engine::Vector2 p) { return p.y < kYardZ0; };
  const auto west = [](engine::Vector2 p) { return p.x < kBunkX0; };
  if (on_strip(from) && west(target)) return {from.x, kYardZ0};
  if (on_strip(target) && west(from)) return {target.x, kYardZ0};
  return target;
}

void DairyFarmController::UpdateCow(Animal& cow, float d, std::vector<std::string>& dead) {
  LevelController* level = Level();
  cow.age += d;
  const float e = feed_rate * d;
  bool ate = false;
  if (current_total_feed >= e) {
    const int c = bunk.Draw(engine().random());
    // The total may be enough while the drawn mound is not, or earlier cows of this pass may have
    // emptied it. The cow then misses this bite and grows hungrier instead.
    if (c >= 0 && bunk.feed_mounds_storage[static_cast<std::size_t>(c)] >= e) {
      const std::size_t m = static_cast<std::size_t>(c);
      cow.hunger = Clamp100(cow.hunger - e / kHungerPerBite);
      bunk.feed_mounds_storage[m] -= e;
      const float target = bunk.feed_mound_quality[m] * 100;
      const float step = kYieldFollowRate * d;
      // Yield moves towards the quality of the mound eaten, a quality of 0.8 giving a target of
      // 80. Within one step of the target it is set equal, so it does not swing around it.
      cow.production = std::abs(target - cow.production) <= step ? target
                       : cow.production < target          ? cow.production + step
                                                          : cow.production - step;
      manure_bunk_pile_lvl += manure_rate * d;
      ate = true;
    }
  }
  if (!ate) cow.hunger = Clamp100(cow.hunger + e / kHungerPerBite);

  if (cow.hunger > kThinHunger) {
    cow.production = Clamp100(cow.production - kYieldLossRate * d);
    if (cow.hunger > kStarvingHunger) {
      cow.production = Clamp100(cow.production - kYieldLossRate * d);
      cow.health = Clamp100(cow.health - kHealthRate * d);
      PostLivestockMessage(level, "DF_Hunger", "Dairy Cows Hungry!");
    }
  } else {
    cow.health = Clamp100(cow.health + kHealthRate * d);
  }
  // Only the id is noted here, because erasing during the pass would shift the records still to be
  // updated. The cow still adds her milk for this step.
  if (cow.health <= 1) {
    dead.push_back(cow.animal_id);
    PostLivestockMessage(level, "DF_Dead", "Dairy Cow Died!");
  }
  // The increment in single precision, the tank in double.
  milk_storage += static_cast<double>(d * milk_rate * cow.production / 100);
}

void DairyFarmController::Step(float d) {
  // The pile is scaled before the cows are updated, so it shows the manure level left by the
  // previous step.
  if (engine::Transform* pile = manure_bunk_pile.get()) {
    const float f = manure_bunk_pile_max > 0 ? engine::math::Clamp(manure_bunk_pile_lvl / manure_bunk_pile_max, 0.0f, 1.0f) : 0;
    pile->SetLocalScale({1, f, 1});
  }
  std::vector<std::string> dead;
  for (std::size_t i = 0; i < dairy_cows.size(); ++i) UpdateCow(dairy_cows[i], d, dead);
  for (const std::string& id : dead) RemoveAnimal(id);
  current_total_feed = bunk.Total();
  bunk.ShowLevels();
}

engine::Routine DairyFarmController::ResetButtons() {
  co_await engine::EndOfFrame();
  show_load_trigger = false;
  TC = nullptr;
}

void DairyFarmController::Awake() {
  Level();
  bunk.TakeMounds(feed_mound_root.get());
}

void DairyFarmController::Update() {
  const float seconds = time().delta_time();
  sale.TurnSign(seconds);
  Step(seconds * AnimalTimeScale(Level()));
  // Clearing flags that are already clear changes nothing: the routine runs only after a raised one.
  if (show_load_trigger || TC) StartRoutine(ResetButtons());
}

}  // namespace game
