#pragma once
// Small value types of the physics module: handles, modes, materials, shapes and query results.
// Nothing here depends on the physics library.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace engine {

// Checked handles into a PhysicsWorld: index plus generation, so a handle to a destroyed entry
// reads as invalid instead of reaching whatever reused its slot. A default handle is none.
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyId&) const = default;
};
struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ColliderId&) const = default;
};
struct JointId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const JointId&) const = default;
};

// A position and rotation in world space, or relative to a body's object frame.
struct Pose {
  Vector3 position{};
  Quaternion rotation{};
  bool operator==(const Pose&) const = default;
};

// Axis-aligned box by its corners.
struct Aabb {
  Vector3 min{};
  Vector3 max{};
};

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // newtons (newton-metres), spread over the step: dv = F / m * dt
  Acceleration,    // m/s² (rad/s²), whatever the mass: dv = a * dt
  Impulse,         // newton-seconds, at once: dv = J / m
  VelocityChange,  // m/s (rad/s), at once, whatever the mass
};

// Whether a query reports trigger colliders.
enum class QueryTriggers {
  UseGlobal,  // the world's queries_hit_triggers setting
  Ignore,
  Collide,
};

// How two materials' values combine at a contact. When the two differ, the later one in this
// list wins (Maximum over Multiply over Minimum over Average).
enum class CombineMode { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
  float dynamic_friction = 0.6f;
  // Kept for the game to read; contacts use one coefficient, the dynamic one.
  float static_friction = 0.6f;
  float bounciness = 0.0f;  // 0..1
  CombineMode friction_combine = CombineMode::Average;
  CombineMode bounce_combine = CombineMode::Average;

  // No friction whatever it touches (wheel hard colliders).
  static constexpr PhysicsMaterial Frictionless() {
    return {0.0f, 0.0f, 0.0f, CombineMode::Minimum, CombineMode::Average};
  }
  bool operator==(const PhysicsMaterial&) const = default;
};

// Per-axis freezing of a body's motion, in world axes. Combine with |.
enum class Freeze : std::uint8_t {
  None = 0,
  PositionX = 1,
  PositionY = 2,
  PositionZ = 4,
  RotationX = 8,
  RotationY = 16,
  RotationZ = 32,
  Position = 7,
  Rotation = 56,
  All = 63,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasFreeze(Freeze set, Freeze axis) { return (set & axis) == axis && axis != Freeze::None; }

// Triangle or convex mesh data, shared between colliders (immutable once built).
struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle; ignored for a convex hull
};

// A regular grid of heights in metres above the terrain's origin. Sample (x, z) lies at
// (x * size_x / (columns - 1), heights[z * columns + x], z * size_z / (rows - 1)) in the
// terrain's frame; x runs along world x, z along world z.
struct HeightFieldData {
  int columns = 0;
  int rows = 0;
  float size_x = 0;
  float size_z = 0;
  std::vector<float> heights;
};

enum class ShapeType { Box, Sphere, Capsule, ConvexMesh, TriangleMesh, HeightField };

// Geometry of one collider in its own frame (already scaled by the object's scale).
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vector3 half_extents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                     // sphere, capsule
  float height = 2.0f;                     // capsule: total length including both caps
  int direction = 1;                       // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const MeshData> mesh;    // convex and triangle meshes
  Vector3 mesh_scale{1, 1, 1};
  std::shared_ptr<const HeightFieldData> height_field;  // origin at the grid's (0, 0) corner
};

// What a ray or line query reports about one collider it met.
struct RayHit {
  Vector3 point{};
  Vector3 normal{};
  float distance = 0;
  ColliderId collider;
  BodyId body;  // none for a static collider
};

enum class TriggerPhase { Enter, Stay, Exit };

// One trigger contact of a step: `a` and `b` are the two colliders (at least one a trigger).
// Either may name a collider destroyed since; its side then gets no hook.
struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  ColliderId a;
  ColliderId b;
};

// Motion of one of a joint's six axes.
enum class JointMotion { Locked, Limited, Free };

// Spring of a hinge: torque = spring * (target - angle) - damper * angular speed; degrees.
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float target_position = 0;
  bool operator==(const JointSpring&) const = default;
};

enum class JointType { Configurable, Hinge, Fixed, Spring };

// Everything a joint of any type needs. Anchors are in the owning body's object frame; the
// connected anchor in the connected body's object frame, or in world space when the joint holds
// its body to the world. Angles in degrees.
struct JointDesc {
  JointType type = JointType::Fixed;
  BodyId body;
  BodyId connected;  // none: the world
  Vector3 anchor{};
  Vector3 axis{1, 0, 0};
  Vector3 secondary_axis{0, 1, 0};
  bool auto_configure_connected_anchor = true;
  Vector3 connected_anchor{};
  bool enable_collision = false;

  // Configurable.
  JointMotion linear_motion[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  JointMotion angular_motion[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  float linear_limit = 0;  // metres either side of the anchor on each limited axis
  float angular_x_low = 0;
  float angular_x_high = 0;
  float angular_y_limit = 0;  // either side
  float angular_z_limit = 0;  // either side

  // Hinge: turns about `axis`.
  bool use_limits = false;
  float min_angle = 0;
  float max_angle = 0;
  bool use_spring = false;
  JointSpring spring;

  // Spring joint: no force while the anchors are between the two distances.
  float min_distance = 0;
  float max_distance = 0;
  float spring_force = 10;
  float spring_damper = 0.2f;
};

}  // namespace engine
