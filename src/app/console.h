#pragma once
// The console of `farm run`: named commands, each registered from its own src/app file, run from
// a script at given simulated times. Each command prints what it did as one JSON object per line
// on the output stream.
//
// Script form, one command per line: [@SECONDS] NAME ARGUMENT...   ('#' starts a comment). A
// command runs after the first frame that ends at or after its time (0 when none is given), in
// script order.
//
// A command declares its arguments once; the usage text and the errors for missing, malformed or
// extra arguments come from that declaration, and the handler runs only on arguments that fit it.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_context.h"
#include "platform/core/engine.h"

namespace app {

struct ConsoleContext {
  engine::Engine& engine;
  const RunContext& run;
  std::ostream& out;
};

// One declared argument. Positional arguments come in the order declared; an optional one
// (`group` > 0) may be given only with every argument of the groups before it, and all of its
// own group together, so "A [B [C D]]" is A, then group 1 = B, then group 2 = C and D. Flags are
// single words given after the positional arguments, in any order, each at most once.
struct ConsoleArg {
  enum class Kind { kInt, kFloat, kText, kFlag };
  std::string name;  // shown in the usage; the handler reads the argument by it
  Kind kind = Kind::kText;
  // Words taken in place of a value (shown as NAME|word); with `only_words`, the only ones taken
  // (shown as word|word).
  std::vector<std::string> words;
  bool only_words = false;
  int group = 0;
  std::optional<double> at_least;  // the smallest number taken

  ConsoleArg Or(std::string word) const;
  ConsoleArg Optional(int group_number) const;
  ConsoleArg AtLeast(double least) const;
};

ConsoleArg IntArg(std::string name);
ConsoleArg FloatArg(std::string name);
ConsoleArg TextArg(std::string name);
ConsoleArg ChoiceArg(std::string name, std::vector<std::string> words);
ConsoleArg FlagArg(std::string word);

// A command's arguments as given, checked against its declaration.
class ConsoleArgs {
 public:
  const std::string& command() const { return command_; }
  // Whether the argument (or flag) was given.
  bool Has(std::string_view name) const;
  // The word as given; empty when not given.
  const std::string& Text(std::string_view name) const;
  // The value of a number argument; `fallback` when not given or given as one of its words.
  int Int(std::string_view name, int fallback = 0) const;
  float Float(std::string_view name, float fallback = 0) const;

 private:
  friend class ConsoleCommandTable;
  std::string command_;
  std::map<std::string, std::string, std::less<>> given_;
  std::map<std::string, double, std::less<>> numbers_;
};

// False when the command could not be carried out; it has logged why.
using ConsoleHandler = std::function<bool(ConsoleContext& context, const ConsoleArgs& args)>;

struct ConsoleCommand {
  std::string name;
  std::vector<ConsoleArg> args;
  ConsoleHandler handler;
};

// Called from a static initialiser. A declaration that is not well formed (a group out of order,
// a flag before a positional argument, a name used twice) is refused and logged.
bool RegisterConsoleCommand(ConsoleCommand command);

// The argument list of a registered command as the errors show it, e.g. "TILE [LAYER]"; empty for
// an unknown command.
std::string ConsoleUsage(std::string_view name);

// Checks `words` (the name, then its arguments) against the command's declaration. Null (logged
// with the usage) when the command is unknown or the arguments do not fit.
std::optional<ConsoleArgs> ParseConsoleArgs(const std::vector<std::string>& words);

struct ScriptCommand {
  double at = 0;  // simulated seconds
  std::vector<std::string> words;  // the name, then its arguments
  std::string where;  // "FILE:LINE", for messages
};

// Parses script text; false (logged, `out` unchanged) on a malformed time, an unknown command or
// arguments that do not fit it.
bool ParseScript(std::string_view text, std::string_view source, std::vector<ScriptCommand>& out);

// Runs one command; false when it failed or is unknown (logged).
bool RunConsoleCommand(ConsoleContext& context, const ScriptCommand& command);

}  // namespace app
