// state KEY...: prints the named top-level keys of `--state` as they stand at that moment of the
// run, so that a script can read the game between its steps (the money before and after a sale).
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "app/console.h"
#include "app/state.h"
#include "platform/core/log.h"

namespace app {
namespace {

constexpr int kMaxKeys = 8;

bool StateCommand(ConsoleContext& context, const ConsoleArgs& args) {
  const nlohmann::json state = CollectState(context.run, context.engine);
  nlohmann::json out{{"command", "state"}};
  for (int i = 0; i < kMaxKeys; ++i) {
    const std::string name = "KEY" + std::to_string(i + 1);
    if (!args.Has(name)) break;
    const std::string& key = args.Text(name);
    if (!state.contains(key)) {
      engine::log::Error("state: --state has no key \"{}\"", key);
      return false;
    }
    out[key] = state.at(key);
  }
  context.out << out.dump() << '\n';
  return true;
}

std::vector<ConsoleArg> Keys() {
  std::vector<ConsoleArg> keys{TextArg("KEY1")};
  for (int i = 1; i < kMaxKeys; ++i) keys.push_back(TextArg("KEY" + std::to_string(i + 1)).Optional(i));
  return keys;
}

const bool kRegistered = RegisterConsoleCommand({"state", Keys(), StateCommand});

}  // namespace
}  // namespace app
