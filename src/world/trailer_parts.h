#pragma once
// The parts a trailer template builds beyond its body, hitches and load: its hydraulic part, its
// spring-hinged part, a lowboy deck's outriggers, the mixer's auger, the header
// seat and the deck's load area, and the kind switches of its TrailerController.
#include <string>

#include "platform/core/core_types.h"
#include "world/implement_templates.h"

namespace game {

class TrailerController;

void AddTrailerParts(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t,
                     TrailerController& tc);

// Empty when the trailer parts of `t` fit its kind; otherwise what is wrong.
std::string CheckTrailerParts(const ImplementTemplate& t);

}  // namespace game
