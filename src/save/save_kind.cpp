/*
 * Maps each kind of save value to its record header (collection mark and type id) and back, from
 * one table.
 */
#include "save/save_kind.h"

#include <array>

#include "save/type_id.h"

namespace game {
namespace {

// InfoOf indexes this table by enum value, so the rows must stay in the order of SaveKind.
constexpr std::array<SaveKindInfo, 13> kKinds{{
    {SaveKind::Int32, false, type_id::kInt32, "int"},
    {SaveKind::Float, false, type_id::kSingle, "float"},
    {SaveKind::Bool, false, type_id::kBoolean, "bool"},
    {SaveKind::Text, false, type_id::kString, "text"},
    {SaveKind::UInt16, false, type_id::kUInt16, "uint16"},
    {SaveKind::Enum, false, type_id::kEnum, "enum"},
    {SaveKind::Vector2, false, type_id::kVector2, "vector2"},
    {SaveKind::Transform, false, type_id::kTransform, "transform"},
    {SaveKind::Int32Array, true, type_id::kInt32, "int array"},
    {SaveKind::FloatArray, true, type_id::kSingle, "float array"},
    {SaveKind::TextArray, true, type_id::kString, "text array"},
    {SaveKind::UInt16Grid, true, type_id::kUInt16, "uint16 grid"},
    {SaveKind::EnumGrid, true, type_id::kEnum, "enum grid"},
}};

}  // namespace

const SaveKindInfo& InfoOf(SaveKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// Both parts are needed: Int32 and Int32Array share a type id and differ only in the mark. A
// marked Vector2 matches no row and gives nothing.
std::optional<SaveKind> KindFromHeader(bool collection, std::uint32_t type_id) {
  for (const auto& info : kKinds)
    if (info.collection == collection && info.type_id == type_id) return info.kind;
  return std::nullopt;
}

}  // namespace game
