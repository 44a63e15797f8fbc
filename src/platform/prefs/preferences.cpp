#include "platform/prefs/preferences.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>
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

// What one entry {kind: value} holds as a value, or what is wrong with it.
template <class Value>
std::optional<Value> EntryValue(std::string_view key, std::string_view kind, const Json& value, std::string& problem) {
  if (kind == kIntKey) {
    if (auto v = IntFromJson(value)) return Value(*v);
    problem = fmt::format("\"{}\" is not a 32-bit integer", key);
  } else if (kind == kFloatKey) {
    if (auto v = FloatFromJson(value)) return Value(*v);
    problem = fmt::format("\"{}\" is not a float", key);
  } else if (kind == kStringKey) {
    if (value.is_string()) return Value(value.template get<std::string>());
    problem = fmt::format("\"{}\" is not a string", key);
  } else {
    problem = fmt::format("\"{}\" has the unknown kind \"{}\"", key, kind);
  }
  return std::nullopt;
}

// Reads the file's entries one by one as the parser meets them, so that a bad entry, or text
// damaged part way, costs only what cannot be read: every whole, sound entry before, between and
// (for bad entries) after is kept. Depth 1 is the root object, depth 2 an entry's {kind: value}.
template <class Map>
class SalvagingReader {
 public:
  using Value = typename Map::mapped_type;
  SalvagingReader(Map& out, std::vector<std::string>& problems) : out_(out), problems_(problems) {}

  bool null() { return Scalar(Json()); }
  bool boolean(bool v) { return Scalar(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return Scalar(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Scalar(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Scalar(Json(v)); }
  bool string(Json::string_t& v) { return Scalar(Json(v)); }
  bool binary(Json::binary_t&) { return Scalar(Json()); }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& k) {
    if (depth_ == 1) {
      key_ = k;
    } else if (depth_ == 2) {
      ++members_;
      kind_ = k;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    problems_.push_back(e.what());
    return false;
  }

 private:
  bool Scalar(Json v) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) Drop();
    if (depth_ == 2) value_ = std::move(v);  // kept only while the entry has one member
    return true;
  }
  bool Open(bool object) {
    if (depth_ == 0 && !object) return NotAnObject();
    ++depth_;
    if (depth_ == 2) {
      members_ = 0;
      bad_ = !object;
      value_ = Json();
    } else if (depth_ > 2) {
      bad_ = true;  // a kind's value is never a structure
    }
    return true;
  }
  bool Close() {
    if (depth_ == 2) {
      if (bad_ || members_ != 1) {
        Drop();
      } else {
        std::string problem;
        if (auto v = EntryValue<Value>(key_, kind_, value_, problem)) out_.insert_or_assign(key_, std::move(*v));
        else problems_.push_back(std::move(problem));
      }
    }
    --depth_;
    return true;
  }
  void Drop() { problems_.push_back(fmt::format("\"{}\" is not one {{kind: value}} pair", key_)); }
  bool NotAnObject() {
    problems_.push_back("not a JSON object");
    return false;
  }

  Map& out_;
  std::vector<std::string>& problems_;
  int depth_ = 0;
  std::string key_, kind_;
  Json value_;
  int members_ = 0;
  bool bad_ = false;
};

// Reads every sound entry of `text` into `out`; returns what is wrong with the rest (empty: the
// whole file is sound).
template <class Map>
std::vector<std::string> ReadEntries(const std::string& text, Map& out) {
  std::vector<std::string> problems;
  SalvagingReader<Map> reader(out, problems);
  Json::sax_parse(text, &reader);
  return problems;
}

// A name beside `file` that no file has yet, for the copy of a damaged file: "<name>.damaged",
// then "<name>.damaged-2" and on. Empty when all are taken.
fs::path FreeDamagedCopyName(const fs::path& file) {
  constexpr int kMaxCopies = 100;
  for (int n = 1; n <= kMaxCopies; ++n) {
    fs::path candidate = file;
    candidate += n == 1 ? std::string(".damaged") : fmt::format(".damaged-{}", n);
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !ec) return candidate;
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
  const std::vector<std::string> problems =
      text ? ReadEntries(*text, loaded) : std::vector<std::string>{"it cannot be read"};
  if (!problems.empty()) {
    damaged_ = true;
    std::string listed;
    for (std::size_t i = 0; i < problems.size() && i < 3; ++i) listed += (i ? "; " : "") + problems[i];
    if (problems.size() > 3) listed += fmt::format("; and {} more", problems.size() - 3);
    log::Error("Preferences file {} is damaged ({}); {} readable entries kept, the rest default; a copy of the "
               "file is kept beside it at the next save",
               file_.string(), listed, loaded.size());
  }
  values_ = std::move(loaded);
}

bool Preferences::KeepDamagedCopy() {
  std::error_code ec;
  if (!fs::exists(file_, ec) && !ec) return true;  // gone since: nothing left to lose
  const auto bytes = storage::ReadFile(file_);
  const fs::path copy = FreeDamagedCopyName(file_);
  if (!bytes || copy.empty() || !storage::WriteFileAtomic(copy, *bytes)) {
    log::Error("Preferences not saved: the damaged file {} could not be copied aside first, and saving would lose "
               "what could not be read of it",
               file_.string());
    return false;
  }
  log::Warning("Damaged preferences file {} copied to {} before saving over it", file_.string(), copy.string());
  return true;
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
  if (damaged_ && !KeepDamagedCopy()) return false;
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
