#pragma once
// Draws a mesh of its own (`shared_mesh`) with its materials, bent by bones in a window; headless
// it is the mesh and the switch.
#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<const Mesh> shared_mesh;  // null draws nothing
};

}  // namespace engine
