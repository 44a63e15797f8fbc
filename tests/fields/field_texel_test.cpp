/*
 * Checks how one field cell and its noise value become an RGBA texel. Red and green come from
 * crop, stage and growth, blue from the noise scaled by moisture and darkening, and alpha from the
 * angle. TexelNoise and MoistureShade supply the two factors that FieldTexel takes besides the
 * cell, so they are tested here as well. The crop and angle tests fix the noise at 0.75 and the
 * shade at 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fields/field_texel.h"
#include "platform/math/perlin_noise.h"

namespace game {
namespace {

// The growth percentage of a ripe crop. At 1000 soybeans still get red and green by growth (127,
// 192), while 1001 gives corn 0, 0 and lifts its darkening.
constexpr std::uint16_t kRipe = 1001;

// At cell [0, 0] the noise is at an integer point, where the engine's noise is exactly 0.5, so
// the unshaded brightness is (0.5 + 1) × 0.5 = 0.75 and blue trunc(204 × 0.75) = 153.
TEST(FieldTexel, BrightnessByFertiliserMarkerAndMoisture) {
  const float v = TexelNoise(0, 0);
  // Fatal, because the blue values below are worked out from exactly 0.75.
  ASSERT_EQ(v, 0.75f);
  struct Case {
    const char* what;
    TexelCell cell;
    float moisture;
    int blue;
  };
  // Cell fields are crop, stage, growth percentage, fertiliser and angle. Fertiliser 89 darkens
  // once, while the marker values 90 and 95 darken twice: 153 × 0.8 × 0.8 = 97.92, cut to 97.
  const Case cases[] = {
      {"bare, moisture 50", {CropType::none, 0, 0, 0, 0}, 50, 153},
      {"bare, dry ground: x 1.25", {CropType::none, 0, 0, 0, 0}, 0, 191},     // 191.25
      {"bare, wet ground: x 0.75", {CropType::none, 0, 0, 0, 0}, 100, 114},   // 114.75
      {"bare, moisture 25: x 1.125", {CropType::none, 0, 0, 0, 0}, 25, 172},  // 172.125
      {"bare, moisture 75: x 0.875", {CropType::none, 0, 0, 0, 0}, 75, 133},  // 133.875
      {"fertilised: x 0.8", {CropType::corn, 1, 300, 5, 0}, 50, 122},         // 122.4
      {"fertiliser 89: x 0.8", {CropType::corn, 1, 300, 89, 0}, 50, 122},
      {"marker line: x 0.64", {CropType::none, 0, 0, 90, 0}, 50, 97},  // 97.92
      {"marker over fertiliser", {CropType::wheat, 1, 300, 95, 0}, 50, 97},
      {"ripe crops are not darkened", {CropType::corn, 4, kRipe, 95, 0}, 50, 153},
      {"ripe and dry", {CropType::barley, 3, kRipe, 5, 0}, 0, 191},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldTexel(c.cell, v, MoistureShade(c.moisture)).b, c.blue) << c.what;
}

TEST(FieldTexel, MoistureShadeIsOneAndAQuarterToThreeQuarters) {
  EXPECT_EQ(MoistureShade(0), 1.25f);
  EXPECT_EQ(MoistureShade(50), 1.0f);
  EXPECT_EQ(MoistureShade(100), 0.75f);
  // Over a whole tile, blue at 0 and 100 is the value at 50 times 1.25 and 0.75 before truncation.
  const TexelCell bare{};
  for (int x = 0; x < 256; x += 17)
    for (int z = 0; z < 256; z += 13) {
      const float v = TexelNoise(x, z);
      // The shade multiplies the noise before 204 does. Float rounding depends on that order, and
      // exact equality needs the same product before truncation.
      EXPECT_EQ(FieldTexel(bare, v, MoistureShade(0)).b, static_cast<int>(204.0f * (v * 1.25f)));
      EXPECT_EQ(FieldTexel(bare, v, MoistureShade(100)).b, static_cast<int>(204.0f * (v * 0.75f)));
    }
}

TEST(FieldTexel, RedAndGreenByCropAndStage) {
  struct Case {
    TexelCell cell;
    int r, g;
  };
  // For growing field crops red is 255 - 0.128 × percentage and green 128 + 0.064 × percentage, so
  // 500 gives 191 and 160. Grass, hay and swaths go by stage instead: stage 0 gives 255, 128 and
  // stages 1 and 2 give 0, 255, even when ripe.
  const Case cases[] = {
      {{CropType::none, 0, 0, 0, 0}, 0, 128},
      {{CropType::harvested, 0, 0, 0, 0}, 0, 0},
      {{CropType::straw_mound, 2, 0, 0, 0}, 0, 0},
      {{CropType::harvested_corn, 0, 0, 0, 0}, 0, 0},
      {{CropType::hay, 1, 200, 0, 0}, 0, 255},
      {{CropType::grass, 2, kRipe, 0, 0}, 0, 255},
      {{CropType::hay_mound, 0, 0, 40, 0}, 255, 128},  // a swath lying at stage 0
      {{CropType::hay_mound_dry, 2, 0, 40, 0}, 0, 255},
      {{CropType::grass, 0, 100, 0, 0}, 255, 128},
      {{CropType::corn, 2, 500, 0, 0}, 191, 160},
      {{CropType::corn, 4, kRipe, 0, 0}, 0, 0},
      {{CropType::corn, 0, 0, 0, 0}, 255, 128},
      {{CropType::soybeans, 3, 1000, 0, 0}, 127, 192},
      {{CropType::wheat, 1, 333, 0, 0}, 212, 149},      // 212.376, 149.312
      {{CropType::barley, 3, kRipe, 0, 0}, 0, 0},
      {{CropType::silage, 0, 999, 0, 0}, 127, 191},     // 127.128, 191.936
      {{CropType::feed, 0, 1, 0, 0}, 254, 128},
  };
  for (const Case& c : cases) {
    const engine::Color32 t = FieldTexel(c.cell, 0.75f, 1.0f);
    EXPECT_EQ(t.r, c.r) << "crop " << static_cast<int>(c.cell.crop) << " at " << c.cell.growth_percentage;
    EXPECT_EQ(t.g, c.g) << "crop " << static_cast<int>(c.cell.crop) << " at " << c.cell.growth_percentage;
  }
}

TEST(FieldTexel, AngleCodeWrapsPastAByte) {
  struct Case {
    std::uint16_t angle;
    int alpha;
  };
  // Codes past 255 lose whole multiples of 256: 185 gives 261 - 256 = 5, and 450 gives 636 - 512 =
  // 124.
  const Case cases[] = {{0, 0}, {5, 7}, {90, 127}, {180, 254}, {185, 5}, {270, 125}, {360, 252}, {450, 124}};
  for (const Case& c : cases)
    EXPECT_EQ(FieldTexel({CropType::corn, 1, 100, 0, c.angle}, 0.75f, 1.0f).a, c.alpha) << c.angle;
}

TEST(FieldTexel, NoiseIsTheEnginesZeroToOneNoiseRaisedIntoTheUpperHalf) {
  // Start at the opposite ends so that the first value replaces both.
  float lo = 1, hi = 0;
  const auto& table = TexelNoiseTable();
  for (int x = 0; x < 256; ++x)
    for (int z = 0; z < 256; ++z) {
      // z runs fastest in the table, so x picks the row of 256.
      const float v = table[static_cast<std::size_t>(x) * 256 + z];
      ASSERT_EQ(v, std::clamp((engine::PerlinNoise(x * 0.03f, z * 0.03f) + 1.0f) * 0.5f, 0.0f, 1.0f));
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  // The noise varies over the tile, and bare ground at moisture 50 stays between 102 and 204.
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 1.0f);
  // Catches engine noise that is flat, which the equality and range checks would let through.
  EXPECT_GT(hi - lo, 0.2f);
}

}  // namespace
}  // namespace game
