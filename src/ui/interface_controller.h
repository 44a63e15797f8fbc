#pragma once
// The one user-interface controller. For now the parts the level needs: its settings levels, the
// timed message list through which every part of the game reports to the player, and the search
// for a free home lot space with the return of a machine to it. It has no screens, buttons or
// panels yet.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/level_interface.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class LevelController;
class VehicleController;

class InterfaceController : public engine::Component, public LevelInterface {
 public:
  static constexpr int kExecutionOrder = order::kInterface;
  engine::Ref<LevelController> LC;

  // Settings levels, 0 low, 1 medium, 2 high; chosen at start-up from the display.
  int qualityLevel = 0;
  int resolutionLevel = 0;
  void SetSettingsLevels(int quality_level, int resolution_level) override;

  // The queued messages by id, in the order queued: text, and remaining lifetime in seconds. Both
  // always hold the same ids in the same order.
  std::vector<std::pair<std::string, std::string>> message_array_messages;
  std::vector<std::pair<std::string, float>> message_array_times;
  // The lines shown this frame, each "-" + text + "\n".
  std::string MessagePanelText;

  // Queues `message` under `id` for `time` seconds. While `id` is queued another call with it is
  // ignored (its text and time are dropped), so a caller may repeat the call every frame.
  void AddMessage(std::string_view id, std::string_view message, float time) override;
  bool HasMessage(std::string_view id) const;
  // The texts queued now, in order.
  std::vector<std::string> QueuedMessages() const;
  // One interface frame of the list: writes every queued message into MessagePanelText, counts
  // its lifetime down by `frame_time` and drops it once that is below 0 (so it shows in that
  // frame too). A lifetime of 0 shows for exactly one frame.
  void TickMessages(float frame_time);

  // Home lot spaces are tested with a box of these half sizes, this high above the space.
  static constexpr float kSpaceHalfWidth = 5;
  static constexpr float kSpaceHalfHeight = 1;
  static constexpr float kSpaceLift = 1.5f;

  // The first of the level's home lot spaces (children of `homeLotSpaces`, in order) whose box
  // touches no collider on any layer but "Ignore Raycast" (triggers as the physics setting says);
  // null when every space is taken or there is no level.
  engine::Transform* FindHomeLotSpace() const;
  // Puts `equipment` on `space`, `vertical_offset` metres above it with the space's rotation,
  // with the velocities of its rigid body (if it has one) zeroed before and after the move.
  static void PlaceAtHomeLotSpace(engine::Transform& equipment, const engine::Transform& space, float vertical_offset);
  // Sends a machine to the first free home lot space (FindHomeLotSpace); with none free, or no
  // machine, nothing happens. The worker is dismissed, its implements unhitched and it is untied
  // from a trailer, the wheels come on, the machine is put down `vertical_offset` above the space
  // still, its ground reference follows, and its wheels forget their contacts. (The tow rope comes
  // with its part; implements come home through the implements' own host.)
  void ResetEquipmentHome(VehicleController* vc);

  void Update() override;
};

}  // namespace game
