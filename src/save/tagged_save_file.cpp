#include "save/tagged_save_file.h"

#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "save/save_folder.h"
#include "save/save_writer.h"

namespace game {

bool TaggedSaveFile::FileExists(std::string_view name) {
  auto path = SaveFilePath(name);
  if (!path) return false;
  WaitForPendingWrite(*path);  // a file being saved for the first time exists once stored
  std::error_code ec;
  return std::filesystem::is_regular_file(*path, ec);
}

bool TaggedSaveFile::SaveRawBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
  auto path = SaveFilePath(name);
  if (!path) return false;
  WaitForPendingWrite(*path);  // replaces what a save is still writing, not the other way round
  return engine::storage::WriteFileAtomic(*path, bytes);
}

std::optional<std::vector<std::uint8_t>> TaggedSaveFile::LoadRawBytes(std::string_view name) {
  auto path = SaveFilePath(name);
  if (!path) return std::nullopt;
  WaitForPendingWrite(*path);
  std::error_code ec;
  auto bytes = std::filesystem::is_regular_file(*path, ec) ? engine::storage::ReadFile(*path) : std::nullopt;
  if (!bytes) engine::log::Error("Cannot read save file {}", path->string());
  return bytes;
}

}  // namespace game
