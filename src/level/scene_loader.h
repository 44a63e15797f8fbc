#pragma once
// Brings the game scene up 0.2 s after it starts. It loads once: a second load would build a
// second level.
#include <string>

#include "order/execution_order.h"
#include "platform/core/component.h"

namespace game {

class SceneLoader : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kStartUp;
  std::string scene_name;  // the scene to load (setting)
  float timer = 0;         // s since it started
  bool loaded = false;

  void Update() override;
};

}  // namespace game
