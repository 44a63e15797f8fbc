/*
 * Finds the engine's HTTP client and offers two text helpers for building URLs, both of which work
 * byte by byte and need no client.
 */
#include "platform/http/http_client.h"

#include <cctype>

#include "platform/core/engine.h"

namespace engine {

HttpClient* HttpClient::Of(const Engine& engine) { return engine.GetSubsystem<HttpClient>(); }

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // The character tests are undefined for negative values, which bytes above 127 can be as plain
    // char. UTF-8 "é" becomes "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

bool ValidUrlHost(std::string_view host) {
  const std::size_t colon = host.find(':');
  // Without a colon, find gives npos and the whole text is the name.
  const std::string_view name = host.substr(0, colon);
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  }
  if (colon == std::string_view::npos) return true;
  // Starts after the first colon, so a second one fails the digit test.
  const std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (const char ch : port)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  return true;
}

}  // namespace engine
