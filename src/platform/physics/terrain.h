#pragma once
// The ground of a level: a height grid placed at its object's position (never rotated or
// scaled), with the trees standing on it. A TerrainCollider on the same object makes it solid.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"

namespace engine {

class Scene;

// A tree on the terrain: its position as fractions 0..1 of the terrain's size on each axis, and
// the index of its kind in the terrain's tree_prototypes.
struct TreeInstance {
  Vector3 position{};
  int prototype_index = 0;
};

class Terrain final : public Component {
 public:
  // The first enabled terrain of the scene (on an active object), or null.
  static Terrain* Active(const Scene& scene);

  const std::shared_ptr<const HeightFieldData>& data() const { return data_; }
  // Takes the grid; its size along y (for tree positions) becomes the highest sample unless set.
  void SetData(std::shared_ptr<const HeightFieldData> data);
  // x and z from the grid; y the height span that tree fractions scale.
  Vector3 size() const;
  void SetHeightSize(float y) { height_size_ = y; }

  // Height of the ground at the world x and z, above the terrain object's own y; positions off
  // the grid take its nearest edge.
  float SampleHeight(const Vector3& world_position) const;
  // World position of tree instance `index` (the terrain's position when out of range).
  Vector3 TreeWorldPosition(int index) const;

  std::vector<TreeInstance> tree_instances;
  std::vector<std::string> tree_prototypes;  // template names of the tree kinds

 private:
  std::shared_ptr<const HeightFieldData> data_;
  float height_size_ = -1;
};

}  // namespace engine
