#pragma once
// Type ids of save-file records: a 32-bit hash of a fixed type-name text, stored little-endian after
// the type mark. Only the ids are stored, so the constants below are the format; TypeIdHash is how
// they were made (and how a new kind would get its id).
#include <cstdint>
#include <string_view>

namespace game {

// The hash over the name's UTF-16 code units, seeded with the number of units (not bytes), then the
// pairwise mixing and the final avalanche of Hsieh's SuperFastHash. Shifts are logical, all on 32 bits.
constexpr std::uint32_t TypeIdHash(std::u16string_view name) {
  if (name.empty()) return 0;
  std::uint32_t h = static_cast<std::uint32_t>(name.size());
  std::size_t i = 0;
  for (; i + 1 < name.size(); i += 2) {
    h += name[i];
    const std::uint32_t t = (static_cast<std::uint32_t>(name[i + 1]) << 11) ^ h;
    h = (h << 16) ^ t;
    h += h >> 11;
  }
  if (i < name.size()) {
    h += name[i];
    h ^= h << 11;
    h += h >> 17;
  }
  h ^= h << 3;
  h += h >> 5;
  h ^= h << 4;
  h += h >> 17;
  h ^= h << 25;
  h += h >> 6;
  return h;
}

namespace type_id {
inline constexpr std::uint32_t kInt32 = 0xE2A80856;    // "System.Int32"
inline constexpr std::uint32_t kSingle = 0x6E3ED76B;   // "System.Single"
inline constexpr std::uint32_t kBoolean = 0xAD4D7C9C;  // "System.Boolean"
inline constexpr std::uint32_t kString = 0xFDE9F1EE;   // "System.String"
inline constexpr std::uint32_t kUInt16 = 0xCAE6ACE7;   // "System.UInt16"
inline constexpr std::uint32_t kEnum = 0x84AE0090;     // "System.Enum", shared by every enumeration
inline constexpr std::uint32_t kVector2 = 0xB59A00D5;  // the two-component vector
inline constexpr std::uint32_t kTransform = 0x097AFA76;
}  // namespace type_id

}  // namespace game
