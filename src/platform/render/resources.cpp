/*
 * Maps declared paths to factories and caches what they make. Declaring makes nothing: materials
 * and textures are made at their first load, meshes in BeginFrame once a request has waited its
 * frames. Later loads share the cached object until UnloadUnusedAssets finds that the cache is its
 * sole owner. Paths must be declared before they are loaded; an unknown one is logged and yields
 * nothing.
 */
#include "platform/render/resources.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

template <class Table, class Factory>
bool Declare(Table& table, std::string path, Factory make, int load_frames, const char* kind) {
  if (path.empty() || !make || load_frames < 1) {
    log::Error("{} \"{}\" not declared: it needs a path, a factory and at least one load frame", kind, path);
    return false;
  }
  // The first declaration of a path stands, so a factory is never replaced under objects already
  // made from it.
  if (table.contains(path)) {
    log::Error("{} \"{}\" not declared: that path is declared already", kind, path);
    return false;
  }
  // The path is moved only here, after the messages above can no longer need it. The null marks
  // the entry as not loaded.
  table.emplace(std::move(path), typename Table::mapped_type{std::move(make), load_frames, nullptr});
  return true;
}

template <class Table>
int FreeUnused(Table& table) {
  int freed = 0;
  // A use count of 1 means that the table holds the only reference. The entry and its factory
  // stay, so a later load makes the object again.
  for (auto& [path, entry] : table)
    if (entry.loaded && entry.loaded.use_count() == 1) {
      entry.loaded.reset();
      ++freed;
    }
  return freed;
}

}  // namespace

Resources& Resources::Of(Engine& engine) {
  if (auto* held = engine.GetSubsystem<Resources>()) return *held;
  return *engine.AddSubsystem(std::make_unique<Resources>());
}

bool Resources::AddMesh(std::string path, MeshFactory make, int load_frames) {
  return Declare(meshes_, std::move(path), std::move(make), load_frames, "Mesh");
}
bool Resources::AddMaterial(std::string path, MaterialFactory make) {
  return Declare(materials_, std::move(path), std::move(make), 1, "Material");
}
bool Resources::AddTexture(std::string path, TextureFactory make) {
  return Declare(textures_, std::move(path), std::move(make), 1, "Texture");
}
bool Resources::HasMesh(std::string_view path) const { return meshes_.find(path) != meshes_.end(); }

std::shared_ptr<const MeshRequest> Resources::LoadMeshAsync(std::string_view path) {
  auto request = std::make_shared<MeshRequest>();
  request->path_ = std::string(path);
  auto it = meshes_.find(path);
  // A mesh already in the cache waits just as long. An unknown path waits one frame and is
  // reported in BeginFrame, not here.
  request->frames_left_ = it == meshes_.end() ? 1 : it->second.load_frames;
  // The list shares ownership, so the load goes on even if the caller drops its request.
  pending_.push_back(request);
  return request;
}

void Resources::BeginFrame() {
  // Finished requests leave the list before their mesh is made, so a factory may not start loads.
  std::vector<std::shared_ptr<MeshRequest>> finishing;
  std::erase_if(pending_, [&](const std::shared_ptr<MeshRequest>& r) {
    // Counts down once a frame: with load_frames 3, the third BeginFrame after the request
    // finishes it.
    if (--r->frames_left_ > 0) return false;
    finishing.push_back(r);
    return true;
  });
  for (const auto& r : finishing) {
    // Set before the lookup, so a request for an unknown path also ends and its waiter is not left
    // polling for ever.
    r->done_ = true;
    auto it = meshes_.find(r->path_);
    if (it == meshes_.end()) {
      log::Error("Mesh \"{}\" is not among the game's resources: nothing loaded", r->path_);
      continue;
    }
    // Made by the first request to finish; others for the same path, even in this same frame,
    // share that mesh.
    if (!it->second.loaded) it->second.loaded = std::make_shared<const Mesh>(it->second.make());
    r->mesh_ = it->second.loaded;
  }
}

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
  auto it = materials_.find(path);
  if (it == materials_.end()) {
    log::Error("Material \"{}\" is not among the game's resources", path);
    return nullptr;
  }
  // Every caller gets the same Material, so a property set through one shows for all; copy it to
  // change one alone.
  if (!it->second.loaded) it->second.loaded = std::make_shared<Material>(it->second.make());
  return it->second.loaded;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  auto it = textures_.find(path);
  if (it == textures_.end()) {
    log::Error("Texture \"{}\" is not among the game's resources", path);
    return nullptr;
  }
  if (!it->second.loaded) it->second.loaded = it->second.make();
  // A factory may return null. Nothing is cached then, so the next load calls it again.
  if (!it->second.loaded) log::Error("Texture \"{}\" could not be made", path);
  return it->second.loaded;
}

// A texture that a living material still holds has a second owner and is kept.
int Resources::UnloadUnusedAssets() { return FreeUnused(meshes_) + FreeUnused(materials_) + FreeUnused(textures_); }

bool Resources::IsMeshLoaded(std::string_view path) const {
  auto it = meshes_.find(path);
  // True only while the mesh is cached; HasMesh tells whether the path is declared at all.
  return it != meshes_.end() && it->second.loaded;
}

int Resources::loaded_mesh_count() const {
  return static_cast<int>(std::count_if(meshes_.begin(), meshes_.end(), [](const auto& e) { return e.second.loaded != nullptr; }));
}

}  // namespace engine
