// `farm play --screenshot` under a virtual X server with Mesa's software renderer: the picture
// shows the sky above the horizon, the ground below it and, after a spawn in front of the camera,
// the machine in the middle.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/storage/storage.h"
#include "support/png_decode.h"
#include "support/temp_data_folder.h"

namespace {

struct Shot {
  int code = -1;
  std::string out;
  test_support::Decoded image;
};

// The player's camera stands at the home spot (296.98, 331.27) looking north. Under the address
// sanitizer the display libraries (the desktop bus SDL talks to, Mesa's driver, unloaded before
// the leak check and so unnamed in its stacks) leave allocations at exit that no suppression can
// name: the windowed process runs without the leak check; its memory errors are still caught.
Shot TakeScreenshot(const test_support::TempDataFolder& folder, const std::string& commands,
                    const std::string& window = "320x180") {
  const std::string file = (folder / "shot.png").string();
  const std::string command = "xvfb-run -a -s '-screen 0 640x480x24' env LIBGL_ALWAYS_SOFTWARE=1 "
                              "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                              std::string(FARM_EXE) + " play --window " + window + " --seconds 2 --data-dir " +
                              folder.Path().string() + " --screenshot " + file + " " + commands + " 2>&1";
  Shot shot;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return shot;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) shot.out.append(buf, n);
  const int status = ::pclose(pipe);
  shot.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (const auto bytes = engine::storage::ReadFile(file)) shot.image = test_support::Decode(*bytes);
  return shot;
}

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const test_support::Decoded& d, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * d.width + x) * 4;
  return {d.rows[i], d.rows[i + 1], d.rows[i + 2]};
}

// The daylight sky: blue above red and green, and bright.
bool IsSky(Rgb c) { return c.b > c.r + 30 && c.b > c.g && c.b > 150; }
// The machines' red.
bool IsMachineRed(Rgb c) { return c.r > 40 && c.r > 2 * c.g && c.r > 2 * c.b; }

// The share of pixels in rows [y0, y1) and columns [x0, x1) (fractions of the picture) that pass.
template <class Test>
double Share(const test_support::Decoded& d, double x0, double x1, double y0, double y1, Test test) {
  int hits = 0, all = 0;
  for (int y = static_cast<int>(y0 * d.height); y < static_cast<int>(y1 * d.height); ++y)
    for (int x = static_cast<int>(x0 * d.width); x < static_cast<int>(x1 * d.width); ++x, ++all)
      hits += test(PixelAt(d, x, y)) ? 1 : 0;
  return all ? static_cast<double>(hits) / all : 0;
}

TEST(PlayScreenshot, ShowsSkyGroundAndTheMachineSpawnedInFront) {
  struct Case {
    const char* name;
    std::string commands;
    bool machine;
  };
  const Case cases[] = {
      {"a tractor 12 m ahead", "--command '@0.5 vehicle-spawn Vehicles/Tractor_Large_4WD 297 343 0'", true},
      {"nothing spawned", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDataFolder folder;
    const Shot shot = TakeScreenshot(folder, c.commands);
    ASSERT_EQ(shot.code, 0) << shot.out;
    ASSERT_TRUE(shot.image.ok) << shot.out;
    ASSERT_EQ(shot.image.width, 320);
    ASSERT_EQ(shot.image.height, 180);
    // Morning sky over the top of the picture (under the header's money, date and weather),
    // ground under the bottom.
    EXPECT_GT(Share(shot.image, 0, 1, 0.1, 0.25, IsSky), 0.95);
    EXPECT_LT(Share(shot.image, 0, 1, 0.8, 1, IsSky), 0.05);
    // The player's eye looks a little down on it: the body stands just above the picture's middle.
    const double red = Share(shot.image, 0.4, 0.6, 0.3, 0.55, IsMachineRed);
    if (c.machine)
      EXPECT_GT(red, 0.2);
    else
      EXPECT_LT(red, 0.02);
  }
}

// At 640 × 360 the canvas is half the reference size: the white menu button (60 × 22) has its
// centre at (605, 15), its label in the middle; a left click there through the window's pointer
// opens the menu, whose dark panel covers the picture but for its buttons.
TEST(PlayScreenshot, ShowsTheInterfaceAndAClickOnItsButtonOpensTheMenu) {
  const auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  const auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
  struct Case {
    const char* name;
    std::string commands;
    bool menu;
  };
  const Case cases[] = {
      {"as the game starts", "", false},
      {"after a click on the menu button",
       "--command '@1 input-button left 605 15 down' --command '@1.1 input-button left 605 15 up'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDataFolder folder;
    const Shot shot = TakeScreenshot(folder, c.commands, "640x360");
    ASSERT_EQ(shot.code, 0) << shot.out;
    ASSERT_TRUE(shot.image.ok) << shot.out;
    ASSERT_EQ(shot.image.width, 640);
    // The button's face above its label, and beside it the sky.
    EXPECT_GT(Share(shot.image, 580.0 / 640, 630.0 / 640, 5.0 / 360, 10.0 / 360, white), 0.9);
    // Under the open menu's dark panel the sky beside the button is gone.
    const double sky = Share(shot.image, 480.0 / 640, 560.0 / 640, 5.0 / 360, 25.0 / 360, IsSky);
    const double covered = Share(shot.image, 480.0 / 640, 560.0 / 640, 5.0 / 360, 25.0 / 360, dark);
    if (c.menu) {
      EXPECT_LT(sky, 0.1);
      EXPECT_GT(covered, 0.9);
    } else {
      EXPECT_GT(sky, 0.9);
      EXPECT_LT(covered, 0.1);
    }
  }
}

TEST(PlayScreenshot, NeedsItsSeconds) {
  test_support::TempDataFolder folder;
  const std::string command = std::string(FARM_EXE) + " play --screenshot " + (folder / "x.png").string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[512];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = ::pclose(pipe);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(out.find("--seconds"), std::string::npos) << out;
}

}  // namespace
