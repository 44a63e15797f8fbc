#include "world/player_capsule_template.h"

#include <string>

#include "level/template_kind.h"
#include "multiplayer/multiplayer_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/network_view.h"
#include "platform/net/observed_transform.h"
#include "platform/render/mesh_renderer.h"
#include "ui/text_mesh_lookat.h"

namespace game {
namespace {

// The marker stands at the player's origin (its middle); the tag floats over a head's height.
constexpr float kNameTagHeight = 1.3f;

engine::SceneObject* BuildPlayerCapsule(engine::Scene& scene) {
  const std::string path(MultiplayerController::kPlayerCapsuleTemplate);
  engine::SceneObject* o = scene.CreateObject(path);
  o->AddComponent<engine::NetworkView>();
  o->AddComponent<engine::ObservedTransform>();
  o->AddComponent<engine::MeshRenderer>()->mesh = path + "/Capsule";
  // The first child: hidden on the player's own device.
  engine::SceneObject* tag = scene.CreateObject("NameTag", &o->transform());
  tag->transform().SetLocalPosition({0, kNameTagHeight, 0});
  // On the root, where the network layer announces the object: it names the tag's text.
  o->AddComponent<TextMeshLookat>()->tm = tag->transform();
  return o;
}

}  // namespace

void RegisterPlayerCapsuleTemplate(engine::Engine& engine) {
  engine.templates().Register({.path = std::string(MultiplayerController::kPlayerCapsuleTemplate),
                               .kind = std::string(template_kind::kPlayer),
                               .display_name = "Player",
                               .factory = BuildPlayerCapsule});
}

}  // namespace game
