#pragma once
// The console of `farm run`: named commands, each registered from its own src/app file, run from
// a script at given simulated times. Each command prints what it did as one JSON object per line
// on the output stream.
//
// Script form, one command per line: [@SECONDS] NAME ARGUMENT...   ('#' starts a comment). A
// command runs after the first frame that ends at or after its time (0 when none is given), in
// script order.
#include <functional>
#include <iosfwd>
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

using ConsoleArgs = std::vector<std::string>;
// False when the command could not be carried out; it has logged why.
using ConsoleHandler = std::function<bool(ConsoleContext& context, const ConsoleArgs& args)>;

// Called from a static initialiser. `usage` is the argument list shown in errors.
bool RegisterConsoleCommand(std::string name, std::string usage, ConsoleHandler handler);

struct ScriptCommand {
  double at = 0;  // simulated seconds
  ConsoleArgs words;  // the name, then its arguments
  std::string where;  // "FILE:LINE", for messages
};

// Parses script text; false (logged, `out` unchanged) on a malformed time or an unknown command.
bool ParseScript(std::string_view text, std::string_view source, std::vector<ScriptCommand>& out);

// Runs one command; false when it failed or is unknown (logged).
bool RunConsoleCommand(ConsoleContext& context, const ScriptCommand& command);

// Argument helpers for handlers: false (logged with the command's usage) when malformed.
bool ParseArg(const ConsoleArgs& args, std::size_t i, int& value);
bool ParseArg(const ConsoleArgs& args, std::size_t i, float& value);

}  // namespace app
