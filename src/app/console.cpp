/*
 * Holds the console's commands by name and turns lines of words into calls of their handlers. A
 * command is registered with a declaration of its arguments, which is checked once for ambiguity;
 * usage texts and parsing both work from that declaration. ParseScript splits a script into timed
 * commands and checks only times and names, while RunConsoleCommand parses the arguments when the
 * command runs, so a wrong argument shows up only then. All lookups share one table, so a command
 * has to be registered before a script that names it is parsed. Failures are logged and returned,
 * not thrown.
 */
#include "app/console.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace app {

// Parses words against a declaration; the one place the argument rules live.
class ConsoleCommandTable {
 public:
  // Expects the command's name in words[0] and does not compare it. Logs the reason with the usage
  // and returns nothing when the words do not fit.
  static std::optional<ConsoleArgs> Parse(const ConsoleCommand& command, const std::vector<std::string>& words);
};

namespace {

using Kind = ConsoleArg::Kind;

// Built on first use, so a registration from another file's static initialiser finds it ready
// whatever the order of initialisation. The transparent comparison lets find take a string_view.
std::map<std::string, ConsoleCommand, std::less<>>& Commands() {
  static std::map<std::string, ConsoleCommand, std::less<>> commands;
  return commands;
}

// Splits at spaces and tabs only. There is no quoting, so a single argument cannot contain a
// space.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave start at the end of the line, and no empty word is added for them.
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// The whole text must be the number: "12x", an empty text and an int out of range all fail, and
// value is then left unchanged. from_chars also accepts "inf" and "nan", which the finite check
// turns away.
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

bool Contains(const std::vector<std::string>& words, std::string_view word) {
  for (const std::string& w : words)
    if (w == word) return true;
  return false;
}

// An int "count" that also takes "all" shows as "count|all"; an argument that takes only its words
// shows them without its name, as "on|off".
std::string Shown(const ConsoleArg& arg) {
  std::string text = arg.only_words ? std::string() : arg.name;
  for (const std::string& w : arg.words) text += (text.empty() ? "" : "|") + w;
  return text;
}

// Optional groups nest, since a later one can be given only after the earlier ones. Arguments a, b
// in group 1, c in group 2 and a flag f give "a [b [c]] [f]". One bracket per new group is enough
// because DeclarationFault lets the group rise only by one.
std::string Usage(const std::vector<ConsoleArg>& args) {
  std::string text;
  int open = 0;
  for (const ConsoleArg& arg : args) {
    if (!text.empty()) text += ' ';
    if (arg.kind == Kind::kFlag) {
      text += "[" + arg.name + "]";
      continue;
    }
    if (arg.group > open) {
      text += '[';
      open = arg.group;
    }
    text += Shown(arg);
    // The groups close where the positional arguments end.
    const bool last = &arg == &args.back() || (&arg)[1].kind == Kind::kFlag;
    if (last) text += std::string(static_cast<std::size_t>(open), ']');
  }
  return text;
}

// Why a declaration cannot be parsed unambiguously; empty when it can.
std::string DeclarationFault(const std::vector<ConsoleArg>& args) {
  std::set<std::string, std::less<>> names;
  int group = 0;
  bool flags = false;
  for (const ConsoleArg& arg : args) {
    // Flags and positional arguments share one set of names because their parsed words are stored
    // in one map by name.
    if (arg.name.empty() || !names.insert(arg.name).second) return "an argument without a name or named twice";
    if (arg.kind == Kind::kFlag) {
      flags = true;
      continue;
    }
    if (flags) return arg.name + " comes after a flag";
    // Groups start at 0 and may stay or rise by one: 0, 1, 1, 2 is accepted, while 0, 2 and 1, 0
    // are refused.
    if (arg.group != group && arg.group != group + 1) return arg.name + "'s group is out of order";
    group = arg.group;
    if (arg.only_words && (arg.kind != Kind::kText || arg.words.empty())) return arg.name + " takes no word";
    if (arg.at_least && arg.kind != Kind::kInt && arg.kind != Kind::kFloat) return arg.name + " is no number";
  }
  return {};
}

}  // namespace

