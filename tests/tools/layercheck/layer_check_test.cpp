// The layering check: its rules on small module graphs, its reading of #include lines, and the
// source tree itself held against it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layer_check.h"

namespace layercheck {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The forbidden pair reads from, to: nothing in the folder vehicles may reach level, directly or
// through others. The left name is a folder, not a module, since the module vehicles2 in that
// folder is caught too.
const Rules kRules{.engine_folder = "platform", .forbidden = {{"vehicles", "level"}}};

// A small game: the engine, fields below the level, the interface above it.
constexpr char kGraph[] = R"(platform_core platform/core
platform_physics platform/physics platform_core fmt::fmt
fields fields platform_core
vehicles vehicles platform_core platform_physics
level level fields platform_core
ui ui level
)";

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(LayerCheckTest, ReadsTheModuleGraphAndDropsLibrariesThatAreNoModules) {
  // The six modules of kGraph and lonely make seven, so the empty line and the blank one between
  // them add none. A line without dependencies is still a module.
  const std::vector<Module> modules = ParseModuleGraph(std::string(kGraph) + "\n  \nlonely lonely\n");
  ASSERT_EQ(modules.size(), 7u);
  EXPECT_EQ(modules[1].folder, "platform/physics");
  // fmt::fmt has no line of its own in the graph, so it is dropped and platform_core remains.
  EXPECT_THAT(modules[1].deps, ElementsAre("platform_core"));
  EXPECT_THAT(modules[6].deps, IsEmpty());
}

TEST(LayerCheckTest, FindsEachBrokenRule) {
  struct Case {
    const char* what;
    std::string extra_graph;          // lines added to kGraph
    std::vector<Include> includes;
    std::vector<std::string> expect;  // one substring per finding, in order; none: clean
  };
  // Findings have an order: cycles and forbidden dependencies come before includes that are not
  // linked. One include can give two findings, as level including ui does: it closes a cycle with
  // ui's link to level, and level does not link ui.
  const Case cases[] = {
      {"includes along the links are clean",
       "",
       {{"ui/a.cpp", 3, "level/b.h"}, {"ui/a.cpp", 4, "fields/c.h"}, {"level/b.cpp", 1, "platform/core/d.h"},
        {"level/b.cpp", 2, "level/b.h"}, {"fields/c.cpp", 1, "own_folder_header.h"}},
       {}},
      {"three modules in a ring",
       "p p q\nq q r\nr r p\n",
       {},
       {"cycle between modules: p -> q -> r -> p"}},
      {"two modules linking each other",
       "a a b\nb b a\n",
       {},
       {"cycle between modules: a -> b -> a\n  a -> b: DEPS lists b\n  b -> a: DEPS lists a"}},
      {"an include back up makes a cycle and is not linked",
       "",
       {{"level/level_controller.cpp", 23, "ui/interface_controller.h"}},
       {"cycle between modules: level -> ui -> level\n  level -> ui: level/level_controller.cpp:23 includes "
        "ui/interface_controller.h\n  ui -> level: DEPS lists level",
        "level/level_controller.cpp:23 includes ui/interface_controller.h but level does not link ui"}},
      {"the engine includes a game folder",
       "",
       {{"platform/physics/x.cpp", 7, "fields/y.h"}},
       {"platform_physics (the engine) depends on the game module fields: platform/physics/x.cpp:7 includes fields/y.h",
        "platform/physics/x.cpp:7 includes fields/y.h but platform_physics does not link fields"}},
      {"the engine links a game module through another",
       "platform_net platform/net helper\nhelper helper fields\n",
       {},
       {"platform_net (the engine) depends on the game module fields: through other modules",
        "platform_net (the engine) depends on the game module helper: DEPS lists helper"}},
      {"vehicles include the level",
       "",
       {{"vehicles/vehicle_parent.cpp", 13, "level/level_controller.h"}},
       {"vehicles must not depend on level: vehicles/vehicle_parent.cpp:13 includes level/level_controller.h",
        "but vehicles does not link level"}},
      {"vehicles reach the level through a link of a link",
       "glue glue level\nvehicles2 vehicles glue\n",
       {},
       {"vehicles2 must not depend on level: through other modules"}},
      {"an include of a module reached only through links is fine",
       "",
       {{"ui/a.cpp", 1, "platform/core/x.h"}},
       {}},
      {"an include of a module that is not linked at all",
       "",
       {{"ui/a.cpp", 9, "vehicles/wheel.h"}},
       {"ui/a.cpp:9 includes vehicles/wheel.h but ui does not link vehicles"}},
  };
  for (const Case& c : cases) {
    // The extra lines go behind kGraph, whose text ends with a newline. An include counts as
    // linked through a chain as well: ui may include platform/core by way of level.
    const std::vector<std::string> found = CheckLayers(ParseModuleGraph(kGraph + c.extra_graph), c.includes, kRules);
    // The counts must match before the loop indexes expect by i; a mismatch ends the whole test,
    // so later cases do not run.
    ASSERT_EQ(found.size(), c.expect.size()) << c.what << ":\n" << Joined(found);
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_THAT(found[i], HasSubstr(c.expect[i])) << c.what;
  }
}

