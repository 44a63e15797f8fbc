// The name tag over another player's marker: the creator's name, and the text turned to face the
// camera without being mirrored.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/vector3.h"
#include "platform/net/network_spawn_info.h"
#include "platform/render/camera.h"
#include "ui/text_mesh_lookat.h"

namespace game::test {
namespace {

TEST(NameTag, TakesTheCreatorsNameAndTurnsItsBackToTheCamera) {
  struct Case {
    engine::Vector3 tag, camera;
  };
  const Case cases[] = {{{0, 2, 0}, {0, 2, -10}}, {{5, 1, 5}, {-3, 4, 9}}, {{0, 0, 0}, {10, 0, 0}}};
  for (const Case& c : cases) {
    engine::Engine engine;
    TextMeshLookat* tag = nullptr;
    engine::SceneObject* camera = nullptr;
    engine.scene().Build([&](engine::Scene& scene) {
      camera = scene.CreateObject("Camera");
      camera->SetTag(std::string(engine::kMainCameraTag));
      camera->transform().SetPosition(c.camera);
      engine::SceneObject* marker = scene.CreateObject("PlayerCapsule");
      marker->transform().SetPosition(c.tag);
      tag = marker->AddComponent<TextMeshLookat>();
    });
    engine::NetworkSpawnInfo info;
    info.creator_name = "Ada";
    tag->OnNetworkCreated(info);
    EXPECT_EQ(tag->name, "Ada");
    engine.Step(0.1f);
    // Turned half round from looking at the camera, the text's front faces away from it, so its
    // face (drawn on its back, as 3D text is) reads the right way from the camera.
    const engine::Vector3 away = (c.tag - c.camera).Normalized();
    const engine::Vector3 forward = tag->transform().forward();
    EXPECT_NEAR(engine::Vector3::Dot(forward, away), 1, 1e-4f);
  }
}

}  // namespace
}  // namespace game::test
