/*
 * Hashes UTF-16 names with TypeIdHash and compares each result with the id kept for it; a failing
 * row prints its name, narrowed character by character, which suits these ASCII names.
 */
#include "save/type_id.h"

#include <gtest/gtest.h>

#include <string_view>

namespace game {
namespace {

TEST(TypeIdTest, HashOfEveryTypeNameIsItsStoredId) {
  const std::pair<std::u16string_view, std::uint32_t> cases[] = {
      {u"System.Int32", type_id::kInt32},   {u"System.Single", type_id::kSingle},
      {u"System.Boolean", type_id::kBoolean}, {u"System.String", type_id::kString},
      {u"System.UInt16", type_id::kUInt16}, {u"System.Enum", type_id::kEnum},
      {u"abc", 0x7AAF7D48},                 {u"", 0},
  };
  for (const auto& [name, id] : cases) {
    EXPECT_EQ(TypeIdHash(name), id) << std::string(name.begin(), name.end());
  }
}

}  // namespace
}  // namespace game
