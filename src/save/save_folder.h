#pragma once
// Where save files lie: directly in the engine's data folder, each under its plain name.
#include <filesystem>
#include <optional>
#include <string_view>

namespace game {

// The path of save file `name`; nothing (logged) for a name that is empty, holds a folder part or a
// '?', or is "." or "..".
std::optional<std::filesystem::path> SaveFilePath(std::string_view name);

}  // namespace game
