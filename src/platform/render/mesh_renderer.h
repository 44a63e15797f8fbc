#pragma once
// Draws its object's mesh with its materials while the component is enabled and its object
// active. The mesh is the MeshFilter's on the same object where there is one; `mesh` names a
// generated surface otherwise (field tiles, tire marks).
#include <string>

#include "platform/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  std::string mesh;  // resource path of the mesh drawn without a MeshFilter; may be empty
};

}  // namespace engine
