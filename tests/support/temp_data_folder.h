#pragma once
// A fresh folder for one test, removed afterwards. While it lives save-file names resolve in it
// (storage::DataFolder); an engine uses it once given it (Engine::SetDataFolder(Path())).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/storage.h"

namespace test_support {

class TempDataFolder {
 public:
  TempDataFolder() : previous_(engine::storage::DataFolder()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "farm-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = pattern;
    engine::storage::SetDataFolder(path_);
  }
  ~TempDataFolder() {
    engine::storage::SetDataFolder(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace test_support
