#pragma once
// The farm buildings' files: "grain_platform.txt" (the four stores and their moistures) and, for
// the feedlot, the dairy, the hog barns and the pastures, the bought flag (not the pastures'),
// "animal_idsList", ten records per animal and the building's own stocks. Each operation does
// nothing for a building the level lacks. Save: false (logged) when the file could not be stored;
// the old file then stays as it was. Load: a missing file logs "No Feedlot" (...) and leaves the
// building's scene state; false (logged) when the file cannot be read. A bad animal is logged
// "Corrupt Animal!" and left out; a bad stock value is logged and mended (a negative store is 0,
// a value that is not a number keeps the scene's).
#include "save/save_world.h"

namespace game {

class LevelController;

bool SaveGrainPlatform(const LevelController& level);
bool LoadGrainPlatform(LevelController& level);
bool SaveFeedLot(const LevelController& level);
bool LoadFeedlot(LevelController& level);
bool SaveDairyFarm(const LevelController& level);
bool LoadDairyFarm(LevelController& level);
bool SaveHogBarns(const LevelController& level);
bool LoadHogBarns(LevelController& level);
bool SavePastures(const LevelController& level);
bool LoadPastures(LevelController& level);

}  // namespace game
