#include "save/tagged_save_file.h"

#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "save/save_folder.h"

namespace game {

bool TaggedSaveFile::FileExists(std::string_view name) {
  auto path = SaveFilePath(name);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

bool TaggedSaveFile::SaveRawBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
  auto path = SaveFilePath(name);
  return path && engine::storage::WriteFileAtomic(*path, bytes);
}

std::optional<std::vector<std::uint8_t>> TaggedSaveFile::LoadRawBytes(std::string_view name) {
  auto path = SaveFilePath(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  auto bytes = std::filesystem::is_regular_file(*path, ec) ? engine::storage::ReadFile(*path) : std::nullopt;
  if (!bytes) engine::log::Error("Cannot read save file {}", path->string());
  return bytes;
}

}  // namespace game
