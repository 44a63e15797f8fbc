#pragma once
// Shared pieces of the save-file tests: a fresh data folder with captured log lines, and byte
// builders for hand-made records.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/byte_writer.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "support/temp_data_folder.h"

namespace game::test {

using Bytes = std::vector<std::uint8_t>;

// "7E 00 0A" -> {0x7E, 0x00, 0x0A}
inline Bytes Hex(std::string_view text) {
  Bytes out;
  std::istringstream in{std::string(text)};
  std::string byte;
  while (in >> byte) out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

inline Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes U32(std::uint32_t v) {
  engine::ByteWriter w;
  w.WriteU32(v);
  return w.Take();
}

// A record whose length is computed from `after_length` (header, value and terminator), or forced.
inline Bytes Record(std::string_view tag, const Bytes& after_length, std::optional<std::int32_t> length = {}) {
  engine::ByteWriter w;
  w.WriteU8(0x7E);
  w.WriteVarU32(static_cast<std::uint32_t>(tag.size()));
  w.WriteString(tag);
  w.WriteI32(length.value_or(static_cast<std::int32_t>(after_length.size())));
  w.WriteBytes(after_length);
  return w.Take();
}

// Header, value and terminator of a single value of type `id`.
inline Bytes Single(std::uint32_t id, const Bytes& value) { return Cat({{0xFF}, U32(id), value, {0x7B}}); }
inline Bytes Array(std::uint32_t id, const Bytes& value) { return Cat({{0x51, 0xFF}, U32(id), value, {0x7B}}); }

class SaveFileTest : public ::testing::Test {
 protected:
  Bytes FileBytes(std::string_view name) const {
    return engine::storage::ReadFile(folder_ / name).value_or(Bytes{0xDE, 0xAD});
  }
  void PutFile(std::string_view name, const Bytes& bytes) const {
    ASSERT_TRUE(engine::storage::WriteFileAtomic(folder_ / name, bytes));
  }

  test_support::TempDataFolder folder_;
  engine::log::CaptureSink log_;
};

}  // namespace game::test
