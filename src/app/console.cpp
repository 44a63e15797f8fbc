#include "app/console.h"

#include <charconv>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/log.h"

namespace app {
namespace {

struct Entry {
  std::string usage;
  ConsoleHandler handler;
};

std::map<std::string, Entry, std::less<>>& Commands() {
  static std::map<std::string, Entry, std::less<>> commands;
  return commands;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

template <class T>
bool ParseArgOf(const ConsoleArgs& args, std::size_t i, T& value) {
  if (i < args.size() && ParseNumber(args[i], value)) return true;
  const auto it = args.empty() ? Commands().end() : Commands().find(args[0]);
  engine::log::Error("{}: argument {} {}; usage: {} {}", args.empty() ? "" : args[0], i,
                     i < args.size() ? "\"" + args[i] + "\" is not a number" : std::string("is missing"),
                     args.empty() ? "" : args[0], it == Commands().end() ? "" : it->second.usage);
  return false;
}

}  // namespace

bool RegisterConsoleCommand(std::string name, std::string usage, ConsoleHandler handler) {
  Commands()[std::move(name)] = {std::move(usage), std::move(handler)};
  return true;
}

bool ParseArg(const ConsoleArgs& args, std::size_t i, int& value) { return ParseArgOf(args, i, value); }
bool ParseArg(const ConsoleArgs& args, std::size_t i, float& value) { return ParseArgOf(args, i, value); }

bool ParseScript(std::string_view text, std::string_view source, std::vector<ScriptCommand>& out) {
  std::vector<ScriptCommand> parsed;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    ScriptCommand c;
    c.where = std::string(source) + ":" + std::to_string(line_number);
    if (words[0].starts_with('@')) {
      if (!ParseNumber(std::string_view(words[0]).substr(1), c.at) || c.at < 0) {
        engine::log::Error("{}: \"{}\" is not a time in seconds", c.where, words[0]);
        return false;
      }
      words.erase(words.begin());
    }
    if (words.empty()) {
      engine::log::Error("{}: a time without a command", c.where);
      return false;
    }
    if (!Commands().contains(words[0])) {
      engine::log::Error("{}: unknown command \"{}\"", c.where, words[0]);
      return false;
    }
    c.words = std::move(words);
    parsed.push_back(std::move(c));
  }
  out.insert(out.end(), parsed.begin(), parsed.end());
  return true;
}

bool RunConsoleCommand(ConsoleContext& context, const ScriptCommand& command) {
  const auto it = command.words.empty() ? Commands().end() : Commands().find(command.words[0]);
  if (it == Commands().end()) {
    engine::log::Error("{}: unknown command", command.where);
    return false;
  }
  if (!it->second.handler(context, command.words)) {
    engine::log::Error("{}: {} failed", command.where, command.words[0]);
    return false;
  }
  return true;
}

}  // namespace app
