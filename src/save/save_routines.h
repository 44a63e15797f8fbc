#pragma once
// The save routine and the load routine: one fixed list of steps, each writing or reading the save
// files of one part of the game, each guarded by itself (a step that fails or throws logs its line
// and the next step runs). The parts of the game plug their files in with SetStep; src/world/
// registers every step when it builds the scene.
//
// A step's body returns false (or throws) when it failed as a whole, and names a single damaged
// file with FileFailed when only that file failed (the field files fail one tile at a time).
// Nothing saved is lost: a file whose load failed is moved aside (renamed to AsideName) before the
// next save writes the live state over it, and the player is told; a save whose old file turns out
// damaged moves that file aside and writes the step again.
#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_saves.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "save/save_screens.h"
#include "save/save_writer.h"

namespace game {

class LevelController;
class SaveWorld;

// The steps of both routines, in the order in which they run.
enum class SaveStep : int {
  kPlayerPosition,
  kPlayerMoney,
  kSettings,
  kVehicles,
  kImplements,
  kFields,
  kBales,
  kLogs,
  kWoods,
  kWeather,
  kMarket,
  kGrainPlatform,
  kFeedlot,
  kDairyFarm,
  kHogBarns,
  kPastures,
};
inline constexpr int kSaveStepCount = 16;

struct SaveStepFacts {
  std::string_view name;        // short name for the console and the state
  std::string_view save_error;  // logged when the step's save fails
  std::string_view load_error;  // logged when its load fails
};
const SaveStepFacts& FactsOf(SaveStep step);
// Every save file the step writes, in writing order.
std::vector<std::string> SaveStepFiles(SaveStep step);
// Every save file of the game, step by step.
std::vector<std::string> AllSaveFiles();
// Where a damaged file is moved before it is written again: "vehicles_corrupted.txt" and
// "implements_corrupted.txt" for the equipment files, else the name + ".damaged".
std::string AsideName(std::string_view file);

inline constexpr char kPlayerPositionFile[] = "PlayerPosition";
inline constexpr char kPlayerMoneyFile[] = "PlayerMoney";
inline constexpr char kVehiclesFile[] = "vehicles.txt";
inline constexpr char kMoneyBackupKey[] = "PlayerMoneyBackup";

// What a step's body is handed.
class SaveStepContext {
 public:
  SaveStepContext(LevelController& level, bool loading) : level(level), loading(loading) {}
  LevelController& level;
  const bool loading;
  // `file` could not be read (or written) whole; `why` is for the log. The rest of the step goes on.
  void FileFailed(std::string_view file, std::string_view why);
  const std::vector<std::string>& failed_files() const { return failed_; }

 private:
  std::vector<std::string> failed_;
};

// A step's save or load: false or an exception is the failure of the whole step.
using SaveStepBody = std::function<bool(SaveStepContext&)>;

// What one run of a routine did.
struct SaveRunReport {
  std::vector<std::string> failed_steps;  // FactsOf(step).name of each step that failed
  std::vector<std::string> failed_files;  // files that failed, each once
  std::vector<std::string> moved_aside;   // damaged files renamed to their AsideName
  bool ok() const { return failed_steps.empty() && failed_files.empty(); }
};

class SaveRoutines : public engine::Component, public LevelSaves {
 public:
  static constexpr int kExecutionOrder = order::kLevelController;
  static constexpr float kSaveDelay = 0.1f;  // s between "Saving Game" and the writing
  static constexpr float kLoadDelay = 0.5f;  // s of game time behind the loading screen before the load
  static constexpr float kRecoveryDelay = 2;  // s after a load before fallen bales and logs come back
  static constexpr float kMessageSeconds = 10;  // how long the player sees a damaged save's message

  engine::Ref<LevelController> LC;
  // What the load needs of the running game beyond the level (the gift machine); may be null.
  SaveWorld* world = nullptr;
  // The saving notice, the loading screen and the starting-fleet choice; null: nothing is shown.
  engine::Ref<SaveScreens> screens;
  // Run at the end of every load, after game_loaded is set. May be empty.
  std::function<void(LevelController&)> on_loaded;
  // In a multiplayer game the load waits for the networking layer to report this device in a
  // room, for at most this many seconds of the engine's unscaled clock; then the game goes on
  // offline as a single-player game (play_offline).
  float room_wait_limit = 20;
  // Takes the network layer to offline play in its single-player room; run when the room never
  // came. May be empty (the load then goes on without a room).
  std::function<void(LevelController&)> play_offline;

