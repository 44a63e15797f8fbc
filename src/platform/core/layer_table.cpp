/*
 * Keeps the layer names in an array indexed by layer number and finds a layer by linear search.
 * SetName keeps non-empty names unique, so a name leads to one layer at most.
 */
#include "platform/core/layer_table.h"

#include "platform/core/log.h"

namespace engine {

LayerTable::LayerTable() {
  names_[kDefaultLayer] = "Default";
  names_[kIgnoreRaycastLayer] = "Ignore Raycast";
  names_[kGroundLayer] = "Ground";
}

bool LayerTable::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Error("Layer {} refused: layers are 0 to {}", layer, kLayerCount - 1);
    return false;
  }
  // Several layers may be unnamed at once, so only a real name is checked. Giving a layer the name
  // it already has succeeds.
  if (!name.empty()) {
    int other = NameToLayer(name);
    if (other >= 0 && other != layer) {
      log::Error("Layer name \"{}\" refused for layer {}: layer {} has it", name, layer, other);
      return false;
    }
  }
  names_[layer] = std::move(name);
  return true;
}

const std::string& LayerTable::LayerToName(int layer) const {
  // Static because the caller gets a reference, which must outlive this call.
  static const std::string kNone;
  return layer >= 0 && layer < kLayerCount ? names_[layer] : kNone;
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Without this test an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  // "Default" and "Ground" give bits 0 and 8: 1 | 256 = 257.
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0)
      log::Warning("Unknown layer \"{}\" left out of a mask", name);
    else
      mask = mask | LayerMask::Of(layer);
  }
  return mask;
}

}  // namespace engine
