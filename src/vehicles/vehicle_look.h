#pragma once
// The parts of a vehicle that its equipment options switch and colour: the wheel renderers in
// use and the standard and dual sets they are chosen from (the duals' set also serves as the
// tracks), the body, level-of-detail and interior materials, the loader and the service box.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class VehicleLook : public engine::Component {
 public:
  // --- Scene values.
  engine::Ref<engine::MeshRenderer> wheels_standard_smr, wheels_standard_lod, wheels_duals_smr, wheels_duals_lod;
  std::vector<std::shared_ptr<engine::Material>> body_mats, lod_mats;
  int body_mat_index = 0, lod_body_mat_index = 0, lod_wheel_mat_index = 2;
  engine::Ref<engine::MeshRenderer> interior_smr;
  engine::Ref<engine::SceneObject> Loader;         // the front loader's object
  std::shared_ptr<engine::Material> loader_mat;    // its material
  engine::Ref<engine::SceneObject> truck_toolbox;  // the service box

  // --- Runtime state.
  engine::Ref<engine::MeshRenderer> wheels_smr, wheels_lod;  // in use
  std::shared_ptr<engine::Material> wheels_mat, wheels_lod_mat;
  bool using_narrow_wheels = false, using_duals = false, using_tracks = false;
  bool is_repair_fuel_truck = false;
};

}  // namespace game
