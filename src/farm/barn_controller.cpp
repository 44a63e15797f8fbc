/*
 * Advances the pastures in steps of at least one age unit: Update gathers scaled frame time and
 * hands it all to Step, which grazes and counts the grass, updates each animal and then removes
 * the dead. A bite of grass only adds to `pasture_removal_amount`; the cells lose growth when
 * GrazePasture next runs with enough gathered. The records in `cows` lead, and
 * CreateMissingObjects adds the scene objects they lack, held in maps by animal id. Any call that
 * may append to `cows` ends the use of references into it.
 */
#include "farm/barn_controller.h"

#include <algorithm>
#include <cmath>

#include "farm/livestock_level.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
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

constexpr float kFullGrowthTime = 7200;  // growth time of a cell that counts as one unit of grass
constexpr int kMaxGrowthTime = 65000;

struct Area {
  float x0, x1, y, z0, z1;
};
// Where each pen's objects are placed and wander; pasture 3 has two sub-areas, its wander
// targets lying in a narrower band of the first.
constexpr Area kPlace[] = {{12, 169, 30, 492, 592}, {434, 499, 24, 395, 490}, {290, 400, 24, 255, 310},
                           {400, 500, 30, 235, 350}};
constexpr Area kWander[] = {{12, 169, 0, 492, 592}, {434, 499, 0, 395, 490}, {290, 400, 0, 255, 295},
                            {400, 500, 0, 235, 350}};
// Pasture 3's two areas meet along x = 400, where both hold z 255..295; a walk from one to the
// other passes the middle of that edge.
constexpr float kPasture3Seam = 400;
constexpr engine::Vector2 kPasture3Gate{400, 275};
// Grazing: pasture 2's small area is grazed down at half the removal, twice as hard.
constexpr float kThreshold[] = {1, 0.5f, 1};
// At the threshold of 0.5 the factor 2 gives 0.5 × 2 = 1, so a grazing pass takes at least one
// whole unit from a cell. With a factor of 1 the 0.5 would round to 0 and the removal would be
// lost.
constexpr float kFactor[] = {1, 2, 1};

enum TemplateSlot { kCowTemplate = 0, kSteerTemplate = 1, kBullTemplate = 2, kCalfTemplate = 3 };

float Clamp100(float v) { return engine::math::Clamp(v, 0.0f, 100.0f); }

bool IsFemale(const Animal& a) { return a.animal_sex == Sex::cow || a.animal_sex == Sex::heifer; }

}  // namespace

float GrazePasture(const std::array<FieldCells*, 4>& tiles, const std::vector<PastureRect>& rects, float& removal,
                   float threshold, float factor) {
  const bool graze = removal >= threshold;
  // The amount comes off every cell in full; it is not shared among them. A removal of 2.5 at
  // factor 1 takes 2, and the odd half is dropped, as `removal` is zeroed whole below.
  const int n = graze ? static_cast<int>(std::nearbyint(factor * removal)) : 0;  // ties to even
  double sum = 0;
  for (const PastureRect& r : rects) {
    FieldCells* cells = r.tile >= 0 && r.tile < 4 ? tiles[static_cast<std::size_t>(r.tile)] : nullptr;
    if (!cells) continue;
    for (int x = std::max(r.x0, 0); x <= std::min(r.x1, FieldCells::kSide - 1); ++x) {
      // One row under the lock, as the growth pass holds it: a field action waits at most a row.
      const FieldCells::EditLock lock = n > 0 ? cells->LockForEdit() : FieldCells::EditLock();
      for (int z = std::max(r.z0, 0); z <= std::min(r.z1, FieldCells::kSide - 1); ++z) {
        int g = cells->growth_data_unchecked(x, z, FieldLayer::growth_time);
        if (n > 0) {
          g = std::clamp(g - n, 0, kMaxGrowthTime);
          cells->SetGrowthDataUnchecked(lock, x, z, FieldLayer::growth_time, static_cast<std::uint16_t>(g));
        }
        // A cell at 3600 counts 0.5 and one at 7200 or more counts 1, so the sum cannot exceed the
        // number of cells.
        sum += std::min(static_cast<float>(g) / kFullGrowthTime, 1.0f);
      }
    }
  }
  if (graze) removal = 0;
  return static_cast<float>(sum);
}

