#pragma once
// The authored game's scenes: the start-up scene that checks the game's data, the scene whose
// loader brings the game scene up, and the game scene itself.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/engine.h"

namespace game {

class LevelController;

inline constexpr char kBootSceneName[] = "Boot";
inline constexpr char kSceneLoaderSceneName[] = "FoliageTestScene";
inline constexpr char kGameSceneName[] = "Game";
inline constexpr char kOfflineRoomName[] = "Offline";

struct WorldSettings {
  std::filesystem::path assets_folder;  // the game's data folder; the field tiles read their assets in it
  int screen_width = 1920;              // for the start-up labels
  // Set: a new game at this day speed starts as the game scene starts, before its first frame
  // rules run (the headless runner's). Unset: the scene waits for StartNewGame.
  std::optional<float> new_game_day_speed;
  // With new_game_day_speed: the game starts from the saves of the data folder (a new game where
  // they are missing) through the load routine, and is loaded once it has run.
  bool load_saves = false;
  // With load_saves: the day speed stays new_game_day_speed whatever the settings file holds.
  bool force_day_speed = false;
  // The support endpoint's host (HOST or HOST:PORT); empty: the support request asks nothing.
  std::string support_host;
};

// Registers the three scenes and the game's templates with `engine`; loading kBootSceneName
// starts the game.
void RegisterWorldScenes(engine::Engine& engine, const WorldSettings& settings);

// The game scene's objects: the level controller, the clock and forecast ("Nimbrel"), the
// interface, the home lot spaces, the hydrants, the snow plane, and the 16 field tiles in the
// level controller's tile-number slots with the farm's terrain. The tiles read their assets from
// the field assets of `settings.assets_folder`, the folder the start-up scene checked.
void BuildGameScene(engine::Scene& scene, const WorldSettings& settings);

// Single player: the level plays offline, the network layer in the room "Offline" (joined at the
// next frame) unless it is in a room already.
void PlayOffline(LevelController& level);

// A new single-player game, as the start menu's single-player button and a load of an empty
// data folder give it (there is no load routine yet): offline (in the room "Offline" when the
// engine has a network layer; it is joined at the next frame), the new game's money, the day
// speed chosen, the game loaded.
void StartNewGame(LevelController& level, float day_speed);
// The same game from the saves of the data folder: offline as above, the day speed chosen, then
// the load routine, which restores the saved game or gives a new game's money where there is none.
// With `force_day_speed` the day speed stays `day_speed` after the load.
void StartSavedGame(LevelController& level, float day_speed, bool force_day_speed);

}  // namespace game
