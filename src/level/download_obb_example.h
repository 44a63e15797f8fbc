#pragma once
// The start-up scene's check that the game's data is on this machine before the game scene is
// brought up. The game's data is its assets folder with the main data file in it (where a phone
// build keeps the store's expansion file). Each pass draws plain text labels; once the main file
// is there it waits 1 s and loads the next scene in place of this one. Data that is missing
// cannot be fetched from here: the labels say which path is missing and whom to write to.
#include <filesystem>
#include <string>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/math/rect.h"

namespace game {

class DownloadObbExample : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kStartUp;
  struct Label {
    engine::Rect rect;
    std::string text;
  };

  // Settings.
  std::filesystem::path assets_folder;  // the game's data folder
  std::string main_file_name;           // the main data file inside it
  std::string next_scene;               // loaded once the data is present
  std::string support_address;          // shown when the data is missing
  int screen_width = 1920;              // label width is the screen's less 10 pixels

  // State.
  bool downloading = false;    // a download was started; never here: there is nothing to fetch from
  bool loading_scene = false;  // the data was found and the next scene is being loaded
  bool data_missing = false;   // the last pass found the folder or the main file missing
  std::vector<Label> labels;   // what the last pass drew

  // One pass of the start-up screen: checks the data and redraws the labels. Each label text is
  // also logged once, the first time it shows.
  void Pass();

  void Update() override { Pass(); }

 private:
  engine::Routine LoadNextScene();
  void Draw(float y, std::string text);
  std::vector<std::string> logged_;
};

}  // namespace game
