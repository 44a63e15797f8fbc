#pragma once
// What the save and load routines show of the interface: the saving notice while a save runs, the
// loading screen over the start menu, the chat window of a room, and the new game's choice of a
// starting fleet. The interface controller implements it and src/world/ hands it to the routines,
// so the save module does not depend on the interface module.
#include <string_view>

namespace game {

class SaveScreens {
 public:
  // The saving notice, shown while at least one save routine runs.
  virtual void ShowSavingLabel(bool shown) = 0;
  // A load begins: the start menu goes and the loading label comes. In a room the chat window
  // shows, joining `chat_channel` (the room's name) first; in single player it is hidden.
  virtual void ShowLoadingScreen(bool in_room, std::string_view chat_channel) = 0;
  // A new game (no vehicles file): the header and the walking controls make way for the
  // starting-fleet choice, which stays up until the player picks a fleet.
  virtual void ShowStartingFleetChoice() = 0;
  // The load is done: the loading image and the start menu are hidden.
  virtual void HideLoadingScreen() = 0;

 protected:
  ~SaveScreens() = default;
};

}  // namespace game
