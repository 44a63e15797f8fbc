/*
 * Collects the setups passed to RegisterCommand, lets each add to one CLI11 parser, then parses
 * the arguments. A refused command line returns CLI11's own code, otherwise the process returns
 * the last code given to SetExitCode.
 */
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "app/commands.h"

namespace app {
namespace {
// Built on first use, so a registration during another file's static initialisation finds a live
// list.
std::vector<CommandSetup>& Commands() {
  static std::vector<CommandSetup> commands;
  return commands;
}
int g_exit_code = 0;
}  // namespace

bool RegisterCommand(CommandSetup setup) {
  Commands().push_back(std::move(setup));
  return true;
}

void SetExitCode(int code) { g_exit_code = code; }

}  // namespace app

int main(int argc, char** argv) {
  CLI::App root{"farm: the headless game runner and console"};
  root.require_subcommand(1);
  // One line per refused command line, for scripts and people alike.
  root.failure_message([](const CLI::App*, const CLI::Error& e) { return std::string("farm: ") + e.what() + "\n"; });
  for (auto& setup : app::Commands()) setup(root);
  try {
    root.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return root.exit(e);
  }
  return app::g_exit_code;
}
