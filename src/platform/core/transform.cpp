/*
 * Keeps local poses and parent links, and works out world poses from them on demand. A change of
 * local values or parent ends in Touched, which drops the kept world poses from there down and may
 * list the transform for the physics; the next read rebuilds them from the parent chain.
 * World-space setters convert into the parent's space and store local values only. Two counters,
 * kept_children_ and physics_below_, must follow every change of links, so re-parenting goes
 * through DetachFromParent before the new link is made.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace engine {
namespace {

// A flattened axis has no inverse; 0 keeps infinities out of the results. Scale (2, 0, 4) inverts
// to (0.5, 0, 0.25), so anything mapped back lands at 0 on the flat axis.
float SafeInverse(float s) { return s == 0 ? 0 : 1.0f / s; }
Vector3 InverseScale(const Vector3& s) { return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)}; }

}  // namespace

Transform::Transform(SceneObject& owner, std::shared_ptr<detail::Life> life)
    : RefTarget(std::move(life)), scene_(owner.scene_), object_(&owner) {}

// The version rises on this transform alone, although the poses below it go stale too; whoever
// compares versions has to look at the parents as well.
void Transform::Touched() {
  ++version_;
  if (world_.kept_) ForgetWorld();
  // Only a change that moves something physical needs the physics to look at it.
  if (physics_below_ > 0 && !listed_ && scene_->track_transform_changes_) {
    // The flag keeps a transform that changes several times from being listed more than once.
    listed_ = true;
    scene_->changed_transforms_.push_back(this);
  }
}

const std::string& Transform::name() const { return object_->name(); }

// Only crossing between no slot and a slot alters the counts: -1 to 3 adds one, 3 to 5 adds
// nothing, 5 to -1 takes one off.
void Transform::set_physics_slot(int slot) {
  const int was = physics_slot_ >= 0;
  physics_slot_ = slot;
  if (const int is = slot >= 0; is != was) AddPhysicsBelow(is - was);
}

// Starts at this transform itself, so its own slot is part of its own count, and carries on to the
// root.
void Transform::AddPhysicsBelow(int n) {
  for (Transform* t = this; t; t = t->parent_) t->physics_below_ += n;
}

void Transform::ForgetWorld() {
  if (!world_.kept_) return;  // nothing below is kept either
  world_.kept_ = false;
  if (parent_) --parent_->kept_children_;
  // A child forgetting its pose takes one off kept_children_: the scan ends with the last kept
  // one, and reads no child at all below a transform whose children keep none.
  for (std::size_t i = 0; kept_children_ > 0 && i < children_.size(); ++i)
    if (children_[i]->world_.kept_) children_[i]->ForgetWorld();
}

// Reading the parent's World first makes the parent keep its pose before this one does, which is
// the rule ForgetWorld relies on to stop early. The position goes through TransformPoint rather
// than the parent's kept scale, because a product of scales cannot express a non-uniform scale
// under a rotation.
void Transform::ComputeWorld() const {
  if (parent_) {
    const WorldPose& up = parent_->World();
    world_.position_ = parent_->TransformPoint(local_position_);
    world_.rotation_ = (up.rotation_ * local_rotation_).Normalized();
    world_.scale_ = Vector3::Scale(up.scale_, local_scale_);
    world_.unit_scale_ = up.unit_scale_ && local_scale_ == Vector3::One();
  } else {
    world_.position_ = local_position_;
    world_.rotation_ = local_rotation_;
    world_.scale_ = local_scale_;
    world_.unit_scale_ = local_scale_ == Vector3::One();
  }
  if (!world_.kept_ && parent_) ++parent_->kept_children_;
  world_.kept_ = true;
}

// Along a chain of unit scales the kept pose is the whole map; a scale on the way is applied
// level by level, as far up as the first transform whose chain is unit again.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  const WorldPose& w = World();
  if (w.unit_scale_) return w.position_ + w.rotation_ * p;
  Vector3 local = local_position_ + local_rotation_ * Vector3::Scale(local_scale_, p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root downwards: first into the parent's space, then position,
// rotation and scale are taken off in that order.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  const WorldPose& w = World();
  if (w.unit_scale_) return Quaternion::Inverse(w.rotation_) * (p - w.position_);
  Vector3 in_parent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return Vector3::Scale(InverseScale(local_scale_), Quaternion::Inverse(local_rotation_) * (in_parent - local_position_));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  const WorldPose& w = World();
  if (w.unit_scale_) return w.rotation_ * v;
  Vector3 local = local_rotation_ * Vector3::Scale(local_scale_, v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  const WorldPose& w = World();
  if (w.unit_scale_) return Quaternion::Inverse(w.rotation_) * v;
  Vector3 in_parent = parent_ ? parent_->InverseTransformVector(v) : v;
  return Vector3::Scale(InverseScale(local_scale_), Quaternion::Inverse(local_rotation_) * in_parent);
}

// Under a parent with a scale of 0 on some axis, the local value on that axis becomes 0, so the
// requested position may not be reached.
void Transform::SetPosition(const Vector3& p) {
  local_position_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touched();
}

void Transform::SetRotation(const Quaternion& r) {
  local_rotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * r).Normalized() : r.Normalized();
  Touched();
}

// One change rather than two: each body's pose is written back so after every physics step.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  if (parent_) {
    local_position_ = parent_->InverseTransformPoint(p);
    local_rotation_ = (Quaternion::Inverse(parent_->rotation()) * r).Normalized();
  } else {
    local_position_ = p;
    local_rotation_ = r.Normalized();
  }
  Touched();
}

// Every refusal comes before the first change, so a false result leaves the hierarchy as it was.
// Naming the current parent succeeds at once without counting as a change.
bool Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return true;
  if (!object_->alive() || object_->destroying_) {
    log::Warning("SetParent on destroyed object \"{}\" refused", name());
    return false;
  }
  if (parent) {
    if (!parent->alive() || parent->object_->destroying_) {
      log::Warning("SetParent of \"{}\" refused: the new parent \"{}\" is destroyed", name(), parent->name());
      return false;
    }
    if (parent->IsChildOf(*this)) {
      log::Warning("SetParent of \"{}\" refused: \"{}\" is itself or below it", name(), parent->name());
      return false;
    }
    if (&parent->object_->scene() != &object_->scene()) {
      log::Warning("SetParent of \"{}\" refused: the new parent is in another scene", name());
      return false;
    }
  }
  // Read now, since these follow from the old parent chain, which the next steps take apart.
  const Vector3 world_position = position();
  const Quaternion world_rotation = rotation();
  const Vector3 world_scale = lossy_scale();

  DetachFromParent();
  ForgetWorld();  // a root's own pose is kept with no parent counting it
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // The whole subtree moves, so its full count goes onto the new chain; DetachFromParent has
    // already taken it off the old one.
    if (physics_below_) parent_->AddPhysicsBelow(physics_below_);
  }

  if (world_position_stays) {
    SetPosition(world_position);
    SetRotation(world_rotation);
    // World scale 6 under a parent of scale 2 becomes local scale 3. This writes the field
    // directly, so the Touched below is what makes the change known; it also covers the case where
    // the local values are kept.
    local_scale_ = parent_ ? Vector3::Scale(world_scale, InverseScale(parent_->lossy_scale())) : world_scale;
  }
  Touched();
  // Being active in the hierarchy depends on the parents, so it is worked out again once the new
  // link stands.
  object_->scene().RefreshActive(*object_);
  return true;
}

// The counts on the old chain are corrected while parent_ still leads to it; clearing the link
// first would leave them too high.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  if (physics_below_) parent_->AddPhysicsBelow(-physics_below_);
  ForgetWorld();  // while the parent still counts it
  parent_ = nullptr;
  Touched();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

const Transform& Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= child_count()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::child_count_of_parent() const {
  return parent_ ? parent_->child_count() : static_cast<int>(object_->scene().roots().size());
}

int Transform::sibling_index() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  int index = 0;
  for (SceneObject* root : object_->scene().roots()) {
    if (root == object_) return index;
    ++index;
  }
  return index;
}

// The range is taken after removal: of four children three remain, so 0 to 3 are valid and 3 means
// last. Sibling order does not affect poses, so nothing is marked as changed.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// Each part is matched against direct children only, so "Body/Wheel_FL" looks for "Body" here and
// then "Wheel_FL" in it. Among children of the same name the first one wins, and the search does
// not go back to try the next. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_)
      if (child->name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::LookAt(const Vector3& target, const Vector3& world_up) {
  const Vector3 forward = target - position();
  // The limit is on the squared length, so targets nearer than about 1e-6 units are ignored; they
  // give no usable direction.
  if (forward.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forward, world_up));
}

// Multiplying on the right turns about the own axes and needs no parent, since the parent's
// rotation stands in front either way. Multiplying the world rotation on the left turns about the
// world axes.
void Transform::Rotate(const Vector3& euler_deg, Space space) {
  const Quaternion turn = Quaternion::Euler(euler_deg);
  if (space == Space::Self) {
    local_rotation_ = (local_rotation_ * turn).Normalized();
    Touched();
  } else
    SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle_deg, Space space) {
  const Quaternion turn = Quaternion::AngleAxis(angle_deg, axis);
  if (space == Space::Self) {
    local_rotation_ = (local_rotation_ * turn).Normalized();
    Touched();
  } else
    SetRotation(turn * rotation());
}

// Half a turn about the up axis through (1, 0, 0) takes a position of (3, 0, 0) to (-1, 0, 0): the
// offset of 2 becomes -2.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle_deg) {
  const Quaternion turn = Quaternion::AngleAxis(angle_deg, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

// The move is made in world units, so a parent's scale does not stretch it: under a parent of
// scale 2, moving by 1 changes the local position by 0.5.
void Transform::Translate(const Vector3& v, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

bool Transform::Validate() const {
  int guard = 0;
  for (const Transform* t = parent_; t; t = t->parent_) {
    // The step limit ends the walk when the loop lies further up and never comes back to this
    // transform.
    if (t == this || ++guard > 100000) {
      log::Error("Transform \"{}\": its parent chain loops", name());
      return false;
    }
  }
  if (world_.kept_ && parent_ && !parent_->world_.kept_) {
    log::Error("Transform \"{}\": keeps a world pose below the stale one of \"{}\"", name(), parent_->name());
    return false;
  }
  const auto kept = std::count_if(children_.begin(), children_.end(), [](const Transform* c) { return c->world_.kept_; });
  if (static_cast<std::uint32_t>(kept) != kept_children_) {
    log::Error("Transform \"{}\": counts {} children keeping their world pose, {} do", name(), kept_children_, kept);
    return false;
  }
  for (const Transform* child : children_) {
    if (child->parent_ != this) {
      log::Error("Transform \"{}\": child \"{}\" names another parent", name(), child->name());
      return false;
    }
    if (!child->alive()) {
      log::Error("Transform \"{}\": child \"{}\" is destroyed", name(), child->name());
      return false;
    }
    if (std::count(children_.begin(), children_.end(), child) != 1) {
      log::Error("Transform \"{}\": child \"{}\" is listed twice", name(), child->name());
      return false;
    }
    // The link back to this transform is checked before going down, so the child's own walk up
    // starts from a parent already known to match.
    if (!child->Validate()) return false;
  }
  return true;
}

}  // namespace engine
