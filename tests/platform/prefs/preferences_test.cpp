/*
 * Checks a keyed store of ints, floats and strings against the JSON file behind it: what is set in
 * memory, what Save writes, and what a new store on the same path reads back. The fixture supplies
 * a temporary folder and a captured log, so a test can plant raw text, open a store, save and
 * compare the file's bytes. Changes stay in memory until Save. A damaged file is read as far as it
 * can be and copied aside before it is replaced. The store an Engine hands out follows that
 * engine's data folder.
 */
#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "support/temp_data_folder.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture object for each test, so neither files nor captured log lines
// pass from one test to the next.
class PreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_ / Preferences::kFileName; }
  // ASSERT_TRUE needs a void function, and a failure returns from this helper alone: the calling
  // test is marked failed but keeps running.
  void WriteRaw(std::string_view text) { ASSERT_TRUE(storage::WriteFileAtomic(File(), text)); }
  // An unreadable file becomes "<missing>", which keeps it distinct from a file that exists but is
  // empty.
  std::string ReadRaw() const { return storage::ReadTextFile(File()).value_or("<missing>"); }

  test_support::TempDataFolder folder_;
  log::CaptureSink log_;
};

TEST_F(PreferencesTest, EveryKindSurvivesSaveAndReload) {
  // Its shortest text reads back as a neighbouring float when parsed through double.
  const float kHardFloat = std::bit_cast<float>(0x15ae43fdu);
  using Value = std::variant<std::int32_t, float, std::string>;
  // The rows pick values a text format can easily lose: both ends of the int range, the smallest
  // positive float, an infinity that plain JSON numbers cannot express, an empty string, and a key
  // and text that need escaping.
  const std::pair<const char*, Value> cases[] = {
      {"DRGL_SPAWNED", 1},
      {"int_min", std::numeric_limits<std::int32_t>::min()},
      {"int_max", std::numeric_limits<std::int32_t>::max()},
      {"PlayerMoneyBackup", 25000.5f},
      {"tenth", 0.1f},
      {"hard", kHardFloat},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"minus_inf", -std::numeric_limits<float>::infinity()},
      {"device_id", "A1B2C3D4"},
      {"empty", ""},
      {"odd \"key\"\n", "quote \" backslash \\ tab \t caf\xc3\xa9"},
  };
  {
    Preferences prefs(File());
    for (const auto& [key, value] : cases) {
      if (auto* i = std::get_if<std::int32_t>(&value)) prefs.SetInt(key, *i);
      if (auto* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
      if (auto* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
    }
    // NaN stays out of the table because the table demands identical bits; here it only has to
    // come back as some NaN.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  Preferences reloaded(File());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    if (auto* i = std::get_if<std::int32_t>(&value)) {
      EXPECT_EQ(reloaded.KindOf(key), PrefKind::Int);
      // The defaults -7 and "x" equal no stored value, so an entry lost on the way cannot pass as
      // one read back.
      EXPECT_EQ(reloaded.GetInt(key, -7), *i);
    }
    if (auto* f = std::get_if<float>(&value)) {
      EXPECT_EQ(reloaded.KindOf(key), PrefKind::Float);
      // Comparing bit patterns demands the very same float. A value one step off in the last bit,
      // which is what "hard" becomes when parsed through double, fails here.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat(key, -7)), std::bit_cast<std::uint32_t>(*f));
    }
    if (auto* s = std::get_if<std::string>(&value)) {
      EXPECT_EQ(reloaded.KindOf(key), PrefKind::String);
      EXPECT_EQ(reloaded.GetString(key, "x"), *s);
    }
  }
  EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan", 0)));
  // Infinity and NaN must be written in a form the loader accepts, not one it reports as damage.
  EXPECT_FALSE(reloaded.LoadedDamagedFile());
  EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(PreferencesTest, FileIsReadableJsonWithPlainNumbers) {
  // The keys are set in byte order ("V" before "c" before "n"), so the expected text is the same
  // whether entries are written sorted or in the order they were set.
  Preferences prefs(File());
  prefs.SetFloat("Version", 0.1f);
  prefs.SetInt("count", -3);
  prefs.SetString("name", "farm");
  ASSERT_TRUE(prefs.Save());
  // Floats are written as their shortest text, not as the digits of the nearest double.
  EXPECT_EQ(ReadRaw(),
            "{\n  \"Version\": {\n    \"float\": 0.1\n  },\n  \"count\": {\n    \"int\": -3\n  },\n"
            "  \"name\": {\n    \"string\": \"farm\"\n  }\n}\n");
}

TEST_F(PreferencesTest, GetOfAnotherKindReturnsTheDefault) {
  Preferences prefs(File());
  prefs.SetFloat("Version", 1.5f);
  prefs.SetInt("DRGL_SPAWNED", 1);
  prefs.SetString("device_id", "abc");

  EXPECT_EQ(prefs.KindOf("Version"), PrefKind::Float);
  // Nothing is converted between kinds: the stored 1.5 is not cut to 1, and the caller's 42 comes
  // back.
  EXPECT_EQ(prefs.GetInt("Version", 42), 42);
  EXPECT_EQ(prefs.GetString("Version", "dflt"), "dflt");
  EXPECT_EQ(prefs.GetFloat("DRGL_SPAWNED", 2.5f), 2.5f);
  EXPECT_EQ(prefs.GetString("DRGL_SPAWNED", "dflt"), "dflt");
  EXPECT_EQ(prefs.GetInt("device_id", 9), 9);
  EXPECT_EQ(prefs.GetFloat("device_id", 3.0f), 3.0f);

  // Setting another kind replaces the kind.
  prefs.SetString("Version", "1.6");
  EXPECT_EQ(prefs.KindOf("Version"), PrefKind::String);
  // Getting 0 shows that the old 1.5 is gone and that the text "1.6" is not parsed as a number.
  EXPECT_EQ(prefs.GetFloat("Version", 0.0f), 0.0f);
  EXPECT_EQ(prefs.GetString("Version"), "1.6");
}

TEST_F(PreferencesTest, MissingFileGivesDefaultsAndCreatesNothing) {
  Preferences prefs(File());
  EXPECT_FALSE(prefs.HasKey("PlayerMoneyBackup"));
  EXPECT_EQ(prefs.KindOf("PlayerMoneyBackup"), PrefKind::None);
  EXPECT_EQ(prefs.GetFloat("PlayerMoneyBackup", 1.0f), 1.0f);
  prefs.SetInt("DRGL_SPAWNED", 1);
  // Neither opening the store nor setting a value creates the file.
  EXPECT_FALSE(std::filesystem::exists(File()));
  // A missing file is the normal first start, so it counts as no damage and logs nothing.
  EXPECT_FALSE(prefs.LoadedDamagedFile());
  EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(PreferencesTest, DamagedFileIsLoggedAndKeptUntilSave) {
  // No entry contains a zero byte, so plain C strings carry each text whole, the binary one
  // included.
  const char* damaged[] = {
      "",
      "[1, 2, 3]",                                 // not an object
      "{\"a\": 5}",                                // no kind
      "{\"a\": {\"int\": 1, \"float\": 2}}",       // two kinds
      "{\"a\": {\"double\": 1}}",                  // unknown kind
      "{\"a\": {\"int\": 4294967296}}",            // past 32 bits
      "{\"a\": {\"int\": 1.5}}",                   // not an integer
      "{\"a\": {\"float\": \"many\"}}",            // not a number
      "{\"a\": {\"float\": 1e999}}",               // out of range
      "{\"a\": {\"string\": 3}}",                  // not a text
      "\x89PNG\r\n\x1a\n",                         // not text at all
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    WriteRaw(text);
    // Clearing per text makes sure the line found below comes from this load and not from the
    // previous one.
    log_.Clear();
    Preferences prefs(File());
    // The default 7 shows that a doubtful entry is dropped whole: the 1 in the entry of two kinds
    // is not used, and 1.5 is not cut to 1.
    EXPECT_EQ(prefs.GetInt("a", 7), 7);
    EXPECT_FALSE(prefs.HasKey("DRGL_SPAWNED"));
    EXPECT_TRUE(prefs.LoadedDamagedFile());
    EXPECT_TRUE(log_.Contains("is damaged")) << "no log line";
    prefs.SetInt("b", 2);
    // Even emptying the store touches memory only; the damaged text must still be on disk until
    // Save.
    prefs.DeleteAll();
    EXPECT_EQ(ReadRaw(), text) << "damaged file changed before Save";
    ASSERT_TRUE(prefs.Save());
    // DeleteAll left nothing to write, so the file becomes an empty object, which then loads as
    // undamaged.
    EXPECT_EQ(ReadRaw(), "{}\n");
    EXPECT_FALSE(Preferences(File()).LoadedDamagedFile());
  }
}

// A damaged file loses only what cannot be read of it, and the first save copies it aside
// before writing over it.
TEST_F(PreferencesTest, DamagedFileKeepsItsReadableEntriesAndIsCopiedAsideOnSave) {
  // The outer closing brace is left off on purpose. Cases append another entry and the brace, drop
  // the opening brace with substr(1) to put a bad entry first, or use the text as it stands for a
  // file cut short.
  const std::string good = "{\"device_id\": {\"string\": \"A1B2\"}, \"PlayerMoneyBackup\": {\"float\": 31000.5}";
  struct Case {
    const char* name;
    std::string text;
    bool kept;  // device_id and PlayerMoneyBackup read back
  };
  const Case cases[] = {
      {"empty file", "", false},
      {"an array", "[]", false},
      {"null", "null", false},
      {"a wrongly typed value", good + ", \"Version\": {\"float\": \"1.5x\"}}", true},
      {"one entry of an unknown kind", "{\"Version\": {\"double\": 1}, " + good.substr(1) + "}", true},
      {"one entry that is no pair", good + ", \"DRGL_SPAWNED\": [1, {\"int\": 2}], \"a\": 5}", true},
      {"an entry of two kinds", good + ", \"Version\": {\"int\": 1, \"float\": 2}}", true},
      {"cut short inside an entry", good + ", \"Version\": {\"flo", true},
      {"cut short after the entries", good, true},
      {"garbage after the object", good + "} trailing", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own folder, because copies left by an earlier case would take the names
    // checked below.
    test_support::TempDataFolder folder;
    const std::filesystem::path file = folder / Preferences::kFileName;
    ASSERT_TRUE(storage::WriteFileAtomic(file, c.text));
    log_.Clear();
    Preferences prefs(file);
    EXPECT_TRUE(prefs.LoadedDamagedFile());
    EXPECT_TRUE(log_.Contains("is damaged")) << "no log line";
    EXPECT_EQ(prefs.GetString("device_id", "none"), c.kept ? "A1B2" : "none");
    EXPECT_EQ(prefs.GetFloat("PlayerMoneyBackup", -1), c.kept ? 31000.5f : -1);
    // Where a case mentions this key its entry is unreadable, and elsewhere it is absent, so it
    // must be missing in all of them.
    EXPECT_FALSE(prefs.HasKey("Version"));
    EXPECT_FALSE(prefs.HasKey("DRGL_SPAWNED"));

    prefs.SetFloat("Version", 1.52f);
    ASSERT_TRUE(prefs.Save());
    std::filesystem::path copy = file;
    // Appending with += extends the file name itself; the / operator would name a child of it
    // instead.
    copy += ".damaged";
    EXPECT_EQ(storage::ReadTextFile(copy).value_or("<missing>"), c.text) << "the damaged file, byte for byte";
    Preferences reloaded(file);
    EXPECT_FALSE(reloaded.LoadedDamagedFile());
    EXPECT_EQ(reloaded.GetFloat("Version"), 1.52f);
    // Entries that could be read are carried into the new file, while the unreadable rest survives
    // only in the copy.
    EXPECT_EQ(reloaded.HasKey("device_id"), c.kept);
    EXPECT_EQ(reloaded.HasKey("PlayerMoneyBackup"), c.kept);

    // The next save has nothing more to keep; a later damaged file gets a copy of its own.
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(std::filesystem::exists(folder / "preferences.json.damaged-2"));
    ASSERT_TRUE(storage::WriteFileAtomic(file, "{"));
    Preferences again(file);
    // Nothing was changed in this store, yet Save still has to keep the damaged "{" aside. The
    // first copy's name is taken, so it goes to "-2".
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(storage::ReadTextFile(copy).value_or("<missing>"), c.text) << "the first copy is never written over";
    EXPECT_EQ(storage::ReadTextFile(folder / "preferences.json.damaged-2").value_or("<missing>"), "{");
  }
}

// Without room for the copy the damaged file is not written over.
TEST_F(PreferencesTest, DamagedFileIsNotSavedOverWhenNoCopyCanBeKept) {
  WriteRaw("{\"device_id\": {\"string\": \"A1B2\"}, \"bad\": 1}");
  // A folder where the copy would go: nothing can be written under that name.
  std::filesystem::path copy = File();
  copy += ".damaged";
  std::filesystem::create_directories(copy);
  // The blocked names must cover every one Save is ready to try; a free name beyond 100 would let
  // it succeed and this test fail.
  for (int n = 2; n <= 100; ++n) std::filesystem::create_directories(copy.string() + "-" + std::to_string(n));
  Preferences prefs(File());
  prefs.SetInt("DRGL_SPAWNED", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log_.Contains("could not be copied aside"));
  EXPECT_EQ(ReadRaw(), "{\"device_id\": {\"string\": \"A1B2\"}, \"bad\": 1}");
  // The failed Save leaves the change pending, so the store does not claim that it reached the
  // disk.
  EXPECT_TRUE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, DeleteRemovesKeysOnSave) {
  {
    Preferences prefs(File());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("b");
    // Deleting an absent key is allowed and must not disturb the Save that follows.
    prefs.DeleteKey("not there");
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs(File());
  EXPECT_TRUE(prefs.HasKey("a"));
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_EQ(prefs.GetInt("c"), 3);
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Preferences(File()).HasKey("c"));
}

TEST_F(PreferencesTest, UnsavedChangesAreNotWritten) {
  WriteRaw("{\"a\": {\"int\": 1}}");
  {
    // The store is destroyed with a change pending. The file still holding 1 afterwards shows that
    // destruction does not save.
    Preferences prefs(File());
    prefs.SetInt("a", 2);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
  }
  EXPECT_EQ(Preferences(File()).GetInt("a"), 1);
}

TEST_F(PreferencesTest, AnEnginesStoreFollowsItsDataFolder) {
  Engine engine;
  engine.SetDataFolder(folder_.Path());
  // The same key gets 1 in this folder and 2 in the other, so the value read later tells which
  // file it came from.
  Preferences::Of(engine).SetInt("where", 1);
  ASSERT_TRUE(Preferences::Of(engine).Save());
  EXPECT_EQ(Preferences::Of(engine).File(), File());
  EXPECT_EQ(&Preferences::Of(engine), &Preferences::Of(engine)) << "one store per engine";
  {
    test_support::TempDataFolder other;
    engine.SetDataFolder(other.Path());
    EXPECT_FALSE(Preferences::Of(engine).HasKey("where"));
    Preferences::Of(engine).SetInt("where", 2);
    ASSERT_TRUE(Preferences::Of(engine).Save());
    EXPECT_EQ(Preferences(other / Preferences::kFileName).GetInt("where"), 2);
    // The engine must leave this folder before `other` is destroyed at the end of the block.
    engine.SetDataFolder(folder_.Path());
  }
  // Back in the first folder the first file is read again.
  EXPECT_EQ(Preferences::Of(engine).GetInt("where"), 1);
}

}  // namespace
}  // namespace engine
