/*
 * Turns the game scene into a list of meshes, matrices and colours for one frame. Upload has to
 * come first, because it stores the mesh and texture ids that the later calls use.
 * SyncFieldTextures then refreshes the ground of tiles that changed, and BuildDrawList fills the
 * caller's list: camera and light, ground, trees, buildings, scene shapes, and last the overlay.
 * Shapes under one root object share a Look, worked out once and kept in looks_ until the next
 * frame's shapes are built.
 */
#include "viewer/farm_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/lod_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader_globals.h"
#include "platform/ui/ui_tree.h"
#include "vehicles/suspension.h"
#include "fields/crop_duster.h"
#include "vehicles/wheel.h"
#include "ui/interface_controller.h"
#include "viewer/screen_text.h"
#include "viewer/sky_light.h"
#include "visibility/dynamic_oc.h"
#include "visibility/tree_look.h"

namespace game {
namespace {

// Added to the home spot's height for the eye when the scene has no main camera.
constexpr float kHomeEyeHeight = 1.7f;
// The small planes, drawn as a fuselage and a wing in the crop duster's yellow.
constexpr engine::Vector3 kFuselage{1.2f, 1.2f, 8}, kWing{11, 0.2f, 1.8f};
constexpr engine::Color kPlaneColor{0.95f, 0.8f, 0.1f, 1};

// Looks at the object and its direct parent, no further up. A collider two levels below a wheel is
// therefore drawn as a solid shape of its own.
bool PartOfAWheel(const engine::SceneObject& object) {
  const auto wheel_part = [](const engine::SceneObject* o) {
    return o && (o->GetComponent<Wheel>() || o->GetComponent<Suspension>());
  };
  return wheel_part(&object) || wheel_part(object.parent());
}

// An object without a parent is its own root. The address returned serves as the key of looks_, so
// all parts of a machine find the same entry.
const engine::SceneObject& RootOf(const engine::SceneObject& object) {
  const engine::SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  return *root;
}

// A material colour on `object` or up its chain, if any.
std::optional<engine::Color> OwnColor(const engine::SceneObject& object) {
  // The nearest colour wins. A renderer without a material, or with one that lacks the property,
  // does not end the climb.
  for (const engine::SceneObject* o = &object; o; o = o->parent())
    if (const auto* renderer = o->GetComponent<engine::Renderer>())
      if (const engine::Material* m = renderer->material(); m && m->HasProperty(kColorProperty))
        return m->GetColor(kColorProperty);
  return std::nullopt;
}

// The world matrix of a unit shape around `center` of `object`, scaled by `size` after the
// object's own scale.
engine::Matrix4x4 ShapeMatrix(const engine::Transform& t, const engine::Vector3& center, const engine::Vector3& size,
                              const engine::Quaternion& turn = engine::Quaternion::Identity()) {
  // The scale is taken without its sign, so a mirrored object still gets a shape of positive size:
  // scale -2 and size 3 give 6. The centre goes through TransformPoint instead, which keeps the
  // mirroring, so the shape still lands on the correct side.
  const engine::Vector3 scale = t.lossy_scale();
  return engine::Matrix4x4::TRS(t.TransformPoint(center), t.rotation() * turn,
                                {std::abs(scale.x) * size.x, std::abs(scale.y) * size.y, std::abs(scale.z) * size.z});
}

// A sphere has to stay round under an uneven scale, so it grows by the largest factor: scale (1,
// -3, 2) with radius 0.5 gives 1.5.
float LargestAxis(const engine::Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Null when no object carries the tag or the tagged one has no LevelController; the callers then
// treat the woods as untouched.
const LevelController* LevelOf(const engine::Scene& scene) {
  const engine::SceneObject* o = scene.FindWithTag(kLevelControllerTag);
  return o ? o->GetComponent<LevelController>() : nullptr;
}

}  // namespace

FarmView::FarmView(FarmScenery scenery) : scenery_(std::move(scenery)) {}

void FarmView::Upload(engine::RenderResources& resources) {
  box_ = resources.AddMesh(engine::UnitBoxMesh());
  cylinder_ = resources.AddMesh(engine::UnitCylinderMesh(24));
  plain_cylinder_ = resources.AddMesh(engine::UnitCylinderMesh(8));
  sphere_ = resources.AddMesh(engine::UnitSphereMesh(8, 12));
  trunks_ = resources.AddMesh(scenery_.trunks);
  crowns_ = resources.AddMesh(scenery_.crowns);
  tree_trunk_ = resources.AddMesh(TreeTrunkMesh());
  tree_crown_ = resources.AddMesh(TreeCrownMesh());
  // Emptied first so that a second Upload does not append to the old ids: entry c here must belong
  // to entry c of scenery_.woods_chunks, which AddTrees relies on.
  chunks_.clear();
  for (const WoodsChunk& chunk : scenery_.woods_chunks)
    chunks_.emplace_back(resources.AddMesh(chunk.trunks), resources.AddMesh(chunk.crowns));
  // One index n stands for the same tile in terrain_, ground_, uploads_seen_ and the scenery's own
  // arrays.
  for (int n = 0; n < kMapTiles; ++n) {
    terrain_[n] = resources.AddMesh(scenery_.terrain[n]);
    ground_[n] = resources.AddTexture(FarmScenery::kTexels, FarmScenery::kTexels, scenery_.ground_texels[n]);
  }
}

// A tile's apply_count is compared with the count noted at its last visit, so an unchanged tile
// costs no texel work.
int FarmView::SyncFieldTextures(const engine::Scene& scene, engine::RenderResources& resources) {
  int copied = 0;
  for (const FieldController* tile : scene.FindObjectsOfType<FieldController>()) {
    const engine::Texture2D* texture = tile->texture2.get();
    // Half a unit past the offset on both axes, so that a tile whose offset lies exactly on a
    // border is not assigned by rounding.
    const int n = TileAt(tile->map_offset.x + 0.5, tile->map_offset.y + 0.5);
    // The test for a negative n has to stand before ground_[n], which it keeps from being read out
    // of range.
    if (!texture || n < 0 || ground_[n] == engine::kNoTexture) continue;
    // The noted counts start at 0, so a texture that has not been applied yet is passed over as
    // well.
    if (texture->apply_count() == uploads_seen_[n]) continue;
    // Noted before the size is checked, so a texture of another size is turned down once per
    // upload and not again on each call.
    uploads_seen_[n] = texture->apply_count();
    if (texture->width() != FarmScenery::kTexels || texture->height() != FarmScenery::kTexels) continue;
    ComposeTileTexels(scenery_, n, texture->pixels(), compose_);
    if (resources.UpdateTexture(ground_[n], FarmScenery::kTexels, FarmScenery::kTexels, compose_)) ++copied;
  }
  return copied;
}

// Const although it fills looks_, which is mutable for that reason. The list is emptied and
// refilled, so a caller can hand in the same one each frame and keep its storage.
void FarmView::BuildDrawList(engine::Engine& engine, int width, int height, engine::DrawList& list) const {
  const engine::Scene& scene = engine.scene();
  list.items.clear();
  list.overlay.clear();
  // A minimised window can report a height of 0, which must not become a divisor. A width of 0
  // gives an aspect of 0, replaced by 1 where the projection is made.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;

  engine::Vector3 eye{kHomeSpotX, kHomeSpotY + kHomeEyeHeight, kHomeSpotZ};
  engine::Quaternion look = engine::Quaternion::Identity();
  float fov = 60, near_clip = 0.3f, far_clip = 1000;
  if (const engine::Camera* camera = engine::Camera::main(scene)) {
    eye = camera->transform().position();
    look = camera->transform().rotation();
    fov = camera->field_of_view;
    near_clip = camera->near_clip;
    far_clip = camera->far_clip;
  }
  // Written as negated comparisons so that a NaN fails them too. The planes are replaced as a
  // pair: near 5 with far 5 becomes 0.3 and 1000, since an empty depth range has no usable
  // projection.
  if (!(near_clip > 0) || !(far_clip > near_clip)) near_clip = 0.3f, far_clip = 1000;
  if (!(fov > 1 && fov < 179)) fov = 60;
  list.eye = eye;
  list.view = engine::ViewMatrix(eye, look);
  list.projection = engine::PerspectiveMatrix(fov, aspect > 0 ? aspect : 1, near_clip, far_clip);

  // Noon stands in when there is no tagged clock object or it lacks the component.
  float hour = 12;
  if (const engine::SceneObject* o = scene.FindWithTag(kNimbrelTag))
    if (const auto* clock = o->GetComponent<NimbrelMobileWeatherSystem_C>()) hour = clock->Hour;
  list.light = SkyLightAt(hour, engine::ShaderGlobals::Of(engine).GetFloat(kSnowLevelProperty));

  // The terrain meshes are already in world coordinates, hence the identity matrix, and white
  // leaves the ground texture's colours as they are. An id of 0 means no mesh.
  for (int n = 0; n < kMapTiles; ++n)
    if (terrain_[n]) list.items.push_back({terrain_[n], ground_[n], engine::Matrix4x4::Identity(), engine::Color::White()});
  AddTrees(scene, list);
  for (const SceneryBox& b : scenery_.buildings) list.items.push_back({box_, engine::kNoTexture, b.model, b.color});
  AddSceneShapes(scene, list);
  if (auto* tree = engine.GetSubsystem<engine::UiTree>()) interface_.Draw(*tree, width, height, list.overlay);
  AddMessages(scene, width, list);
}

void FarmView::AddMessages(const engine::Scene& scene, int width, engine::DrawList& list) const {
  const InterfaceController* ui = scene.FindObjectOfType<InterfaceController>();
  if (!ui || ui->MessagePanelText.empty()) return;
  // Glyph pixels of two screen pixels on a small window, three from 1600 pixels across.
  const float scale = width >= 1600 ? 3.0f : 2.0f;
  constexpr float kMargin = 12, kPadding = 8;
  // An index is kept, not a reference: LayoutText appends to the same vector, which may move its
  // elements. The panel's slot is taken first so that it lies under the text.
  const std::size_t panel = list.overlay.size();
  list.overlay.push_back({});  // the panel, sized once the text is laid out
  const TextSize text = LayoutText(ui->MessagePanelText, kMargin + kPadding, kMargin + kPadding, scale,
                                   kMessageTextColor, list.overlay);
  // The text starts at 20, margin plus padding, and the panel at 12. A text of 100 by 20 therefore
  // gets a panel of 116 by 36, with 8 to spare on all sides.
  list.overlay[panel] = {kMargin, kMargin, text.width + 2 * kPadding, text.height + 2 * kPadding, kMessagePanelColor};
}

// Answers from looks_ after the first call for a root, so a machine with many colliders and wheels
// has its renderers searched once a frame. AddSceneShapes must have cleared the map for this frame
// beforehand.
FarmView::Look FarmView::LookOf(const engine::SceneObject& root) const {
  if (const auto it = looks_.find(&root); it != looks_.end()) return it->second;
  Look look;
  // The occlusion and level-of-detail decisions: a machine hidden behind the ground, or told no
  // level, is not drawn; beyond its nearest level its wheels are drawn plainer.
  if (const auto* occlusion = root.GetComponent<DynamicOC>(); occlusion && occlusion->is_active_and_enabled())
    look.shown = occlusion->currently_showing;
  // Both decisions must agree for the machine to be shown. A component that is missing or disabled
  // has no say, and the defaults, shown and detailed, stand.
  if (const auto* lod = root.GetComponent<engine::LodObject>(); lod && lod->is_active_and_enabled()) {
    look.shown = look.shown && lod->current_level() != engine::LodObject::kNoLevel;
    // Level 0 is the nearest one, so from level 1 on the plainer cylinder is used.
    look.detailed = lod->current_level() <= 0;
  }
  // The paint of the machine's renderers (its body's and wheels' level meshes), else by its tag.
  look.color = root.CompareTag(kVehicleTag) ? kUncolouredVehicle : kUncolouredShape;
  for (const engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true))
    if (const engine::Material* m = r->material(); m && m->HasProperty(kColorProperty)) {
      // The first renderer with a colour decides for the whole machine; without the break a later
      // part would repaint it.
      look.color = m->GetColor(kColorProperty);
      break;
    }
  looks_.emplace(&root, look);
  return look;
}

void FarmView::AddTrees(const engine::Scene& scene, engine::DrawList& list) const {
  const auto add = [&list](engine::MeshId mesh, const engine::Matrix4x4& model, const engine::Color& color) {
    if (mesh) list.items.push_back({mesh, engine::kNoTexture, model, color});
  };
  add(trunks_, engine::Matrix4x4::Identity(), kTrunkColor);
  add(crowns_, engine::Matrix4x4::Identity(), kCrownColor);
  const LevelController* level = LevelOf(scene);
  for (std::size_t c = 0; c < chunks_.size() && c < scenery_.woods_chunks.size(); ++c) {
    const WoodsChunk& chunk = scenery_.woods_chunks[c];
    // Without the game's trees (no level, or fewer trees than the map's) the run stands as built.
    bool all_standing = true;
    // Stops at the first felled tree. A tree the level does not know (null) counts as standing
    // here, so it alone does not break up the merged run.
    for (int i = 0; i < chunk.count && all_standing && level; ++i) {
      const engine::Transform* tree = level->WoodsTree(chunk.woods, chunk.first + i);
      all_standing = !tree || tree->object().active_self();
    }
    if (all_standing) {
      // The merged meshes hold world positions, so a whole run costs two items however many trees
      // it has.
      add(chunks_[c].first, engine::Matrix4x4::Identity(), kTrunkColor);
      add(chunks_[c].second, engine::Matrix4x4::Identity(), kCrownColor);
      continue;
    }
    // Reached only with a level, since all_standing turns false nowhere else, so the pointer needs
    // no second test. A run of 4 with one felled gives 3 trunks and 3 crowns, 6 items in place of
    // 2.
    for (int i = 0; i < chunk.count; ++i) {
      const engine::Transform* tree = level->WoodsTree(chunk.woods, chunk.first + i);
      if (!tree || !tree->object().active_self()) continue;
      const TreeShape shape = TreeShapeAt(tree->position(), tree->local_scale().x);
      add(tree_trunk_, shape.trunk, kTrunkColor);
      add(tree_crown_, shape.crown, kCrownColor);
    }
  }
  // The scenery's tree groups, while the camera is inside their volumes (the group active).
  for (const TreeLook* look : scene.FindObjectsOfType<TreeLook>())
    for (const auto& group : look->tree_children) {
      // The group pointer can be empty, so it is tested before its state is read.
      if (!group || !group->active_self()) continue;
      // The group's direct children are taken as one tree apiece, shaped by their position and the
      // x of their local scale.
      for (const engine::Transform* tree : group->transform().children()) {
        const TreeShape shape = TreeShapeAt(tree->position(), tree->local_scale().x);
        add(tree_trunk_, shape.trunk, kTrunkColor);
        add(tree_crown_, shape.crown, kCrownColor);
      }
    }
}

void FarmView::AddSceneShapes(const engine::Scene& scene, engine::DrawList& list) const {
  // The keys are addresses, so entries must not outlive the frame: an object created later at a
  // freed address would inherit a stranger's look, and a machine would keep an old decision.
  looks_.clear();
  const LevelController* level = LevelOf(scene);
  // Compares addresses, so it holds for the two woods roots themselves. The caller passes an
  // object's topmost parent, which covers all that hangs below them.
  const auto woods_root = [level](const engine::SceneObject& root) {
    return level && ((level->WoodsOneLogTreesRoot && &level->WoodsOneLogTreesRoot->object() == &root) ||
                     (level->WoodsTwoLogTreesRoot && &level->WoodsTwoLogTreesRoot->object() == &root));
  };
  for (const engine::Collider* collider : scene.FindObjectsOfType<engine::Collider>()) {
    // Triggers are volumes that report contact and block nothing, so there is no solid body to
    // draw.
    if (!collider->is_active_and_enabled() || collider->is_trigger()) continue;
    const engine::SceneObject& object = collider->object();
    // Wheels and their springs are drawn as the wheels, not as their hard colliders (on the
    // wheel's or the spring's object, or on a child of it); the woods' trunks as their trees.
    if (PartOfAWheel(object)) continue;
    const engine::SceneObject& root = RootOf(object);
    if (woods_root(root)) continue;
    const Look look = LookOf(root);
    if (!look.shown) continue;
    // The part's own colour, or one further up its chain, goes before the machine's common one.
    const engine::Color color = OwnColor(object).value_or(look.color);
    const engine::Transform& t = object.transform();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
      list.items.push_back({box_, engine::kNoTexture, ShapeMatrix(t, box->center(), box->size()), color});
    } else if (const auto* ball = dynamic_cast<const engine::SphereCollider*>(collider)) {
      const float r = ball->radius() * LargestAxis(t.lossy_scale());
      list.items.push_back(
          {sphere_, engine::kNoTexture, engine::Matrix4x4::TRS(t.TransformPoint(ball->center()), t.rotation(), {r, r, r}), color});
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
      // A cylinder along the capsule's axis: close enough for a collider's stand-in.
      const engine::Quaternion to_axis = capsule->direction() == 0   ? engine::Quaternion::Euler(0, 90, 0)
                                         : capsule->direction() == 1 ? engine::Quaternion::Euler(90, 0, 0)
                                                                     : engine::Quaternion::Identity();
      // The unit cylinder lies along z, so the turn above brings it onto the capsule's axis. A
      // capsule is never shorter than its two round ends: height 1 with radius 0.8 is drawn 1.6
      // long.
      const float r = capsule->radius();
      list.items.push_back(
          {cylinder_, engine::kNoTexture, ShapeMatrix(t, capsule->center(), {r, r, std::max(capsule->height(), 2 * r)}, to_axis), color});
    }
  }
  for (const Wheel* wheel : scene.FindObjectsOfType<Wheel>()) {
    if (!wheel->is_active_and_enabled() || wheel->tireRadius <= 0) continue;
    // Goes through the same look as the body's colliders, so a machine and its wheels vanish
    // together.
    const Look look = LookOf(RootOf(wheel->object()));
    if (!look.shown) continue;
    const engine::MeshId tyre = look.detailed ? cylinder_ : plain_cylinder_;
    // The rim spins about its z, the axle; it carries the wheel's turn and spin.
    const engine::Transform& t = wheel->rim.get() ? *wheel->rim.get() : wheel->transform();
    const engine::Vector3 centre = t.position();
    // At least 0.05 wide, so a wheel with no width set does not collapse into a flat disc.
    const float width = std::max(wheel->tireWidth, 0.05f);
    list.items.push_back({tyre, engine::kNoTexture,
                          engine::Matrix4x4::TRS(centre, t.rotation(), {wheel->tireRadius, wheel->tireRadius, width}), kTyreColor});
    // The rim is 2 percent wider than the tyre, 0.51 against 0.5, so its faces stand just outside
    // the tyre's. At equal width the two would share a plane and flicker.
    if (wheel->rimRadius > 0)
      list.items.push_back({tyre, engine::kNoTexture,
                            engine::Matrix4x4::TRS(centre, t.rotation(), {wheel->rimRadius, wheel->rimRadius, width * 1.02f}),
                            kRimColor});
  }
  // The planes are drawn from fixed sizes and take no look, so occlusion and level of detail do
  // not affect them here.
  for (const CropDuster* plane : scene.FindObjectsOfType<CropDuster>()) {
    if (!plane->is_active_and_enabled()) continue;
    const engine::Transform& body = plane->body();
    list.items.push_back({box_, engine::kNoTexture, ShapeMatrix(body, {}, kFuselage), kPlaneColor});
    // The wing sits half a unit forward along the body's z, and its centre turns and scales with
    // the body.
    list.items.push_back({box_, engine::kNoTexture, ShapeMatrix(body, {0, 0, 0.5f}, kWing), kPlaneColor});
  }
}

}  // namespace game
