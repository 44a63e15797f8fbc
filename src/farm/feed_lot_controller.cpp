/*
 * Runs the feedlot's cattle from feeding to death and shows the stores they fill. Update scales
 * the frame time to age units and hands it to Step, which updates the animals first, then removes
 * the dead, then redraws mounds, pit and piles from the new amounts. Records and scene objects are
 * separate collections joined by the animal's id, so adding and removing must go through the
 * methods here to keep them matched.
 */
#include "farm/feed_lot_controller.h"

#include <algorithm>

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

using Sex = Animal::AnimalSex;
using Type = Animal::AnimalType;

float Clamp100(float v) { return engine::math::Clamp(v, 0.0f, 100.0f); }

}  // namespace

LevelController* FeedLotController::Level() { return FindLevelController(*this, LC); }

bool FeedLotController::AddToFeedMound(std::string_view name, std::string_view feed_string, std::int32_t amount,
                                       std::int32_t barn_number) {
  return bunks[BunkOf(barn_number)].Fill(name, FeedlotRationQuality(feed_string), amount);
}

bool FeedLotController::AddFeed(std::int32_t amount) {
  return AddToStore(storage_feedbins, max_storage_feedbins, amount);
}

const Animal* FeedLotController::Find(std::string_view id) const { return FindAnimal(feedlot_cows, id); }

std::string FeedLotController::AddAnimal(Animal animal) {
  std::string id = AppendAnimal(feedlot_cows, std::move(animal), "Feedlot");
  CreateMissingObjects();
  return id;
}

bool FeedLotController::RemoveAnimal(std::string_view id) {
  return RemoveAnimalAndObject(scene(), feedlot_cows, animal_gameobjects, id);
}

// Safe to repeat: an animal with an entry is skipped, and one whose object could not be created
// gets no entry, so the next call tries it again.
void FeedLotController::CreateMissingObjects() {
  engine::Random& random = engine().random();
  for (std::size_t i = 0; i < feedlot_cows.size(); ++i) {
    const Animal& a = feedlot_cows[i];
    if (animal_gameobjects.contains(a.animal_id)) continue;
    const std::string id = a.animal_id;
    const int pen_number = a.barn_number;
    // Two-way choices: any type but Angus takes the second breed's templates, and any sex but
    // steer takes the cow's.
    const std::size_t breed = a.animal_type == Type::beef_cow_angus ? 0 : 1;
    const std::size_t kind = a.animal_sex == Sex::steer ? 1 : 0;
    const std::size_t pen = BunkOf(a.barn_number);
    // Drawn in its own statement because C++ leaves the order of two draws within one argument
    // list open.
    const float z = random.Range(kPenZ0, kPenZ1);
    const engine::Vector3 at(random.Range(kPenX0[pen], kPenX1[pen]), kPlaceHeight, z);
    // `a` is not used past here: an object's hooks may run game code that changes the list.
    engine::SceneObject* o = scene().Instantiate(templates[breed][kind], at, engine::Quaternion::Identity());
    if (!o) continue;
    if (AnimalAI* ai = o->GetComponent<AnimalAI>()) {
      ai->FLC = this;
      ai->barn_number = pen_number;
    }
    animal_gameobjects[id] = o;
  }
}

engine::Vector2 FeedLotController::GetNewWaypoint(int barn_number) {
  engine::Random& random = engine().random();
  const std::size_t pen = BunkOf(barn_number);
  const float x = random.Range(kPenX0[pen], kPenX1[pen]);
  return {x, random.Range(kPenZ0, kPenZ1)};
}

