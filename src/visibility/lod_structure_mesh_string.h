#pragma once
// What one level of a LodObjectSkinnedMeshCustom shows: two slots, each a skinned renderer or a
// plain renderer with its mesh filter, and the resource path of the slot's mesh. Types only.
#include <array>
#include <string>

#include "platform/core/ref.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace game {

// A path of this many characters or fewer loads nothing.
inline constexpr std::size_t kShortestLoadedPath = 5;

struct LODSMRMR {
  static constexpr std::size_t kSlots = 2;
  std::array<engine::Ref<engine::SkinnedMeshRenderer>, kSlots> smrs{};
  std::array<engine::Ref<engine::MeshRenderer>, kSlots> mrs{};  // used where the slot has no skinned one
  std::array<engine::Ref<engine::MeshFilter>, kSlots> mfs{};
  std::array<std::string, kSlots> resource_strings{};

  bool HasRenderer(std::size_t slot) const { return smrs[slot] || mrs[slot]; }
  bool LoadsMesh(std::size_t slot) const { return resource_strings[slot].size() >= kShortestLoadedPath; }
  bool operator==(const LODSMRMR&) const = default;
};

struct LodStructureMeshString {
  float distance = 0;  // the level applies below this relative distance
  bool isVisible = true;
  LODSMRMR lod;
  bool operator==(const LodStructureMeshString&) const = default;
};

}  // namespace game
