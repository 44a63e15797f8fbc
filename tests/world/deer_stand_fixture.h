#pragma once
// A hunting stand for the game scene's tests: its entrance on the ground and its seat up in it,
// added to the level's stands.
#include "farm/deer_stand.h"
#include "level/level_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "world/game_fixture.h"

namespace game::test {

inline DeerStand& AddStand(GameFixture& g, const engine::Vector3& entrance, const engine::Vector3& interior) {
  engine::Scene& scene = g.engine.scene();
  engine::SceneObject* o = scene.CreateObject("DeerStand");
  auto* stand = o->AddComponent<DeerStand>();
  engine::SceneObject* e = scene.CreateObject("Entrance", &o->transform());
  e->transform().SetPosition(entrance);
  engine::SceneObject* i = scene.CreateObject("Interior", &o->transform());
  i->transform().SetPosition(interior);
  stand->entrance = &e->transform();
  stand->interior = &i->transform();
  g.level->deer_stands.emplace_back(stand);
  return *stand;
}

}  // namespace game::test
