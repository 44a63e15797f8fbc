#pragma once
// Names of the 32 layers of one engine. Layer 0 is "Default", 2 "Ignore Raycast" and 8 "Ground";
// the game names the rest ("LoadingTriggers") at start.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/layer_mask.h"

namespace engine {

class LayerTable {
 public:
  LayerTable();

  // Names a layer (an empty name clears it). Refused (logged, false) outside 0..31 or for a name
  // that another layer has.
  bool SetName(int layer, std::string name);
  // "" for an unnamed or out-of-range layer.
  const std::string& LayerToName(int layer) const;
  // -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  // Mask of the named layers; unknown names are logged and left out.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kLayerCount> names_;
};

}  // namespace engine
