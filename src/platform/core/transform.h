#pragma once
// Position, rotation and scale of a scene object relative to its parent, and its place in the
// hierarchy. Part of its SceneObject (obj->transform()); lives and dies with it. The world pose
// is computed from the parent chain when first read and kept until this transform or one above
// it changes, so reading it again costs nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {

class alignas(64) Transform final : public RefTarget {
 public:
  SceneObject& object() const { return *object_; }
  const std::string& name() const;

  // Relative to the parent (to the world for a root).
  const Vector3& local_position() const { return local_position_; }
  void SetLocalPosition(const Vector3& p) { local_position_ = p; Touched(); }
  const Quaternion& local_rotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& r) { local_rotation_ = r.Normalized(); Touched(); }
  const Vector3& local_scale() const { return local_scale_; }
  void SetLocalScale(const Vector3& s) { local_scale_ = s; Touched(); }
  // Degrees, each in [0, 360).
  Vector3 local_euler_angles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& deg) { local_rotation_ = Quaternion::Euler(deg); Touched(); }

  // World space.
  Vector3 position() const { return World().position_; }
  void SetPosition(const Vector3& p);
  Quaternion rotation() const { return World().rotation_; }
  void SetRotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 euler_angles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
  // World scale as the product of the scales up the chain (exact without rotated non-uniform scales).
  Vector3 lossy_scale() const { return World().scale_; }
  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  // Hierarchy. SetParent(nullptr) makes a root. With `world_position_stays` the world pose is kept
  // (the local values change); without it the local values are kept. Parenting to itself, to a
  // descendant or to a destroyed object is refused (logged, false). Children are ordered; a new
  // child goes last.
  Transform* parent() const { return parent_; }
  bool SetParent(Transform* parent, bool world_position_stays = true);
  Transform& root();
  const Transform& root() const;
  int child_count() const { return static_cast<int>(children_.size()); }
  // nullptr when `index` is out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Place among the parent's children; for a root, among the scene's roots in creation order.
  int sibling_index() const;
  // Moves among the parent's children (clamped to the range); roots keep their creation order.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(child_count_of_parent() - 1); }
  // Descendant by name, or by a path of names ("Body/Wheel_FL"); nullptr when none.
  Transform* Find(std::string_view path) const;
  // True when `ancestor` is this transform or one above it.
  bool IsChildOf(const Transform& ancestor) const;

  // Between local and world space. Points take position, rotation and scale; directions only
  // rotation (their length is kept); vectors rotation and scale.
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  // Turns the forward axis at `target`, the up axis as near `world_up` as it can; nothing
  // happens when the target is at the position.
  void LookAt(const Vector3& target, const Vector3& world_up = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& world_up = Vector3::Up()) { LookAt(target.position(), world_up); }
  // Euler degrees (z, then x, then y) about the own axes (Self) or the world axes (World).
  void Rotate(const Vector3& euler_deg, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle_deg, Space space = Space::Self);
  // Turns about a world axis through a world point, moving the position too.
  void RotateAround(const Vector3& point, const Vector3& axis, float angle_deg);
  // Moves by `v`, read along the own axes (Self, unscaled) or the world axes.
  void Translate(const Vector3& v, Space space = Space::Self);

  // Counts the changes of this transform's local values and parent (not of its parents'), so
  // that a cache of world poses (the physics module's) can tell what moved. See also
  // Scene::TrackTransformChanges.
  std::uint64_t version() const { return version_; }

  // Where the physics module keeps what sits on this transform (-1: nothing); the transform only
  // carries it, so that a moved transform finds its bodies and colliders without a lookup.
  int physics_slot() const { return physics_slot_; }
  void set_physics_slot(int slot);
  // How many transforms from this one down carry a physics slot, kept through slot changes and
  // re-parenting, so that a walk for what a move carries skips subtrees with nothing in them.
  int physics_below() const { return physics_below_; }

  // Checks the hierarchy links around this transform and below it: each child's parent is this
  // one, no cycles, no destroyed children, and no kept world pose below a stale one. For tests
  // and debug checks.
  bool Validate() const;

 private:
  friend class SceneObject;
  friend class Scene;
  Transform(SceneObject& owner, std::shared_ptr<detail::Life> life);
  int child_count_of_parent() const;
  void DetachFromParent();
  void Touched();
  void AddPhysicsBelow(int n);

  // The kept world pose. Kept here implies kept on the parent, so a change needs to clear only
  // the kept poses at and below it, and stops where they are already clear.
  struct WorldPose {
    Vector3 position_;
    Quaternion rotation_;
    Vector3 scale_ = Vector3::One();
    bool unit_scale_ = true;  // every scale from here up is exactly one
    bool kept_ = false;
  };
  const WorldPose& World() const {
    if (!world_.kept_) ComputeWorld();
    return world_;
  }
  void ComputeWorld() const;
  void ForgetWorld();

  // Laid out by cache line (the class is aligned to one), after the shared lifetime: the world
  // pose, read by every query of a position or direction, and how many children keep theirs; the
  // local values with what a change of them also writes and what working out the world pose
  // reads; then the rest.
  mutable WorldPose world_;
  mutable std::uint32_t kept_children_ = 0;  // children keeping their world pose
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::One();
  int physics_below_ = 0;
  bool listed_ = false;  // in the scene's list of changed transforms
  std::uint64_t version_ = 0;
  Transform* parent_ = nullptr;
  Scene* scene_;  // its object's, for good
  SceneObject* object_;
  std::vector<Transform*> children_;
  int physics_slot_ = -1;
};

}  // namespace engine