const std::vector<PastureRect>& BarnController::PastureCells(int pen) {
  // The rectangles of one pasture do not overlap, so no cell is grazed or counted twice in a pass.
  // With every cell full the three hold 16502, 7000 and 22832 units of grass.
  static const std::array<std::vector<PastureRect>, kPastures> kCells{{
      {{1, 10, 169, 0, 80}, {0, 10, 170, 234, 255}},
      {{3, 176, 245, 136, 235}},
      {{3, 32, 243, 0, 47}, {3, 104, 243, 48, 93}, {2, 22, 243, 228, 255}},
  }};
  static const std::vector<PastureRect> kNone;
  return pen >= 0 && pen < kPastures ? kCells[static_cast<std::size_t>(pen)] : kNone;
}

LevelController* BarnController::Level() { return FindLevelController(*this, LC); }

void BarnController::Message(std::string_view id, std::string_view text) { PostLivestockMessage(Level(), id, text); }

const Animal* BarnController::Find(std::string_view id) const {
  for (const Animal& a : cows)
    if (a.animal_id == id) return &a;
  return nullptr;
}

void BarnController::AddAnimal(Animal animal) {
  if (Find(animal.animal_id)) return;
  cows.push_back(std::move(animal));
  CreateMissingObjects();
}

bool BarnController::RemoveAnimal(std::string_view id) {
  const auto it = std::find_if(cows.begin(), cows.end(), [&](const Animal& a) { return a.animal_id == id; });
  if (it == cows.end()) return false;
  // Both maps are keyed by the animal's own id, a calf's object by its mother's. `id` may view the
  // record's own string, so the record is erased last.
  for (auto* objects : {&animal_gameobjects, &animal_child_gameobjects})
    if (const auto o = objects->find(id); o != objects->end()) {
      scene().Destroy(o->second.get());
      objects->erase(o);
    }
  cows.erase(it);
  return true;
}

bool BarnController::AddHay(int pen, float amount) {
  if (pen < 0 || pen >= kPastures || !(amount > 0)) return false;
  float& level = feed_level_feeder[static_cast<std::size_t>(pen)];
  // The level is tested before the hay goes in, so a load may carry it over the top: 31999 + 8000
  // leaves 39999, and the next load is refused.
  if (level >= max_feed_level) return false;
  level += amount;
  return true;
}

engine::Vector2 BarnController::GetNewWaypoint(int barn_number) {
  if (barn_number < 0 || barn_number >= kPastures) return {};
  engine::Random& random = engine().random();
  std::size_t area = static_cast<std::size_t>(barn_number);
  if (barn_number == 2 && random.Range(0, 2) == 1) area = 3;
  const Area& a = kWander[area];
  const float x = random.Range(a.x0, a.x1);
  const float z = random.Range(a.z0, a.z1);
  return {x, z};
}

engine::Vector2 BarnController::NextLeg(int barn_number, engine::Vector2 from, engine::Vector2 target) {
  // A walk from (350, 270) to (450, 300) changes sides of x = 400 and is sent to (400, 275) first;
  // one that stays on its side goes straight.
  if (barn_number != 2 || (from.x < kPasture3Seam) == (target.x < kPasture3Seam)) return target;
  return kPasture3Gate;
}

// Makes whatever the two maps lack for the records in `cows`. A template that yields no object
// leaves no entry, so a later call tries again. A pen out of range is clamped only to choose an
// area; its object gets the default position.
void BarnController::CreateMissingObjects() {
  engine::Random& random = engine().random();
  // By index, and the record fetched afresh after each creation: an object's hooks may run
  // game code that adds to `cows`.
  for (std::size_t i = 0; i < cows.size(); ++i) {
    const std::string id = cows[i].animal_id;
    const int pen = cows[i].barn_number;
    const bool has_object = animal_gameobjects.contains(id);
    const bool wants_calf = IsFemale(cows[i]) && cows[i].HasCalf() && !animal_child_gameobjects.contains(id);
    if (has_object && !wants_calf) continue;
    const std::size_t breed = cows[i].animal_type == Type::beef_cow_angus ? 0 : 1;
    std::size_t area = static_cast<std::size_t>(std::clamp(pen, 0, kPastures - 1));
    if (pen == 2 && random.Range(0, 2) == 1) area = 3;
    const bool placed = pen >= 0 && pen < kPastures;
    const auto make = [&](TemplateSlot slot) -> engine::SceneObject* {
      const Area& a = kPlace[area];
      engine::Vector3 at;
      if (placed) {
        const float x = random.Range(a.x0, a.x1);
        at = engine::Vector3(x, a.y, random.Range(a.z0, a.z1));
      }
      engine::SceneObject* o = scene().Instantiate(templates[breed][slot], at, engine::Quaternion::Identity());
      if (AnimalAI* ai = o ? o->GetComponent<AnimalAI>() : nullptr) {
        ai->BC = this;
        ai->barn_number = pen;
        ai->raycast_timer = random.Range(0.0f, 1.0f);
      }
      return o;
    };
    if (!has_object) {
      const Sex sex = cows[i].animal_sex;
      const TemplateSlot slot = sex == Sex::steer ? kSteerTemplate : sex == Sex::bull ? kBullTemplate : kCowTemplate;
      if (engine::SceneObject* o = make(slot)) animal_gameobjects[id] = o;
    }
    // A calf object also for a cow whose own object is already out: she shows her calf from the
    // moment it is born, not only once her object is made again.
    if (wants_calf && i < cows.size() && cows[i].animal_id == id)
      if (engine::SceneObject* o = make(kCalfTemplate)) animal_child_gameobjects[id] = o;
  }
}

