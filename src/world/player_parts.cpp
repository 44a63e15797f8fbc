/*
 * Builds the player's side of a scene once and wires it together. AddPlayer makes the character
 * and its eyes, the follow camera, the rope and the guidance line, then hands them to a PlayerSeat
 * on the level's object. The level and the interface get references to the same objects, so what
 * the seat shows or hides is what they see.
 */
#include "world/player_parts.h"

#include <string>

#include "level/level_controller.h"
#include "level/player_walker.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "ui/interface_controller.h"
#include "vehicles/camera_switcher.h"
#include "vehicles/gps_line.h"
#include "vehicles/smooth_follow.h"
#include "vehicles/tow_rope.h"
#include "world/player_seat.h"
#include "world/world_tuning.h"

namespace game {

namespace {

// The character's origin stands this high over the ground, its eyes at tuning::kEyeHeight.
constexpr float kCharacterCentre = 1.0f;
constexpr float kWalkSpeed = 4;  // metres a second
// The guidance line as drawn.
constexpr float kGuidanceWidth = 0.15f;

// Both player cameras carry the main camera tag; the follow camera's object is switched off right
// after it is made.
engine::SceneObject& MainCamera(engine::Scene& scene, std::string name, engine::Transform* parent) {
  engine::SceneObject* o = scene.CreateObject(std::move(name), parent);
  o->SetTag(std::string(engine::kMainCameraTag));
  o->AddComponent<engine::Camera>();
  return *o;
}

}  // namespace

PlayerSeat& AddPlayer(engine::Scene& scene, LevelController& level, InterfaceController& interface) {
  engine::SceneObject* player = scene.CreateObject("Player");
  player->transform().SetPosition(tuning::kHomeSpot + engine::Vector3(0, kCharacterCentre, 0));
  engine::SceneObject& eyes = MainCamera(scene, "PlayerCamera", &player->transform());
  // Local to the character's origin, so the centre height is taken off: eyes 1.7 m over the ground
  // would sit at 0.7.
  eyes.transform().SetLocalPosition({0, tuning::kEyeHeight - kCharacterCentre, 0});
  auto* walker = player->AddComponent<PlayerWalker>();
  walker->camera = eyes.transform();
  walker->walk_speed = kWalkSpeed;
  walker->centre_height = kCharacterCentre;
  level.Player = player;
  level.PlayerCamera = &eyes;

  engine::SceneObject& external = MainCamera(scene, "ExternalCamera", nullptr);
  auto* follow = external.AddComponent<SmoothFollow>();
  external.SetActive(false);
  interface.ExternalCamera = follow;

  engine::SceneObject* rope_object = scene.CreateObject("TowRope");
  auto* rope = rope_object->AddComponent<TowRope>();
  rope_object->SetActive(false);
  // The level holds the rope's object, whose active state tells whether it is tied; the seat holds
  // the TowRope component on it.
  level.rope = rope_object;

  engine::SceneObject& lo = level.object();
  auto* line = lo.AddComponent<engine::LineRenderer>();
  line->width = kGuidanceWidth;
  // Only the renderer is disabled, since it shares its object with the level controller.
  line->SetEnabled(false);
  auto* gps = lo.AddComponent<GPSLine>();
  gps->LR = line;

  // Placed on the level's object and not on the character, which is switched off while driving.
  auto* seat = lo.AddComponent<PlayerSeat>();
  seat->level = level;
  seat->walker = walker;
  seat->follow = follow;
  seat->gps = gps;
  seat->rope = rope;
  seat->switcher = lo.AddComponent<CameraSwitcher>();
  interface.camera_switcher = seat->switcher;
  interface.player = engine::Ref<PlayerDoor>(seat, *seat);
  interface.controls = engine::Ref<PlayerControls>(seat, *seat);
  return *seat;
}

}  // namespace game
