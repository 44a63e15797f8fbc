#pragma once
// The two hog barns (barn 1 and 2, the pigs' `barn_number` 0 and 1): a feeder in each that a feed
// wagon fills, the hogs eating from it, gaining weight and filling the one liquid manure pit both
// barns share, starving and dying without feed. Hogs are records only, with no objects. The
// ventilation fans turn and the for-sale sign spins whatever the day speed.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "farm/animal.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class LevelController;
class TrailerController;  // the implements' work

class HogBarnController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kMarket;
  static constexpr int kBarns = 2;
  static constexpr int kMaxHogsPerBarn = 1000;  // what the livestock menus let into one barn
  // Hunger above which a hog eats, and the bands above which it loses weight and health.
  static constexpr float kEatHunger = 10, kThinHunger = 90, kStarvingHunger = 99;
  static constexpr double kFullPitLevel = 30000;  // the pit's surface stands at its top from here
  static constexpr float kFanDegreesPerSecond = -720;
  static constexpr float kSignDegreesPerSecond = 45;

  engine::Ref<LevelController> LC;
  std::vector<Animal> hogs;  // the pigs of both barns; `production` is the weight in pounds
  std::array<double, kBarns> feed_level_barn{};  // feed in each barn's feeder; saved
  double manure_level = 0;                      // liquid manure in the shared pit; saved
  std::array<bool, kBarns> show_load_trigger{};
  engine::Ref<TrailerController> TC;
  bool is_purchased = false;  // saved

  // Scene values.
  float max_feed_level = 100000;
  float feed_rate = 0.1f;            // feed per age unit per hog; hunger rises by half of it
  float weight_gain_rate = 0.005f;   // pounds per age unit while eating
  float health_rate = 0.02f;         // health points per age unit
  float manure_rate = 0.002f;        // manure per age unit per hog that eats
  float minimum_weight = 40, maximum_weight = 300;
  float manure_y_min = -1, manure_y_max = 0;
  engine::Ref<engine::Transform> manure_pit_texture;
  std::vector<engine::Ref<engine::Transform>> fans;
  float purchase_price = 15000;
  engine::Ref<engine::Transform> purchase_transform;  // the for-sale sign

  // Feed delivered to barn `barn` (0 or 1) as a loading trigger offers it, taken whole while the
  // feeder is below `max_feed_level`; false, with nothing taken, for another barn, a full feeder
  // or an amount that is not positive.
  bool AddFeed(int barn, double amount);
  // Pays `purchase_price` and hides the for-sale sign; false when already bought or the money
  // does not cover the price (nothing changes).
  bool Purchase();
  // Removes the first hog with this id (loading onto a trailer); false when there is none.
  bool RemoveAnimal(std::string_view id);
  // The hogs of barn `barn`.
  int CountIn(int barn) const;

  // One pass of `d` age units over the hogs: eating, the hunger bands, the dead removed.
  void Step(float d);
  // Height of the pit's surface at `manure_level`.
  float ManureSurfaceHeight() const;
  engine::Routine ResetButtons();

  void Awake() override;
  void Update() override;

 private:
  LevelController* Level();
  void Message(std::string_view id, std::string_view text);
  bool Eat(Animal& hog, float d);
};

}  // namespace game
