// `farm templates [KIND]`: the registered object templates with their facts, one JSON line each,
// read without building any of them.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "platform/core/engine.h"
#include "world/templates.h"

namespace app {
namespace {

constexpr int kExitNoSuchKind = 1;

void PrintTemplates(const std::string& kind) {
  // Lives only for this call: the templates are registered in it to be listed, and the
  // TemplateInfo pointers below are used before it goes.
  engine::Engine engine;
  game::RegisterTemplates(engine);
  const auto listed = engine.templates().OfKind(kind);
  if (listed.empty()) {
    // A set, so a kind shared by many templates is named once and the names come out sorted: bale,
    // vehicle, bale gives "bale, vehicle".
    std::set<std::string> kinds;
    for (const engine::TemplateInfo* info : engine.templates().OfKind("")) kinds.insert(info->kind);
    fmt::print(stderr, "farm templates: no template of kind \"{}\"; the kinds are: {}\n", kind,
               fmt::join(kinds, ", "));
    SetExitCode(kExitNoSuchKind);
    return;
  }
  for (const engine::TemplateInfo* info : listed) {
    // ordered_json keeps the keys in the order written here, where plain json would sort them by
    // name.
    const nlohmann::ordered_json line{{"path", info->path},   {"kind", info->kind},         {"display_name", info->display_name},
                              {"price", info->price}, {"capacity", info->capacity}, {"mass", info->mass}};
    // dump() without an indent writes no line breaks and escapes those inside strings, which keeps
    // one template to one line.
    fmt::print("{}\n", line.dump());
  }
}

const bool registered = RegisterCommand([](CLI::App& root) {
  auto* templates = root.add_subcommand("templates", "Print the registered templates with their facts, one JSON line each");
  static std::string kind;
  templates->add_option("KIND", kind, "Only templates of this kind (vehicle, bale, ...)");
  templates->callback([] { PrintTemplates(kind); });
});

}  // namespace
}  // namespace app
