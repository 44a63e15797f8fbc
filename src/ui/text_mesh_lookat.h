#pragma once
// The name tag over another player's marker: its text is the name of the player whose device
// created the marker, set once when the network layer creates it here, and each frame it turns to
// face the main camera (then half a turn about its own up axis, so the text reads the right way
// round). The engine draws no 3D text, so the name is state: `name`, on the transform `tm`.
#include <string>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class TextMeshLookat : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kInterface;

  engine::Ref<engine::Transform> tm;  // the text's transform (scene value); its own when null
  std::string name;                   // the text shown

  void OnNetworkCreated(const engine::NetworkSpawnInfo& info) override;
  void LateUpdate() override;

 private:
  engine::Transform& Text();
};

}  // namespace game
