#pragma once
// Draws a DrawList with OpenGL 3.3 core in the current context: meshes and textures uploaded once
// and named by the ids given here, one shader that lights with the sun and the ambient, fogs to
// the sky colour and whitens upward faces by the snow. Main thread, with the context current.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/color32.h"
#include "platform/render/draw_list.h"
#include "platform/render/triangle_mesh.h"
#include "platform/render/render_resources.h"

namespace engine {

class GlRenderer final : public RenderResources {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shader; false (with the compiler's log) when the context cannot.
  bool Init(std::string& error);

  MeshId AddMesh(const TriangleMesh& mesh) override;
  // Textures are sampled linearly with edge clamping.
  TextureId AddTexture(int width, int height, std::span<const Color32> texels) override;
  bool UpdateTexture(TextureId texture, int width, int height, std::span<const Color32> texels) override;

  // Draws into a frame of width × height pixels of its own instead of the window's (for
  // screenshots: no window's pixels may be hidden or of another size). False when the context
  // cannot make one.
  bool UseOffscreenFrame(int width, int height, std::string& error);

  // Clears to the sky, draws every item into the viewport of width × height pixels, then the
  // overlay's rectangles over them.
  void Draw(const DrawList& list, int width, int height);
  // Waits until the drawing has finished (for timing).
  void Finish();
  // The pixels of the frame drawn into, row by row from the top.
  std::vector<Color32> ReadPixels(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
