#include "ui/interface_controller.h"

#include <algorithm>

#include "platform/core/time.h"

namespace game {

void InterfaceController::AddMessage(const std::string& id, const std::string& message, float time) {
  if (HasMessage(id)) return;
  message_array_messages.emplace_back(id, message);
  message_array_times.emplace_back(id, time);
}

bool InterfaceController::HasMessage(const std::string& id) const {
  return std::any_of(message_array_messages.begin(), message_array_messages.end(),
                     [&](const auto& m) { return m.first == id; });
}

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
    float& left = message_array_times[i].second;
    left -= frame_time;
    if (left < 0) {
      message_array_messages.erase(message_array_messages.begin() + static_cast<std::ptrdiff_t>(i));
      message_array_times.erase(message_array_times.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void InterfaceController::Update() { TickMessages(time().delta_time()); }

}  // namespace game
