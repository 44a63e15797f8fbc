#pragma once
// The game's data folder of the build tree and the field tile assets the build generated in it.
// Only the test executables that depend on the generated assets define these (tools/mapgen).
#include <filesystem>

namespace test_support {

inline std::filesystem::path BuildAssetsDir() { return FARM_BUILD_ASSETS_DIR; }
inline std::filesystem::path BuildFieldAssetsDir() { return FARM_BUILD_FIELD_ASSETS_DIR; }

}  // namespace test_support
