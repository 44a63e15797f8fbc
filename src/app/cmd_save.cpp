// `farm save dump FILE` and `farm save get FILE TAG`: inspect a tagged save file anywhere on disk;
// `farm save check DIR`: every save file of a data folder, whole, damaged (and where) or missing.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/commands.h"
#include "platform/core/log.h"
#include "save/save_routines.h"
#include "save/tagged_file_reader.h"

namespace app {
namespace {

using game::SaveGrid;
using game::SaveKind;
using game::TaggedFileReader;

// A shorter array or grid is shown whole; `get` passes full and has no such limit.
constexpr std::size_t kDumpElements = 8;  // elements of an array shown by dump
// Also the code for a tag that a readable file does not hold, and for a `check` argument that is
// not a folder.
constexpr int kExitUnreadable = 1;
constexpr int kExitDamaged = 2;

// Keeps a tag or text on one output line: quotes and backslashes get a backslash, control bytes
// become hex, so a tab prints as \x09. Bytes from 0x80 up pass through unchanged, which leaves
// UTF-8 text readable; the loop variable is unsigned because a signed char would make them
// negative and they would count as below 0x20.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') out += fmt::format("\\{}", static_cast<char>(c));
    else if (c < 0x20 || c == 0x7F) out += fmt::format("\\x{:02x}", c);
    else out += static_cast<char>(c);
  }
  return out + "\"";
}

// Text is quoted so that a comma or bracket inside it cannot be taken for the list's own
// punctuation.
template <class T>
std::string Element(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) return Quoted(v);
  else return fmt::format("{}", v);
}

// The count comes first and is that of the whole array. Ten numbers 0 to 9 without full give "10
// [0, 1, 2, 3, 4, 5, 6, 7, ... 2 more]".
template <class T>
std::string List(const std::vector<T>& values, bool full) {
  const std::size_t shown = full ? values.size() : std::min(values.size(), kDumpElements);
  std::string out = fmt::format("{} [", values.size());
  for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + Element(values[i]);
  if (shown < values.size()) out += fmt::format(", ... {} more", values.size() - shown);
  return out + "]";
}

// FNV-1a over the element bytes as stored: equal grids give equal sums across files.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  // The product wraps modulo 2^32, which unsigned arithmetic defines and the hash relies on.
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// With full, one line per row under the dimensions; otherwise a one-line summary. The checksum is
// taken over the stored bytes, not the decoded values, so the caller has to pass the bytes that
// belong to this grid.
template <class T>
std::string Grid(const SaveGrid<T>& grid, std::span<const std::uint8_t> element_bytes, bool full) {
  std::string out = fmt::format("{} x {}", grid.rows, grid.cols);
  // An empty grid has no smallest or largest value: minmax_element would return the end iterator,
  // and reading through it below is undefined.
  if (grid.values.empty()) return out;
  if (full) {
    for (int a = 0; a < grid.rows; ++a) {
      out += "\n";
      for (int b = 0; b < grid.cols; ++b) out += fmt::format("{}{}", b ? " " : "", grid.At(a, b));
    }
    return out;
  }
  const auto [lo, hi] = std::minmax_element(grid.values.begin(), grid.values.end());
  out += fmt::format(", min {}, max {}, checksum {:08x}, first", *lo, *hi, Checksum(element_bytes));
  for (std::size_t i = 0; i < std::min(grid.values.size(), kDumpElements); ++i) out += fmt::format(" {}", grid.values[i]);
  return out;
}

