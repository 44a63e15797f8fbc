/*
 * Turns a plain save file name into its path in the data folder, refusing names that could lead
 * elsewhere.
 */
#include "save/save_folder.h"

#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace game {

std::optional<std::filesystem::path> SaveFilePath(std::string_view name) {
  // The backslash is refused on every platform, not just where it separates folders.
  const bool bad = name.empty() || name == "." || name == ".." || name.find_first_of("/\\?") != std::string_view::npos ||
                   name.find('\0') != std::string_view::npos;
  if (bad) {
    engine::log::Error("\"{}\" is not a save file name", name);
    return std::nullopt;
  }
  return engine::storage::PathOf(name);
}

}  // namespace game
