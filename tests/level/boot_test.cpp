// Start-up: the game's data check, the scene loader and the display query.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "level/device_display.h"
#include "level/download_obb_example.h"
#include "level/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/display/display.h"
#include "support/temp_data_folder.h"

namespace game::test {
namespace {

// Runs the boot scene with the data folder and main file present or not. With the file, the next
// scene must load once 1 s has passed. Without it, the boot scene must stay, show the reason and
// log the missing path.
TEST(BootTest, DataCheckLoadsTheNextSceneOnlyWithTheMainFile) {
  struct Case {
    const char* what;
    bool folder, file;
    const char* label;  // a label that must show
  };
  const Case cases[] = {
      {"present", true, true, "Main = main.assets"},
      {"main file missing", true, false, "main.assets NOT AVAILABLE"},
      {"folder missing", false, false, "Game data folder is not available: "},
  };
  for (const Case& c : cases) {
    test_support::TempDataFolder dir;
    // A path that is not created stands for the missing folder.
    const std::filesystem::path assets = c.folder ? dir.Path() / "assets" : dir.Path() / "no-such-folder";
    if (c.folder) std::filesystem::create_directories(assets);
    if (c.file) std::ofstream(assets / "main.assets") << "farm game data 1\n";

    engine::log::CaptureSink log;
    engine::Engine engine;
    int next_built = 0;
    engine.RegisterScene("Next", [&](engine::Scene&) { ++next_built; });
    engine.RegisterScene("Boot", [&](engine::Scene& scene) {
      auto* boot = scene.CreateObject("StartUp")->AddComponent<DownloadObbExample>();
      // The fields are set while the scene is built, before the component's first step.
      boot->assets_folder = assets;
      boot->main_file_name = "main.assets";
      boot->next_scene = "Next";
      boot->support_address = "help@example.test";
    });
    engine.LoadScene("Boot");
    engine.Step(0.1f);
    auto* boot = engine.scene().FindObjectOfType<DownloadObbExample>();
    ASSERT_NE(boot, nullptr) << c.what;
    EXPECT_EQ(boot->data_missing, !c.file) << c.what;
    EXPECT_FALSE(boot->downloading) << c.what;
    bool shown = false;
    for (const auto& label : boot->labels) shown |= label.text.find(c.label) != std::string::npos;
    EXPECT_TRUE(shown) << c.what;
    if (!c.file) {
      EXPECT_TRUE(log.Contains(c.folder ? (assets / "main.assets").string() : assets.string()))
          << c.what << ": the missing path is named";
      if (c.folder) {
        EXPECT_TRUE(log.Contains("help@example.test")) << c.what;
      }
    }

    // With the step above this makes nine, 0.9 s in total; the 40 that follow bring it to 4.9 s.
    for (int i = 0; i < 8; ++i) engine.Step(0.1f);
    EXPECT_EQ(next_built, 0) << c.what << ": not before 1 s";
    for (int i = 0; i < 40; ++i) engine.Step(0.1f);
    EXPECT_EQ(next_built, c.file ? 1 : 0) << c.what;
    EXPECT_EQ(engine.scene().name(), c.file ? "Next" : "Boot") << c.what;
    // Labels are logged once, not on every pass.
    if (!c.file) {
      // 49 steps have run by now, so a single entry means that repeated passes add none.
      EXPECT_EQ(log.Count(c.label), 1) << c.what;
    }
  }
}

// In steps of 0.1 s, nothing is built after two, and the third, at 0.3 s, is past the 0.2 s delay.
TEST(BootTest, SceneLoaderLoadsOnceAfterAFifthOfASecond) {
  engine::Engine engine;
  int built = 0;
  engine.RegisterScene("Game", [&](engine::Scene&) { ++built; });
  // Kept across loads, so only its own guard keeps it from loading again.
  engine::SceneObject* holder = engine.scene().CreateObject("Loader");
  holder->KeepOnLoad();
  holder->AddComponent<SceneLoader>()->scene_name = "Game";
  engine.Step(0.1f);
  engine.Step(0.1f);
  EXPECT_EQ(built, 0);
  engine.Step(0.1f);
  EXPECT_EQ(built, 1);
  // Another 200 s, in which a loader without a guard would build the scene again.
  for (int i = 0; i < 600; ++i) engine.Step(1.0f / 3);
  EXPECT_EQ(built, 1) << "the game scene is built once";
}

TEST(BootTest, DisplayQueryFallsBackToTheCurrentResolution) {
  engine::log::CaptureSink log;
  engine::Display display({2400, 1080});
  // Start at values that no case expects, so an output left unwritten would show.
  int w = -1, h = -1;
  DeviceDisplay::GetRealHardwareResolution(&display, w, h);
  EXPECT_EQ(w, 2400);
  EXPECT_EQ(h, 1080);
  EXPECT_FALSE(log.Contains("Hardware query failed: "));

  display.SetResolution(1800, 810, true);
  // A width of 0 makes the hardware size unusable. Both numbers then come from the current 1800 x
  // 810; the height of 1080 is not mixed in.
  display.SetHardwareSize({0, 1080});
  DeviceDisplay::GetRealHardwareResolution(&display, w, h);
  EXPECT_EQ(w, 1800);
  EXPECT_EQ(h, 810);
  EXPECT_EQ(log.Count("Hardware query failed: "), 1);

  // Without a display there is no current resolution to fall back on, so the result is 0 x 0 and a
  // second failure is logged.
  DeviceDisplay::GetRealHardwareResolution(nullptr, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(log.Count("Hardware query failed: "), 2);
}

}  // namespace
}  // namespace game::test
