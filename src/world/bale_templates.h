#pragma once
// The bale templates: a networked body with a box collider and the component that lists network
// copies with the level controller.
#include <string_view>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/vector3.h"

namespace game {

struct BaleTemplate {
  std::string_view path;
  std::string_view display_name;
  engine::Vector3 size;    // metres: a round bale lies on its side along x
  engine::Vector3 center;  // of the collider, above the object's point on the ground
  float mass;              // kg
  bool round;
  bool straw;
};

const std::vector<BaleTemplate>& BaleTemplates();

// Registers each bale template with `engine`, of kind "bale" with its display name and mass; bales
// have no fixed price (the livestock yard sells them at its market price).
void RegisterBaleTemplates(engine::Engine& engine);

}  // namespace game
