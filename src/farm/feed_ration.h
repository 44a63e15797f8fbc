#pragma once
// The ration a mixer wagon puts on a feed mound: its four fractions hay, straw, feed and silage,
// written "0.000:0.000:0.000:0.000", and the quality the dairy and the feedlot rate it at.
#include <optional>
#include <string_view>

namespace game {

struct RationMix {
  float hay = 0, straw = 0, feed = 0, silage = 0;
};

// The four fractions, or none unless the text has exactly four parts. A part that is not a
// finite number (surrounding blanks aside) counts as 0.
std::optional<RationMix> ParseRation(std::string_view text);

// The quality a ration text rates at; any text that does not have four parts rates 0.333.
// The dairy: 0.333 for hay plus 0.333 each for straw and feed, or without hay 0.666 for silage
// (0.999 with feed).
float DairyRationQuality(std::string_view text);
// The feedlot: hay 0.28333 (0.33333 with straw), plus 0.666 with feed; without hay 0.999 for feed
// with silage. Everything else 0.333.
float FeedlotRationQuality(std::string_view text);

}  // namespace game
