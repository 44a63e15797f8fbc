#pragma once
// Where a view puts the meshes and textures its draw items name: a graphics backend, or a record
// of them in tests and benchmarks.
#include <span>

#include "platform/math/color32.h"
#include "platform/render/draw_list.h"
#include "platform/render/triangle_mesh.h"

namespace engine {

class RenderResources {
 public:
  virtual ~RenderResources() = default;
  // 0 for an empty mesh.
  virtual MeshId AddMesh(const TriangleMesh& mesh) = 0;
  // width × height texels, row 0 the bottom; kNoTexture when the sizes do not agree.
  virtual TextureId AddTexture(int width, int height, std::span<const Color32> texels) = 0;
  // False (logged) when `texture` is unknown or of another size.
  virtual bool UpdateTexture(TextureId texture, int width, int height, std::span<const Color32> texels) = 0;
};

}  // namespace engine
