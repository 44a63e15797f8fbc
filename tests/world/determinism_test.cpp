// A scripted game of three minutes (a machine driven over the farm, a field worked, the clock at
// day speed 200) ends in the same state every time its seed is the same.
#include <gtest/gtest.h>

#include <cstdint>

#include "fields/field_controller.h"
#include "platform/core/scene.h"
#include "platform/math/quaternion.h"
#include "platform/physics/terrain.h"
#include "vehicles/vehicle_parent.h"
#include "world/game_fixture.h"
#include "world/state_hash.h"
#include "world/vehicle_templates.h"
#include "world/world_tuning.h"

namespace game::test {
namespace {

std::uint64_t PlayScriptedGame(std::uint64_t seed) {
  constexpr float kDt = 1.0f / 20;
  constexpr int kFrames = 3 * 60 * 20;
  GameFixture game(seed);
  StartNewGame(*game.level, 200);
  RegisterVehicleTemplates(game.engine);
  engine::Scene& scene = game.engine.scene();
  const engine::Terrain* terrain = engine::Terrain::Active(scene);
  const engine::Vector3 at{tuning::kHomeSpot.x + 10, 0, tuning::kHomeSpot.z};
  const float ground = terrain ? terrain->SampleHeight(at) + terrain->transform().position().y : 0.0f;
  engine::SceneObject* machine =
      scene.Instantiate("Vehicles/Tractor_Mid_2WD", {at.x, ground + 1, at.z}, engine::Quaternion::Euler(0, 30, 0));
  EXPECT_NE(machine, nullptr);
  VehicleParent* vp = machine ? machine->GetComponent<VehicleParent>() : nullptr;
  FieldController& tile = *game.level->FieldControllers[1].get();
  const engine::Vector3 middle{tile.map_offset.x + 128, 0, tile.map_offset.y + 128};

  for (int frame = 0; frame < kFrames; ++frame) {
    if (vp) {
      const bool driving = frame < 40 * 20;
      vp->SetAccel(driving ? 0.8f : 0.0f);
      vp->SetBrake(driving ? 0.0f : 1.0f);
      vp->SetSteer(frame < 20 * 20 ? 0.3f : -0.2f);
    }
    if (frame == 100) tile.FieldAction(FieldActionType::cultivate, CropType::none, {middle, {6, 1, 1}, 20});
    if (frame == 200) tile.FieldAction(FieldActionType::plant, CropType::corn, {middle, {6, 1, 1}, 20});
    game.engine.Step(kDt);
    game.engine.workers().WaitAll();  // as the runner does: the passes end within their frame
  }
  return StateHash(game.engine);
}

TEST(DeterminismTest, AScriptedGameEndsInTheSameStateHashForTheSameSeed) {
  const std::uint64_t first = PlayScriptedGame(5);
  EXPECT_EQ(PlayScriptedGame(5), first) << "a second game of the same seed in the same process";
  EXPECT_NE(PlayScriptedGame(6), first) << "the hash follows what the seed changes";
}

}  // namespace
}  // namespace game::test