  // Puts `save` and `load` in the step's place; either may be empty (nothing done). A later call
  // replaces the step.
  void SetStep(SaveStep step, SaveStepBody save, SaveStepBody load);
  bool HasStep(SaveStep step) const;

  // LevelSaves: the routines as timed routines on this component.
  void Update() override;
  void OnDestroy() override;

  void StartSaveRoutine() override;
  void StartLoadRoutine() override;
  engine::Routine SaveRoutine();
  engine::Routine LoadRoutine();
  // The saved hitches of the loaded vehicles, once the loaded pieces have started (a frame later).
  engine::Routine RestoreHitchesWhenStarted();
  // The fallen-object recovery: bales and logs at a height of 10 or less put in a row at y 15.
  engine::Routine ResetBales();
  void ResetFallenObjects();

  // The writing and the reading themselves, at once (the routines' steps after their waits).
  // SaveNow encodes every file and hands the bytes to the background writer (save_writer.h); the
  // report is of the encoding, and FinishWrite waits for the disk and adds the files it could not
  // store. A save or load first waits for a save still being written.
  SaveRunReport SaveNow();
  SaveRunReport LoadNow();
  // Waits for the last save's files to be stored, reports a failed write (logged and told to the
  // player) and returns the whole report of the last save.
  const SaveRunReport& FinishWrite();
  // How long the writer took to store the last save's files that changed, in seconds.
  double last_write_seconds() const { return last_write_seconds_; }

  // Files that failed at the load and have not been written since.
  const std::set<std::string, std::less<>>& load_failed_files() const { return load_failed_; }
  const SaveRunReport& last_save() const { return last_save_; }
  const SaveRunReport& last_load() const { return last_load_; }
  int saves_done() const { return saves_done_; }
  // Implements hitched again after the last load, as the vehicles file names them.
  int hitches_restored() const { return hitches_restored_; }
  bool saving() const { return saving_; }
  // What the load routine waits for: the loading screen's delay, then (in a multiplayer game)
  // the room; kNone when no load routine is waiting.
  enum class LoadWait { kNone, kDelay, kRoom };
  LoadWait load_wait() const { return load_wait_; }
  // Load routines that gave up waiting for their room and went on offline.
  int room_fallbacks() const { return room_fallbacks_; }

 private:
  struct Step {
    SaveStepBody save, load;
  };
  // Runs one body with its guard; false when it failed, with every failed file in `files`.
  bool RunGuarded(SaveStep step, const SaveStepBody& body, bool loading, std::vector<std::string>& files);
  void SaveStepNow(SaveStep step, SaveRunReport& report);
  void LoadStepNow(SaveStep step, SaveRunReport& report);
  bool MoveAside(const std::string& file, SaveRunReport& report);
  void TellPlayer(const std::string& file);
  void ReportWrite(const SaveWriteResult& result);
  // The loading screen, with the chat window on the room's channel once this device is in a room
  // of a multiplayer game.
  void ShowLoadingScreen();
  bool InRoom() const;

  std::array<Step, kSaveStepCount> steps_;
  int saves_running_ = 0;  // save routines started and not yet done: the notice shows while any runs
  std::set<std::string, std::less<>> load_failed_;
  SaveRunReport last_save_, last_load_;
  SaveWriter writer_;
  double last_write_seconds_ = 0;
  int saves_done_ = 0;
  int hitches_restored_ = 0;
  int room_fallbacks_ = 0;
  bool saving_ = false;
  LoadWait load_wait_ = LoadWait::kNone;
};

// Whether save file `name` of the data folder holds readable save data to its end (a cut last
// record counts as damage here); `why` says where it stops being readable.
bool SaveFileDamaged(std::string_view name, std::string* why = nullptr);

}  // namespace game