// Returns a changed copy, as Optional and AtLeast do, so the calls can be chained on a temporary.
// The added word is accepted before any number parsing.
ConsoleArg ConsoleArg::Or(std::string word) const {
  ConsoleArg a = *this;
  a.words.push_back(std::move(word));
  return a;
}

ConsoleArg ConsoleArg::Optional(int group_number) const {
  ConsoleArg a = *this;
  a.group = group_number;
  return a;
}

ConsoleArg ConsoleArg::AtLeast(double least) const {
  ConsoleArg a = *this;
  a.at_least = least;
  return a;
}

namespace {
ConsoleArg Declared(std::string name, Kind kind, std::vector<std::string> words = {}) {
  ConsoleArg a;
  a.name = std::move(name);
  a.kind = kind;
  // Has to come before the move on the next line, which empties words.
  a.only_words = !words.empty();
  a.words = std::move(words);
  return a;
}
}  // namespace

ConsoleArg IntArg(std::string name) { return Declared(std::move(name), Kind::kInt); }
ConsoleArg FloatArg(std::string name) { return Declared(std::move(name), Kind::kFloat); }
ConsoleArg TextArg(std::string name) { return Declared(std::move(name), Kind::kText); }
ConsoleArg ChoiceArg(std::string name, std::vector<std::string> words) {
  return Declared(std::move(name), Kind::kText, std::move(words));
}
ConsoleArg FlagArg(std::string word) { return Declared(std::move(word), Kind::kFlag); }

bool ConsoleArgs::Has(std::string_view name) const { return given_.find(name) != given_.end(); }

// The word as typed, or a reference to a static empty string when the argument was left out, so
// the reference is valid either way.
const std::string& ConsoleArgs::Text(std::string_view name) const {
  static const std::string kNone;
  const auto it = given_.find(name);
  return it == given_.end() ? kNone : it->second;
}

// The fallback also applies when one of the argument's words was given in place of a number; Has
// is true in that case. Values are kept as double, which holds every 32-bit int exactly.
int ConsoleArgs::Int(std::string_view name, int fallback) const {
  const auto it = numbers_.find(name);
  return it == numbers_.end() ? fallback : static_cast<int>(it->second);
}

float ConsoleArgs::Float(std::string_view name, float fallback) const {
  const auto it = numbers_.find(name);
  return it == numbers_.end() ? fallback : static_cast<float>(it->second);
}

