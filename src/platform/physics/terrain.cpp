/*
 * Answers questions about the ground from one shared height grid, offset by the object's position.
 * Without a grid, size and height are zero, so tree positions collapse to the origin.
 */
#include "platform/physics/terrain.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/physics/height_field.h"
#include "platform/physics/terrain_collider.h"

namespace engine {

Terrain* Terrain::Active(const Scene& scene) {
  for (Terrain* t : scene.FindObjectsOfType<Terrain>())
    if (t->enabled()) return t;
  return nullptr;
}

void Terrain::SetData(std::shared_ptr<const HeightFieldData> data) {
  data_ = std::move(data);
  if (TerrainCollider* c = GetComponent<TerrainCollider>()) c->TerrainChanged();
}

Vector3 Terrain::size() const {
  if (!data_) return {};
  float y = height_size_;
  // A negative height_size_ means unset: the highest sample is searched for again on every call.
  if (y < 0) y = data_->heights.empty() ? 0.0f : *std::max_element(data_->heights.begin(), data_->heights.end());
  return {data_->size_x, y, data_->size_z};
}

float Terrain::SampleHeight(const Vector3& p) const {
  if (!data_) return 0;
  const Vector3 origin = transform().position();
  return SampleHeightField(*data_, p.x - origin.x, p.z - origin.z);
}

Vector3 Terrain::TreeWorldPosition(int index) const {
  const Vector3 origin = transform().position();
  if (index < 0 || index >= int(tree_instances.size())) return origin;
  // With size {100, 20, 100}, fractions {0.5, 0.5, 0.5} land {50, 10, 50} from the origin.
  return origin + Vector3::Scale(size(), tree_instances[std::size_t(index)].position);
}

}  // namespace engine