// Turns a pregnancy into an unweaned calf kept on the mother's record. The record is finished
// before the objects are made, because that call reads it and may grow `cows`, which would leave
// `a` dangling.
void BarnController::BirthCalf(std::size_t index) {
  if (index >= cows.size()) return;
  Animal& a = cows[index];
  a.pregnancy = 0;
  a.child_id = NewAnimalId(IdsOf({cows}));
  a.child_age = 0;
  a.animal_sex = Sex::cow;
  CreateMissingObjects();
}

// Gives the calf a record of its own, under the id it had at birth if that is still usable. Its
// object under the mother is destroyed because AddAnimal makes one from the template for its sex.
void BarnController::WeanCalf(std::size_t index) {
  if (index >= cows.size()) return;
  Animal calf;
  {
    Animal& mother = cows[index];  // held only until the list grows
    calf.animal_id = mother.child_id;
    calf.animal_type = mother.animal_type;
    calf.barn_number = mother.barn_number;
    mother.child_age = 0;
    mother.child_id.clear();
    if (const auto o = animal_child_gameobjects.find(mother.animal_id); o != animal_child_gameobjects.end()) {
      scene().Destroy(o->second.get());
      animal_child_gameobjects.erase(o);
    }
  }
  calf.animal_sex = engine().random().Range(0, 2) == 1 ? Sex::heifer : Sex::steer;
  calf.hunger = 0;
  calf.production = kWeanedWeight;
  calf.age = kWeaningAge;
  // AddAnimal drops a record whose id is already present, so a duplicate here would lose the calf.
  if (calf.animal_id.size() < Animal::kIdLength || Find(calf.animal_id))
    calf.animal_id = NewAnimalId(IdsOf({cows}));  // a calf id lost or taken since its birth
  AddAnimal(std::move(calf));
}

void BarnController::UpdatePastureAmount() {
  const std::array<FieldCells*, 4> tiles{FC_01 ? &FC_01->cells : nullptr, FC_02 ? &FC_02->cells : nullptr,
                                         FC_10 ? &FC_10->cells : nullptr, FC_11 ? &FC_11->cells : nullptr};
  for (int p = 0; p < kPastures; ++p) {
    const std::size_t i = static_cast<std::size_t>(p);
    pasture_grass_amount[i] = GrazePasture(tiles, PastureCells(p), pasture_removal_amount[i], kThreshold[i], kFactor[i]);
  }
}

// Takes a bite of feed_rate × t, 0.2 for one age unit, whole from the feeder or else from the
// grass; a feeder holding less than a bite is left alone. Grass is not reduced here: the bite
// joins the pending removal, which must still be below the grass counted. On false, hunger and
// weight are unchanged.
bool BarnController::Eat(Animal& a, float t) {
  if (a.barn_number < 0 || a.barn_number >= kPastures) return false;
  const std::size_t pen = static_cast<std::size_t>(a.barn_number);
  const float e = feed_rate * t;
  if (feed_level_feeder[pen] >= e) {
    feed_level_feeder[pen] -= e;
  } else if (e <= pasture_grass_amount[pen] && pasture_grass_amount[pen] > pasture_removal_amount[pen]) {
    pasture_removal_amount[pen] += e;
  } else {
    return false;
  }
  a.hunger = Clamp100(a.hunger - e);
  a.production = engine::math::Clamp(a.production + weight_gain_rate * t, minimum_weight, maximum_weight);
  return true;
}

