/*
 * Checks the vehicle rules that are plain functions of their arguments, with no engine or scene
 * running. Most tests push a table of inputs through one or two functions, with rows placed at
 * limits, just past them and at values that would divide by zero. Several expected numbers come
 * from a formula that the rows pin down together, so changing a constant in the rules means
 * recomputing its table. The one piece of shared state is the seed for new identifiers, held by
 * scoped objects inside the test that needs it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "platform/random/guid.h"
#include "vehicles/vehicle_rules.h"

namespace game {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Tiles are 256 m wide and numbered along z first: (600, 300) is column 2, row 1, so 2 × 4 + 1 =
// 9. NaN must count as outside, though it compares false with both limits.
TEST(VehicleRulesTest, TheMapSquareAndItsTiles) {
  struct Case {
    float x, z;
    bool outside;
    std::optional<int> tile;
  };
  const Case cases[] = {
      {0, 0, false, 0},          {255.9f, 0, false, 0},       {256, 0, false, 4},
      {0, 256, false, 1},        {1023.9f, 1023.9f, false, 15}, {600, 300, false, 9},
      {1024, 500, false, {}},    {500, 1024, false, {}},      // on the edge: inside, but on no tile
      {1024.1f, 500, true, {}},  {500, 1024.1f, true, {}},    {-0.1f, 500, true, {}},
      {500, -0.1f, true, {}},    {2000, 2000, true, {}},      {-300, 100, true, {}},
      {kNaN, 500, true, {}},     {500, kNaN, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.z << ")");
    EXPECT_EQ(OutsideMap(c.x, c.z), c.outside);
    EXPECT_EQ(FieldTileNumber(c.x, c.z), c.tile);
  }
}

// Burn is time × rate × share of top speed × load factor: 1 × 2 × 0.5 × 1.25 = 1.25 at half speed.
// The top speed is given in thousands of rpm, so 2.2 stands against 2200.
TEST(VehicleRulesTest, FuelBurnsByEngineSpeedAndLoad) {
  // An engine of 2,200 rpm at the top, over one second at a rate of 2.
  struct Case {
    float rpm, torque;
    float burned;
  };
  const Case cases[] = {
      {2200, 1.0f, 2 * 1.25f},  // top speed, torque 1: the load factor 1.25
      {2200, 2.0f, 2 * 1.5f},   // capped at 1.5
      {2200, 0.0f, 2 * 0.5f},   // at least 0.5
      {1100, 1.0f, 1.25f},      // half the speed, half the fuel
      {-2200, 1.0f, 2 * 1.25f}, // driving backwards burns as forwards; it never refills the tank
      {0, 1.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(FuelBurned(1, 2, c.rpm, 2.2f, c.torque), c.burned) << c.rpm << " rpm, torque " << c.torque;
  EXPECT_EQ(FuelBurned(1, 2, 2200, 0, 1), 0) << "no top speed, no burn";
  EXPECT_FLOAT_EQ(FuelBurned(0.02f, 2, 2200, 2.2f, 1), 0.02f * 2.5f);
  EXPECT_FLOAT_EQ(AgeGained(0.5f, -0.5f), 8) << "reversing ages too";
}

TEST(VehicleRulesTest, LightsAreOnAtNight) {
  struct Case {
    float hour;
    bool on;
  };
  // Both 6 and 18 themselves count as day; the lights are on strictly before and strictly after.
  const Case cases[] = {{0, true}, {5, true}, {5.99f, true}, {6, false}, {12, false},
                        {18, false}, {18.01f, true}, {19, true}, {23.9f, true}};
  for (const Case& c : cases) EXPECT_EQ(LightsOnAt(c.hour), c.on) << "hour " << c.hour;
}

TEST(VehicleRulesTest, UidsAreEightUpperCaseHexDigitsOfANewIdentifier) {
  engine::ScopedGuidSeed seed(7);
  const std::string guid = engine::NewGuid();
  // Seeding with 7 again replays the sequence, so the uid is built from the same identifier as
  // guid and can be compared digit by digit.
  engine::ScopedGuidSeed again(7);
  const std::string uid = NewVehicleUid();
  ASSERT_TRUE(IsVehicleUid(uid)) << uid;
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(uid[i], std::toupper(static_cast<unsigned char>(guid[i]))) << guid;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(NewVehicleUid());
  EXPECT_GT(seen.size(), 195u) << "new ids differ";
  // Empty, one digit short, one too long, lower case, and a letter that isn't hexadecimal.
  for (const char* bad : {"", "1234567", "123456789", "abcdef12", "ABCDEFG1"}) EXPECT_FALSE(IsVehicleUid(bad)) << bad;
}

// The target is steer × max_degrees and a step covers at most 20 × dt. From 30 toward -30 over 1 s
// the angle gets to 10; from 25 toward 30 the gap of 5 is under the 10 allowed, so it stops at 30.
TEST(VehicleRulesTest, ArticulationFollowsTheSteeringAtTwentyDegreesASecond) {
  struct Case {
    float current, steer, max_degrees, dt;
    float after;
  };
  const Case cases[] = {
      {0, 1, 30, 0.5f, 10},    {25, 1, 30, 0.5f, 30},  // arrives exactly
      {0, -0.5f, 40, 2, -20},  {10, 0, 30, 0.1f, 8},   {30, -1, 30, 1, 10},
      {5, 1, 30, 0, 5},        // no time, no change
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ArticulationStep(c.current, c.steer, c.max_degrees, c.dt), c.after)
        << c.current << " toward " << c.steer * c.max_degrees << " over " << c.dt << " s";
}

TEST(VehicleRulesTest, GrainHeapFillsWithTheTank) {
  EXPECT_EQ(GrainFill(0, 9000), 0);
  EXPECT_FLOAT_EQ(GrainFill(4500, 9000), 0.5f);
  EXPECT_EQ(GrainFill(12000, 9000), 1);
  EXPECT_EQ(GrainFill(-5, 9000), 0);
  // Needs its own rule: 100 / 0 is infinite and would clamp to a full heap.
  EXPECT_EQ(GrainFill(100, 0), 0) << "no tank";
}

TEST(VehicleRulesTest, RunningGearSetsTheMudFactor) {
  struct Case {
    float capability;
    RunningGear gear;
    float k;
  };
  // The factors are powers of e: -0.2 for tracks, -0.1 for duals, +0.1 for narrow wheels, and the
  // capability itself, as in e^0.5 = 1.6487. The gear offsets don't add up; the first match is
  // used.
  const Case cases[] = {
      {0, {}, 1},
      {0, {.tracks = true}, 0.8187308f},
      {0, {.duals = true}, 0.9048374f},
      {0, {.narrow = true}, 1.1051709f},
      {0, {.tracks = true, .duals = true, .narrow = true}, 0.8187308f},  // tracks first
      {0, {.duals = true, .narrow = true}, 0.9048374f},                  // then duals
      {0.5f, {}, 1.6487213f},
  };
  for (const Case& c : cases) EXPECT_NEAR(MudFactor(c.capability, c.gear), c.k, 1e-6f);
}

TEST(VehicleRulesTest, MudFromMoistureAndSnow) {
  struct Moisture {
    float moisture;
    bool easy;
    float mud;
  };
  // Mud rises from 0 at moisture 50 to 1 at 100, so 75 gives 0.5, and the easy setting halves it.
  const Moisture wet[] = {{0, false, 0},   {50, false, 0},    {60, false, 0.2f}, {75, false, 0.5f},
                          {75, true, 0.25f}, {100, false, 1},  {140, false, 1},   {100, true, 0.5f}};
  for (const Moisture& c : wet) EXPECT_FLOAT_EQ(FieldMud(c.moisture, c.easy), c.mud) << c.moisture;

  struct Snow {
    float level;
    std::optional<float> mud;
  };
  // Below 45 there is no value at all, which differs from the zero mud at 45. Above that it is
  // (level - 45) / 100, at most 0.5.
  const Snow snow[] = {{40, {}}, {44, {}}, {45, 0}, {95, 0.5f}, {200, 0.5f}, {70, 0.25f}};
  for (const Snow& c : snow) {
    const std::optional<float> got = SnowMud(c.level);
    ASSERT_EQ(got.has_value(), c.mud.has_value()) << c.level;
    if (got) { EXPECT_NEAR(*got, *c.mud, 1e-5f) << c.level; }
  }
}

TEST(VehicleRulesTest, MudDragAndEasing) {
  struct Case {
    float a, k;
    bool winter;
    float base;
    float drag;
  };
  // Uncapped drag is e^(6.39 × a × k) / 100. At a = 1.2 that would be about 21, so the summer cap
  // of 6 applies.
  const Case cases[] = {
      {0.5f, 1, false, 0, 0.2441f},      // e^3.195 / 100
      {1, 1, false, 0, 5.9586f},         // just below the summer cap
      {1.2f, 1, false, 0, 6},            // capped
      {2, 1, true, 0, 10},               // four wheels deep in snow: capped at 10
      {0.1f, 0.9f, true, 0, 0.0178f},    // e^(0.9 × 0.639) / 100
      {0.1f, 1, false, 0.5f, 0.5f},      // never below the base drag
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MudDrag(c.a, c.k, c.winter, c.base), c.drag, 2e-4f) << "a " << c.a << (c.winter ? " winter" : "");
  EXPECT_EQ(MudEase(0.02f, 0), 0) << "a standing machine keeps its wheels' mud";
  EXPECT_FLOAT_EQ(MudEase(0.02f, 10), 0.02f);
  EXPECT_EQ(MudEase(1, 50), 1);
}

TEST(VehicleRulesTest, AngleSignedTakesItsSignFromTheAxis) {
  const engine::Vector3 up{0, 1, 0};
  EXPECT_NEAR(AngleSigned({0, 0, 1}, {1, 0, 0}, up), 90, 1e-4f);
  EXPECT_NEAR(AngleSigned({1, 0, 0}, {0, 0, 1}, up), -90, 1e-4f);
  // Opposite vectors have a zero cross product and so no sign of their own; the result must be
  // +180, not -180.
  EXPECT_NEAR(AngleSigned({0, 0, 1}, {0, 0, -1}, up), 180, 1e-4f);
  EXPECT_NEAR(AngleSigned({0, 0, 1}, {0, 0, 1}, up), 0, 1e-4f);
}

}  // namespace
}  // namespace game
