#pragma once
// The physics of one engine: an engine subsystem that owns the rigid-body world, keeps it in step
// with the scene's bodies, colliders and joints, runs it once per fixed step, sends the trigger
// hooks after the step's FixedUpdate hooks, and answers ray and box queries.
//
// Queries first bring the world up to date with transforms moved since the last step, so a
// query sees what earlier code of the same frame moved.
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine_subsystem.h"
#include "platform/core/layer_mask.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;
class Engine;
class Joint;
class PhysicsWorld;
class RigidBody;
class Transform;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = ~LayerMask::Of(kIgnoreRaycastLayer);

class Physics final : public EngineSubsystem {
 public:
  explicit Physics(Engine& engine);
  ~Physics() override;

  // The engine's physics, added as a subsystem on first use.
  static Physics& Of(Engine& engine);

  PhysicsWorld& world() { return *world_; }

  // Gravity is -9.81 m/s² along y until changed.
  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  // Whether queries with QueryTriggers::UseGlobal report triggers (on until changed).
  bool queries_hit_triggers() const;
  void SetQueriesHitTriggers(bool on);
  // The collision matrix of the 32 layers (every pair collides until told otherwise).
  void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer_a, int layer_b) const;

  // --- Queries. A direction need not be unit length. ----------------------------------------
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float max_distance = kInfinity,
               LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool Raycast(const Vector3& origin, const Vector3& direction, float max_distance = kInfinity,
               LayerMask mask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Fills the caller's buffer with the nearest hits, one per collider, nearest first, and
  // returns how many; the rest of the buffer is left as it was. The colliders carried by `skip`
  // (a wheel's own machine) are never tested.
  int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
                      float max_distance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal, const RigidBody* skip = nullptr);
  // The first hit on the segment from `start` to `end`.
  bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool Linecast(const Vector3& start, const Vector3& end, LayerMask mask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Colliders touching the box; the pointers are good for the current call only.
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& half_extents,
                                    const Quaternion& rotation = Quaternion::Identity(),
                                    LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool CheckBox(const Vector3& center, const Vector3& half_extents, const Quaternion& rotation = Quaternion::Identity(),
                LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::UseGlobal);

  // Brings the world up to date with moved, re-parented and scaled transforms and with changed
  // layers. Queries and the step do it themselves.
  void SyncTransforms();

  // The component behind a world handle, or null.
  Collider* collider(ColliderId id) const;
  RigidBody* body(BodyId id) const;

  // EngineSubsystem.
  void FixedStep(float dt) override;
  void DeliverFixedStepEvents() override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class Joint;

  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(RigidBody* b);
  void Remove(RigidBody* b);
  void Add(Joint* j);
  void Remove(Joint* j);
  // After a body appeared or went: its colliders find their body again, its joints rebuild.
  void BodyChanged(RigidBody& b);
  void DeliverExitsOf(Collider& c);
  void Send(TriggerPhase phase, Collider& to, Collider& other);
  void RecordPoses();
  void Index(Transform& t, RigidBody* b, Collider* c, bool add);
  void FillHit(const RayHit& in, RaycastHit& out) const;

  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::vector<Joint*> joints_;
  bool bodies_sorted_ = true;
  std::uint64_t body_changes_ = 0;  // counts bodies added and removed
  std::uint64_t nested_at_ = ~0ull;  // body_changes_ when the bodies' nested_ lists were found
  void FindNestedBodies();
  void SyncMovedTransforms();
  void Visit(const Transform& moved);
  // What sits on a transform, to find what a moved transform carries. The transform holds its
  // slot's index (Transform::physics_slot); empty slots are reused.
  struct Slot {
    RigidBody* body = nullptr;
    // The colliders in the order added: most transforms carry one, kept here rather than in a
    // list of its own elsewhere, so that finding what a moved transform carries reads one line.
    Collider* first = nullptr;
    std::vector<Collider*> more;
    bool empty() const { return !body && !first; }
    void Add(Collider* c) {
      if (first) more.push_back(c);
      else first = c;
    }
    void Remove(Collider* c) {
      if (first != c) {
        std::erase(more, c);
      } else if (more.empty()) {
        first = nullptr;
      } else {
        first = more.front();
        more.erase(more.begin());
      }
    }
  };
  const Slot* SlotOf(const Transform& t) const;
  std::vector<Slot> slots_;
  std::vector<int> free_slots_;
  std::vector<Transform*> changed_;
  std::vector<const Transform*> walk_;
  std::vector<RigidBody*> dirty_bodies_;
  std::vector<Collider*> dirty_colliders_;
  std::uint64_t stamp_ = 0;
  std::uint64_t layers_seen_ = ~0ull;  // the scene's layer_changes() when the colliders' layers were last checked
  std::vector<TriggerEvent> delivering_;
  std::vector<RayHit> scratch_hits_;
};

}  // namespace engine