std::optional<ConsoleArgs> ConsoleCommandTable::Parse(const ConsoleCommand& command,
                                                      const std::vector<std::string>& words) {
  const auto refuse = [&](const std::string& why) {
    engine::log::Error("{}: {}; usage: {} {}", command.name, why, command.name, Usage(command.args));
    return std::nullopt;
  };
  ConsoleArgs parsed;
  parsed.command_ = command.name;
  std::vector<const ConsoleArg*> positional, flags;
  for (const ConsoleArg& arg : command.args) (arg.kind == Kind::kFlag ? flags : positional).push_back(&arg);

  std::size_t word = 1;  // words[0] is the name
  // Positional arguments while they last; a word that is a flag ends them.
  std::size_t p = 0;
  for (; p < positional.size() && word < words.size(); ++p, ++word) {
    const ConsoleArg& arg = *positional[p];
    const std::string& w = words[word];
    // Only an optional argument gives way to a flag. A required one takes the word even if it
    // spells a flag's name.
    if (!flags.empty() && arg.group > 0) {
      bool is_flag = false;
      for (const ConsoleArg* f : flags) is_flag = is_flag || f->name == w;
      if (is_flag) break;
    }
    // Tried before the number, so "all" can stand in for a count. No entry is made in numbers_,
    // and the limit of AtLeast does not apply.
    if (Contains(arg.words, w)) {
      parsed.given_[arg.name] = w;
      continue;
    }
    if (arg.only_words) return refuse(arg.name + " \"" + w + "\" is not one of " + Shown(arg));
    if (arg.kind == Kind::kInt || arg.kind == Kind::kFloat) {
      double value = 0;
      int whole = 0;
      // A whole number is parsed as an int, so "2.5" is refused instead of being rounded.
      const bool ok = arg.kind == Kind::kInt ? ParseNumber(w, whole) : ParseNumber(w, value);
      if (!ok) return refuse(arg.name + " \"" + w + "\" is not " + (arg.kind == Kind::kInt ? "a whole number" : "a number"));
      if (arg.kind == Kind::kInt) value = whole;
      if (arg.at_least && value < *arg.at_least) return refuse(arg.name + " " + w + " is below " + fmt::format("{}", *arg.at_least));
      parsed.numbers_[arg.name] = value;
    }
    parsed.given_[arg.name] = w;
  }
  // What was left out must be a whole optional group or more.
  if (p < positional.size()) {
    // With a required and b, c both in group 1, "a" alone passes: b is missing, but the argument
    // before it is in group 0. "a b" is refused, since c is missing from a group already begun.
    const ConsoleArg& missing = *positional[p];
    if (missing.group == 0 || (p > 0 && positional[p - 1]->group == missing.group))
      return refuse(missing.name + " is missing");
  }
  // Only flags may remain, in any order. A later positional word cannot follow one.
  for (; word < words.size(); ++word) {
    const ConsoleArg* flag = nullptr;
    for (const ConsoleArg* f : flags)
      if (f->name == words[word]) flag = f;
    if (!flag) return refuse("\"" + words[word] + "\" is one argument too many");
    if (!parsed.given_.emplace(flag->name, flag->name).second) return refuse(flag->name + " is given twice");
  }
  return parsed;
}

bool RegisterConsoleCommand(ConsoleCommand command) {
  if (const std::string fault = DeclarationFault(command.args); !fault.empty()) {
    engine::log::Error("console command {} not registered: {}", command.name, fault);
    return false;
  }
  // The key is a copy because the stored command still needs its own name for messages.
  // Registering a name again replaces the earlier command.
  std::string name = command.name;
  Commands()[std::move(name)] = std::move(command);
  return true;
}

// Empty for an unknown name, and equally for a command without arguments.
std::string ConsoleUsage(std::string_view name) {
  const auto it = Commands().find(name);
  return it == Commands().end() ? std::string() : Usage(it->second.args);
}

std::optional<ConsoleArgs> ParseConsoleArgs(const std::vector<std::string>& words) {
  const auto it = words.empty() ? Commands().end() : Commands().find(words[0]);
  if (it == Commands().end()) {
    engine::log::Error("unknown command \"{}\"", words.empty() ? "" : words[0]);
    return std::nullopt;
  }
  return ConsoleCommandTable::Parse(it->second, words);
}

// All or nothing: commands collect in parsed and reach out only when every line is good, after
// those already there. They keep the script's order and are not sorted by time.
bool ParseScript(std::string_view text, std::string_view source, std::vector<ScriptCommand>& out) {
  std::vector<ScriptCommand> parsed;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    // A # starts a comment anywhere, even inside a word, so "a#b" leaves "a". Lines left blank
    // still count, which keeps the reported line numbers right.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    ScriptCommand c;
    c.where = std::string(source) + ":" + std::to_string(line_number);
    if (words[0].starts_with('@')) {
      // "@2.5 name" sets the time to 2.5. The number must touch the @, and a negative time is
      // refused.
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
  const std::optional<ConsoleArgs> args = ConsoleCommandTable::Parse(it->second, command.words);
  // The handler runs only if the arguments parsed. A refusal logs two lines: the reason from
  // Parse, then the place in the script from here.
  if (!args || !it->second.handler(context, *args)) {
    engine::log::Error("{}: {} failed", command.where, command.words[0]);
    return false;
  }
  return true;
}

}  // namespace app
