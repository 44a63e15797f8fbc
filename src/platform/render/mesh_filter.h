#pragma once
// Holds the mesh that the MeshRenderer on the same object draws; null draws nothing.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
