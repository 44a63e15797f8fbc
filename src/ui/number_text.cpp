#include "ui/number_text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {
namespace {

// `units` (a whole number) of the last of `decimals` places, printed: without trailing zeros when
// `trim`, with no leading zero before the point when `no_leading_zero`.
std::string FromUnits(double units, int decimals, bool trim, bool no_leading_zero) {
  const double scale = std::pow(10.0, decimals);
  const bool negative = units < 0;
  units = std::fabs(units);
  const double whole = std::floor(units / scale);
  const double fraction = units - whole * scale;
  std::string text = negative ? "-" : "";
  if (!(no_leading_zero && whole == 0)) text += fmt::format("{:.0f}", whole);
  if (decimals > 0) {
    std::string digits = fmt::format("{:0{}.0f}", fraction, decimals);
    if (trim)
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) text += "." + digits;
  }
  if (text.empty() || text == "-") text = "0";
  return text;
}

// Half away from zero (std::round) to `decimals` places.
std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  return FromUnits(std::round(value * std::pow(10.0, decimals)), decimals, false, false);
}

}  // namespace

std::string FormatWhole(double value) { return Fixed(value, 0); }

std::string FormatOneDecimal(double value) { return Fixed(value, 1); }

std::string FormatWholeWithSeparators(double value) {
  std::string digits = Fixed(value, 0);
  const std::size_t first = digits.front() == '-' ? 1 : 0;
  for (std::size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string FormatNumber(float n) {
  const double v = n;
  if (!std::isfinite(v)) return "0";
  if (v < 1000) return FormatWhole(v);
  // Per range: the half unit taken off, the divisor (a thousand per comma of the format), the
  // decimals shown and the letter.
  struct Range {
    double below, half, divisor;
    int decimals;
    const char* letter;
  };
  static constexpr Range kRanges[] = {
      {1e4, 5, 1e3, 2, "K"},          {1e5, 50, 1e3, 1, "K"},          {1e6, 500, 1e3, 0, "K"},
      {1e7, 5e3, 1e6, 2, "M"},        {1e8, 5e4, 1e6, 1, "M"},         {1e9, 5e5, 1e6, 0, "M"},
      {INFINITY, 5e6, 1e9, 2, "B"},
  };
  for (const Range& r : kRanges)
    if (v < r.below) {
      // In units of the last digit shown: (v − half) / (divisor / 10^decimals) is exact for whole
      // values, so a half there rounds as the decimal value would.
      const double unit = r.divisor / std::pow(10.0, r.decimals);
      return FromUnits(std::round((v - r.half) / unit), r.decimals, true, true) + r.letter;
    }
  return "0";
}

}  // namespace game