// A folder for the source files of one test, removed with the object. When it cannot be made,
// path() stays empty, which the test has to check before it writes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "farm-layers-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    // The overload with an error code reports a failure without throwing a filesystem_error, as a
    // destructor must not let an exception out.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  void Write(const fs::path& relative, const std::string& text) const {
    fs::create_directories((path_ / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // scan reads it.
    std::ofstream(path_ / relative) << text;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(LayerCheckTest, ScanTakesQuotedIncludesOfSourcesOnly) {
  TempFolder src;
  ASSERT_FALSE(src.path().empty());
  // The two quoted includes that open their line are taken, blanks around the # or not. The angle
  // brackets, the commented line and the directive behind code are passed over but still counted,
  // which puts ui/b.h at 3.
  src.Write("level/a.cpp",
            "#include \"level/a.h\"\n"
            "#include <vector>\n"
            "  #  include \"ui/b.h\"  // spaced\n"
            "// #include \"ui/commented.h\"\n"
            "int x;  // #include \"ui/trailing.h\"\n");
  src.Write("level/a.h", "#pragma once\n#include \"fields/c.h\"\n");
  src.Write("level/notes.txt", "#include \"ui/not_a_source.h\"\n");
  const std::vector<Include> found = ScanIncludes(src.path());
  std::vector<std::string> seen;
  for (const Include& i : found) seen.push_back(i.file + ":" + std::to_string(i.line) + " " + i.target);
  // ElementsAre also fixes the order: files by path, then lines going down. notes.txt is no source
  // and is left out.
  EXPECT_THAT(seen, ElementsAre("level/a.cpp:1 level/a.h", "level/a.cpp:3 ui/b.h", "level/a.h:2 fields/c.h"));
}

// The real tree: the graph the configure step wrote and every include under src/.
TEST(LayerCheckTest, TheSourceTreeRunsOneWay) {
  std::ifstream graph_file(FARM_MODULE_GRAPH_FILE);
  ASSERT_TRUE(graph_file) << "no module graph at " << FARM_MODULE_GRAPH_FILE << "; run the configure step";
  std::stringstream graph;
  graph << graph_file.rdbuf();
  const std::vector<Module> modules = ParseModuleGraph(graph.str());
  // A graph or scan that came back nearly empty would give no findings and pass, so both sizes
  // have a lower bound first.
  ASSERT_GE(modules.size(), 10u) << "the graph lists every module";
  const std::vector<Include> includes = ScanIncludes(FARM_SOURCE_DIR);
  ASSERT_GE(includes.size(), 100u) << "the scan read " << FARM_SOURCE_DIR;
  const std::vector<std::string> found = CheckLayers(modules, includes, kRules);
  EXPECT_THAT(found, IsEmpty()) << Joined(found);
}

}  // namespace
}  // namespace layercheck
