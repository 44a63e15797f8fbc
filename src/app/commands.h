#pragma once
// Subcommands of the `farm` executable. Each src/app/cmd_*.cpp registers its own from a static
// initialiser, so adding a command touches no shared file.
#include <CLI/CLI.hpp>

#include <functional>

namespace app {

// Adds a subcommand to `root`. The subcommand's callback sets the exit code with SetExitCode.
using CommandSetup = std::function<void(CLI::App& root)>;

bool RegisterCommand(CommandSetup setup);
void SetExitCode(int code);

}  // namespace app
