// The vehicle controller in the game scene: a tractor driven through the virtual axes across a wet
// field and a dry one, and a machine driven off the map that comes home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "fields/field_controller.h"
#include "fields/ground_type.h"
#include "platform/core/log.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"
#include "world/game_fixture.h"
#include "world/templates.h"
#include "world/vehicle_spawn.h"

namespace game::test {
namespace {

using engine::Vector3;

// Drives tractors through the complete game scene by setting the virtual input axes, so that seat,
// controller and wheels work together. Both tests keep one order: register the templates, spawn,
// step 60 frames so the machine settles, take the seat, then set the axes once and let them hold
// while the scene steps. The wet-field test gets its strip from FieldRun and compares two drives
// in separate fixtures; the off-map test watches the position for the jump back home. A step lasts
// 1/30 s, so 30 steps make one second.
constexpr float kDt = 1.0f / 30;

// The start (world x, z) of a run of `length` field cells eastward, with field cells `margin`
// cells either side of it, on any tile; none when the map has no such run.
std::optional<Vector3> FieldRun(const LevelController& level, int length, int margin) {
  for (const auto& ref : level.FieldControllers) {
    const FieldController* tile = ref.get();
    if (!tile || !tile->start_finished || tile->no_field) continue;
    // The bounds keep the sampled cells inside the 256-cell tile: with margin 4, z runs from 4 to
    // 248 and z + dz from 0 to 252. Rows are tried 4 apart and starts 8 apart, so a strip that
    // fits only between those samples is not found.
    for (int z = margin; z < 256 - margin; z += 4)
      for (int x0 = 0; x0 + length < 256; x0 += 8) {
        bool all = true;
        for (int x = x0; x < x0 + length && all; ++x)
          for (int dz = -margin; dz <= margin && all; ++dz)
            all = IsFieldGround(static_cast<std::uint8_t>(tile->cells.growth_data(x, z + dz, FieldLayer::ground_type)));
        if (all) return Vector3(tile->map_offset.x + static_cast<float>(x0), 0, tile->map_offset.y + static_cast<float>(z));
      }
  }
  return std::nullopt;
}

void DriveThroughAxes(engine::Engine& engine, float throttle) {
  engine::VirtualInput& input = engine::VirtualInput::Of(engine);
  input.SetAxis(engine::axis::kThrottle, throttle);
  input.SetAxis(engine::axis::kBrake, 0);
  input.SetAxis(engine::axis::kSteering, 0);
}

TEST(VehicleControllerScenario, AWetFieldSlowsATractorDown) {
  float travelled[2] = {};
  float sunk[2] = {};
  const float moisture[2] = {40, 80};
  for (int wet = 0; wet < 2; ++wet) {
    SCOPED_TRACE(moisture[wet]);
    engine::log::CaptureSink quiet;
    GameFixture game;
    RegisterTemplates(game.engine);
    const std::optional<Vector3> run = FieldRun(*game.level, 90, 4);
    ASSERT_TRUE(run) << "the map has a field 90 m long";
    VehicleParent* vp = SpawnVehicle(game.engine, "Vehicles/Tractor_Mid_2WD", run->x + 5, run->z, 90);
    ASSERT_NE(vp, nullptr);
    auto* vc = vp->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    for (int i = 0; i < 60; ++i) game.engine.Step(kDt);  // settle
    TakeSeat(*game.level, *vc);
    DriveThroughAxes(game.engine, 1);
    const Vector3 start = vp->transform().position();
    for (int i = 0; i < 12 * 30; ++i) {
      // Written again before every step, so the whole drive runs at the chosen moisture even if
      // the scene changes it during a step.
      game.level->globalMoisture = moisture[wet];
      game.engine.Step(kDt);
    }
    travelled[wet] = Vector3::Distance(start, vp->transform().position());
    // Read once after the drive, so this is the largest value among the wheels at the end, not the
    // peak along the way.
    for (const auto& w : vp->wheels) sunk[wet] = std::max(sunk[wet], w->terrain_modifier);
    EXPECT_TRUE(vp->wheels.front()->in_field) << "it drove on the field";
    EXPECT_LT(vc->fuel_level, vc->max_fuel_level) << "on its fuel";
  }
  EXPECT_GT(travelled[0], 30) << "the dry field";
  EXPECT_LT(travelled[1], 0.8f * travelled[0]) << "the wet field slows it";
  EXPECT_GT(travelled[1], 5) << "but it still moves";
  EXPECT_LT(sunk[0], 0.11f);
  EXPECT_GT(sunk[1], 0.3f);
}

TEST(VehicleControllerScenario, AMachineDrivenOffTheMapComesHome) {
  engine::log::CaptureSink quiet;
  GameFixture game;
  RegisterTemplates(game.engine);
  ASSERT_TRUE(game.level->homeLotSpaces);
  const engine::Transform* space = game.level->homeLotSpaces->children().front();
  VehicleParent* vp = SpawnVehicle(game.engine, "Vehicles/Tractor_Large_4WD", 1012, 600, 90);
  ASSERT_NE(vp, nullptr);
  auto* vc = vp->GetComponent<VehicleController>();
  for (int i = 0; i < 60; ++i) game.engine.Step(kDt);
  TakeSeat(*game.level, *vc);
  DriveThroughAxes(game.engine, 1);
  // The frame its body crosses x 1024 the controller sends it home, so no frame ends outside.
  float furthest = 0;
  std::optional<Vector3> back;
  for (int i = 0; i < 30 * 30 && !back; ++i) {
    game.engine.Step(kDt);
    const Vector3 at = vp->transform().position();
    // Being sent home shows as a jump: an earlier frame lay beyond x 1020 and this one is below
    // 1000. A tractor that stalls at 1015 never meets the first condition, so back stays empty and
    // the loop ends after 30 s.
    if (at.x < 1000 && furthest > 1020) back = at;
    furthest = std::max(furthest, at.x);
  }
  ASSERT_TRUE(back) << "it drove off the map and was sent home (furthest east " << furthest << ")";
  const Vector3 lot = space->position();
  EXPECT_LT(std::hypot(back->x - lot.x, back->z - lot.z), 1.0f) << "on the first free home lot space";
  EXPECT_NEAR(back->y, lot.y + vc->vertical_offset, 0.5f);
  // The axis still holds full throttle from the drive out; without this the tractor would drive on
  // from the lot during the 3 s it gets to settle.
  DriveThroughAxes(game.engine, 0);
  for (int i = 0; i < 90; ++i) game.engine.Step(kDt);
  EXPECT_FALSE(OutsideMap(vp->transform().position().x, vp->transform().position().z));
  EXPECT_EQ(vp->groundedWheels, static_cast<int>(vp->wheels.size())) << "it stands on its wheels at home";
}

}  // namespace
}  // namespace game::test
