#pragma once
// The parts an implement template builds beyond its body and hitch: its controller by the work it
// does, its hydraulic part sets, and the field-work parts of plows, planters and sprayers (work
// volumes, wheel lift, marker arms, boom fold, beaters and discs).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core_types.h"
#include "world/implement_templates.h"

namespace game {

class HydraulicController;
class ImplementController;

ImplementController* AddController(engine::SceneObject& root, ImplementWork work);

// A part set under `root`, one hinged part per definition, standing at its in rotations (built
// folded, lifted or stowed for the road) and commanded in.
HydraulicController* AddPartSet(engine::Scene& scene, engine::SceneObject& root, std::string_view name,
                                std::string_view description, const std::vector<WingDefinition>& parts);

// The field-work parts of a plow, planter or sprayer; `wings` is the fold set already built
// (null for a rigid implement). Nothing for other kinds.
void AddFieldWork(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t,
                  HydraulicController* wings);

// Empty when the field-work parts of `t` fit its kind; otherwise what is wrong.
std::string CheckFieldWork(const ImplementTemplate& t);

}  // namespace game
