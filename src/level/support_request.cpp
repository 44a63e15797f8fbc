// The support request (LevelController::ConnectToServer): after a single-player load, the game
// asks the support endpoint whether money waits for this device, and credits it.
#include "level/support_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/http/http_client.h"
#include "platform/prefs/preferences.h"

namespace game {
namespace {

constexpr float kSupportDelay = 5;         // s after the load
constexpr float kCreditMessageSeconds = 5;
constexpr char kDeviceIdKey[] = "device_id";

// The result views the same characters as `s`, so it is valid only as long as they are.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SupportRequestUrl(std::string_view host, std::string_view device_id) {
  if (!engine::ValidUrlHost(host)) return {};
  std::string device(device_id);
  // The lambda takes unsigned char because std::toupper is undefined for negative char values.
  std::transform(device.begin(), device.end(), device.begin(), [](unsigned char c) { return std::toupper(c); });
  return "https://" + std::string(host) + kSupportPath + "?device=" + engine::UrlEncode(device) + "&dlc=0";
}

std::optional<double> ParseSupportAmount(std::string_view body, std::string* why) {
  const auto refuse = [why](std::string_view reason) -> std::optional<double> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const std::string_view text = Trim(body);
  // An empty answer is a valid zero, not a refusal, so the caller ends without a warning.
  if (text.empty()) return 0.0;
  int points = 0;
  // Signs, exponents and words such as "inf" stop here, so the amount can never be negative.
  for (const char c : text) {
    if (c == '.') ++points;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return refuse("not a plain decimal number");
  }
  // Refuses "1.2.3", ".5" and "5."; "0.5" and "5" go on.
  if (points > 1 || text.front() == '.' || text.back() == '.') return refuse("not a plain decimal number");
  double amount = 0;
  // from_chars ignores the locale, so the decimal point is always a dot. A number too large for a
  // double comes back as an error in `ec`.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(amount))
    return refuse("not a readable number");
  // Exactly 10,000,000 still passes.
  if (amount > kMaxSupportCredit) return refuse("more than any credit");
  return amount;
}

// Runs as a coroutine across frames. Each early co_return comes before AddMoney, so a failed or
// refused request changes neither the money nor the save.
engine::Routine LevelController::ConnectToServer() {
  co_await engine::Wait(kSupportDelay);
  // Tested after the wait, so the mode in force at that moment counts.
  if (playing_multiplayer) co_return;
  engine::Preferences& prefs = Prefs();
  if (!prefs.HasKey(kDeviceIdKey)) co_return;
  if (support_host.empty()) {
    engine::log::Info("Support request: no support host is set, nothing is asked");
    co_return;
  }
  const std::string url = SupportRequestUrl(support_host, prefs.GetString(kDeviceIdKey));
  if (url.empty()) {
    engine::log::Error("Support request: the support host \"{}\" is no plain host name", support_host);
    co_return;
  }
  engine::HttpClient* http = engine::HttpClient::Of(engine());
  if (!http) {
    engine::log::Info("Support request: this game has no web client, nothing is asked");
    co_return;
  }
  // The coroutine owns the request until it ends; `result` below refers to the request's result,
  // so the request must outlive its last use.
  const std::unique_ptr<engine::HttpRequest> request = http->Get(url);
  while (!request->Poll()) co_await engine::NextFrame();
  const engine::HttpResult& result = request->result();
  if (!result.ok) {
    engine::log::Warning("No connection: {}", result.error);
    co_return;
  }
  std::string why;
  const std::optional<double> amount = ParseSupportAmount(result.body, &why);
  if (!amount) {
    engine::log::Warning("Support request: the answer was refused ({})", why);
    co_return;
  }
  // Zero, which an empty answer also gives, ends here with no message and no save.
  if (*amount <= 0) co_return;
  AddMoney(*amount);
  if (IC) IC->AddMessage("money", "Money Recovered", kCreditMessageSeconds);
  engine::log::Info("Money Added: {}", *amount);
  // Saving comes after AddMoney so that the save is made with the credit already added.
  SaveGame();
}

}  // namespace game
