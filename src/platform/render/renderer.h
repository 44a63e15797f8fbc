#pragma once
// Base of the components that draw a mesh: the materials and the switch that level-of-detail
// groups, zone culling and material swaps turn. Headless nothing is drawn; this is the state a
// window reads.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

class Renderer : public Component {
 public:
  // One material per sub-mesh; entries may be null (drawn with nothing).
  std::vector<std::shared_ptr<Material>> materials;

  // The first material, or null.
  Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
  // Whether a renderer would draw it this frame.
  bool visible() const { return is_active_and_enabled(); }
};

}  // namespace engine
