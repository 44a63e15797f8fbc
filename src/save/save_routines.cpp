/*
 * Runs saving and loading as a fixed sequence of steps, each with a save body and a load body run
 * under a guard that turns exceptions and false results into lists of failed files. The routines
 * wait and then call SaveNow or LoadNow, which walk the steps in enum order. A file that failed to
 * load is remembered in load_failed_, so the next save of its step moves it aside before writing.
 * Disk results can come after SaveNow has returned; FinishWrite collects them into last_save_, and
 * both SaveNow and LoadNow call it first.
 */
#include "save/save_routines.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/net/network_scene.h"
#include "platform/prefs/preferences.h"
#include "platform/random/random.h"
#include "save/equipment_files.h"
#include "save/gift_vehicle.h"
#include "save/save_folder.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_save_file.h"

namespace game {
namespace {

// Row i belongs to the step of enum value i, as FactsOf indexes by it; a new step needs its row at
// the matching place. The columns are the short name used in reports, the save error and the load
// error.
constexpr std::array<SaveStepFacts, kSaveStepCount> kFacts{{
    {"position", "Error Saving Position", "Error Loading Player Position!"},
    {"money", "Error Saving PlayerMoney", "Error Loading Player Money!"},
    {"settings", "Error Saving Settings", "Error Loading Settings"},
    {"vehicles", "Corrupt Vehicle File!", "Error Loading Vehicles!"},
    {"implements", "Corrupt Implement File!", "Error Loading Implements!"},
    {"fields", "Error Saving Fields!", "Error Loading Fields!"},
    {"bales", "Error Saving Bales", "Error Loading Bales"},
    {"logs", "Error Saving Logs", "Error Loading Logs"},
    {"woods", "Error Saving Woods", "Error Loading Woods"},
    {"weather", "Error Saving Weather", "Error Loading Weather"},
    {"market", "Error Saving Market", "Error Loading Market"},
    {"grain_platform", "Error Saving Grain Platform", "Error Loading Grain Platform"},
    {"feedlot", "Error Saving Feedlot", "Error Loading Feedlot"},
    {"dairyfarm", "Error Saving DairyFarm", "Error Loading DairyFarm"},
    {"hogbarns", "Error Saving Hogbarns", "Error Loading Hog Barns"},
    {"pastures", "Error Saving Pastures", "Error Loading Pastures"},
}};

// A non-master multiplayer player starts here, whatever its own save files hold.
constexpr engine::Vector3 kClientStart{296.761f, 26, 331.376f};
// The fallen-object recovery's row.
constexpr float kFallenHeight = 10, kRowStartX = 890, kRowY = 15, kRowZ = 165, kBaleSpacing = 2, kLogSpacing = 1;

void AddOnce(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

const SaveStepFacts& FactsOf(SaveStep step) { return kFacts[static_cast<std::size_t>(step)]; }

// These names must match the ones the step bodies open. RunGuarded, SaveStepNow and ReportWrite
// use them to tell which files belong to a step, so a file left out here would not be moved aside
// after a failed load.
std::vector<std::string> SaveStepFiles(SaveStep step) {
  switch (step) {
    case SaveStep::kPlayerPosition: return {kPlayerPositionFile};
    case SaveStep::kPlayerMoney: return {kPlayerMoneyFile};
    case SaveStep::kSettings: return {"settings.txt"};
    case SaveStep::kVehicles: return {kVehiclesFile};
    case SaveStep::kImplements: return {"implements.txt"};
    case SaveStep::kFields: {
      std::vector<std::string> files;
      // Has to give the same names as FieldFileName.
      for (int i = 0; i < LevelController::kFieldTileCount; ++i) files.push_back(fmt::format("field_{}.txt", i));
      return files;
    }
    case SaveStep::kBales:
      return {"RoundBalesHay.txt", "RoundBalesStraw.txt", "SquareBalesHay.txt", "SquareBalesStraw.txt"};
    case SaveStep::kLogs: return {"SmallLogs.txt", "MediumLogs.txt", "LargeLogs.txt"};
    case SaveStep::kWoods: return {"WoodsOneLogTrees.txt", "WoodsTwoLogTrees.txt"};
    case SaveStep::kWeather: return {"weather.txt"};
    case SaveStep::kMarket: return {"market.txt"};
    case SaveStep::kGrainPlatform: return {"grain_platform.txt"};
    case SaveStep::kFeedlot: return {"feedlot.txt"};
    case SaveStep::kDairyFarm: return {"dairyfarm.txt"};
    case SaveStep::kHogBarns: return {"hogbarns.txt"};
    case SaveStep::kPastures: return {"pastures.txt"};
  }
  return {};
}

std::vector<std::string> AllSaveFiles() {
  std::vector<std::string> all;
  for (int i = 0; i < kSaveStepCount; ++i)
    for (std::string& f : SaveStepFiles(static_cast<SaveStep>(i))) all.push_back(std::move(f));
  return all;
}

// Other files just get a suffix: "market.txt" becomes "market.txt.damaged". The result must still
// pass SaveFilePath, since MoveAside resolves it there.
std::string AsideName(std::string_view file) {
  if (file == "vehicles.txt") return "vehicles_corrupted.txt";
  if (file == "implements.txt") return "implements_corrupted.txt";
  return std::string(file) + ".damaged";
}

// A file that does not exist is not damaged. The reason is written only when the result is true,
// and `why` may be null.
bool SaveFileDamaged(std::string_view name, std::string* why) {
  if (!TaggedSaveFile::FileExists(name)) return false;
  TaggedFileReader reader;
  if (!reader.Open(name)) {
    if (why) *why = "cannot be read";
    return true;
  }
  // Damage is asked first, so when it finds a problem the reason names that one and Cut is not
  // consulted.
  auto problem = reader.Damage();
  if (!problem) problem = reader.Cut();
  if (problem && why) *why = fmt::format("at byte {}: {}", problem->first, problem->second);
  return problem.has_value();
}

// Logs every call but lists a file once. One listed file is enough for RunGuarded to report the
// step as failed, even when its body returns true.
void SaveStepContext::FileFailed(std::string_view file, std::string_view why) {
  engine::log::Error("Save file {}: {}", file, why);
  AddOnce(failed_, std::string(file));
}

void SaveRoutines::SetStep(SaveStep step, SaveStepBody save, SaveStepBody load) {
  steps_[static_cast<std::size_t>(step)] = Step{std::move(save), std::move(load)};
}

bool SaveRoutines::HasStep(SaveStep step) const {
  const Step& s = steps_[static_cast<std::size_t>(step)];
  return s.save || s.load;
}

void SaveRoutines::StartSaveRoutine() { StartRoutine(SaveRoutine()); }
void SaveRoutines::StartLoadRoutine() { StartRoutine(LoadRoutine()); }

// Succeeds only when the body returns true and names no failed file. If LoadFields returns true
// after naming "field_3.txt", the result is false with just that file; if a body returns false or
// throws, all files of the step are listed.
bool SaveRoutines::RunGuarded(SaveStep step, const SaveStepBody& body, bool loading, std::vector<std::string>& files) {
  files.clear();
  // A step without this body, or a game without a level, has nothing to do and counts as done.
  if (!body || !LC) return true;
  SaveStepContext context(*LC, loading);
  bool ok = false;
  try {
    ok = body(context);
  } catch (const std::exception& e) {
    engine::log::Error("{}: {}", FactsOf(step).name, e.what());
  } catch (...) {
    engine::log::Error("{}: unknown failure", FactsOf(step).name);
  }
  // Read after the try block, so files named before an exception are still reported.
  files = context.failed_files();
  if (!ok) {
    const auto& facts = FactsOf(step);
    engine::log::Error("{}", loading ? facts.load_error : facts.save_error);
    // A step that failed as a whole may have failed on any of its files.
    for (const std::string& f : SaveStepFiles(step)) AddOnce(files, f);
  }
  return ok && files.empty();
}

// Renames the file to its aside name and notes it in the report. False when there is no such file
// or the rename fails; the file then stays where it is.
bool SaveRoutines::MoveAside(const std::string& file, SaveRunReport& report) {
  const auto from = SaveFilePath(file);
  const auto to = SaveFilePath(AsideName(file));
  // Writes still under way on either name must end first, or they could put a file back under the
  // old name or over the one just moved.
  if (from) WaitForPendingWrite(*from);
  if (to) WaitForPendingWrite(*to);
  std::error_code ec;
  if (!from || !to || !std::filesystem::is_regular_file(*from, ec)) return false;
  // An aside file left from an earlier time is replaced, so one per save file is kept.
  std::filesystem::rename(*from, *to, ec);
  if (ec) {
    engine::log::Error("Cannot move the damaged save file {} aside to {}: {}", file, AsideName(file), ec.message());
    return false;
  }
  engine::log::Warning("The damaged save file {} is kept as {}", file, AsideName(file));
  report.moved_aside.push_back(file);
  return true;
}

// Saves one step in at most two tries. The second runs only when a damaged old file was moved out
// of the way; a failure with an undamaged file is reported at once.
void SaveRoutines::SaveStepNow(SaveStep step, SaveRunReport& report) {
  const Step& s = steps_[static_cast<std::size_t>(step)];
  if (!s.save) return;
  // What failed to load is not written over: the live state came from a fresh game.
  for (const std::string& f : SaveStepFiles(step))
    if (auto it = load_failed_.find(f); it != load_failed_.end()) {
      MoveAside(f, report);
      load_failed_.erase(it);
    }
  std::vector<std::string> failed;
  if (RunGuarded(step, s.save, false, failed)) return;
  // A commit over a damaged old file is refused; move such files aside and write the step again.
  bool moved = false;
  for (const std::string& f : failed)
    if (SaveFileDamaged(f) && MoveAside(f, report)) moved = true;
  // The second run clears and refills `failed`, so the report then names only what still fails.
  // When nothing was moved, the list of the first run stands.
  if (moved && RunGuarded(step, s.save, false, failed)) return;
  report.failed_steps.emplace_back(FactsOf(step).name);
  for (const std::string& f : failed) AddOnce(report.failed_files, f);
}

// Loads one step. A failed step is reported even when none of its files exist, but only files that
// exist are listed, remembered and told to the player.
void SaveRoutines::LoadStepNow(SaveStep step, SaveRunReport& report) {
  const Step& s = steps_[static_cast<std::size_t>(step)];
  std::vector<std::string> failed;
  if (RunGuarded(step, s.load, true, failed)) return;
  report.failed_steps.emplace_back(FactsOf(step).name);
  for (const std::string& f : failed) {
    // A file that is not there lost nothing; one that is there is kept from the next save.
    if (!TaggedSaveFile::FileExists(f)) continue;
    AddOnce(report.failed_files, f);
    // SaveStepNow looks here before it writes the step again and moves the file aside then, not
    // now.
    load_failed_.insert(f);
    TellPlayer(f);
  }
}

void SaveRoutines::TellPlayer(const std::string& file) {
  if (!LC || !LC->IC) return;
  // The key contains the file name, so each damaged file has a message key of its own.
  LC->IC->AddMessage("save_damaged_" + file,
                     fmt::format("Save file {} could not be read; it is kept as {}", file, AsideName(file)),
                     kMessageSeconds);
}

SaveRunReport SaveRoutines::SaveNow() {
  FinishWrite();  // the save before is on disk first, and reported
  SaveRunReport report;
  {
    // The inner block limits the life of `collecting` to the steps, so it has ended before the
    // save is counted and its report stored.
    SaveWriter::Collecting collecting(writer_, engine().workers(), this);
    for (int i = 0; i < kSaveStepCount; ++i) SaveStepNow(static_cast<SaveStep>(i), report);
  }
  ++saves_done_;
  // ReportWrite adds later disk failures to this stored copy. The returned report does not receive
  // them; callers who need them must use the result of FinishWrite.
  last_save_ = report;
  return report;
}

// Waits for a write that is still under way; without a new result it just returns the last report.
const SaveRunReport& SaveRoutines::FinishWrite() {
  if (const auto result = writer_.Finish()) ReportWrite(*result);
  return last_save_;
}

// Merges the disk result into last_save_, which must still be the report of the same save. SaveNow
// ensures this by finishing the earlier write before it replaces the report.
void SaveRoutines::ReportWrite(const SaveWriteResult& result) {
  last_write_seconds_ = result.disk_seconds;
  if (result.failed_files.empty()) {
    engine::log::Info("Game saved: {} files stored in {:.1f} ms", result.files_written, 1000 * result.disk_seconds);
    return;
  }
  std::string names;
  for (const std::string& file : result.failed_files) {
    names += (names.empty() ? "" : ", ") + file;
    AddOnce(last_save_.failed_files, file);
    // The writer names only files, so the step is found through the file lists: "field_7.txt" adds
    // "fields", and a second failed field file does not add it again.
    for (int i = 0; i < kSaveStepCount; ++i) {
      const auto step = static_cast<SaveStep>(i);
      const auto files = SaveStepFiles(step);
      if (std::find(files.begin(), files.end(), file) != files.end())
        AddOnce(last_save_.failed_steps, std::string(FactsOf(step).name));
    }
  }
  engine::log::Error("Game not saved whole: {} could not be stored; the save before is kept for each", names);
  if (LC && LC->IC)
    LC->IC->AddMessage("save_write_failed", fmt::format("The game could not be saved: {} could not be written", names),
                       kMessageSeconds);
}

void SaveRoutines::Update() {
  // Told as soon as the writer is done, without waiting for it.
  if (writer_.Pending() && writer_.Done()) FinishWrite();
}

// Waits here so that a write still under way is finished and reported before this object goes
// away.
void SaveRoutines::OnDestroy() { FinishWrite(); }

// Loads everything in one call, without yielding. A multiplayer client runs only the settings
// step; the closing part, from the log line to on_loaded, runs for every player.
SaveRunReport SaveRoutines::LoadNow() {
  // The files must be settled on disk before they are read.
  FinishWrite();
  SaveRunReport report;
  if (!LC) return report;
  LevelController& level = *LC;
  if (!level.IsMultiplayerClient()) {
    // A new game: the player picks a starting fleet, whose choice saves; the rest loads meanwhile.
    if (!TaggedSaveFile::FileExists(kVehiclesFile)) {
      engine::log::Info("New game: no {}", kVehiclesFile);
      if (screens) screens->ShowStartingFleetChoice();
    }
    for (int i = 0; i < kSaveStepCount; ++i) LoadStepNow(static_cast<SaveStep>(i), report);
    if (world) GiveGiftVehicle(level, *world);
    StartRoutine(RestoreHitchesWhenStarted());
  } else {
    // Everything but the settings reaches this player from the master.
    LoadStepNow(SaveStep::kSettings, report);
    if (engine::SceneObject* player = level.Player.get()) player->transform().SetPosition(kClientStart);
  }
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  std::string device = prefs.GetString("device_id");
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  std::transform(device.begin(), device.end(), device.begin(), [](unsigned char c) { return std::toupper(c); });
  engine::log::Info("Player Money: {} || Device ID: {}", static_cast<long long>(std::trunc(level.PlayerMoney)), device);
  if (screens) screens->HideLoadingScreen();
  // Cleared only after the steps have run, because SaveRoutine skips its save while this is set.
  level.loading_game = false;
  level.game_loaded = true;
  level.ScheduleFirstFlyover();
  StartRoutine(ResetBales());
  level.StartRoutine(level.ConnectToServer());
  // Stored before on_loaded runs, so a listener finds the load marked as finished and its report
  // in place.
  last_load_ = report;
  if (on_loaded) on_loaded(level);
  return report;
}

engine::Routine SaveRoutines::SaveRoutine() {
  engine::log::Info("Saving Game");
  // Two saves started close together both run; the notice goes with the last of them.
  saving_ = ++saves_running_ > 0;
  if (screens) screens->ShowSavingLabel(true);
  // Other code runs during this wait, including the start of a load, which is why loading_game is
  // tested after it and not before.
  co_await engine::Wait(kSaveDelay);
  // A load that began during the wait is reading the files and filling the game: writing the
  // half-loaded game would lose what the files held.
  if (LC && LC->loading_game) engine::log::Info("Game not saved, a load is under way.");
  else SaveNow();
  // Also reached when the save was skipped, so the count always comes back down. With two
  // overlapping saves it goes from 2 to 1, leaving the label on, and then to 0, which hides it.
  saving_ = --saves_running_ > 0;
  if (screens && !saving_) screens->ShowSavingLabel(false);
}

bool SaveRoutines::InRoom() const {
  const engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  return net && net->client().InRoom();
}

// LoadRoutine calls this before its waits and again after waiting for a room, so the screen shows
// the room just joined.
void SaveRoutines::ShowLoadingScreen() {
  if (!LC || !screens) return;
  // In a room the chat joins the room's channel first: the room is named after the host's id.
  const bool in_room = LC->playing_multiplayer && InRoom();
  screens->ShowLoadingScreen(
      in_room, in_room ? std::string_view(engine::NetworkScene::Of(engine())->client().RoomName()) : std::string_view());
}

// Takes the load through its waits: a fixed delay, then in multiplayer a wait for the room, with
// offline play as the way out. LC is tested again after the waits because the level may be gone by
// the time the routine resumes.
engine::Routine SaveRoutines::LoadRoutine() {
  if (!LC) co_return;
  // load_wait_ leaves kNone as soon as a load starts, so a second call during the waits ends here
  // and does not load twice.
  if (load_wait_ != LoadWait::kNone) {
    engine::log::Warning("Load not started: a load is under way");
    co_return;
  }
  LC->loading_game = true;
  load_wait_ = LoadWait::kDelay;
  ShowLoadingScreen();
  // The other objects' frames run during the waits; the scene has long started after them.
  co_await engine::Wait(kLoadDelay);
  if (!LC) co_return;
  if (LC->playing_multiplayer && !InRoom()) {
    load_wait_ = LoadWait::kRoom;
    const engine::Time& clock = engine().time();
    // Unscaled time keeps the limit the same while the game is paused or slowed. The offline room
    // gets one more limit on top, so with a limit of 20 s the two waits end after 40 s at the
    // latest.
    const double give_up = clock.unscaled_time_as_double() + room_wait_limit;
    while (!InRoom() && clock.unscaled_time_as_double() < give_up) co_await engine::NextFrame();
    if (!LC) co_return;
    if (!InRoom()) {
      // A room that never comes must not hold the game on its loading screen for ever: the player
      // plays offline, as after a failed join.
      engine::log::Error("Room not joined within {} s: the game goes on offline", room_wait_limit);
      ++room_fallbacks_;
      // Cleared before play_offline and the second ShowLoadingScreen, so the screen no longer
      // announces a room.
      LC->playing_multiplayer = false;
      if (play_offline) play_offline(*LC);
      if (LC->IC) LC->IC->AddMessage("room_not_joined", "Could not join the room: playing offline", kMessageSeconds);
      // The offline room is joined at the next frame; what the load creates goes through it.
      while (!InRoom() && clock.unscaled_time_as_double() < give_up + room_wait_limit) co_await engine::NextFrame();
      if (!LC) co_return;
    }
    ShowLoadingScreen();
  }
  load_wait_ = LoadWait::kNone;
  engine::log::Info("Loading Game!");
  // Done only here because the fallback above may have changed playing_multiplayer.
  if (LC->weather && LC->weather->UWF) LC->weather->UWF->is_multiplayer = LC->playing_multiplayer;
  LoadNow();
}

engine::Routine SaveRoutines::RestoreHitchesWhenStarted() {
  // The pieces created by the load start at the beginning of the next frame.
  co_await engine::NextFrame();
  if (LC) hitches_restored_ = RestoreHitches(*LC);
}

// Started by LoadNow for a multiplayer client as well as for the player whose files were loaded.
engine::Routine SaveRoutines::ResetBales() {
  co_await engine::Wait(kRecoveryDelay);
  ResetFallenObjects();
}

// Puts bales and logs that lie at or below the fallen height in one row along x. The row's height
// of 15 is above the limit of 10, so an object just placed does not count as fallen.
void SaveRoutines::ResetFallenObjects() {
  if (!LC) return;
  LevelController& l = *LC;
  float x = kRowStartX;
  // x is captured by reference and shared by all the lists, so no two objects get the same place.
  // Three fallen bales go to 890, 888 and 886, and the first two logs to 884 and 883.
  auto walk = [&x](std::vector<engine::Ref<engine::Transform>>& list, float spacing) {
    for (const auto& ref : list) {
      engine::Transform* t = ref.get();
      // Objects that are gone or still high enough are skipped and use up no place in the row.
      if (!t || t->position().y > kFallenHeight) continue;
      t->SetPositionAndRotation(engine::Vector3(x, kRowY, kRowZ), engine::Quaternion::Identity());
      x -= spacing;
    }
  };
  for (auto* list : {&l.RoundBalesHay, &l.RoundBalesStraw, &l.SquareBalesHay, &l.SquareBalesStraw})
    walk(*list, kBaleSpacing);
  for (auto* list : {&l.SmallLogs, &l.MediumLogs, &l.LargeLogs}) walk(*list, kLogSpacing);
}

}  // namespace game
