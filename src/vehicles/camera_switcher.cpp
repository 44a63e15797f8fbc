#include "vehicles/camera_switcher.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/gamepad.h"

namespace game {

void CameraSwitcher::Flip() {
  for (engine::SceneObject* camera : {ExternalCamera.get(), InteriorCamera.get()})
    if (camera) camera->SetActive(!camera->active_self());
}

void CameraSwitcher::Update() {
  // Read without making the gamepad: a game that never saw one has no press to flip on.
  const auto* pad = engine().GetSubsystem<engine::Gamepad>();
  if (pad && pad->Pressed(engine::GamepadButton::dpad_left)) Flip();
}

}  // namespace game
