/*
 * Checks the dependencies between a program's modules against layering rules and returns each
 * breach as a line or block of text. ParseModuleGraph reads the module list and ScanIncludes the
 * quoted includes under a root; CheckLayers takes both and builds one Graph from them. Its edges
 * mix declared DEPS with real includes and serve the cycle and layer rules, while its linked sets
 * follow DEPS alone and show includes that lack a link. Modules are known by their position in the
 * input list, so that order must not change once the graph is built.
 */
#include "layer_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace layercheck {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool InFolder(std::string_view path, std::string_view folder) {
  // The slash keeps sibling names apart: "src/world" holds "src/world/a.h" but not
  // "src/worldmap/a.h". The size test comes first so that the index is within the path.
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The quoted path of an #include line, or empty.
std::string IncludeTarget(std::string_view line) {
  // Blanks are allowed before and after the '#', so "#  include "a/b.h"" gives a/b.h. Angle
  // brackets and an unclosed quote give an empty string, which callers take as no include.
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || line.substr(i, 7) != "include") return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string_view::npos || line[i] != '"') return {};
  const std::size_t end = line.find('"', i + 1);
  return end == std::string_view::npos ? std::string() : std::string(line.substr(i + 1, end - i - 1));
}

// The modules and their edges: each edge with why it exists.
struct Graph {
  std::vector<Module> modules;
  std::map<std::string, std::size_t> index;  // by name
  std::vector<std::map<std::size_t, std::string>> edges;  // from -> (to -> evidence)
  std::vector<std::set<std::size_t>> linked;  // from -> modules it links, directly or through others

  // The module whose folder holds `path` (the deepest such folder), or -1.
  long ModuleOf(std::string_view path) const {
    // With folders "src" and "src/world", the path "src/world/a.h" goes to the second, being
    // longer. Of two modules with the same folder the later one wins.
    long best = -1;
    std::size_t best_length = 0;
    for (std::size_t m = 0; m < modules.size(); ++m)
      if (InFolder(path, modules[m].folder) && modules[m].folder.size() >= best_length) {
        best = static_cast<long>(m);
        best_length = modules[m].folder.size();
      }
    return best;
  }
};

Graph BuildGraph(const std::vector<Module>& modules, const std::vector<Include>& includes) {
  Graph g;
  g.modules = modules;
  // A name listed twice leads to its last entry.
  for (std::size_t m = 0; m < modules.size(); ++m) g.index[modules[m].name] = m;
  g.edges.resize(modules.size());
  for (std::size_t m = 0; m < modules.size(); ++m)
    for (const std::string& dep : modules[m].deps)
      if (const auto it = g.index.find(dep); it != g.index.end() && it->second != m)
        g.edges[m][it->second] = "DEPS lists " + dep;
  for (const Include& inc : includes) {
    const long from = g.ModuleOf(inc.file), to = g.ModuleOf(inc.target);
    // Includes within one module, or with an end outside all modules, make no edge.
    if (from < 0 || to < 0 || from == to) continue;
    // The lookup creates an empty reason for a new edge. An include replaces a DEPS reason because
    // it names a file and line; later includes leave the first one in place.
    std::string& why = g.edges[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
    if (why.empty() || why.starts_with("DEPS"))
      why = inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target;
  }
  // What each module links: its DEPS, followed.
  g.linked.resize(modules.size());
  // A walk from each module over DEPS. Only a first insertion is queued, so the walk ends even
  // when DEPS form a loop.
  for (std::size_t m = 0; m < modules.size(); ++m) {
    std::vector<std::size_t> todo{m};
    while (!todo.empty()) {
      const std::size_t at = todo.back();
      todo.pop_back();
      for (const std::string& dep : g.modules[at].deps)
        if (const auto it = g.index.find(dep); it != g.index.end() && g.linked[m].insert(it->second).second)
          todo.push_back(it->second);
    }
  }
  return g;
}

// One cycle through each set of modules that reach each other, as "a -> b -> a".
std::vector<std::vector<std::size_t>> Cycles(const Graph& g) {
  const std::size_t n = g.modules.size();
  std::vector<int> state(n, 0);  // 0 unseen, 1 on the path, 2 done
  std::vector<std::size_t> path;
  std::vector<std::vector<std::size_t>> cycles;
  std::set<std::set<std::size_t>> seen;
  // A lambda cannot name itself, so it gets itself as an argument to recurse.
  auto visit = [&](auto&& self, std::size_t at) -> void {
    state[at] = 1;
    path.push_back(at);
    for (const auto& [to, why] : g.edges[at]) {
      if (state[to] == 1) {
        // An edge back to a module on the path closes a cycle, which is the path from that module
        // on. With path a, b, c and an edge c to b, this gives b, c, and the closing b is added
        // below.
        std::vector<std::size_t> cycle(std::find(path.begin(), path.end(), to), path.end());
        // Compared as a set, so the same modules met in another order are not reported twice.
        if (seen.insert(std::set<std::size_t>(cycle.begin(), cycle.end())).second) {
          cycle.push_back(to);
          cycles.push_back(std::move(cycle));
        }
      } else if (state[to] == 0) {
        self(self, to);
      }
    }
    path.pop_back();
    // A finished module is not entered again. This keeps the search short, and a graph with a
    // cycle still yields at least one.
    state[at] = 2;
  };
  for (std::size_t m = 0; m < n; ++m)
    if (state[m] == 0) visit(visit, m);
  return cycles;
}

// Every module `from` reaches through includes and DEPS.
std::set<std::size_t> Reach(const Graph& g, std::size_t from) {
  // The start is not put in the set, so it appears there only when a cycle leads back to it.
  std::set<std::size_t> reached;
  std::vector<std::size_t> todo{from};
  while (!todo.empty()) {
    const std::size_t at = todo.back();
    todo.pop_back();
    for (const auto& [to, why] : g.edges[at])
      if (reached.insert(to).second) todo.push_back(to);
  }
  return reached;
}

}  // namespace

