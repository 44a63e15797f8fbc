#include "visibility/material_loader.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/render/resources.h"

namespace game {

void MaterialLoader::Start() { texture_name = use_maintex ? "_MainTex" : "_DiffuseAO"; }

void MaterialLoader::Update() {
  if (engine::MeshRenderer* r = mr.get(); r && !swap_texture_only) {
    if (r->enabled() != showing_full) SwapMaterial(r->enabled());
  } else if (engine::SkinnedMeshRenderer* s = smr.get(); s && swap_texture_only) {
    if (s->enabled() != showing_full) SwapTexture(s->enabled());
  }
}

// A resource that does not load leaves the renderer as it was (logged by the resources); the
// state still follows the switch, so a missing one is not asked for again every frame.
void MaterialLoader::SwapMaterial(bool full) {
  showing_full = full;
  auto material = engine::Resources::Of(engine()).LoadMaterial(full ? full_material_path : lod_material_path);
  if (!material) return;
  if (mr->materials.empty()) mr->materials.push_back(std::move(material));
  else mr->materials.front() = std::move(material);
}

void MaterialLoader::SwapTexture(bool full) {
  showing_full = full;
  const std::size_t index = mat_index >= 1 ? static_cast<std::size_t>(mat_index) : 0;
  if (index >= smr->materials.size() || !smr->materials[index]) {
    engine::log::Error("MaterialLoader \"{}\": its renderer has no material {}", name(), index);
    return;
  }
  auto texture = engine::Resources::Of(engine()).LoadTexture(full ? full_material_path : lod_material_path);
  if (!texture) return;
  std::shared_ptr<engine::Material>& target = smr->materials[index];
  if (!texture_material_own_) {
    target = std::make_shared<engine::Material>(*target);
    texture_material_own_ = true;
  }
  target->SetTexture(texture_name, std::move(texture));
}

}  // namespace game
