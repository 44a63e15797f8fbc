#pragma once
// The farm as a renderer draws it: the scenery uploaded once, the field tiles' textures copied
// when a tile uploads a new one, and each frame's draw list built from the game scene (the main
// camera, the light by the clock and the snow level, every solid box, sphere and capsule collider
// of the machines, bales and props with its material's colour, the wheels as cylinders). A machine
// follows the occlusion and level-of-detail decisions made for it: hidden, it is not drawn; past
// its nearest level its wheels are plainer. The woods' fellable trees are drawn as the game's
// trees stand: a felled one is gone, one loaded back standing is there again; the scenery's tree
// groups while the camera is inside their volumes. The interface's
// widgets are drawn over the picture
// (InterfaceView), its message list over them. It only reads the scene.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_resources.h"
#include "viewer/farm_scenery.h"
#include "viewer/interface_view.h"

namespace game {

// The colour of a machine's body without a material colour, and of other solid shapes.
inline constexpr engine::Color kUncolouredVehicle{0.70f, 0.12f, 0.08f};
inline constexpr engine::Color kUncolouredShape{0.62f, 0.60f, 0.56f};
inline constexpr engine::Color kTyreColor{0.08f, 0.08f, 0.08f};
inline constexpr engine::Color kRimColor{0.75f, 0.70f, 0.30f};
inline constexpr engine::Color kTrunkColor{0.36f, 0.26f, 0.17f};
inline constexpr engine::Color kCrownColor{0.16f, 0.34f, 0.14f};
inline constexpr engine::Color kMessagePanelColor{0, 0, 0, 0.55f};
inline constexpr engine::Color kMessageTextColor{1, 1, 1, 1};
// The material colour property a shape is drawn with.
inline constexpr char kColorProperty[] = "_Color";

class FarmView {
 public:
  explicit FarmView(FarmScenery scenery);

  // Puts the unit shapes, the ground, the woods and every tile's ground texture into `resources`.
  void Upload(engine::RenderResources& resources);

  // Copies each field tile's texture into its tile's when the tile has uploaded it since the last
  // call. Returns how many were copied.
  int SyncFieldTextures(const engine::Scene& scene, engine::RenderResources& resources);

  // Sends the pictures the interface paints (the field map) when they changed; how many.
  int SyncInterfacePictures(const engine::Scene& scene, engine::RenderResources& resources) {
    return interface_.SyncPictures(scene, resources);
  }

  // The frame seen by the scene's main camera (from the home spot looking north when there is
  // none) in a viewport of `width` × `height` pixels, with the interface's shown widgets over it
  // and its message list in its top-left corner.
  void BuildDrawList(engine::Engine& engine, int width, int height, engine::DrawList& list) const;

  const FarmScenery& scenery() const { return scenery_; }

 private:
  // How a machine (or other object tree, by its root) is drawn this frame.
  struct Look {
    bool shown = true;
    bool detailed = true;
    engine::Color color;
  };
  Look LookOf(const engine::SceneObject& root) const;
  void AddSceneShapes(const engine::Scene& scene, engine::DrawList& list) const;
  // The copses, and each run of fellable trees merged while all of it stands, else its standing
  // trees one by one where the game's trees stand; the trees of the tree groups shown.
  void AddTrees(const engine::Scene& scene, engine::DrawList& list) const;
  void AddMessages(const engine::Scene& scene, int width, engine::DrawList& list) const;

  FarmScenery scenery_;
  InterfaceView interface_;
  engine::MeshId box_ = 0, cylinder_ = 0, plain_cylinder_ = 0, sphere_ = 0, trunks_ = 0, crowns_ = 0;
  engine::MeshId tree_trunk_ = 0, tree_crown_ = 0;  // one tree's, for a run drawn tree by tree
  std::vector<std::pair<engine::MeshId, engine::MeshId>> chunks_;  // trunks and crowns per scenery woods_chunks
  std::array<engine::MeshId, kMapTiles> terrain_{};
  std::array<engine::TextureId, kMapTiles> ground_{};
  std::array<std::uint64_t, kMapTiles> uploads_seen_{};
  std::vector<engine::Color32> compose_;  // one tile's texels, kept between copies
  mutable std::unordered_map<const engine::SceneObject*, Look> looks_;  // of the frame being built
};

}  // namespace game
