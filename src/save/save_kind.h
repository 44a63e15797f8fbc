#pragma once
// The kinds of value a save record holds, each with its collection mark and type id.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class SaveKind {
  Int32,
  Float,
  Bool,
  Text,
  UInt16,
  Enum,
  Vector2,
  Transform,
  Int32Array,
  FloatArray,
  TextArray,
  UInt16Grid,
  EnumGrid,
};

struct SaveKindInfo {
  SaveKind kind;
  bool collection;  // arrays and grids carry the collection mark
  std::uint32_t type_id;
  std::string_view name;
};

const SaveKindInfo& InfoOf(SaveKind kind);
// The kind a record header names; none for a combination the game never writes.
std::optional<SaveKind> KindFromHeader(bool collection, std::uint32_t type_id);

}  // namespace game