// Exactly one bull must share the pen: none rules conception out, and so do two. A cow with a calf
// is barred through `child_age` until weaning sets it back to 0.
bool BarnController::CanConceive(const Animal& a) const {
  if (!IsFemale(a) || a.pregnancy >= 1 || a.child_age >= 1) return false;
  const auto bulls = std::count_if(cows.begin(), cows.end(), [&](const Animal& b) {
    return b.animal_sex == Sex::bull && b.barn_number == a.barn_number;
  });
  return bulls == 1;
}

void BarnController::UpdateAnimal(std::size_t index, float t, std::vector<std::size_t>& dead) {
  Animal& a = cows[index];
  a.age += t;
  if (a.HasCalf()) a.child_age += t;
  if (a.pregnancy > 1) a.pregnancy += t;
  // Half a bite is added before eating takes a whole one: at t = 1 hunger rises by 0.1 and falls
  // by 0.2, so a fed animal settles around kEatHunger.
  a.hunger += feed_rate * t * 0.5f;
  if (a.hunger > kEatHunger) Eat(a, t);

  const auto weight = [&](float change) {
    a.production = engine::math::Clamp(a.production + change, minimum_weight, maximum_weight);
  };
  // Health falls by 0.02 per age unit here and twice as fast at minimum weight, where going from
  // 100 to the fatal 1 takes 99 / 0.04 = 2475 units.
  if (a.hunger > kStarvingHunger) {
    weight(-1.5f * weight_gain_rate * t);
    a.health = Clamp100(a.health - health_rate * t);
    if (a.production <= minimum_weight) a.health = Clamp100(a.health - health_rate * t);
    Message("BC_Hunger", "Pasture Cows Hungry!");
  } else if (a.hunger > kThinHunger) {
    weight(-weight_gain_rate * t);
  } else {
    a.health = Clamp100(a.health + health_rate * t);
  }
  if (a.health <= 1) {
    dead.push_back(index);
    Message("BC_Dead", "Pasture Cow Died!");
  }
  // Conception starts at 2 because only a pregnancy above 1 advances with time. Step clears the
  // timer after the whole pass, so each animal that can conceive gets its draw in the same step.
  if (pregnancy_timer > kBreedingInterval && CanConceive(a) && engine().random().Range(0, 10) == 0) a.pregnancy = 2;
  if (a.pregnancy >= kGestation) BirthCalf(index);
  // Weaning appends to `cows`: `a` is not used after it.
  if (cows[index].child_age >= kWeaningAge) WeanCalf(index);
}

// The grass is counted first, so bites are tested against this step's amount. Weaning only
// appends, so the positions gathered in `dead` stay valid until the ids are read.
void BarnController::Step(float t) {
  pregnancy_timer += t;
  UpdatePastureAmount();
  std::vector<std::size_t> dead;
  // By index: a calf weaned during the pass is appended and updated in the same pass.
  for (std::size_t i = 0; i < cows.size(); ++i) UpdateAnimal(i, t, dead);
  // The ids first, then the removals, so no removal shifts a position still to be read.
  std::vector<std::string> ids;
  for (std::size_t i : dead) ids.push_back(cows[i].animal_id);
  for (const std::string& id : ids) RemoveAnimal(id);
  update_timer = 0;
  if (pregnancy_timer > kBreedingInterval) pregnancy_timer = 0;
}

engine::Routine BarnController::ResetButtons() {
  co_await engine::EndOfFrame();
  show_load_trigger = {};
  TC = nullptr;
}

void BarnController::Awake() { Level(); }

void BarnController::Update() {
  update_timer += time().delta_time() * AnimalTimeScale(Level());
  if (update_timer >= 1) Step(update_timer);
  for (std::size_t i = 0; i < kPastures; ++i) {
    engine::Transform* mesh = feeder_mesh[i].get();
    if (!mesh) continue;
    // The clamp keeps an overfilled feeder at full size. A level of 8000 out of 32000 gives 0.25,
    // hence a height of -0.175 and a z scale of 2.4.
    const float f = max_feed_level > 0 ? engine::math::Clamp(feed_level_feeder[i] / max_feed_level, 0.0f, 1.0f) : 0;
    mesh->SetLocalPosition({0, 0.9f * f - 0.4f, 0});
    mesh->SetLocalScale({1.2f, 1.2f, 1.2f + 4.8f * f});
  }
  if (std::any_of(show_load_trigger.begin(), show_load_trigger.end(), [](bool b) { return b; }) || TC)
    StartRoutine(ResetButtons());
}

}  // namespace game
