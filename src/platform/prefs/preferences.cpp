#include "platform/prefs/preferences.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Floats are held as single precision so the parser reads them with strtof and the writer prints
// the shortest text that reads back to the same float: no drift through double rounding.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

constexpr std::string_view kIntKey = "int";
constexpr std::string_view kFloatKey = "float";
constexpr std::string_view kStringKey = "string";

// JSON has no NaN or infinity; they are written as these texts.
Json FloatToJson(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

std::optional<float> FloatFromJson(const Json& j) {
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<std::int32_t> IntFromJson(const Json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  auto v = j.get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// Reads `text` into `out`; returns what is wrong with it, or an empty text.
template <class Map>
std::string ParseInto(const std::string& text, Map& out) {
  using Value = typename Map::mapped_type;
  try {
    Json root = Json::parse(text);
    if (!root.is_object()) return "not a JSON object";
    for (const auto& [key, entry] : root.items()) {
      if (!entry.is_object() || entry.size() != 1) return fmt::format("\"{}\" is not one {{kind: value}} pair", key);
      const auto only = entry.begin();
      const std::string& kind = only.key();
      const Json& value = only.value();
      if (kind == kIntKey) {
        auto v = IntFromJson(value);
        if (!v) return fmt::format("\"{}\" is not a 32-bit integer", key);
        out.emplace(key, Value(*v));
      } else if (kind == kFloatKey) {
        auto v = FloatFromJson(value);
        if (!v) return fmt::format("\"{}\" is not a float", key);
        out.emplace(key, Value(*v));
      } else if (kind == kStringKey) {
        if (!value.is_string()) return fmt::format("\"{}\" is not a string", key);
        out.emplace(key, Value(value.template get<std::string>()));
      } else {
        return fmt::format("\"{}\" has the unknown kind \"{}\"", key, kind);
      }
    }
  } catch (const nlohmann::json::exception& e) {
    return e.what();
  }
  return {};
}

// The engine owns its store as one of its subsystems; it has no part in the frame.
class EnginePreferences final : public EngineSubsystem {
 public:
  explicit EnginePreferences(fs::path file) : prefs(std::move(file)) {}
  Preferences prefs;
};

}  // namespace

Preferences::Preferences(fs::path file) : file_(std::move(file)) {}

Preferences& Preferences::Of(Engine& engine) {
  fs::path current = engine.data_folder() / kFileName;
  auto* held = engine.GetSubsystem<EnginePreferences>();
  if (!held) held = engine.AddSubsystem(std::make_unique<EnginePreferences>(current));
  Preferences& prefs = held->prefs;
  if (current != prefs.file_) {
    if (prefs.dirty_) log::Warning("Unsaved preferences of {} dropped: the data folder changed", prefs.file_.string());
    prefs.SetFile(std::move(current));
  }
  return prefs;
}

void Preferences::SetFile(fs::path file) {
  file_ = std::move(file);
  values_.clear();
  loaded_ = damaged_ = dirty_ = false;
}

void Preferences::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  auto text = storage::ReadTextFile(file_);
  std::map<std::string, Value, std::less<>> loaded;
  std::string problem = text ? ParseInto(*text, loaded) : "it cannot be read";
  if (!problem.empty()) {
    damaged_ = true;
    log::Error("Preferences file {} is damaged ({}); using defaults, the file is kept until the next save",
               file_.string(), problem);
    return;
  }
  values_ = std::move(loaded);
}

const Preferences::Value* Preferences::Find(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void Preferences::Set(std::string_view key, Value value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) { return Find(key) != nullptr; }

PrefKind Preferences::KindOf(std::string_view key) {
  const Value* v = Find(key);
  if (!v) return PrefKind::None;
  if (std::holds_alternative<std::int32_t>(*v)) return PrefKind::Int;
  if (std::holds_alternative<float>(*v)) return PrefKind::Float;
  return PrefKind::String;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) {
  const Value* v = Find(key);
  const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const Value* v = Find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const Value* v = Find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Preferences::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  EnsureLoaded();
  values_.clear();
  dirty_ = true;
}

bool Preferences::Save() {
  EnsureLoaded();
  Json root = Json::object();
  for (const auto& [key, value] : values_) {
    Json entry = Json::object();
    if (const auto* i = std::get_if<std::int32_t>(&value)) entry[std::string(kIntKey)] = *i;
    else if (const auto* f = std::get_if<float>(&value)) entry[std::string(kFloatKey)] = FloatToJson(*f);
    else entry[std::string(kStringKey)] = std::get<std::string>(value);
    root[key] = std::move(entry);
  }
  // Invalid UTF-8 in a string is replaced rather than throwing: a bad text must not block saving.
  std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!storage::WriteFileAtomic(file_, text)) return false;
  dirty_ = false;
  damaged_ = false;
  return true;
}

bool Preferences::LoadedDamagedFile() {
  EnsureLoaded();
  return damaged_;
}

}  // namespace engine
