#pragma once
// The feedlot: beef cattle fattened in two pens, each with a bunk of feed mounds that a mixer
// wagon fills with a ration whose mix sets how fast they gain; the feed bins a mixer wagon loads
// from; the cattle's manure filling the liquid pit and each pen's solid bunk pile; hunger,
// weight, health and death, and the purchase sign. Each animal has a local object in its pen.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "farm/animal.h"
#include "farm/animal_ai.h"
#include "farm/building_sale.h"
#include "farm/feed_bunk.h"
#include "farm/livestock_records.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/vector2.h"

namespace game {

class LevelController;
class TrailerController;  // the implements' work

class FeedLotController : public engine::Component, public PenWaypoints {
 public:
  static constexpr int kPens = 2;
  static constexpr float kHungerRise = 0.03f;  // of feed_rate per age unit
  static constexpr float kThinHunger = 90, kStarvingHunger = 99;
  static constexpr float kPitFull = 30000;     // the level at which the pit's surface tops out
  // Where each pen's objects are placed and wander (pen 0, then every other pen).
  static constexpr float kPenX0[kPens] = {820, 794}, kPenX1[kPens] = {835, 810};
  static constexpr float kPenZ0 = 370, kPenZ1 = 419, kPlaceHeight = 20.1f;

  engine::Ref<LevelController> LC;
  std::vector<Animal> feedlot_cows;  // both pens; `production` is the weight in pounds
  // Lot 1 and lot 2: feed_mounds1/2, feed_mounds_storage1/2, feed_mound_quality1/2, and the
  // shared max_feed_per_mound and feed_mound_max_height.
  std::array<FeedBunk, kPens> bunks;
  std::array<float, kPens> current_total_feed{};  // current_total_feed1/2
  std::int32_t storage_feedbins = 0;  // saved
  float manure_level = 0;             // the liquid pit; saved
  std::array<float, kPens> manure_bunk_pile_lvl{};  // manure_bunk_pile1_lvl/2_lvl; saved
  BuildingSale sale;
  std::array<bool, kPens> show_load_trigger{};
  engine::Ref<TrailerController> TC;

  // Scene values.
  float feed_rate = 0.5f;          // ration eaten per age unit and animal
  float weight_gain_rate = 0.01f;  // pounds per age unit at quality 1
  float health_rate = 0.02f;       // health points per age unit
  float manure_rate = 0.1f;        // manure per age unit and animal that eats
  float minimum_weight = 400, maximum_weight = 1800;
  std::int32_t max_storage_feedbins = 100000;
  std::array<engine::Ref<engine::Transform>, kPens> feed_mound_root;
  engine::Ref<engine::Transform> manure_pit_texture;
  float manure_y_min = 0, manure_y_max = 1;
  std::array<engine::Ref<engine::Transform>, kPens> manure_bunk_pile;
  float manure_bunk_pile_max = 20000;
  // Templates by breed (0 Angus, 1 Hereford): cow, steer.
  std::array<std::array<std::string, 2>, 2> templates;

  AnimalObjects animal_gameobjects;  // by animal id

  // A mixer wagon's ration on the mound named `name` of lot 1 (`barn_number` 0) or lot 2 (any
  // other number), rated by its mix (see FeedBunk::Fill).
  bool AddToFeedMound(std::string_view name, std::string_view feed_string, std::int32_t amount,
                      std::int32_t barn_number);
  // What a loading trigger puts into the feed bins: taken whole while below their capacity.
  bool AddFeed(std::int32_t amount);
  // The bunk of the pen a number names: lot 1 for 0, lot 2 for any other.
  static std::size_t BunkOf(std::int32_t barn_number) { return barn_number == 0 ? 0 : 1; }

  // Appends the record and creates the missing objects; the caller sets `barn_number`. An id
  // another animal here has is drawn again (logged); returns the id the animal is kept under.
  std::string AddAnimal(Animal animal);
  bool RemoveAnimal(std::string_view id);
  const Animal* Find(std::string_view id) const;

  // One frame's rules for `d` age units: the animals, the dead, the mounds, pit and piles.
  void Step(float d);
  // A wander target in lot 1 for pen 0, lot 2 for any other.
  engine::Vector2 GetNewWaypoint(int barn_number) override;
  engine::Routine ResetButtons();

  void Awake() override;
  void Update() override;

 private:
  LevelController* Level();
  void UpdateAnimal(Animal& a, float d, std::vector<std::string>& dead);
  void CreateMissingObjects();
};

}  // namespace game
