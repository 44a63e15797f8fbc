// Grazing a tile while its growth passes run on their worker thread: each side reads and writes
// cells under the tile's edit lock, so neither loses the other's change. Run under ThreadSanitizer
// in CI.
#include <gtest/gtest.h>

#include <thread>

#include "farm/barn_controller.h"
#include "fields/field_fixture.h"

namespace game::test {
namespace {

using namespace std::chrono_literals;

// Corn everywhere at 20000; the west half is grazed by 3 at every chance while passes grow the
// whole tile. Every grazed cell must end exactly 3 per grazing below its ungrazed neighbour.
TEST(PastureGrazingGrowthTest, GrazingLosesNothingToARunningGrowthPass) {
  TileSetup s;
  s.start_crop = CropType::corn;
  FieldFixture f(s);
  {
    const auto lock = f.tile->cells.LockForEdit();
    for (int x = 0; x < kTileCells; ++x)
      for (int z = 0; z < kTileCells; ++z) f.tile->cells.SetGrowthData(lock, x, z, FieldLayer::growth_time, 20000);
  }
  f.tile->growth_speed_time = 0;  // a pass every frame once the last has ended
  f.host->day_speed_ = 1000;
  const std::vector<PastureRect> west{{0, 0, 127, 0, 255}};
  const std::array<FieldCells*, 4> tiles{&f.tile->cells, nullptr, nullptr, nullptr};
  int grazings = 0, overlaps = 0;
  for (int frame = 0; overlaps < 100; ++frame) {
    ASSERT_LT(frame, 20000) << "the grazing never overlapped a pass";
    f.engine.Step(0.02f);
    do {
      overlaps += f.tile->growth_pass_running();
      float removal = 3;
      GrazePasture(tiles, west, removal, 1, 1);
      ++grazings;
    } while (f.tile->growth_pass_running());
  }
  while (f.tile->growth_pass_running()) std::this_thread::sleep_for(50us);
  const int grown = f.Get(200, 10, FieldLayer::growth_time);
  ASSERT_GT(grown, 20000);
  ASSERT_LT(grown, 50000);
  ASSERT_GT(grown - 3 * grazings, 0);
  for (int x = 0; x < kTileCells; ++x)
    for (int z = 0; z < kTileCells; ++z)
      ASSERT_EQ(f.Get(x, z, FieldLayer::growth_time), x < 128 ? grown - 3 * grazings : grown) << x << "," << z;
}

}  // namespace
}  // namespace game::test
