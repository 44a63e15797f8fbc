#pragma once
// The game's resources by path: meshes, materials and textures that the game declares at start
// (each with the factory that makes it), loaded when asked for and kept until nothing else holds
// them and UnloadUnusedAssets runs. Meshes load in the background: a request finishes at the
// start of a later frame (after the mesh's load frames, at least one), as a detailed mesh read
// from storage would. Materials and textures load at once. One table per engine (made on first
// use). Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_subsystem.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace engine {

class Engine;

// One background mesh load. The mesh is null until done, and stays null for a path the
// resources do not hold.
class MeshRequest {
 public:
  const std::string& path() const { return path_; }
  bool done() const { return done_; }
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

 private:
  friend class Resources;
  std::string path_;
  int frames_left_ = 0;
  bool done_ = false;
  std::shared_ptr<const Mesh> mesh_;
};

class Resources final : public EngineSubsystem {
 public:
  using MeshFactory = std::function<Mesh()>;
  using MaterialFactory = std::function<Material()>;
  using TextureFactory = std::function<std::shared_ptr<Texture2D>()>;

  static Resources& Of(Engine& engine);

  // Declares an asset. Refused (logged, false) for an empty path, a path already declared for
  // that kind, a missing factory or load frames below 1.
  bool AddMesh(std::string path, MeshFactory make, int load_frames = 1);
  bool AddMaterial(std::string path, MaterialFactory make);
  bool AddTexture(std::string path, TextureFactory make);
  bool HasMesh(std::string_view path) const;

  // Starts a background load. A path not declared gives a request done at the next frame with
  // no mesh (logged then).
  std::shared_ptr<const MeshRequest> LoadMeshAsync(std::string_view path);
  // Null (logged) for a path not declared. The same loaded asset is handed to every caller.
  std::shared_ptr<Material> LoadMaterial(std::string_view path);
  std::shared_ptr<Texture2D> LoadTexture(std::string_view path);

  // Frees the loaded assets that nothing outside the resources holds; returns how many.
  int UnloadUnusedAssets();
  // Whether the asset is loaded now (held by the resources).
  bool IsMeshLoaded(std::string_view path) const;
  int loaded_mesh_count() const;
  int pending_mesh_loads() const { return static_cast<int>(pending_.size()); }

  // EngineSubsystem: advances the background loads.
  void BeginFrame() override;

 private:
  template <class Factory, class Asset>
  struct Entry {
    Factory make;
    int load_frames = 1;
    std::shared_ptr<Asset> loaded;
  };
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;

  Table<Entry<MeshFactory, const Mesh>> meshes_;
  Table<Entry<MaterialFactory, Material>> materials_;
  Table<Entry<TextureFactory, Texture2D>> textures_;
  std::vector<std::shared_ptr<MeshRequest>> pending_;
};

}  // namespace engine
