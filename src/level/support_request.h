#pragma once
// The support request's pieces that need no level: where it goes and how its answer reads.
#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr char kSupportPath[] = "/game_requests/hvxa2_helper.php";
// A credit above this is refused as a damaged answer.
inline constexpr double kMaxSupportCredit = 10'000'000;

// The request's URL: https, `host`, the path and the query "device" (upper-cased, encoded) and
// "dlc" 0. Empty when `host` is not a plain host name (with an optional port).
std::string SupportRequestUrl(std::string_view host, std::string_view device_id);

// The money the answer credits. The body (spaces and line ends around it aside) must be a plain
// decimal: digits with at most one decimal point, no sign, no exponent. Empty or "0" credits
// nothing (0). Anything else, or more than kMaxSupportCredit, is refused: nullopt, with the
// reason in `why`.
std::optional<double> ParseSupportAmount(std::string_view body, std::string* why = nullptr);

}  // namespace game
