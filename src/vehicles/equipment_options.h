#pragma once
// The catalogue identity of a buyable vehicle or implement and the options it offers and has
// (colour set, wheels, tracks, front loader, service box, seed-and-fertiliser tank). The Set...
// operations apply an option to the meshes and materials and record the choice in the saved
// values; Initialize applies every recorded choice again shortly after a copy was created, loaded
// or told its options by another device. A vehicle's options have VC set (its look, on the same
// object), an implement's IC.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace game {

class ImplementController;
class VehicleLook;

class EquipmentOptions : public engine::Component {
 public:
  static constexpr char kMainColor[] = "_Color";
  static constexpr char kSecondColor[] = "_SecColor";
  static constexpr float kInitializeDelay = 0.1f;  // s
  // The option messages between devices (on the multiplayer controller's view).
  static constexpr std::string_view kSyncVehicleCall = "SyncVehicleEO";      // (view, color, wheels, loader, fuel_truck, tracks)
  static constexpr std::string_view kSyncImplementCall = "SyncImplementEO";  // (view, color, seed_fert, tracks)
  enum Wheels { kStandard = 0, kNarrow = 1, kDuals = 2 };

  // --- Catalogue (scene values).
  std::string EquipmentTag;  // the template path the copy is created under
  std::string ResourcePath;
  std::string EquipmentName;
  int base_cost = 0;
  std::vector<engine::Color> main_colors, secondary_colors, loader_colors, wheel_colors;
  bool tractor_wheels = false;
  bool wheels_rear_only = false;
  bool tractor_loader_attachment = false;
  bool truck_toolbox = false;
  bool trailer_seedfert = false;
  bool has_tracks = false;
  engine::Ref<VehicleLook> VC;
  engine::Ref<ImplementController> IC;
  engine::Vector3 camera_location, camera_rotation;
  float vertical_offset = 0;

  // --- The choices (runtime).
  int saved_color = 0;
  int saved_wheels = 0;
  bool saved_loader = false;
  bool saved_fuel_truck = false;
  bool saved_seedfert = false;
  bool saved_tracks = false;

  // Colour set i; an index outside a colour array the equipment uses is refused (logged) and
  // changes nothing. Nothing without main colours.
  bool SetColor(int i);
  // 0 standard, 1 narrow, 2 duals; any other index is refused (logged). Nothing without the choice.
  bool SetWheels(int i, bool show_all);
  void SetTracks(bool b);
  void SetLoader(bool b);
  void SetTruck(bool b);
  void SetTrailer(bool b);
  // Re-applies every recorded choice after kInitializeDelay.
  void Initialize();
  // A new UID for the vehicle or implement.
  void GenerateUID();

  // Whether a colour set index lies within every colour array the equipment uses.
  bool ColorIndexValid(int i) const;
  // Takes choices read from a save file or received from another device: each value checked,
  // a bad index logged (naming `source`) and the old choice kept; then Initialize.
  void RestoreVehicle(int color, int wheels, bool loader, bool fuel_truck, bool tracks, std::string_view source);
  void RestoreImplement(int color, bool seedfert, bool tracks, std::string_view source);

  void Awake() override;

 private:
  engine::Routine InitializeRoutine();
  void ApplyAll();
  bool AcceptColor(int color, std::string_view source) const;
};

}  // namespace game
