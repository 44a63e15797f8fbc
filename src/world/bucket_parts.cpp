/*
 * Fits a BucketController to an implement already built: it creates the tip and the inside volume
 * from the template's body box, then takes over the implement's load surface if there is one. Run
 * it once that surface and its maximum pose are set, because both are copied here.
 */
#include "world/bucket_parts.h"

#include "farm/loading_trigger_layer.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "vehicles/bucket_controller.h"
#include "vehicles/implement_controller.h"
#include "world/implement_templates.h"

namespace game {

void AddBucket(engine::Scene& scene, engine::SceneObject& root, ImplementController& ic, const ImplementTemplate& t) {
  auto* bucket = root.AddComponent<BucketController>();
  bucket->IC = ic;
  bucket->bucket_size = static_cast<float>(t.capacity);

  engine::SceneObject* tip = scene.CreateObject("BucketTip", &root.transform());
  // The middle of the body's lower front edge: centre (0, 0.5, 0) with size (2, 1, 1.5) gives (0,
  // 0, 0.75).
  tip->transform().SetLocalPosition(t.body_center + engine::Vector3(0, -t.body_size.y / 2, t.body_size.z / 2));
  bucket->bucket_tip = tip->transform();

  engine::SceneObject* inside = scene.CreateObject("BucketTrigger", &root.transform());
  inside->transform().SetLocalPosition(t.body_center);
  auto* volume = inside->AddComponent<engine::BoxCollider>();
  volume->SetSize(t.body_size * 0.9f);
  volume->SetTrigger(true);
  MoveToLoadingTriggersLayer(*inside);  // the manure piles' volumes meet it there
  bucket->bucket_trig = volume;

  // The implement's visible load becomes the bucket's: the bucket places it by its own fill.
  if (engine::Transform* surface = ic.grain_texture.get()) {
    bucket->bd_texture = *surface;
    bucket->bde_pos = surface->local_position();
    bucket->bde_scale = surface->local_scale();
    bucket->bdf_pos = ic.grain_max_pos;
    bucket->bdf_scale = ic.grain_max_scale;
    // Given up only after the poses are copied, so that the implement and the bucket do not both
    // hold the surface.
    ic.grain_texture.Reset();
  }
}

}  // namespace game
