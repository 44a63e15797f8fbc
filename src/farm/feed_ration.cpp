/*
 * Turns a ration written as four colon-separated amounts into a quality figure for dairy cows or
 * feedlot cattle. Both ratings parse the text first and then ask only which ingredients are above
 * zero, so the amounts themselves do not change the result.
 */
#include "farm/feed_ration.h"

#include <array>
#include <charconv>
#include <cmath>

namespace game {
namespace {

constexpr float kPlainQuality = 0.333f;

float ReadPart(std::string_view part) {
  while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
  while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The whole part must be a finite number: "12x", an empty part or "nan" counts as 0, meaning
  // that ingredient is absent.
  if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

std::optional<RationMix> ParseRation(std::string_view text) {
  std::array<std::string_view, 4> parts;
  std::size_t count = 0;
  for (;;) {
    const std::size_t colon = text.find(':');
    // Even a trailing colon fails: "1:2:3:4:" yields an empty fifth part.
    if (count == parts.size()) return std::nullopt;  // a fifth part
    parts[count++] = text.substr(0, colon);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  if (count != parts.size()) return std::nullopt;
  return RationMix{ReadPart(parts[0]), ReadPart(parts[1]), ReadPart(parts[2]), ReadPart(parts[3])};
}

float DairyRationQuality(std::string_view text) {
  const std::optional<RationMix> mix = ParseRation(text);
  if (!mix) return kPlainQuality;
  // Hay decides first, and silage is then ignored. Hay alone rates 0.333, with straw or feed
  // 0.666, with both 0.999.
  if (mix->hay > 0) {
    const int extras = (mix->straw > 0 ? 1 : 0) + (mix->feed > 0 ? 1 : 0);
    return extras == 2 ? 0.999f : extras == 1 ? 0.666f : kPlainQuality;
  }
  if (mix->silage > 0) return mix->feed > 0 ? 0.999f : 0.666f;
  return kPlainQuality;
}

float FeedlotRationQuality(std::string_view text) {
  const std::optional<RationMix> mix = ParseRation(text);
  if (!mix) return kPlainQuality;
  // Hay alone gives 0.28333, below the plain 0.333; hay with feed gives 0.94933, and straw added
  // to that 0.99933.
  if (mix->hay > 0) return (mix->straw > 0 ? 0.33333f : 0.28333f) + (mix->feed > 0 ? 0.666f : 0.0f);
  if (mix->feed > 0 && mix->silage > 0) return 0.999f;
  return kPlainQuality;
}

}  // namespace game
