#pragma once
// The market algorithm shared by the grain elevator and the livestock market yard. Each
// commodity has a base price, a price multiplier with a 73-entry history (entry 0 current, entry
// k the value k day/night flips ago) and a quantity multiplier that sales lower and purchases
// raise; a unit costs base price × history entry 0 × quantity multiplier.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/math/vector2.h"

namespace engine {
class Component;
class Random;
class Transform;
}

namespace game {

inline constexpr std::size_t kPriceHistoryLength = 73;
using PriceHistory = std::array<float, kPriceHistoryLength>;

// The quantity multiplier's bounds after a flip and after a sale.
inline constexpr float kQtyMin = 0.99f, kQtyMax = 1.015f;
// Feed drifts the other way, within its own bounds; only its rare jumps use the common ones.
inline constexpr float kFeedQtyMin = 0.985f, kFeedQtyMax = 1.01f;
// The price multiplier's bounds after a flip (a seeded history is not clamped).
inline constexpr float kMultiplierMin = 0.75f, kMultiplierMax = 1.25f;

// One commodity's walk over the fields of the component that holds it.
struct MarketSeries {
  std::string_view name;
  float& base_price;
  float& qty_multiplier;
  PriceHistory& multiplier;
  engine::Vector2& dir;
  bool feed = false;  // the quantity multiplier drifts down, within kFeedQtyMin..kFeedQtyMax

  float current() const { return multiplier[0]; }
  // Base price × history entry 0 × quantity multiplier.
  float UnitPrice() const { return base_price * multiplier[0] * qty_multiplier; }
};

// A fresh history: a new direction, entry 0 = `entry0` (a random 0.75 to 1.25 when unset), then
// each entry the one before plus a random step within the direction, the direction drawn anew
// after every 12th entry.
void SeedMarketSeries(const MarketSeries& series, engine::Random& random, std::optional<float> entry0 = std::nullopt);

// One step at a day/night flip: the quantity multiplier folded into the price, the history moved
// back one place, a new direction, a clamped random step of the price, the quantity multiplier's
// drift and its rare jumps down (one chance in 72) and up (one in 120).
void StepMarketSeries(const MarketSeries& series, engine::Random& random);

// The day/night test of a market building: notes this frame's day state in `is_day`, sets
// `update_market` when it differs from the last frame's, and says whether a walk is due.
bool MarketFlipDue(bool& is_day, bool& update_market, bool day_now);

// The random source the market walks of `market`'s game draw from.
engine::Random& MarketRandom(const engine::Component& market);

// Turns a money sign about its own up axis at 45 degrees per second.
void TurnMoneySign(engine::Transform* sign, float frame_time);

}  // namespace game
