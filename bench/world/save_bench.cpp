// A whole save of a rich game (every file of the save routine: 16 field tiles with worked cells,
// 20 machines, 20 implements and trailers, the markets after their walks and the buildings) as an
// autosave makes it over the last one, and its load into a fresh game. Targets: the save under
// 30 ms, the load under 100 ms. The save's time is the game thread's wall time (the frame's cost:
// every file encoded and handed to the background writer); `writer_ms` is the writer's time to
// store the files that changed, each synced to disk before its rename, waited for between saves.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "farm/grain_elevator.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "platform/storage/storage.h"
#include "save/save_routines.h"
#include "world/game_world.h"
#include "world/implement_templates.h"
#include "world/templates.h"
#include "world/vehicle_templates.h"
#include "world/world_tuning.h"

namespace game {
namespace {

constexpr int kMachines = 20;

struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "farm-save-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
    engine::storage::SetDataFolder(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The game scene after its first frame, its save files in `folder`.
struct Game {
  engine::Engine engine;
  LevelController* level = nullptr;
  SaveRoutines* saves = nullptr;

  explicit Game(const std::filesystem::path& folder) {
    engine.SetDataFolder(folder);
    engine.AddSubsystem(std::make_unique<engine::Display>(engine::ScreenSize{1280, 720}));
    RegisterTemplates(engine);
    WorldSettings settings;
    settings.assets_folder = FARM_BUILD_ASSETS_DIR;
    engine.RegisterScene(kGameSceneName, [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
    engine.LoadScene(kGameSceneName);
    engine.Step(1.0f / 30);
    level = engine.scene().FindWithTag(kLevelControllerTag)->GetComponent<LevelController>();
    saves = level->object().GetComponent<SaveRoutines>();
  }

  // Machines and implements on the home farm, cells worked on every farmland tile, markets walked.
  void MakeRich() {
    StartNewGame(*level, 1);
    const auto& vehicles = VehicleTemplates();
    const auto& implements = ImplementTemplates();
    for (int i = 0; i < kMachines; ++i) {
      const float x = tuning::kHomeSpot.x - 40 + 20.0f * static_cast<float>(i % 5);
      const float z = tuning::kHomeSpot.z + 15 + 15.0f * static_cast<float>(i / 5);
      if (auto* v = engine.scene().Instantiate(vehicles[static_cast<std::size_t>(i) % vehicles.size()].path,
                                               {x, 35, z}, engine::Quaternion::Identity()))
        level->AddVehicle(*v);
      if (auto* m = engine.scene().Instantiate(implements[static_cast<std::size_t>(i) % implements.size()].path,
                                               {x, 35, z + 80}, engine::Quaternion::Identity()))
        level->AddImplement(*m);
    }
    for (const auto& ref : level->FieldControllers) {
      FieldController* tile = ref.get();
      if (!tile || tile->no_field) continue;
      const auto lock = tile->cells.LockForEdit();
      for (int x = 0; x < FieldCells::kSide; x += 3)
        for (int z = 0; z < FieldCells::kSide; ++z) {
          tile->cells.SetFoliageType(lock, x, z, CropType::corn);
          tile->cells.SetGrowthData(lock, x, z, FieldLayer::growth_time, static_cast<std::uint16_t>(x * 7 + z));
          tile->cells.SetGrowthData(lock, x, z, FieldLayer::yield, 100);
        }
    }
    for (int i = 0; i < 10; ++i) level->GrainElevator->StepMarket();
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 30);
    engine.workers().WaitAll();
  }
};

void BM_SaveARichGame(benchmark::State& state) {
  Folder folder;
  Game game(folder.path);
  game.MakeRich();
  game.saves->SaveNow();  // the files exist: each commit merges over an old one, as an autosave does
  game.saves->FinishWrite();
  int round = 0;
  double writer_seconds = 0;
  for (auto _ : state) {
    // Between autosaves the money changes and the crops grow on every tile with farmland; a file
    // that holds what it would be written with is left alone, so the rest are not rewritten.
    state.PauseTiming();
    game.level->PlayerMoney += 1;
    ++round;
    for (const auto& ref : game.level->FieldControllers)
      if (FieldController* tile = ref.get(); tile && !tile->no_field) {
        const auto lock = tile->cells.LockForEdit();
        tile->cells.SetGrowthData(lock, round % FieldCells::kSide, 7, FieldLayer::growth_time,
                                  static_cast<std::uint16_t>(round));
      }
    state.ResumeTiming();
    const SaveRunReport report = game.saves->SaveNow();
    state.PauseTiming();
    if (!report.ok() || !game.saves->FinishWrite().ok()) state.SkipWithError("the save failed");
    writer_seconds += game.saves->last_write_seconds();
    state.ResumeTiming();
  }
  state.counters["writer_ms"] = benchmark::Counter(1000 * writer_seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SaveARichGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadARichGame(benchmark::State& state) {
  Folder folder;
  {
    Game rich(folder.path);
    rich.MakeRich();
    rich.saves->SaveNow();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<Game>(folder.path);
    state.ResumeTiming();
    const SaveRunReport report = fresh->saves->LoadNow();
    if (!report.ok()) state.SkipWithError("the load failed");
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadARichGame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace game
