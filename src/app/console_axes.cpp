/*
 * Sets virtual input axes at once, remembers the game time each is due back at 0, and zeroes them
 * when a holder's frame callback reaches ReleaseDue. Commands get the holder through MachineAxes
 * or PlayerAxes.
 */
#include "app/console_axes.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"

namespace app {

void ConsoleAxesHold::Hold(std::string_view axis, float value, double until) {
  engine::VirtualInput::Of(engine()).SetAxis(axis, value);
  // One entry per axis: a second Hold replaces the end time, even with an earlier one.
  until_[std::string(axis)] = until;
}

void ConsoleAxesHold::ReleaseDue() {
  const double now = time().time_as_double();
  engine::VirtualInput& input = engine::VirtualInput::Of(engine());
  for (auto it = until_.begin(); it != until_.end();) {
    if (now < it->second) {
      ++it;
      continue;
    }
    input.SetAxis(it->first, 0);
    it = until_.erase(it);
  }
}

namespace {

template <class T>
T& HolderOf(ConsoleContext& context, const char* tag) {
  // The tag leads later calls to the same holder, so its pending releases stay in one map.
  engine::SceneObject* holder = context.engine.scene().FindWithTag(tag);
  if (!holder) {
    holder = context.engine.scene().CreateObject(tag);
    holder->SetTag(tag);
  }
  auto* hold = holder->GetComponent<T>();
  return hold ? *hold : *holder->AddComponent<T>();
}

}  // namespace

AxesReleasedBeforeMachines& MachineAxes(ConsoleContext& context) {
  return HolderOf<AxesReleasedBeforeMachines>(context, "ConsoleInput");
}
AxesReleasedAfterFrame& PlayerAxes(ConsoleContext& context) {
  return HolderOf<AxesReleasedAfterFrame>(context, "ConsolePlayerInput");
}

}  // namespace app
