#pragma once
// The layering check of the source tree: the modules' declared dependencies (their DEPS) and the
// #include lines of their files, held against the rules that keep the layers one way.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layercheck {

struct Module {
  std::string name;                // the library, e.g. "platform_core"
  std::string folder;              // under src/, e.g. "platform/core"
  std::vector<std::string> deps;   // names of the modules it links (other libraries dropped)
};

struct Include {
  std::string file;    // the including file, under src/
  int line = 0;
  std::string target;  // the quoted path, e.g. "level/level_controller.h"
};

struct Rules {
  // A module under this folder includes and links no module outside it.
  std::string engine_folder = "platform";
  // (from, to) module folders: `from` may neither include nor link `to`.
  std::vector<std::pair<std::string, std::string>> forbidden;
};

// One module a line: NAME FOLDER DEP... ; unknown dependency names (libraries that are not
// modules) are dropped. Blank lines are skipped.
std::vector<Module> ParseModuleGraph(std::string_view text);

// Every quoted #include of the .h and .cpp files under `root`, paths relative to it, sorted by
// file and line. Includes in // comments do not count.
std::vector<Include> ScanIncludes(const std::filesystem::path& root);

// What breaks the rules, one readable line each (empty: the layers run one way):
// - a cycle between modules, through DEPS or includes;
// - a module of the engine folder that includes or links a module outside it;
// - a forbidden pair;
// - an include of a module that the including module does not link, directly or through others.
std::vector<std::string> CheckLayers(const std::vector<Module>& modules, const std::vector<Include>& includes,
                                     const Rules& rules);

}  // namespace layercheck
