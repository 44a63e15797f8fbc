// The starting-fleet table, and the fleet panel's choice (InterfaceController::SelectStartingTractor).
#include "ui/starting_fleet.h"

#include <algorithm>
#include <array>

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/net/network_scene.h"
#include "platform/ui/widget.h"
#include "ui/interface_controller.h"
#include "vehicles/equipment_options.h"

namespace game {
namespace {

constexpr engine::Quaternion kNone = engine::Quaternion::Identity();
// Turns about the vertical axis as x, y, z, w: y holds the sine and w the cosine of half the
// angle, so 180 degrees is y 1 and w 0, and 90 degrees is 0.7071068 in both, with the sign of y
// giving the side.
constexpr engine::Quaternion kHalfTurn{0, 1, 0, 0};
constexpr engine::Quaternion kQuarterLeft{0, -0.7071068f, 0, 0.7071068f};
constexpr engine::Quaternion kQuarterRight{0, 0.7071068f, 0, 0.7071068f};

struct Row {
  engine::Vector3 position;
  engine::Quaternion rotation;
  std::array<std::string_view, kStartingFleetChoices> paths;  // by choice
  bool coloured;  // choice n paints colour set n (choice 0 paints none)
};

// The first two rows are in every fleet.
constexpr std::array<Row, 8> kRows{{
    {{318.018f, 24.733f, 331.864f}, kNone, {"Vehicles/HVXA_ATV", "Vehicles/HVXA_ATV", "Vehicles/HVXA_ATV"}, false},
    {{407.2f, 24.73f, 410}, kHalfTurn,
     {"Implements/HVXA_Header_Trailer", "Implements/HVXA_Header_Trailer", "Implements/HVXA_Header_Trailer"}, false},
    {{312.56058f, 24.739056f, 401.38235f}, kHalfTurn,
     {"Vehicles/HVXA_IH1086", "Vehicles/HVXA_JD4455", "Vehicles/HVXA_Ford8630"}, false},
    {{195.55f, 30.03f, 547.32f}, kNone, {"Vehicles/HVXA_Case_2388", "Vehicles/HVXA_Case_2388", "Vehicles/HVXA_Case_2388"}, true},
    {{341.5f, 24.7f, 473.4f}, kHalfTurn,
     {"Implements/HVXA_3pt_Plow", "Implements/HVXA_3pt_Plow", "Implements/HVXA_3pt_Plow"}, true},
    {{198.3f, 30, 592.9f}, kQuarterLeft,
     {"Implements/HVXA_Grain_Wagon", "Implements/HVXA_Grain_Wagon", "Implements/HVXA_Grain_Wagon"}, true},
    {{195.55f, 30.03f, 549.68f}, kNone,
     {"Implements/HVXA_Case_Draper", "Implements/HVXA_Case_Draper", "Implements/HVXA_Case_Draper"}, true},
    {{326.54f, 24.79f, 444.79f}, kQuarterRight,
     {"Implements/HVXA_JD1590_Drill", "Implements/HVXA_JD1590_Drill", "Implements/HVXA_JD1590_Drill"}, true},
}};
// Must match the number of leading rows shared by the three fleets, because an unknown choice gets
// just the rows before this index.
constexpr std::size_t kEveryFleet = 2;

}  // namespace

// The choice works twice, as the column of the paths and as the colour set. Choice 2 gives eight
// pieces, among them the Ford8630 tractor with colour -1 and the combine with colour 2; choice 5
// gives the first two rows with colour -1.
std::vector<FleetPiece> StartingFleet(int choice) {
  const bool known = choice >= 0 && choice < kStartingFleetChoices;
  // An unknown choice uses column 0 to keep the index in range; the shared rows name the same path
  // in each column.
  const auto c = static_cast<std::size_t>(known ? choice : 0);
  std::vector<FleetPiece> pieces;
  for (std::size_t i = 0; i < (known ? kRows.size() : kEveryFleet); ++i) {
    const Row& r = kRows[i];
    pieces.push_back({r.paths[c], r.position, r.rotation, r.coloured && choice > 0 ? choice : -1});
  }
  return pieces;
}

// The views refer to string literals, so they stay valid for the caller. Dropping the repeats
// leaves ten paths from the 24 entries.
std::vector<std::string_view> StartingFleetTemplates() {
  std::vector<std::string_view> paths;
  for (const Row& r : kRows)
    for (std::string_view p : r.paths)
      if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
  return paths;
}

void InterfaceController::SelectStartingTractor(int choice) {
  LevelController* level = LC.get();
  if (!level) return;
  engine::NetworkScene* net = engine::NetworkScene::Of(engine());
  // Only a client in a room creates the pieces through the network layer; with no network scene or
  // no room the scene creates them.
  const bool in_room = net && net->client().InRoom();
  for (const FleetPiece& piece : StartingFleet(choice)) {
    // Through the network layer (offline too), so every player of a room gets the fleet.
    engine::SceneObject* o = in_room ? net->Instantiate(piece.path, piece.position, piece.rotation)
                                     : scene().Instantiate(piece.path, piece.position, piece.rotation);
    // One failed piece is logged and skipped; the rest of the fleet, the panel change and the save
    // still follow.
    if (!o) {
      engine::log::Error("Starting fleet: \"{}\" could not be created", piece.path);
      continue;
    }
    if (o->tag() == kVehicleTag) level->AddVehicle(*o);
    else level->AddImplement(*o);
    if (piece.colour >= 0)
      if (auto* options = o->GetComponent<EquipmentOptions>()) options->SetColor(piece.colour);
  }
  if (widgets.choose_tractor_panel) widgets.choose_tractor_panel->active = false;
  if (widgets.PlayerHeaderPanel) widgets.PlayerHeaderPanel->active = true;
  for (std::size_t i = 0; i < std::min<std::size_t>(2, widgets.TutorialPanels.size()); ++i)
    if (engine::Widget* panel = widgets.TutorialPanels[i]) panel->active = true;
  // Saving comes last, when the created pieces are registered with the level and have their
  // colours.
  level->SaveGame();
}

}  // namespace game
