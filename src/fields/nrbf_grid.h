#pragma once
// The binary form of one rank-2 rectangular array of UInt16 or Byte, as the field tile assets
// hold it: a serialization header, one BinaryArray record, the bare elements and MessageEnd.
// Only that exact shape is accepted; nothing is converted.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fields/asset_grid.h"

namespace game {

// T is std::uint16_t or std::uint8_t.
template <class T>
std::vector<std::uint8_t> WriteNrbfGrid(const AssetGrid<T>& grid);

// Reads a stream that holds exactly one rows × cols array of T and nothing else. On any fault
// (truncation, a wrong header field, another record kind, other lengths or element type, a
// missing MessageEnd, trailing bytes) logs one error naming `asset` and the fault, returns false
// and leaves `out` untouched.
template <class T>
bool ReadNrbfGrid(std::span<const std::uint8_t> bytes, int rows, int cols, std::string_view asset,
                  AssetGrid<T>& out);

}  // namespace game
