#pragma once
// The three beef pastures: Angus and Hereford cattle grazing the grass of the field tiles beneath,
// eating hay from the pastures' feeders, gaining weight, breeding with the pen's bull, calving,
// weaning and dying. Each animal and unweaned calf has a local object placed in its pen, which
// wanders inside it (AnimalAI) when its template has the wander component.
//
// The grazing subtracts from the cells' growth time while the tiles' growth threads raise it: it
// reads and writes each row of cells under the tile's edit lock (FieldCells), so neither side
// loses the other's change.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "farm/animal.h"
#include "farm/animal_ai.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/vector2.h"

namespace game {

class FieldCells;
class FieldController;
class LevelController;
class TrailerController;  // the implements' work

// A rectangle of cells of one of the pastures' tiles (offsets within the tile, both bounds in).
struct PastureRect {
  int tile;  // 0 FC_01, 1 FC_02, 2 FC_10, 3 FC_11
  int x0, x1, z0, z1;
};

// One pasture's grazing accounts over `rects` with `removal` gathered: when it has reached
// `threshold`, every cell loses `factor` × removal (rounded half to even) of its growth time,
// clamped to 0..65000; `removal` is then 0, else it carries over. Returns the grass counted after
// the subtraction: min(growth time / 7200, 1) per cell. A rectangle of a missing tile counts
// nothing.
float GrazePasture(const std::array<FieldCells*, 4>& tiles, const std::vector<PastureRect>& rects, float& removal,
                   float threshold, float factor);

class BarnController : public engine::Component, public PenWaypoints {
 public:
  static constexpr int kPastures = 3;
  // Hunger above which an animal eats, and the bands above which it loses weight and health.
  static constexpr float kEatHunger = 10, kThinHunger = 90, kStarvingHunger = 99;
  static constexpr float kBreedingInterval = 60;   // age units between breeding chances
  static constexpr float kGestation = 64800;       // age units from conception to calving
  static constexpr float kWeaningAge = 57600;      // age units of the calf at weaning
  static constexpr float kWeanedWeight = 550;
  static constexpr float kFeederFill = 8000;       // a hay bale's worth

  engine::Ref<LevelController> LC;
  std::vector<Animal> cows;  // every animal of the three pastures, in the order added
  std::array<float, kPastures> feed_level_feeder{};  // hay in each pasture's feeder; saved
  std::array<float, kPastures> pasture_grass_amount{};
  std::array<float, kPastures> pasture_removal_amount{};
  std::array<bool, kPastures> show_load_trigger{};
  engine::Ref<TrailerController> TC;
  float update_timer = 0;     // age units since the last step
  float pregnancy_timer = 0;  // age units since the last breeding chance

  // Scene values.
  float max_feed_level = 32000;
  float feed_rate = 0.2f;           // food per age unit per animal
  float weight_gain_rate = 0.01f;   // pounds per age unit while eating
  float health_rate = 0.02f;        // health points per age unit
  float minimum_weight = 400, maximum_weight = 1800;
  engine::Ref<FieldController> FC_01, FC_02, FC_10, FC_11;
  std::array<engine::Ref<engine::Transform>, kPastures> feeder_mesh;
  // Templates by breed (0 Angus, 1 Hereford): cow, steer, bull, calf.
  std::array<std::array<std::string, 4>, 2> templates;

  // Objects by animal id: a record's place in `cows` moves as the list grows or shrinks.
  std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> animal_gameobjects;
  std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> animal_child_gameobjects;

  // Appends the record unless an animal with its id is already here, and creates the missing
  // objects. The caller sets `barn_number` (0..2).
  void AddAnimal(Animal animal);
  // Removes the animal with this id and destroys its and its calf's objects; false when absent.
  bool RemoveAnimal(std::string_view id);
  const Animal* Find(std::string_view id) const;

  // Hay put into pen's feeder as a loading trigger would while the feeder is below its top;
  // false, with nothing taken, for another pen or a full feeder.
  bool AddHay(int pen, float amount);

  void BirthCalf(std::size_t index);
  void WeanCalf(std::size_t index);
  void UpdatePastureAmount();
  // One pasture step of `t` age units.
  void Step(float t);
  // A wander target in pen `barn_number`: (x, z); (0, 0) for a pen that is not a pasture.
  engine::Vector2 GetNewWaypoint(int barn_number) override;
  // Pasture 3 is two rectangles that meet along x = 400: a walk from one to the other goes
  // through their common edge, not across the corner outside the fence.
  engine::Vector2 NextLeg(int barn_number, engine::Vector2 from, engine::Vector2 target) override;
  engine::Routine ResetButtons();

  // The cell rectangles of each pasture.
  static const std::vector<PastureRect>& PastureCells(int pen);

  void Awake() override;
  void Update() override;

 private:
  LevelController* Level();
  void Message(std::string_view id, std::string_view text);
  void CreateMissingObjects();
  void UpdateAnimal(std::size_t index, float t, std::vector<std::size_t>& dead);
  bool Eat(Animal& a, float t);
  bool CanConceive(const Animal& a) const;
};

}  // namespace game
