/*
 * Switches scenery and crop builders by camera position. Start turns the scene's parallel lists
 * into runtime entries with ready-made world boxes, so Update only tests points against stored
 * data. Update handles the camera jump and the asset timer first, then shows or hides each kind of
 * scenery, and ends with the foliage builders. The jump check and the builder stops share
 * `unload_timer`: both bring the next free of unused assets forward. Start must run before Update,
 * since the runtime lists are empty until then.
 */
#include "level/zone_controller.h"

#include <cmath>
#include <utility>

#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/display/display.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/lod_manager.h"
#include "platform/render/resources.h"

namespace game {

namespace {

// Zones of the foliage builders, entry by entry: {a, b} pairs, a = floor(x / 256), b = floor(z / 256).
struct ZoneList {
  // How many leading pairs of `zones` count. The unused pairs are zero-filled and would otherwise
  // read as zone (0, 0).
  int count;
  std::array<std::array<int, 2>, 6> zones;
};
constexpr std::array<ZoneList, ZoneController::kFoliageEntries> kFoliageZones{{
    {2, {{{0, 0}, {0, 1}}}},
    {4, {{{1, 0}, {1, 1}, {2, 0}, {2, 1}}}},
    {4, {{{1, 0}, {1, 1}, {2, 0}, {2, 1}}}},
    {1, {{{3, 0}}}},
    {3, {{{0, 0}, {0, 1}, {0, 2}}}},
    {4, {{{1, 0}, {1, 1}, {2, 0}, {2, 1}}}},
    {2, {{{1, 1}, {2, 1}}}},
    {3, {{{3, 0}, {3, 1}, {3, 2}}}},
    {2, {{{0, 1}, {0, 2}}}},
    {1, {{{1, 2}}}},
    {2, {{{2, 2}, {2, 3}}}},
    {1, {{{3, 2}}}},
    {1, {{{0, 3}}}},
    {1, {{{1, 3}}}},
    {1, {{{2, 3}}}},
    {1, {{{3, 3}}}},
}};

}  // namespace

// Passes all eight corners of the box shape through the transform, so a turned box gives the
// upright box around it: a 10 by 10 box turned 45° about the vertical becomes about 14.1 wide.
engine::Bounds ZoneBoxOf(const engine::Collider& collider) {
  const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
  if (!box) return collider.bounds();
  const engine::Transform& t = collider.transform();
  const engine::Vector3 half = box->size() * 0.5f;
  engine::Bounds out;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        out.Encapsulate(t.TransformPoint(box->center() + engine::Vector3(sx * half.x, sy * half.y, sz * half.z)));
  return out;
}

// An entry outside 0..15 gets an all-false mask, which means stopped in every zone.
ZoneController::ZoneMask ZoneController::FoliageMask(int entry) {
  ZoneMask mask{};
  if (entry < 0 || entry >= kFoliageEntries) return mask;
  const ZoneList& list = kFoliageZones[static_cast<std::size_t>(entry)];
  for (int i = 0; i < list.count; ++i) {
    const auto [a, b] = list.zones[static_cast<std::size_t>(i)];
    mask[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = true;
  }
  return mask;
}

bool ZoneController::ZoneOf(const engine::Vector3& p, int& a, int& b) {
  // Floor, not a cast, keeps points just off the map out: x = -10 gives -1, where a cast would
  // give 0. The range is tested before the conversion to int, which is undefined for values an int
  // cannot hold. For example (300, 100) is zone (1, 0), and x = 1024 gives 4, outside.
  const double za = std::floor(static_cast<double>(p.x) / kZoneSize);
  const double zb = std::floor(static_cast<double>(p.z) / kZoneSize);
  // NaN fails both comparisons, so a camera at no position lies in no zone.
  if (!(za >= 0 && za < kZonesPerSide && zb >= 0 && zb < kZonesPerSide)) return false;
  a = static_cast<int>(za);
  b = static_cast<int>(zb);
  return true;
}

// Reads direct children only. A null parent, or one whose children have no collider, gives an
// empty list, and Shows then keeps that item hidden. A negative `layer` leaves the children's
// layers unchanged.
std::vector<engine::Bounds> ZoneController::BoxesUnder(const engine::Ref<engine::Transform>& parent, int layer) const {
  std::vector<engine::Bounds> boxes;
  const engine::Transform* p = parent.get();
  if (!p) return boxes;
  for (engine::Transform* child : p->children()) {
    const auto* collider = child->object().GetComponent<engine::Collider>();
    if (!collider) {
      engine::log::Warning("Zone box \"{}\" under \"{}\" has no collider; it is left out", child->object().name(),
                           p->object().name());
      continue;
    }
    boxes.push_back(ZoneBoxOf(*collider));
    if (layer >= 0) child->object().SetLayer(layer);
  }
  return boxes;
}

void ZoneController::Start() {
  if (engine::SceneObject* level = scene().FindWithTag(kLevelControllerTag)) LC = level->GetComponent<LevelController>();
  LMC = &engine::LodManager::Of(engine());
  // Without this the first Update would measure the jump from the member's initial value instead
  // of the camera's real position.
  if (const engine::Camera* camera = engine::Camera::main(scene())) prev_cam_pos = camera->position();
  const int layer = engine().layers().NameToLayer(kBoundaryChecksLayerName);
  if (layer < 0) engine::log::Warning("Zone culling: no layer \"{}\"; the zone boxes keep their layers", kBoundaryChecksLayerName);

  // A parent list shorter than its scenery list gives an empty ref, so the extra items get no
  // boxes instead of an out-of-range read.
  const auto parent_at = [](const std::vector<engine::Ref<engine::Transform>>& parents, std::size_t i) {
    return i < parents.size() ? parents[i] : engine::Ref<engine::Transform>();
  };
  mesh_array.clear();
  for (std::size_t i = 0; i < lodg.size(); ++i) {
    // An entry is added even when the group is null, which keeps `mesh_array` in step with `lodg`
    // by index.
    GroupZone zone{.group = lodg[i], .boxes = BoxesUnder(parent_at(box_parent, i), layer)};
    if (const engine::LodGroup* g = lodg[i].get())
      for (const engine::LodGroupLevel& level : g->levels)
        zone.renderers.insert(zone.renderers.end(), level.renderers.begin(), level.renderers.end());
    mesh_array.push_back(std::move(zone));
  }
  const auto objects = [&](const std::vector<engine::Ref<engine::LodObject>>& list,
                           const std::vector<engine::Ref<engine::Transform>>& parents) {
    std::vector<LodObjectZone> out;
    for (std::size_t i = 0; i < list.size(); ++i)
      out.push_back({.object = list[i], .boxes = BoxesUnder(parent_at(parents, i), layer)});
    return out;
  };
  mesh_array_losm = objects(LOSM, box_parent_LOSM);
  terrain_boundary_mesh_array_lob = objects(terrain_boundary_meshes_LOB, tbm_lob_box_parent);
  field_mesh_array.clear();
  for (std::size_t i = 0; i < field_meshes.size(); ++i)
    field_mesh_array.push_back({.renderer = field_meshes[i], .boxes = BoxesUnder(parent_at(field_box_parent, i), layer)});
  powerline_bounds.clear();
  // A null collider still takes a slot, because ShowPowerLines pairs both lists by index.
  for (const engine::Ref<engine::Collider>& c : powerline_boundaries)
    powerline_bounds.push_back(c ? ZoneBoxOf(*c) : engine::Bounds());
  for (int n = 0; n < kFoliageEntries; ++n) foliage[static_cast<std::size_t>(n)] = FoliageMask(n);
}

bool ZoneController::Shows(const std::vector<engine::Bounds>& boxes, const engine::Vector3& p) const {
  // Tested before `show_all`, so an item without boxes stays hidden even when everything is to be
  // shown.
  if (boxes.empty()) return false;
  if (show_all) return true;
  for (const engine::Bounds& b : boxes)
    if (b.Contains(p)) return true;
  return false;
}

void ZoneController::Update() {
  const float dt = time().delta_time();
  const engine::Camera* camera = engine::Camera::main(scene());
  const bool have_camera = camera != nullptr;
  const engine::Vector3 p = have_camera ? camera->position() : prev_cam_pos;

  // The jump is measured from last frame's position, before it is replaced.
  if (have_camera) {
    // A timer already at 14 or more is left alone, as the free is at most about a second away. At
    // 60 frames a second the raised timer gains about 0.017 below, reaches about 15.007 and frees
    // in this same Update; shorter frames need a few more.
    if (engine::Vector3::Distance(p, prev_cam_pos) > kJumpDistance && unload_timer < kJumpTimerBelow)
      unload_timer = kJumpUnloadTimer;
    prev_cam_pos = p;
  }

  if (LMC) {
    const engine::Display* display = engine().GetSubsystem<engine::Display>();
    LMC->distance_multiplier = display ? display->lod_bias() : 1.0f;
  }

  unload_timer += dt;
  if (unload_timer > kUnloadPeriod) {
    engine::Resources::Of(engine()).UnloadUnusedAssets();
    ++unloads;
    unload_timer = 0;
  }

  // Without a main camera nothing is known of where it looks: what is shown stays as it is.
  if (!have_camera) return;
  ShowGroups(p);
  ShowLodObjects(mesh_array_losm, p);
  ShowLodObjects(terrain_boundary_mesh_array_lob, p);
  ShowFieldMeshes(p);
  ShowPowerLines(p);
  StopFoliage(p);
}

void ZoneController::ShowGroups(const engine::Vector3& p) {
  for (GroupZone& zone : mesh_array) {
    // `shown` starts false, so a group that is visible in the first frame also gets its Apply.
    const bool was_shown = zone.shown;
    zone.shown = Shows(zone.boxes, p);
    // A shown group's own level-of-detail switch picks which level's renderers draw (at once when
    // it comes back, then in its late hook); a hidden group's switch is stopped so it turns none
    // of them back on.
    if (engine::LodGroup* g = zone.group.get()) {
      g->SetEnabled(zone.shown);
      if (zone.shown && !was_shown) g->Apply();
    }
    // The renderers are written directly only when the zone is hidden or its group is gone.
    // Enabling them all for a shown, living group would draw every detail level at once.
    for (const engine::Ref<engine::Renderer>& r : zone.renderers)
      if (engine::Renderer* renderer = r.get(); renderer && (!zone.shown || !zone.group))
        renderer->SetEnabled(zone.shown);
  }
}

// A hidden object is taken from the manager and its level cleared. Coming back only lifts the
// exclusion; no level is chosen here.
void ZoneController::ShowLodObjects(std::vector<LodObjectZone>& objects, const engine::Vector3& p) const {
  for (LodObjectZone& zone : objects) {
    zone.shown = Shows(zone.boxes, p);
    engine::LodObject* object = zone.object.get();
    if (!object) continue;
    object->SetExcludedFromManager(!zone.shown);
    if (!zone.shown) object->SetCurrentLevel(engine::LodObject::kNoLevel);
  }
}

void ZoneController::ShowFieldMeshes(const engine::Vector3& p) {
  for (FieldMeshZone& zone : field_mesh_array) {
    zone.shown = Shows(zone.boxes, p);
    if (engine::MeshRenderer* r = zone.renderer.get()) r->SetEnabled(zone.shown);
  }
}

void ZoneController::ShowPowerLines(const engine::Vector3& p) const {
  // Uses the boxes stored at start, so the test does not depend on the collider of an object that
  // this loop has itself deactivated.
  for (std::size_t i = 0; i < powerline_boundaries.size() && i < powerline_bounds.size(); ++i) {
    engine::Collider* c = powerline_boundaries[i].get();
    if (!c) continue;
    const bool shown = show_all || powerline_bounds[i].Contains(p);
    // Calls SetActive only on a change, not every frame.
    if (c->object().active_self() != shown) c->object().SetActive(shown);
  }
}

void ZoneController::StopFoliage(const engine::Vector3& p) {
  int a = 0, b = 0;
  if (!ZoneOf(p, a, b)) {
    camera_zone_a = camera_zone_b = -1;
    return;  // off the map: the builders keep their last state
  }
  camera_zone_a = a;
  camera_zone_b = b;
  for (std::size_t n = 0; n < foliage.size(); ++n) {
    // The mask says where a builder runs, so stop is its inverse. With the camera in zone (1, 0),
    // entries 1, 2 and 5 run and the other 13 stop.
    const bool stop = !foliage[n][static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    // Only the change from running to stopped moves the timer; a builder that stays stopped does
    // not hold it at 14. This comes after Update's timer check, so the free falls in a later
    // frame, once just over a second has added up.
    if (stop && !foliage_stopped[n]) unload_timer = kStopUnloadTimer;
    foliage_stopped[n] = stop;
    // Sent every frame, changed or not, so a builder put into `Foliage` later gets its state the
    // next time the camera is in a zone.
    if (ZoneFoliageBuilder* builder = Foliage[n].get()) builder->SetStopUpdate(stop);
  }
}

}  // namespace game