// The value of record `index` as text, or nothing when it cannot be decoded (the reader logged why).
std::optional<std::string> FormatValue(TaggedFileReader& r, std::size_t index, SaveKind kind,
                                       const game::RecordHeader& header, bool full) {
  const auto grid_bytes = r.Data().subspan(header.value_begin, header.value_end - header.value_begin);
  // The checksum leaves out the first 12 bytes of a grid's value. This line runs for every kind,
  // and subspan(12) on a shorter value would be undefined, so such a value is kept as it is; only
  // the grid cases use the result.
  const auto elements = grid_bytes.size() >= 12 ? grid_bytes.subspan(12) : grid_bytes;
  // The first argument picks the type to decode by its own type and is also the storage that
  // ReadRecord fills. The formatter runs only after a successful read, so a half-read value is not
  // printed.
  auto read = [&](auto value, auto&& format) -> std::optional<std::string> {
    if (!r.ReadRecord(index, value)) return std::nullopt;
    return format(value);
  };
  auto plain = [](const auto& v) { return Element(v); };
  auto list = [full](const auto& v) { return List(v, full); };
  switch (kind) {
    case SaveKind::Int32: return read(std::int32_t{}, plain);
    case SaveKind::Float: return read(float{}, plain);
    case SaveKind::Bool: return read(bool{}, plain);
    case SaveKind::Text: return read(std::string{}, plain);
    case SaveKind::UInt16: return read(std::uint16_t{}, plain);
    // The C++ enum behind a record is not known here, so the value is read through the reader's
    // enum call and printed as its number. EnumGrid below does the same.
    case SaveKind::Enum: {
      std::int32_t v = 0;
      if (!r.ReadEnumRecord(index, v)) return std::nullopt;
      return fmt::format("{}", v);
    }
    case SaveKind::Vector2:
      return read(engine::Vector2{}, [](const engine::Vector2& v) { return fmt::format("({}, {})", v.x, v.y); });
    case SaveKind::Transform:
      return read(game::SavedTransform{}, [](const game::SavedTransform& t) {
        return fmt::format("position ({}, {}, {}) rotation ({}, {}, {}, {}) scale ({}, {}, {}) tag {}",
                           t.local_position.x, t.local_position.y, t.local_position.z, t.local_rotation.x,
                           t.local_rotation.y, t.local_rotation.z, t.local_rotation.w, t.local_scale.x,
                           t.local_scale.y, t.local_scale.z, Quoted(t.tag));
      });
    case SaveKind::Int32Array: return read(std::vector<std::int32_t>{}, list);
    case SaveKind::FloatArray: return read(std::vector<float>{}, list);
    case SaveKind::TextArray: return read(std::vector<std::string>{}, list);
    case SaveKind::UInt16Grid:
      return read(SaveGrid<std::uint16_t>{}, [&](const auto& g) { return Grid(g, elements, full); });
    case SaveKind::EnumGrid: {
      SaveGrid<std::int32_t> g;
      if (!r.ReadEnumGridRecord(index, g)) return std::nullopt;
      return Grid(g, elements, full);
    }
  }
  // Reached only by a kind that has no case above; the caller then reports the record as one that
  // cannot be decoded.
  return std::nullopt;
}

// The outcome for one record. A set value means the record is not damaged, even when its type is
// unknown; problem is filled only when value is empty.
struct Formatted {
  std::string kind;
  std::optional<std::string> value;  // nothing: damaged, with the reason
  std::string problem;
};

// Decodes one record and never prints, so that dump, get and check can each word the result their
// own way.
Formatted FormatRecord(TaggedFileReader& r, std::size_t index, bool full) {
  engine::log::CaptureSink capture;  // the reader's complaints become part of the output
  // Must be called while capture is alive, that is, before this function returns. The last
  // captured line is taken as the reason, with a fixed text when the reader logged nothing.
  auto reason = [&] {
    auto lines = capture.Lines();
    return lines.empty() ? std::string("cannot be decoded") : lines.back().text;
  };
  const auto header = r.Header(index);
  if (!header) return {"?", std::nullopt, reason()};
  const auto kind = game::KindFromHeader(header->collection, header->type_id);
  // A type without a SaveKind is described by its id and size instead of being called damaged: its
  // value is set, so it does not change the exit code of dump or the verdict of check.
  if (!kind) {
    return {"unknown", fmt::format("{}type id {:08X}, {} value bytes", header->collection ? "array, " : "",
                                   header->type_id, header->value_end - header->value_begin),
            ""};
  }
  auto value = FormatValue(r, index, *kind, *header, full);
  return {std::string(game::InfoOf(*kind).name), value, value ? "" : reason()};
}

// Sets the exit code itself, so a caller only has to return when this is false.
bool OpenFile(TaggedFileReader& r, const std::string& file) {
  if (r.OpenPath(file)) return true;
  SetExitCode(kExitUnreadable);
  return false;
}

void Dump(const std::string& file) {
  TaggedFileReader r;
  if (!OpenFile(r, file)) return;
  const auto records = r.Records();
  fmt::print("{}: {} bytes, {} records\n", file, r.Data().size(), records.size());
  // One undecodable value does not stop the listing; it is remembered here and turned into the
  // exit code after the last record.
  bool damaged_value = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto f = FormatRecord(r, i, false);
    fmt::print("@{:<8} {:<24} {:<12} {}\n", records[i].begin, Quoted(records[i].tag), f.kind,
               f.value ? *f.value : "DAMAGED: " + f.problem);
    damaged_value = damaged_value || !f.value;
  }
  const std::size_t size = r.Data().size();
  // The order matters: damage is told before a cut, and only a file with neither can have stopped
  // at a zero byte. Damage sets the exit code by itself, while in the other two branches it
  // depends on the values.
  if (auto damage = r.Damage()) {
    fmt::print("DAMAGED at byte {}: {}. The {} bytes from there to the end cannot be read.\n", damage->first,
               damage->second, size - damage->first);
    SetExitCode(kExitDamaged);
  } else if (auto cut = r.Cut()) {
    fmt::print("CUT at byte {}: the last record {}. The next commit drops the {} bytes from there on.\n", cut->first,
               cut->second, size - cut->first);
    if (damaged_value) SetExitCode(kExitDamaged);
  } else {
    // The end of the last record is where scanning stopped, or byte 0 when there are no records.
    // With records ending at 90 in a file of 100 bytes, 10 bytes are reported.
    const std::size_t stop = records.empty() ? 0 : records.back().end;
    if (stop < size)
      fmt::print("A zero byte at byte {} ends the data: the {} bytes after it are not records.\n", stop, size - stop);
    if (damaged_value) SetExitCode(kExitDamaged);
  }
}

