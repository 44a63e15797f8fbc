/*
 * Keeps the player's message queue, stores settings, and returns a machine to a free space on the
 * home lot. Messages sit in two parallel lists, texts and remaining times, which AddMessage
 * extends together and TickMessages shortens together, so one index serves both. The trip home
 * first searches for a space, then frees the machine of worker and hitches, and moves it last.
 */
#include "ui/interface_controller.h"

#include <algorithm>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widget.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"

namespace game {

void InterfaceController::AddMessage(std::string_view id, std::string_view message, float time) {
  if (HasMessage(id)) return;
  message_array_messages.emplace_back(id, message);
  message_array_times.emplace_back(id, time);
}

void InterfaceController::SetSettingsLevels(int quality_level, int resolution_level) {
  qualityLevel = quality_level;
  resolutionLevel = resolution_level;
}

void InterfaceController::SetTouchPadSensitivity(float sensitivity) {
  playerTouchPad.sensitivityMultiplier = sensitivity;
  vehicleTouchPad.sensitivityMultiplier = sensitivity;
}

void InterfaceController::ShowStartMenu() {
  if (engine::Widget* menu = widgets.StartMenuPanel) menu->active = true;
  if (engine::Widget* label = widgets.loading_text_label) label->active = false;
}

bool InterfaceController::HasMessage(std::string_view id) const {
  return std::any_of(message_array_messages.begin(), message_array_messages.end(),
                     [&](const auto& m) { return m.first == id; });
}

// Returns copies, so the result stays usable after TickMessages drops entries.
std::vector<std::string> InterfaceController::QueuedMessages() const {
  std::vector<std::string> texts;
  texts.reserve(message_array_messages.size());
  for (const auto& m : message_array_messages) texts.push_back(m.second);
  return texts;
}

void InterfaceController::TickMessages(float frame_time) {
  MessagePanelText.clear();
  for (size_t i = 0; i < message_array_messages.size();) {
    MessagePanelText += "-" + message_array_messages[i].second + "\n";
    // Indexing by i relies on both lists having the same order. With 1 s left and frames of 0.4 s
    // the time goes 0.6, 0.2, -0.2, so the text is shown in three frames.
    float& left = message_array_times[i].second;
    left -= frame_time;
    if (left < 0) {
      // Erasing moves the next message into slot i, so i advances only in the other branch;
      // otherwise that message would miss this frame's text and countdown.
      message_array_messages.erase(message_array_messages.begin() + static_cast<std::ptrdiff_t>(i));
      message_array_times.erase(message_array_times.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

engine::Transform* InterfaceController::FindHomeLotSpace() const {
  if (!LC || !LC->homeLotSpaces) return nullptr;
  engine::Physics& physics = engine::Physics::Of(engine());
  const engine::Vector3 half(kSpaceHalfWidth, kSpaceHalfHeight, kSpaceHalfWidth);
  for (engine::Transform* space : LC->homeLotSpaces->children()) {
    // The box reaches from 0.5 m to 2.5 m above the space's origin, so a flat ground collider at
    // the origin's height does not make the space count as taken.
    const engine::Vector3 center = space->position() + engine::Vector3::Up() * kSpaceLift;
    // The box is 10 m square and stays aligned to the world axes, whatever the space's rotation.
    if (!physics.CheckBox(center, half, engine::Quaternion::Identity(), engine::kDefaultRaycastLayers)) return space;
  }
  return nullptr;
}

void InterfaceController::PlaceAtHomeLotSpace(engine::Transform& equipment, const engine::Transform& space,
                                              float vertical_offset) {
  engine::RigidBody* body = equipment.object().GetComponent<engine::RigidBody>();
  auto stop = [body] {
    if (!body) return;
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
  };
  stop();
  equipment.SetPositionAndRotation(space.position() + engine::Vector3::Up() * vertical_offset, space.rotation());
  stop();
}

void InterfaceController::ResetEquipmentHome(VehicleController* vc) {
  // Searched before anything is changed, so with a full lot the machine keeps its worker and
  // hitches.
  engine::Transform* space = FindHomeLotSpace();
  if (!space || !vc) return;
  vc->DismissWorker();
  if (VehicleHitches* hitches = vc->hitching.get()) {
    // Whatever hangs on it comes off here (the loader tool or the main implement first, then the
    // other), and it is untied from a trailer; the other devices are not told.
    hitches->DisconnectImplement(true);
    hitches->DisconnectImplement(true);
    if (hitches->is_attached_trailer) hitches->AttachDetachToTrailer();
  }
  VehicleParent* vp = vc->VP.get();
  if (vp) vp->EnableWheels();
  PlaceAtHomeLotSpace(vc->transform(), *space, vc->vertical_offset);
  if (vp) {
    if (vp->norm) vp->norm->SetPosition(vc->transform().position());
    // Comes after the move, so that contacts from the old place are not carried to the new one.
    vp->WheelsTeleport();
  }
}

}  // namespace game
