// The console's `save`, as the autosave asks for it, and `--state`'s saves: whether a load is under
// way and what it waits for, what the last save (its files stored on disk) and the last load did,
// and the save files that failed to load and are kept from the next save.
#include <nlohmann/json.hpp>

#include <ostream>

#include "app/console.h"
#include "app/farm_lookup.h"
#include "app/state.h"
#include "platform/core/log.h"
#include "save/save_routines.h"

namespace app {
namespace {

game::SaveRoutines* FindSaveRoutines(engine::Engine& engine) {
  game::LevelController* level = FindLevel(engine);
  return level ? level->object().GetComponent<game::SaveRoutines>() : nullptr;
}

// save: SaveGame as the autosave calls it; the files are written 0.1 s later.
bool SaveCommand(ConsoleContext& context, const ConsoleArgs&) {
  game::LevelController* level = FindLevel(context.engine);
  if (!level) {
    engine::log::Error("save: there is no game");
    return false;
  }
  const bool started = level->SaveGame();
  context.out << nlohmann::json{{"command", "save"}, {"started", started}}.dump() << '\n';
  return started;
}

const char* LoadWaitName(game::SaveRoutines::LoadWait wait) {
  switch (wait) {
    case game::SaveRoutines::LoadWait::kDelay: return "delay";
    case game::SaveRoutines::LoadWait::kRoom: return "room";
    case game::SaveRoutines::LoadWait::kNone: break;
  }
  return "none";
}

nlohmann::json Report(const game::SaveRunReport& r) {
  return {{"failed_steps", r.failed_steps}, {"failed_files", r.failed_files}, {"moved_aside", r.moved_aside}};
}

const bool kRegistered = RegisterConsoleCommand({"save", {}, SaveCommand}) &&
                         RegisterStateWriter("saves", [](const RunContext&, engine::Engine& engine, nlohmann::json& state) {
                           game::SaveRoutines* saves = FindSaveRoutines(engine);
                           if (!saves) return;
                           saves->FinishWrite();  // what the last save stored, not what it handed over
                           const game::LevelController* level = FindLevel(engine);
                           state["saves"] = {
                               {"game_loaded", level && level->game_loaded},
                               {"loading", level && level->loading_game},
                               {"load_wait", LoadWaitName(saves->load_wait())},
                               {"room_fallbacks", saves->room_fallbacks()},
                               {"autosave_timer", level ? level->autosave_timer : 0.0f},
                               {"saves_done", saves->saves_done()},
                               {"saving", saves->saving()},
                               {"last_save", Report(saves->last_save())},
                               {"last_load", Report(saves->last_load())},
                               {"hitches_restored", saves->hitches_restored()},
                               {"load_failed_files", saves->load_failed_files()},
                           };
                         });

}  // namespace
}  // namespace app
