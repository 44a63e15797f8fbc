#pragma once
// The dairy: its dairy cows eating the rations a mixer wagon puts on the feed mounds of their
// bunk, their milk yield following the ration's quality, the milk tank, the silo and feed bins a
// mixer wagon loads from, the manure bunk pile, hunger, health and death, and the purchase sign.
// Each cow has a local object in the dairy yard.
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

class DairyFarmController : public engine::Component, public DairyWaypoints {
 public:
  // A cow's hunger moves by her bite / kHungerPerBite.
  static constexpr float kHungerPerBite = 3.6f;
  static constexpr float kThinHunger = 90, kStarvingHunger = 99;
  static constexpr float kYieldFollowRate = 0.15f;  // percent of yield per age unit toward the ration's
  static constexpr float kYieldLossRate = 0.03f;    // percent per age unit, once in each hunger band
  static constexpr float kHealthRate = 0.0185f;     // health points per age unit
  // Where the cows are placed and wander: the yard, and the strip along the feed bunk.
  static constexpr float kYardX0 = 588, kYardX1 = 700, kYardZ0 = 902, kYardZ1 = 996, kPlaceHeight = 20;
  static constexpr float kBunkX0 = 642, kBunkZ0 = 892, kBunkZ1 = 901;

  engine::Ref<LevelController> LC;
  std::vector<Animal> dairy_cows;  // all of type dairy_cow; `production` is the milk yield in percent
  double milk_storage = 0;         // milk in the tank; saved
  std::int32_t storage_silage = 0;    // silage in the silo; saved
  std::int32_t storage_feedbins = 0;  // feed in the feed bins; saved
  // feed_mounds, feed_mounds_storage, feed_mound_quality, max_feed_per_mound, feed_mound_max_height.
  FeedBunk bunk;
  float current_total_feed = 0;  // the mounds' sum as the last frame left it
  float manure_bunk_pile_lvl = 0;  // saved
  BuildingSale sale;               // is_purchased, purchase_price, purchase_transform
  bool show_load_trigger = false;
  engine::Ref<TrailerController> TC;

  // Scene values.
  float feed_rate = 0.5f;    // ration eaten from a mound per age unit by one cow
  float milk_rate = 0.01f;   // milk per age unit of a cow at 100 % yield
  float manure_rate = 0.1f;  // manure per age unit of each cow that eats
  std::int32_t max_storage_silo = 100000, max_storage_feedbins = 100000;
  engine::Ref<engine::Transform> feed_mound_root;
  engine::Ref<engine::Transform> manure_bunk_pile;
  float manure_bunk_pile_max = 20000;
  std::string dairy_cow_template;

  AnimalObjects animal_gameobjects;  // by animal id

  // A mixer wagon's ration on the mound named `name` (see FeedBunk::Fill), rated by its mix.
  bool AddToFeedMound(std::string_view name, std::string_view feed_string, std::int32_t amount);
  // What a loading trigger puts into the silo or the feed bins: taken whole while the store is
  // below its capacity, refused (false) at or above it and for an amount that is not positive.
  bool AddSilage(std::int32_t amount);
  bool AddFeed(std::int32_t amount);

  // Appends the record and creates the missing objects. An id that another cow here has is
  // drawn again (logged), so no record is dropped; returns the id the cow is kept under.
  std::string AddAnimal(Animal animal);
  // Removes the cow with this id and destroys her object; false when absent.
  bool RemoveAnimal(std::string_view id);
  const Animal* Find(std::string_view id) const;

  // One frame's rules for `d` age units: the pile, the cows, the dead, the mounds.
  void Step(float d);
  // A wander target: one time in five, for a cow at the bunk's end of the yard (x from 642), on
  // the strip along the bunk, else in the main yard.
  engine::Vector2 GetNewWaypoint(engine::Vector2 current_pos) override;
  // The yard and the strip along the bunk meet only east of x 642: a walk between the strip and
  // the yard's west part first goes to the strip's edge straight north or south of the bunk end.
  engine::Vector2 NextLeg(engine::Vector2 from, engine::Vector2 target) override;
  engine::Routine ResetButtons();

  void Awake() override;
  void Update() override;

 private:
  LevelController* Level();
  void UpdateCow(Animal& cow, float d, std::vector<std::string>& dead);
  void CreateMissingObjects();
};

}  // namespace game
