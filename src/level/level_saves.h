#pragma once
// What the level asks of the save games: to run the save routine once SaveGame has accepted a
// save, and the load routine that starts a game. The save module implements it on a component of
// the level controller's object and src/world/ hands it to the level, so the level module does
// not depend on the save module.
#include "platform/core/routine.h"

namespace game {

class LevelSaves {
 public:
  // Starts one save routine: every save file written once, each step guarded.
  virtual void StartSaveRoutine() = 0;
  // Starts the load routine: the saves of the data folder, or a new game where they are missing.
  virtual void StartLoadRoutine() = 0;

 protected:
  ~LevelSaves() = default;
};

}  // namespace game
