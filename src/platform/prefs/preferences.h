#pragma once
// Key-value preferences kept in one JSON file in the data folder ("preferences.json"). Each value
// keeps its kind: a Get of another kind than the one stored returns the caller's default, and
// KindOf tells which kind is stored (the game reads keys that older versions stored as another kind).
// Loaded on first use. A damaged file is logged and every sound entry of it is kept (a bad entry or
// text cut part way loses only what cannot be read); the file stays on disk untouched until the
// next Save, which first copies it beside itself ("preferences.json.damaged"), so what could not
// be read is never lost. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Engine;

enum class PrefKind { None, Int, Float, String };

class Preferences {
 public:
  static constexpr std::string_view kFileName = "preferences.json";

  explicit Preferences(std::filesystem::path file);

  // The engine's store, kept in its data folder and owned by it (made on first use). When the
  // engine's data folder has changed since the last call it is re-pointed there (dropping what was
  // loaded and any unsaved change).
  static Preferences& Of(Engine& engine);

  const std::filesystem::path& File() const { return file_; }
  // Points the store at another file; nothing is written, the new file loads on next use.
  void SetFile(std::filesystem::path file);

  bool HasKey(std::string_view key);
  PrefKind KindOf(std::string_view key);

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
  float GetFloat(std::string_view key, float fallback = 0.0f);
  std::string GetString(std::string_view key, std::string_view fallback = {});
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every key atomically (the old file stays whole on failure). A damaged file is copied
  // aside first; when that fails nothing is written. False and logged on failure.
  bool Save();
  // True when the file could not be read whole as preferences on loading (until the next Save).
  bool LoadedDamagedFile();
  // True when something changed since loading or the last successful Save.
  bool HasUnsavedChanges() const { return dirty_; }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;

  void EnsureLoaded();
  bool KeepDamagedCopy();
  const Value* Find(std::string_view key);
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool loaded_ = false;
  bool damaged_ = false;
  bool dirty_ = false;
};

}  // namespace engine