// Missing, damaged and present are told apart the way a loader must: by Lookup.
void Get(const std::string& file, const std::string& tag) {
  TaggedFileReader r;
  if (!OpenFile(r, file)) return;
  const auto lookup = r.Lookup(tag);
  if (!lookup.index) {
    // In a damaged file the tag may lie in the part that cannot be read, so its absence is not
    // certain and gets the code for damage instead of the one for a missing tag.
    if (auto damage = r.Damage()) {
      fmt::print(stderr, "{}: no record {} before the damage at byte {} ({})\n", file, Quoted(tag), damage->first,
                 damage->second);
      SetExitCode(kExitDamaged);
    } else {
      fmt::print(stderr, "{}: no record {}\n", file, Quoted(tag));
      SetExitCode(kExitUnreadable);
    }
    return;
  }
  const auto f = FormatRecord(r, *lookup.index, true);
  if (!f.value) {
    // Problems go to stderr, so stdout holds the value or nothing and a script can take it as it
    // is.
    fmt::print(stderr, "{}\n", f.problem);
    SetExitCode(kExitDamaged);
    return;
  }
  fmt::print("{}\n", *f.value);
}

// Where the file stops being readable, a record whose value cannot be decoded included; nothing for
// a whole file.
std::optional<std::string> DamageOf(TaggedFileReader& r) {
  if (auto damage = r.Damage()) return fmt::format("at byte {}: {}", damage->first, damage->second);
  const auto records = r.Records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto f = FormatRecord(r, i, false);
    if (!f.value) return fmt::format("at byte {}: record {} {}", records[i].begin, Quoted(records[i].tag), f.problem);
  }
  if (auto cut = r.Cut()) return fmt::format("at byte {}: the last record {}", cut->first, cut->second);
  return std::nullopt;
}

void Check(const std::string& dir) {
  std::error_code ec;
  // The overload with an error code returns false where the other would throw, so a path that
  // cannot be examined ends here too.
  if (!std::filesystem::is_directory(dir, ec)) {
    fmt::print(stderr, "{} is not a folder\n", dir);
    SetExitCode(kExitUnreadable);
    return;
  }
  bool damaged = false;
  for (const std::string& name : game::AllSaveFiles()) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    // A missing file is listed but does not count as damage, so a folder without any save files
    // still leaves the exit code alone.
    if (!std::filesystem::exists(path, ec)) {
      fmt::print("{:<24} missing\n", name);
      continue;
    }
    // Declared outside the block below because the record count is printed after the sink is gone.
    TaggedFileReader r;
    std::optional<std::string> problem;
    {
      engine::log::CaptureSink quiet;  // the verdict says it; the reader's lines would repeat it
      problem = r.OpenPath(path) ? DamageOf(r) : std::optional<std::string>("cannot be read");
    }
    if (problem) {
      damaged = true;
      fmt::print("{:<24} damaged {}\n", name, *problem);
    } else {
      fmt::print("{:<24} whole, {} records\n", name, r.Records().size());
    }
  }
  // Set after the loop, so one damaged file does not keep the rest from being reported.
  if (damaged) SetExitCode(kExitDamaged);
}

const bool registered = RegisterCommand([](CLI::App& root) {
  auto* save = root.add_subcommand("save", "Inspect tagged save files");
  // Exactly one of dump, get and check has to be named; a bare `farm save` is a usage error.
  save->require_subcommand(1);

  auto* dump = save->add_subcommand("dump", "Print every record of a save file and where it stops being readable");
  // Static because CLI11 keeps a reference to the variable and fills it during parsing, after this
  // setup has returned. The same holds for the other option strings below.
  static std::string dump_file;
  dump->add_option("FILE", dump_file, "Path of the save file")->required();
  dump->callback([] { Dump(dump_file); });

  auto* get = save->add_subcommand("get", "Print the value of the first record with a tag");
  static std::string get_file, get_tag;
  get->add_option("FILE", get_file, "Path of the save file")->required();
  get->add_option("TAG", get_tag, "Tag of the record (may be empty: \"\")")->required();
  get->callback([] { Get(get_file, get_tag); });

  auto* check = save->add_subcommand("check", "Tell for every save file of a data folder whether it is whole, damaged or missing");
  static std::string check_dir;
  check->add_option("DIR", check_dir, "The data folder")->required();
  check->callback([] { Check(check_dir); });
});

}  // namespace
}  // namespace app
