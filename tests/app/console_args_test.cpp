// The console's argument parser: every command declares its arguments once, and the usage text
// and the refusals come from that declaration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console.h"
#include "platform/core/log.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// A tile or the whole map, a name, then an optional yaw and an optional pair, and two flags.
const bool kDemo = RegisterConsoleCommand({
    .name = "demo-args",
    .args = {IntArg("TILE").Or("map"), ChoiceArg("MODE", {"road", "field"}), TextArg("LAYER").Or("crop"),
             FloatArg("YAW").Optional(1), FloatArg("OUT_X").Optional(2), FloatArg("OUT_Z").Optional(2),
             IntArg("COUNT").AtLeast(1).Optional(3), FlagArg("cells"), FlagArg("raw")},
    .handler = [](ConsoleContext&, const ConsoleArgs&) { return true; },
});

// Puts the command's name first, where ParseConsoleArgs expects it, then splits at spaces. The
// added space flushes the last word: "3 road" gives demo-args, 3, road. Runs of spaces make no
// empty words, and an empty line gives the name alone.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words{"demo-args"};
  std::string w;
  for (char c : line + " ") {
    if (c != ' ') {
      w += c;
    } else if (!w.empty()) {
      words.push_back(w);
      w.clear();
    }
  }
  return words;
}

// Each optional group opens a bracket inside the one before it, so COUNT can follow only the pair,
// and the pair only YAW. OUT_X and OUT_Z share group 2 and therefore one bracket.
TEST(ConsoleArgsTest, UsageComesFromTheDeclaration) {
  ASSERT_TRUE(kDemo);
  EXPECT_EQ(ConsoleUsage("demo-args"), "TILE|map road|field LAYER|crop [YAW [OUT_X OUT_Z [COUNT]]] [cells] [raw]");
  EXPECT_EQ(ConsoleUsage("no-such-command"), "");
}

TEST(ConsoleArgsTest, ArgumentsThatFitAreReadByName) {
  const auto a = ParseConsoleArgs(Words("3 road growth 45 1.5 -2 7 raw cells"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Int("TILE"), 3);
  EXPECT_EQ(a->Text("MODE"), "road");
  EXPECT_EQ(a->Text("LAYER"), "growth");
  EXPECT_FLOAT_EQ(a->Float("YAW"), 45);
  EXPECT_FLOAT_EQ(a->Float("OUT_X"), 1.5f);
  EXPECT_FLOAT_EQ(a->Float("OUT_Z"), -2);
  EXPECT_EQ(a->Int("COUNT"), 7);
  EXPECT_TRUE(a->Has("cells"));
  EXPECT_TRUE(a->Has("raw"));

  // Takes the word alternatives of TILE and LAYER and goes straight on to a flag, leaving out
  // every optional group; reads of the unset arguments then give the fallback passed in.
  const auto b = ParseConsoleArgs(Words("map field crop cells"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Text("TILE"), "map");
  EXPECT_EQ(b->Int("TILE", -1), -1) << "a word in place of the number leaves the number unset";
  EXPECT_FALSE(b->Has("YAW"));
  EXPECT_FLOAT_EQ(b->Float("YAW", 9), 9);
  EXPECT_TRUE(b->Has("cells"));
  EXPECT_FALSE(b->Has("raw"));
}

TEST(ConsoleArgsTest, ArgumentsThatDoNotFitAreRefusedWithTheUsage) {
  struct Case {
    const char* words;
    const char* why;  // in the logged refusal
  };
  // Values fill the optional arguments in declared order: in "1 2 3 0" YAW is 1, OUT_X 2, OUT_Z 3
  // and COUNT 0, below its minimum of 1. A flag ends the positional part, so 45 after raw is
  // refused though YAW is still free. A word that names no flag, such as paint, is taken as the
  // next positional value.
  const Case cases[] = {
      {"", "TILE is missing"},
      {"3 road", "LAYER is missing"},
      {"x road crop", "TILE \"x\" is not a whole number"},
      {"3.5 road crop", "TILE \"3.5\" is not a whole number"},
      {"3 lane crop", "MODE \"lane\" is not one of road|field"},
      {"3 road crop nan", "YAW \"nan\" is not a number"},
      {"3 road crop inf", "YAW \"inf\" is not a number"},
      {"3 road crop 1 2", "OUT_Z is missing"},
      {"3 road crop 1 2 3 0", "COUNT 0 is below 1"},
      {"3 road crop 1 2 3 4 5", "\"5\" is one argument too many"},
      {"3 road crop 1 2 cells", "OUT_Z is missing"},
      {"3 road crop paint", "YAW \"paint\" is not a number"},
      {"3 road crop raw raw", "raw is given twice"},
      {"3 road crop raw 45", "\"45\" is one argument too many"},
  };
  for (const Case& c : cases) {
    // A new sink for each case, so the count below covers this refusal alone.
    engine::log::CaptureSink log;
    EXPECT_FALSE(ParseConsoleArgs(Words(c.words))) << c.words;
    ASSERT_EQ(log.Lines().size(), 1u) << c.words;
    const std::string line = log.Lines().front().text;
    EXPECT_THAT(line, HasSubstr(c.why)) << c.words;
    EXPECT_THAT(line, HasSubstr("usage: demo-args TILE|map road|field")) << c.words;
  }
}

TEST(ConsoleArgsTest, DeclarationsThatCannotBeParsedAreRefused) {
  const auto handler = [](ConsoleContext&, const ConsoleArgs&) { return true; };
  struct Case {
    const char* what;
    std::vector<ConsoleArg> args;
  };
  // Each entry breaks one rule: optional groups rise from 1 without a gap, no required argument
  // follows an optional one, names are unique whatever their type, flags come last, and a word
  // takes no lower bound.
  const Case cases[] = {
      {"a group skipped", {IntArg("A"), IntArg("B").Optional(2)}},
      {"back to a required argument", {IntArg("A").Optional(1), IntArg("B")}},
      {"a name twice", {IntArg("A"), FloatArg("A")}},
      {"a positional argument after a flag", {FlagArg("raw"), IntArg("A")}},
      {"a lower bound on a word", {TextArg("A").AtLeast(1)}},
  };
  for (const Case& c : cases) {
    engine::log::CaptureSink log;
    EXPECT_FALSE(RegisterConsoleCommand({.name = "bad-args", .args = c.args, .handler = handler})) << c.what;
    EXPECT_TRUE(log.Contains("bad-args not registered")) << c.what;
    // A refused declaration leaves no usage behind, so one name can serve all the cases.
    EXPECT_EQ(ConsoleUsage("bad-args"), "") << c.what;
  }
}

}  // namespace
}  // namespace app
