#pragma once
// What the equipment, bale and log files need of the running game beyond the level controller:
// creating a template through the network layer (offline too, so the other players of a room get
// the loaded objects), and the interface's first free home lot space. src/world/ implements it, so
// the save module does not depend on the interface.
#include <string_view>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class SaveWorld {
 public:
  // Template `path` created at the origin with no rotation; null (logged by the spawner) when
  // nothing is created. Start has not run on the result yet, so values set on it are seen by Start.
  virtual engine::SceneObject* NetworkSpawn(std::string_view path) = 0;
  // Template `path` created on this device only, at the origin with no rotation; null (logged)
  // when nothing is created.
  virtual engine::SceneObject* LocalSpawn(std::string_view path) = 0;
  // The first home lot space on which nothing stands; null when every space is taken.
  virtual engine::Transform* FindHomeLotSpace() = 0;

 protected:
  ~SaveWorld() = default;
};

}  // namespace game
