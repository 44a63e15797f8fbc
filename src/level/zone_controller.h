#pragma once
// Zone culling: most static scenery is drawn only near the camera. Every scenery group, scenery
// level-of-detail object, field mesh and power line is paired with hand-placed box volumes, and is
// drawn only while the main camera stands inside one of them (a point on a face counts as inside).
// The crop foliage builders of the 16 field tiles run only while the camera is in the 256 m map
// zones listed for them (FoliageMask). Loaded assets that nothing references are freed every 15 s,
// sooner after the camera jumps or a builder stops.
//
// The boxes are data: each is the world box of a collider child of a box parent, read once at
// start. Box colliders are read from their shape, so they may stay disabled and out of the
// physics world (as the scene builds them): no ray, overlap, trigger or contact ever meets a zone.
#include <array>
#include <string_view>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/bounds.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/render/lod_group.h"
#include "platform/render/lod_object.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
class LodManager;
class Transform;
}  // namespace engine

namespace game {

class LevelController;

// The layer the zone boxes are moved to.
inline constexpr std::string_view kBoundaryChecksLayerName = "BoundaryChecks";

// What the zone culling switches of a field tile's crop foliage builder; the builder implements it.
// A stopped builder hides its crop mesh and starts no rebuild.
class ZoneFoliageBuilder {
 public:
  virtual void SetStopUpdate(bool stop) = 0;

 protected:
  ~ZoneFoliageBuilder() = default;
};

// The world box of `collider`: a box collider's from its shape whether it is enabled or not, any
// other collider's physics bounds (empty while disabled).
engine::Bounds ZoneBoxOf(const engine::Collider& collider);

class ZoneController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kVisibility;
  static constexpr float kUnloadPeriod = 15;    // seconds between frees of unreferenced assets
  static constexpr float kJumpDistance = 50;    // metres in one frame that count as a jump
  static constexpr float kJumpUnloadTimer = 14.99f;  // the timer after a jump: free on about the next frame
  static constexpr float kJumpTimerBelow = 14;       // a jump only moves a timer that is below this
  static constexpr float kStopUnloadTimer = 14;      // after a builder stops: free about a second later
  static constexpr float kZoneSize = 256;       // metres of a foliage zone's side
  static constexpr int kZonesPerSide = 4;
  static constexpr int kFoliageEntries = 16;

  // [a][b]: whether the builder runs while the camera is in zone (a, b).
  using ZoneMask = std::array<std::array<bool, kZonesPerSide>, kZonesPerSide>;
  // The fixed mask of entry `entry` (0..15) of `Foliage`; all false outside.
  static ZoneMask FoliageMask(int entry);
  // The zone (a, b) of a world point; false when it lies in none of the 4 × 4.
  static bool ZoneOf(const engine::Vector3& p, int& a, int& b);

  // A scenery group with its zone: all renderers of all its levels, in level order.
  struct GroupZone {
    engine::Ref<engine::LodGroup> group;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Bounds> boxes;
    bool shown = false;
  };
  struct LodObjectZone {
    engine::Ref<engine::LodObject> object;
    std::vector<engine::Bounds> boxes;
    bool shown = false;
  };
  struct FieldMeshZone {
    engine::Ref<engine::MeshRenderer> renderer;
    std::vector<engine::Bounds> boxes;
    bool shown = false;
  };

  float unload_timer = 0;
  engine::Ref<LevelController> LC;  // found at start through the level's tag; not used further
  engine::LodManager* LMC = nullptr;  // the engine's, found at start
  engine::Vector3 prev_cam_pos;

  // Scene values.
  std::vector<engine::Ref<engine::LodGroup>> lodg;
  std::vector<engine::Ref<engine::Transform>> box_parent;  // parallel to lodg
  std::vector<engine::Ref<engine::LodObject>> LOSM;
  std::vector<engine::Ref<engine::Transform>> box_parent_LOSM;  // parallel to LOSM
  std::vector<engine::Ref<engine::LodObject>> terrain_boundary_meshes_LOB;
  std::vector<engine::Ref<engine::Transform>> tbm_lob_box_parent;  // parallel
  std::vector<engine::Ref<engine::MeshRenderer>> field_meshes;
  std::vector<engine::Ref<engine::Transform>> field_box_parent;  // parallel
  std::array<engine::Ref<ZoneFoliageBuilder>, kFoliageEntries> Foliage;  // empty entries until set
  std::vector<engine::Ref<engine::Collider>> powerline_boundaries;  // one per power-line object
  bool show_all = false;

  // Built at start, in the order of the scene lists.
  std::vector<GroupZone> mesh_array;
  std::vector<LodObjectZone> mesh_array_losm;
  std::vector<LodObjectZone> terrain_boundary_mesh_array_lob;
  std::vector<FieldMeshZone> field_mesh_array;
  std::array<ZoneMask, kFoliageEntries> foliage{};
  std::vector<engine::Bounds> powerline_bounds;

  // Runtime: the stop_update last given to each entry of `Foliage` (false until the camera is first
  // in a zone), the zone of the camera (-1 outside), and how often unreferenced assets were freed.
  std::array<bool, kFoliageEntries> foliage_stopped{};
  int camera_zone_a = -1, camera_zone_b = -1;
  int unloads = 0;

  void Start() override;
  void Update() override;

 private:
  void ShowGroups(const engine::Vector3& p);
  void ShowLodObjects(std::vector<LodObjectZone>& objects, const engine::Vector3& p) const;
  void ShowFieldMeshes(const engine::Vector3& p);
  void ShowPowerLines(const engine::Vector3& p) const;
  void StopFoliage(const engine::Vector3& p);
  bool Shows(const std::vector<engine::Bounds>& boxes, const engine::Vector3& p) const;
  std::vector<engine::Bounds> BoxesUnder(const engine::Ref<engine::Transform>& parent, int layer) const;
};

}  // namespace game
