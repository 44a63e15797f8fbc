/*
 * Each frame Update turns frame time into age units for Step, which ages the hogs, lets them eat
 * through Eat and moves weight and health by hunger. Eat draws on the feed AddFeed put in and adds
 * the manure from which Update then sets the pit's surface. Loading flags and the trailer are set
 * from outside and last until ResetButtons clears them at the end of the frame.
 */
#include "farm/hog_barn_controller.h"

#include <algorithm>

#include "farm/livestock_level.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace game {
namespace {

float Clamp100(float v) { return engine::math::Clamp(v, 0.0f, 100.0f); }

}  // namespace

LevelController* HogBarnController::Level() { return FindLevelController(*this, LC); }

void HogBarnController::Message(std::string_view id, std::string_view text) { PostLivestockMessage(Level(), id, text); }

bool HogBarnController::AddFeed(int barn, double amount) {
  // The negated test also turns away a NaN amount, which `amount <= 0` would let through.
  if (barn < 0 || barn >= kBarns || !(amount > 0)) return false;
  double& level = feed_level_barn[static_cast<std::size_t>(barn)];
  // The limit only decides whether a load is accepted: at a limit of 100000, a level of 99999 plus
  // 500 becomes 100499.
  if (level >= max_feed_level) return false;
  level += amount;
  return true;
}

bool HogBarnController::Purchase() {
  LevelController* level = Level();
  // SubtractMoney stands last because it is the one test with an effect, so a second purchase
  // stops before paying.
  if (is_purchased || !level || !level->SubtractMoney(purchase_price)) return false;
  is_purchased = true;
  if (engine::Transform* sign = purchase_transform.get()) sign->object().SetActive(false);
  return true;
}

int HogBarnController::CountIn(int barn) const {
  return static_cast<int>(std::count_if(hogs.begin(), hogs.end(), [&](const Animal& a) { return a.barn_number == barn; }));
}

bool HogBarnController::Eat(Animal& hog, float d) {
  if (hog.barn_number < 0 || hog.barn_number >= kBarns) return false;
  double& feeder = feed_level_barn[static_cast<std::size_t>(hog.barn_number)];
  const float e = feed_rate * d;
  // All or nothing: a feeder holding less than this pass's ration gives none of it, and no weight
  // or manure is added.
  if (feeder < e) return false;
  hog.hunger = Clamp100(hog.hunger - e);
  hog.production = engine::math::Clamp(hog.production + weight_gain_rate * d, minimum_weight, maximum_weight);
  feeder -= e;
  manure_level += manure_rate * d;
  return true;
}

void HogBarnController::Step(float d) {
  bool hungry = false, died = false;
  std::vector<bool> dead(hogs.size(), false);
  for (std::size_t i = 0; i < hogs.size(); ++i) {
    Animal& hog = hogs[i];
    hog.age += d;
    // Hunger rises by half of what a meal takes off: at the default rate and d = 1 it gains 0.05
    // and eating removes 0.1, so a fed hog settles near 10.
    hog.hunger = Clamp100(hog.hunger + feed_rate * d * 0.5f);
    if (hog.hunger > kEatHunger) Eat(hog, d);
    if (hog.hunger > kStarvingHunger) {
      hog.production = engine::math::Clamp(hog.production - 1.5f * weight_gain_rate * d, minimum_weight, maximum_weight);
      hog.health = Clamp100(hog.health - health_rate * d);
      // A hog with no weight left to lose pays in health twice, 0.04 instead of 0.02 per age unit
      // at the defaults.
      if (hog.production <= minimum_weight) hog.health = Clamp100(hog.health - health_rate * d);
      hungry = true;
    } else if (hog.hunger > kThinHunger) {
      hog.production = engine::math::Clamp(hog.production - weight_gain_rate * d, minimum_weight, maximum_weight);
    } else {
      hog.health = Clamp100(hog.health + health_rate * d);
    }
    if (hog.health <= 1) dead[i] = died = true;
  }
  // The message list drops an id still queued, so one post a pass says what one a hog would.
  if (hungry) Message("HBC_Hunger", "Hogs Hungry!");
  if (died) {
    Message("HBC_Dead", "Hog Died!");
    std::size_t i = 0;
    // The counter is captured by reference and walks `dead` in step with the list, so nothing may
    // reorder `hogs` after the loop above.
    std::erase_if(hogs, [&](const Animal&) { return dead[i++]; });
  }
}

bool HogBarnController::RemoveAnimal(std::string_view id) {
  const auto it = std::find_if(hogs.begin(), hogs.end(), [&](const Animal& a) { return a.animal_id == id; });
  if (it == hogs.end()) return false;
  hogs.erase(it);
  return true;
}

float HogBarnController::ManureSurfaceHeight() const {
  const float m = static_cast<float>(manure_level);
  // With the defaults 15000 gives -1 + 0.5 * 1 = -0.5; the min and max keep the clamp's bounds
  // ordered if the two heights are swapped.
  return engine::math::Clamp(manure_y_min + m / static_cast<float>(kFullPitLevel) * (manure_y_max - manure_y_min),
                             std::min(manure_y_min, manure_y_max), std::max(manure_y_min, manure_y_max));
}

engine::Routine HogBarnController::ResetButtons() {
  // Waiting until the frame ends leaves the flags readable for the rest of it.
  co_await engine::EndOfFrame();
  show_load_trigger = {};
  TC = nullptr;
}

void HogBarnController::Awake() { Level(); }

void HogBarnController::Update() {
  const float dt = time().delta_time();
  if (engine::Transform* sign = purchase_transform.get())
    sign->Rotate(engine::Vector3::Up(), kSignDegreesPerSecond * dt, engine::Space::Self);
  Step(dt * AnimalTimeScale(Level()));
  if (engine::Transform* pit = manure_pit_texture.get()) {
    engine::Vector3 p = pit->local_position();
    p.y = ManureSurfaceHeight();
    pit->SetLocalPosition(p);
  }
  for (const engine::Ref<engine::Transform>& fan : fans)
    if (engine::Transform* f = fan.get()) f->Rotate(engine::Vector3::Right(), kFanDegreesPerSecond * dt, engine::Space::Self);
  if (std::any_of(show_load_trigger.begin(), show_load_trigger.end(), [](bool b) { return b; }) || TC)
    StartRoutine(ResetButtons());
}

}  // namespace game