// Hunger rises first, then a meal may lower it, and only the result picks the band below. At the
// default feed rate and d = 1, hunger rises by 0.015 and a meal takes off 0.5, so eating in about
// 3 % of the updates holds it level.
void FeedLotController::UpdateAnimal(Animal& a, float d, std::vector<std::string>& dead) {
  LevelController* level = Level();
  const auto weight = [&](float change) {
    // The lower limit matters to the starving branch, which tests for an animal that has no weight
    // left to lose.
    a.production = engine::math::Clamp(a.production + change, minimum_weight, maximum_weight);
  };
  a.age += d;
  a.hunger = Clamp100(a.hunger + feed_rate * d * kHungerRise);
  const float e = feed_rate * d;
  // With any other pen number the animal draws no feed, so its hunger only rises.
  if (a.barn_number == 0 || a.barn_number == 1) {
    const std::size_t pen = static_cast<std::size_t>(a.barn_number);
    FeedBunk& bunk = bunks[pen];
    const int m = bunk.Draw(engine().random());
    // Only the drawn mound is tried. If it holds less than a full portion the animal misses this
    // meal, even when other mounds are full, and the storage never goes negative.
    if (m >= 0 && bunk.feed_mounds_storage[static_cast<std::size_t>(m)] >= e) {
      a.hunger = Clamp100(a.hunger - e);
      bunk.feed_mounds_storage[static_cast<std::size_t>(m)] -= e;
      weight(bunk.feed_mound_quality[static_cast<std::size_t>(m)] * weight_gain_rate * d);
      manure_bunk_pile_lvl[pen] += manure_rate * d;
      manure_level += manure_rate * d;
    }
  }
  // Above 99 both weight and health fall, and health falls twice as fast at the minimum weight:
  // 0.02, then 0.04 per age unit at the default rate. Above 90 and up to 99 only weight falls. At
  // 90 or below health recovers.
  if (a.hunger > kStarvingHunger) {
    weight(-1.5f * weight_gain_rate * d);
    a.health = Clamp100(a.health - health_rate * d);
    if (a.production <= minimum_weight) a.health = Clamp100(a.health - health_rate * d);
    PostLivestockMessage(level, "FLC_Hunger", "Feedlot Cows Hungry!");
  } else if (a.hunger > kThinHunger) {
    weight(-weight_gain_rate * d);
  } else {
    a.health = Clamp100(a.health + health_rate * d);
  }
  if (a.health <= 1) {
    // Only the id is noted, because erasing here would shift the list the caller is walking and
    // invalidate `a`.
    dead.push_back(a.animal_id);
    PostLivestockMessage(level, "FLC_Dead", "Feedlot Cow Died!");
  }
}

void FeedLotController::Step(float d) {
  std::vector<std::string> dead;
  for (std::size_t i = 0; i < feedlot_cows.size(); ++i) UpdateAnimal(feedlot_cows[i], d, dead);
  for (const std::string& id : dead) RemoveAnimal(id);
  for (std::size_t pen = 0; pen < bunks.size(); ++pen) {
    current_total_feed[pen] = bunks[pen].Total();
    bunks[pen].ShowLevels();
  }
  if (engine::Transform* pit = manure_pit_texture.get()) {
    engine::Vector3 p = pit->local_position();
    // The scene may set the empty height above the full one, so the limits are sorted before
    // clamping. With heights 0 and 1, a level of 15000 gives 0.5. Above 30000 the surface stays
    // put while `manure_level` keeps counting.
    const float lo = std::min(manure_y_min, manure_y_max), hi = std::max(manure_y_min, manure_y_max);
    p.y = engine::math::Clamp(manure_y_min + manure_level / kPitFull * (manure_y_max - manure_y_min), lo, hi);
    pit->SetLocalPosition(p);
  }
  for (std::size_t pen = 0; pen < manure_bunk_pile.size(); ++pen)
    if (engine::Transform* pile = manure_bunk_pile[pen].get()) {
      // A pile of 5000 with a maximum of 20000 is drawn at a quarter of its height.
      const float f = manure_bunk_pile_max > 0
                          ? engine::math::Clamp(manure_bunk_pile_lvl[pen] / manure_bunk_pile_max, 0.0f, 1.0f)
                          : 0;
      pile->SetLocalScale({1, f, 1});
    }
}

engine::Routine FeedLotController::ResetButtons() {
  // Waiting for the end of the frame leaves the flags and `TC` readable by everything else that
  // updates in this frame.
  co_await engine::EndOfFrame();
  show_load_trigger = {};
  TC = nullptr;
}

void FeedLotController::Awake() {
  Level();
  // This empties every mound, so saved feed amounts have to be put back after Awake, not before.
  for (std::size_t pen = 0; pen < bunks.size(); ++pen) bunks[pen].TakeMounds(feed_mound_root[pen].get());
}

void FeedLotController::Update() {
  const float seconds = time().delta_time();
  sale.TurnSign(seconds);
  Step(seconds * AnimalTimeScale(Level()));
  if (show_load_trigger[0] || show_load_trigger[1] || TC) StartRoutine(ResetButtons());
}

}  // namespace game
