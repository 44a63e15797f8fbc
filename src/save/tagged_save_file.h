#pragma once
// The save files of the game, each a flat sequence of tagged records in the data folder (see
// tagged_record.h for the bytes). Single-value files ("PlayerPosition", "PlayerMoney") hold one
// record under the empty tag. Main thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"

namespace game {

class TaggedSaveFile {
 public:
  // Whether save file `name` exists; its content is not looked at.
  static bool FileExists(std::string_view name);

  // Writes `value` under the empty tag, merged with the file's other records, and commits.
  template <class T>
  static bool SaveValue(std::string_view name, const T& value) {
    TaggedFileWriter writer;
    if (!writer.Open(name)) return false;
    writer.Write("", value);
    return writer.Commit();
  }
  // Reads the record under the empty tag into `out` (a transform is applied onto it); `out` is
  // unchanged when that fails.
  template <class T>
  static bool LoadValue(std::string_view name, T& out) {
    TaggedFileReader reader;
    return reader.Open(name) && reader.Read("", out);
  }

  // Replaces the whole file by exactly `bytes`, atomically and without merging (a cloud restore).
  static bool SaveRawBytes(std::string_view name, std::span<const std::uint8_t> bytes);
  // The file's bytes as stored; nothing (logged) when it is missing or unreadable.
  static std::optional<std::vector<std::uint8_t>> LoadRawBytes(std::string_view name);
};

}  // namespace game