std::vector<Module> ParseModuleGraph(std::string_view text) {
  std::vector<Module> modules;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // A line holds name, folder, then dependencies: "world src/world math log" gives module world
    // in src/world with deps math and log. Lines of fewer than two words are skipped.
    std::vector<std::string> words = Words(line);
    if (words.size() < 2) continue;
    Module m{words[0], words[1], {words.begin() + 2, words.end()}};
    modules.push_back(std::move(m));
  }
  // Names are gathered after all lines are read, so a module may depend on one listed later.
  // Dependencies that are not modules of the list are dropped.
  std::set<std::string> names;
  for (const Module& m : modules) names.insert(m.name);
  for (Module& m : modules)
    std::erase_if(m.deps, [&](const std::string& dep) { return !names.contains(dep); });
  return modules;
}

std::vector<Include> ScanIncludes(const fs::path& root) {
  std::vector<Include> includes;
  std::error_code ec;
  // With the error code the walk does not throw on a folder it cannot open: it ends, and what was
  // found so far is returned.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (!it->is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    std::ifstream in(p);
    // Relative with forward slashes on every platform, to match the folders in the module list.
    const std::string file = p.lexically_relative(root).generic_string();
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (std::string target = IncludeTarget(line); !target.empty()) includes.push_back({file, number, std::move(target)});
    }
  }
  // Directory order is unspecified; sorting makes the findings, and the include chosen as an
  // edge's evidence, the same on each run.
  std::sort(includes.begin(), includes.end(),
            [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
  return includes;
}

std::vector<std::string> CheckLayers(const std::vector<Module>& modules, const std::vector<Include>& includes,
                                     const Rules& rules) {
  const Graph g = BuildGraph(modules, includes);
  std::vector<std::string> found;
  auto name = [&](std::size_t m) { return g.modules[m].name; };

  for (const std::vector<std::size_t>& cycle : Cycles(g)) {
    std::string text = "cycle between modules: ";
    for (std::size_t i = 0; i < cycle.size(); ++i) text += (i ? " -> " : "") + name(cycle[i]);
    // The last entry repeats the first, so the pairs stop one short of the end.
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
      text += "\n  " + name(cycle[i]) + " -> " + name(cycle[i + 1]) + ": " + g.edges[cycle[i]].at(cycle[i + 1]);
    found.push_back(std::move(text));
  }

  for (std::size_t m = 0; m < g.modules.size(); ++m) {
    const std::string& folder = g.modules[m].folder;
    const std::set<std::size_t> reached = Reach(g, m);
    const bool engine = folder == rules.engine_folder || InFolder(folder, rules.engine_folder);
    for (std::size_t to : reached) {
      const std::string& target = g.modules[to].folder;
      const bool direct = g.edges[m].contains(to);
      const std::string how = direct ? g.edges[m].at(to) : "through other modules";
      if (engine && !(target == rules.engine_folder || InFolder(target, rules.engine_folder)))
        found.push_back(name(m) + " (the engine) depends on the game module " + name(to) + ": " + how);
      // These rules match whole folder names, not subfolders, but they also catch a dependency
      // that passes through other modules.
      for (const auto& [from_folder, to_folder] : rules.forbidden)
        if (folder == from_folder && target == to_folder)
          found.push_back(name(m) + " must not depend on " + name(to) + ": " + how);
    }
  }

  for (const Include& inc : includes) {
    const long from = g.ModuleOf(inc.file), to = g.ModuleOf(inc.target);
    if (from < 0 || to < 0 || from == to) continue;
    // If a lists b and b lists c, a may include c's headers; with no such chain of DEPS the
    // include is reported.
    if (!g.linked[static_cast<std::size_t>(from)].contains(static_cast<std::size_t>(to)))
      found.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target + " but " +
                      name(static_cast<std::size_t>(from)) + " does not link " + name(static_cast<std::size_t>(to)));
  }
  return found;
}

}  // namespace layercheck
