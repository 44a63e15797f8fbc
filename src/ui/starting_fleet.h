#pragma once
// A new game's starting fleet: the machines and implements each of the three choices of the fleet
// panel creates, in the order they are created, with where they stand and the colour set each
// gets. Every choice has the all-terrain vehicle and the header trailer; choices 0 to 2 add a
// tractor, the combine with its draper header, the plough, the grain wagon and the seed drill.
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace game {

inline constexpr int kStartingFleetChoices = 3;

struct FleetPiece {
  std::string_view path;  // the template, "Vehicles/..." or "Implements/..."
  engine::Vector3 position;
  engine::Quaternion rotation;
  int colour = -1;  // the colour set given right after it is created; -1 none
};

// The pieces of choice `choice` in creation order; a choice other than 0 to 2 has the first two.
std::vector<FleetPiece> StartingFleet(int choice);
// Every template any choice names, each once, in table order.
std::vector<std::string_view> StartingFleetTemplates();

}  // namespace game
