// A tile's growth passes on their worker threads: the timer, the day and night edges, the
// snow-free areas, one pass at a time, the stop on shutdown, and main-thread field actions on the
// same cells while passes run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "field_fixture.h"

namespace game::test {
namespace {

using L = FieldLayer;
using namespace std::chrono_literals;

void WaitForGrowth(FieldFixture& f) {
  while (f.tile->growth_pass_running()) std::this_thread::sleep_for(50us);
}

// One frame that starts a pass (the period is 0), then the pass to its end.
void RunOnePass(FieldFixture& f) {
  const engine::WorkerId before = f.tile->GrowthThread;
  f.engine.Step(0.02f);
  ASSERT_NE(f.tile->GrowthThread, before) << "no pass was started";
  WaitForGrowth(f);
}

// From here on a pass is started every frame once the last one has finished.
void PassEveryFrame(FieldFixture& f) { f.tile->growth_speed_time = 0; }

TEST(FieldGrowthTest, TheTimerStartsAPassGrowingByTheTimersValue) {
  TileSetup s;
  s.growth_speed_time = 100;
  FieldFixture f(s);
  f.host->day_speed_ = 1000;  // 20 scaled seconds a frame of 0.02 s
  f.Put(10, 10, CropType::corn, {{L::growth_time, 0}});
  int frames = 0;
  while (!f.tile->GrowthThread && frames < 20) {
    f.engine.Step(0.02f);
    ++frames;
  }
  ASSERT_TRUE(f.tile->GrowthThread);
  EXPECT_EQ(frames, 5);  // from at most 2.02 after the first frame: 102.02 .. 104.02 after five more
  EXPECT_EQ(f.tile->grow_timer, 0.0f);
  EXPECT_GT(f.tile->grow_update_amount, 100.0f);
  EXPECT_LT(f.tile->grow_update_amount, 105.0f);
  WaitForGrowth(f);
  EXPECT_EQ(f.Get(10, 10, L::growth_time), static_cast<int>(f.tile->grow_update_amount));
  // A finished pass hands back the full growth time of the crop it last handled.
  EXPECT_EQ(f.tile->full_growth_time, 360.0f);
  f.engine.Step(0.02f);
  EXPECT_EQ(f.tile->full_growth_time, 36000.0f);
}

TEST(FieldGrowthTest, AnExpiryDuringARunningPassStartsNothingAndKeepsItsTime) {
  TileSetup s;
  s.growth_speed_time = 100;
  FieldFixture f(s);
  f.host->day_speed_ = 1000;
  f.Put(10, 10, CropType::corn, {{L::growth_time, 0}});
  engine::WorkerId first;
  float first_amount = 0;
  {
    // The pass waits for its first row while the test holds the tile's edit lock.
    const auto lock = f.tile->cells.LockForEdit();
    while (!f.tile->GrowthThread) f.engine.Step(0.02f);
    first = f.tile->GrowthThread;
    first_amount = f.tile->grow_update_amount;
    for (int i = 0; i < 12; ++i) {
      f.engine.Step(0.02f);
      ASSERT_TRUE(f.tile->growth_pass_running());
      EXPECT_EQ(f.tile->GrowthThread, first);
      EXPECT_EQ(f.tile->grow_update_amount, first_amount);
    }
    EXPECT_NEAR(f.tile->grow_timer, 240.0f, 0.01f);  // not reset while the pass ran
  }
  WaitForGrowth(f);
  f.engine.Step(0.02f);  // the next frame tries again, with everything owed
  ASSERT_NE(f.tile->GrowthThread, first);
  EXPECT_NEAR(f.tile->grow_update_amount, 260.0f, 0.01f);
  WaitForGrowth(f);
  EXPECT_EQ(f.Get(10, 10, L::growth_time),
            static_cast<int>(first_amount) + static_cast<int>(f.tile->grow_update_amount));
}

TEST(FieldGrowthTest, YieldAndSnowChangeOncePerDayOrNightEdge) {
  FieldFixture f;
  PassEveryFrame(f);
  f.host->month_ = 11;  // winter: snow falls, corn loses yield; nothing grows
  f.host->weather_ = 3;
  f.host->moisture_ = 80;
  f.Put(5, 5, CropType::corn, {{L::growth_time, 20000}, {L::yield, 100}});
  // The first frame fell in daytime: its edge is still pending when night falls. The two make one
  // step, with the weather of the later edge.
  ASSERT_TRUE(f.tile->update_yield);
  f.host->daytime_ = false;
  RunOnePass(f);
  EXPECT_FALSE(f.tile->update_yield);
  EXPECT_EQ(f.Get(5, 5, L::yield), 92);
  EXPECT_EQ(f.Get(5, 5, L::moisture), 46);
  EXPECT_EQ(f.Get(100, 100, L::moisture), 46);

  // Without an edge, no number of passes changes them.
  for (int i = 0; i < 20; ++i) RunOnePass(f);
  EXPECT_EQ(f.Get(5, 5, L::yield), 92);
  EXPECT_EQ(f.Get(5, 5, L::moisture), 46);

  // Daybreak is an edge; the snowfall is the weather's at the edge, not at the pass.
  f.host->daytime_ = true;
  f.tile->growth_speed_time = 1 << 30;
  f.engine.Step(0.02f);
  EXPECT_TRUE(f.tile->update_yield);
  EXPECT_EQ(f.tile->snow_amount, 2.0f);
  f.host->weather_ = 8;
  f.engine.Step(0.02f);
  EXPECT_EQ(f.tile->snow_amount, 2.0f);
  f.tile->growth_speed_time = 0;
  RunOnePass(f);
  RunOnePass(f);
  EXPECT_EQ(f.Get(5, 5, L::yield), 84);
  EXPECT_EQ(f.Get(5, 5, L::moisture), 52);
  // A marked cell for every crop cell on an edge, none for bare ground.
  EXPECT_TRUE(f.tile->cells.mark_mp_sync_arr(5, 5));
  EXPECT_FALSE(f.tile->cells.mark_mp_sync_arr(6, 5));
}

TEST(FieldGrowthTest, SnowNeverLiesUnderTheFarmBuildings) {
  TileSetup s;
  s.mask_name = "Terrain_0_2_Mask";
  FieldFixture f(s);
  PassEveryFrame(f);
  struct Case {
    int x, z;
    bool free;
  };
  const Case cases[] = {{150, 27, true},  {170, 48, true},  {160, 40, true},  {149, 27, false}, {171, 48, false},
                        {150, 26, false}, {150, 49, false}, {176, 66, true},  {194, 76, true},  {202, 66, true},
                        {220, 76, true},  {221, 76, false}, {198, 70, false}, {0, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(f.tile->CheckBuildingsSnow(c.x, c.z), c.free) << c.x << "," << c.z;

  f.host->month_ = 11;
  f.host->weather_ = 3;
  f.host->moisture_ = 80;
  f.Put(160, 40, CropType::none, {{L::moisture, 140}});
  f.Put(149, 40, CropType::none, {{L::moisture, 140}});
  f.host->daytime_ = false;
  RunOnePass(f);
  EXPECT_EQ(f.Get(160, 40, L::moisture), 90);   // melts under the building
  EXPECT_EQ(f.Get(149, 40, L::moisture), 146);  // snows beside it

  FieldFixture other;  // a tile without buildings has no snow-free cells
  EXPECT_FALSE(other.tile->CheckBuildingsSnow(160, 40));
}

// The main thread cultivates and replants a strip across the whole tile, over and over while
// each pass runs over the tile of corn. A pass that read a cell before an edit and wrote it after
// would leave bare ground with growth, or corn where the ground was just cultivated.
TEST(FieldGrowthTest, NoMainThreadEditIsLostToARunningPass) {
  TileSetup s;
  s.start_crop = CropType::corn;
  FieldFixture f(s);
  PassEveryFrame(f);
  f.host->day_speed_ = 1000;
  const FieldTrigger strip = f.Box(0, 40, 256, 42);
  const auto check_strip = [&](CropType crop, int frame) {
    for (int x = 0; x < kTileCells; ++x)
      for (int z = 40; z < 42; ++z) {
        ASSERT_EQ(f.Crop(x, z), crop) << x << "," << z << " in frame " << frame;
        if (crop == CropType::none) {
          ASSERT_EQ(f.Get(x, z, L::growth_time), 0) << x << "," << z << " in frame " << frame;
          ASSERT_EQ(f.Get(x, z, L::growth_stage), 0) << x << "," << z << " in frame " << frame;
        } else {
          // Planted at 0; at most the one running pass has grown it since.
          ASSERT_LE(f.Get(x, z, L::growth_time), 21) << x << "," << z << " in frame " << frame;
        }
      }
  };
  int overlaps = 0;
  for (int frame = 0; frame < 50 || overlaps < 120; ++frame) {
    ASSERT_LT(frame, 20000) << "the passes never overlapped the edits";
    f.engine.Step(0.02f);
    do {
      overlaps += f.tile->growth_pass_running();
      f.tile->FieldAction(FieldActionType::cultivate, CropType::none, strip);
      check_strip(CropType::none, frame);
      f.tile->FieldAction(FieldActionType::plant, CropType::corn, strip);
      check_strip(CropType::corn, frame);
    } while (f.tile->growth_pass_running());
  }
  WaitForGrowth(f);
  std::string why;
  EXPECT_TRUE(f.tile->validate(&why)) << why;
  // The rest of the field grew on meanwhile.
  EXPECT_GT(f.Get(10, 10, L::growth_time), 16200);
}

TEST(FieldGrowthTest, AStoppedPassEndsBetweenRows) {
  TileSetup s;
  s.growth_speed_time = 100;
  s.start_crop = CropType::corn;
  FieldFixture f(s);
  f.host->day_speed_ = 1000;
  std::atomic<bool> locked{false}, started{false};
  std::thread holder([&] {
    const auto lock = f.tile->cells.LockForEdit();
    locked = true;
    while (!started) std::this_thread::sleep_for(100us);
    std::this_thread::sleep_for(50ms);  // the stop is requested meanwhile
  });
  while (!locked) std::this_thread::sleep_for(100us);
  while (!f.tile->GrowthThread) f.engine.Step(0.02f);
  started = true;
  std::this_thread::sleep_for(20ms);  // the pass is waiting for its first row by now
  f.engine.workers().Stop(f.tile->GrowthThread);  // signals, then waits for the pass
  holder.join();
  EXPECT_FALSE(f.tile->growth_pass_running());
  EXPECT_GT(f.Get(0, 100, L::growth_time), 16200);  // the row it had waited for
  EXPECT_EQ(f.Get(1, 100, L::growth_time), 16200);
  EXPECT_EQ(f.Get(255, 100, L::growth_time), 16200);
}

TEST(FieldGrowthTest, DestroyingTheTileJoinsItsPasses) {
  TileSetup s;
  s.start_crop = CropType::wheat;
  s.renderer = true;
  FieldFixture f(s);
  PassEveryFrame(f);
  f.host->day_speed_ = 1000;
  f.tile->update_timer_limit = 0;
  f.tile->update_timer = 11;  // old texture: painted at once
  for (int i = 0; i < 4; ++i) f.engine.Step(0.02f);
  ASSERT_TRUE(f.tile->GrowthThread);
  f.engine.scene().DestroyImmediate(&f.tile->object());
  EXPECT_EQ(f.engine.workers().count(), 0u);
}

}  // namespace
}  // namespace game::test
