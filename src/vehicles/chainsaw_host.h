#pragma once
// What the chainsaw asks of the level it cuts in: the level's two chainsaw flags, the player it
// pins in front of the trunk, which of the woods a tree belongs to, and the making of the felled
// tree's log. A component on the level controller's object (tag "LevelController") implements it;
// src/world/ wires it in, so the vehicles module depends on neither the level nor multiplayer.
#include <cstdint>

namespace engine {
class Collider;
class Quaternion;
class Scene;
class SceneObject;
class Transform;
struct Vector3;
}  // namespace engine

namespace game {

// The three log sizes, as the log lists and the hand-over name them.
enum class LogSize : std::uint8_t { small = 0, medium = 1, large = 2 };

class ChainsawHost {
 public:
  // The level's `near_tree` (the saw touches a tree) and `use_chainsaw` (the player asked to cut).
  virtual bool near_tree() const = 0;
  virtual void set_near_tree(bool touching) = 0;
  virtual bool use_chainsaw() const = 0;
  virtual void set_use_chainsaw(bool on) = 0;
  // The walking character pinned during a cut; null when there is none (the camera stands in).
  virtual engine::Transform* player() const = 0;
  // The player's camera; null when there is none.
  virtual engine::Transform* player_camera() const = 0;
  // 1 or 2 when `tree` is a tree of woods 1 or woods 2; 0 for anything else.
  virtual int WoodsOf(const engine::Transform& tree) const = 0;
  // The felled tree's log of `size` at that pose and scale, made and listed as the game makes it
  // (here, or by the room's master, which then hides the tree on every device). The log here,
  // or null when it is made elsewhere or could not be made.
  virtual engine::SceneObject* SpawnLog(LogSize size, int woods, int tree_index, const engine::Vector3& position,
                                        const engine::Quaternion& rotation, float scale) = 0;

  // The host on the level object of `scene`, found by the level controller's tag; null when none.
  static ChainsawHost* Find(engine::Scene& scene);

 protected:
  ~ChainsawHost() = default;
};

}  // namespace game
