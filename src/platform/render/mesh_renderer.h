#pragma once
// Draws its object's mesh with its materials while the component is enabled and its object
// active. Headless nothing is drawn; the flag and the materials are the state others read and
// switch (zone culling, material swaps).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string mesh;  // resource path of the mesh drawn; may be empty
  // One material per sub-mesh; entries may be null (drawn with nothing).
  std::vector<std::shared_ptr<Material>> materials;

  // The first material, or null.
  Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
  // Whether a renderer would draw it this frame.
  bool visible() const { return is_active_and_enabled(); }
};

}  // namespace engine
