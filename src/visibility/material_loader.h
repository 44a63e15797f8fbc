#pragma once
// Beside a renderer that a level-of-detail group switches: holds the full material (or texture)
// only while the renderer is on, and the cheap one from the resources while it is off. Swaps only
// when the renderer's switch changes, never every frame. Material mode (`mr` set, not
// `swap_texture_only`) replaces `mr`'s first material; texture mode (`smr` set and
// `swap_texture_only`) replaces the texture `texture_name` of one of `smr`'s materials, which is
// first made this renderer's own copy so that other renderers of the material keep theirs.
#include <string>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace game {

class MaterialLoader : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVisibility;

  engine::Ref<engine::MeshRenderer> mr;           // may be null
  engine::Ref<engine::SkinnedMeshRenderer> smr;   // may be null
  std::string full_material_path;  // resource path of the full material, or in texture mode the full texture
  std::string lod_material_path;   // the same for the cheap one
  bool swap_texture_only = false;
  int mat_index = 0;  // which material of `smr` in texture mode; below 1 the first
  bool use_maintex = false;
  bool showing_full = false;  // runtime
  std::string texture_name;   // runtime: "_MainTex" with `use_maintex`, else "_DiffuseAO"

  void Start() override;
  void Update() override;

 private:
  void SwapMaterial(bool full);
  void SwapTexture(bool full);
  bool texture_material_own_ = false;  // the target material is this renderer's copy
};

}  // namespace game
