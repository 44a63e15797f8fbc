// `farm templates [KIND]`: one JSON line per registered template with the facts the registry holds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "world/templates.h"

namespace {

struct FarmRun {
  int code;
  std::string out;
  std::string err;
};

// stdout and stderr apart: the JSON lines must not mix with diagnostics.
FarmRun Farm(const std::string& args) {
  // One file per test process: ctest runs this file's cases side by side.
  const std::string err_file =
      ::testing::TempDir() + "farm_templates_err_" + std::to_string(::getpid()) + ".txt";
  // Only stdout goes through the pipe; stderr is collected in the file, which is complete once
  // pclose has waited for the shell to end.
  const std::string command = std::string(FARM_EXE) + " " + args + " 2>" + err_file;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, "", ""};
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = ::pclose(pipe);
  std::string err;
  if (FILE* f = std::fopen(err_file.c_str(), "r")) {
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) err.append(buf, n);
    std::fclose(f);
  }
  std::remove(err_file.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

// Parsing is told not to throw: a line that is not JSON gives a discarded value, which fails the
// object check. It is still added, so index i keeps meaning output line i.
std::vector<nlohmann::json> Lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << "not a JSON object: " << line;
    lines.push_back(parsed);
  }
  return lines;
}

// This process registers the templates for itself and compares them with the command's lines by
// index, so the order must agree as well as the facts. For the empty kind the command gets no
// argument at all, and its output must equal OfKind("").
TEST(TemplatesCommandTest, PrintsEachTemplateOfAKindWithTheRegisteredFacts) {
  engine::Engine engine;
  game::RegisterTemplates(engine);
  for (const std::string kind : {"", "vehicle"}) {
    SCOPED_TRACE("kind \"" + kind + "\"");
    const FarmRun run = Farm("templates " + kind);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto lines = Lines(run.out);
    const auto expected = engine.templates().OfKind(kind);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const engine::TemplateInfo& info = *expected[i];
      SCOPED_TRACE(info.path);
      EXPECT_EQ(lines[i].value("path", ""), info.path);
      EXPECT_EQ(lines[i].value("kind", ""), info.kind);
      EXPECT_EQ(lines[i].value("display_name", ""), info.display_name);
      // The default of -1 makes a missing key fail even where the registered value is 0, such as
      // the capacity of a machine without a body to fill.
      EXPECT_EQ(lines[i].value("price", -1), info.price);
      EXPECT_EQ(lines[i].value("capacity", -1), info.capacity);
      // Compared exactly as floats, so the command has to print enough digits to read back the
      // same value.
      EXPECT_EQ(lines[i].value("mass", -1.0f), info.mass);
    }
  }
}

// The refusal goes to stderr alone, so a reader of the JSON lines gets none rather than a stray
// message.
TEST(TemplatesCommandTest, AnUnknownKindPrintsNothingAndSaysWhichKindsThereAre) {
  const FarmRun run = Farm("templates combine_harvesters");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_NE(run.err.find("no template of kind \"combine_harvesters\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("vehicle"), std::string::npos) << run.err;
}

}  // namespace
