#pragma once
// The one level controller of the game scene (tag "LevelController"): the running game's money,
// lists of equipment, bales and logs, the driving state, the season state with the global
// moisture, the settings values the rules read, and links to the other controllers. Other
// components find it by its tag when they start and keep it in a field named `LC`.
//
// References are non-owning: the scene owns every object. Links to controllers the game does not
// have yet are declared as Refs to their classes and stay null until those controllers exist.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "level/level_interface.h"
#include "level/level_saves.h"
#include "platform/math/bounds.h"
#include "platform/math/vector3.h"

namespace engine {
class Collider;
class Preferences;
}

namespace game {

class NimbrelMobileWeatherSystem_C;
class FieldController;
class CropDuster;
class VehicleController;    // not built yet
class ImplementController;  // not built yet
class GrainElevator;
class LivestockYardController;
class DealershipController;
class BarnController;
class HogBarnController;
class DairyFarmController;
class FeedLotController;
class GrainPlatform;
class DeerStand;
class WheelHitBuffer;

inline constexpr char kLevelControllerTag[] = "LevelController";
// The tags of the root objects of vehicles and of implements and trailers.
inline constexpr char kVehicleTag[] = "Vehicle";
inline constexpr char kImplementTag[] = "Implement";
// The renderer's global shader properties of the snow cover and the dead vegetation (0 to 1).
inline constexpr char kSnowLevelProperty[] = "_SnowLevel";
inline constexpr char kDeadLevelProperty[] = "_DeadLevel";

class LevelController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kLevelController;
  enum class BuildPlatform { Apple = 0, Google = 1, Amazon = 2 };

  // Why ChangeSeason runs: the forecast announced the first month of a season, or a weather load
  // or sync put the calendar somewhere and the season is applied to it again.
  enum class SeasonChange { kNewSeason, kRestored };

  static constexpr int kFieldTileCount = 16;
  static constexpr int kCellsPerSide = 256;
  static constexpr std::size_t kCellCount = std::size_t{kCellsPerSide} * kCellsPerSide;
  // Row-major index into the 256 × 256 buffers below.
  static constexpr std::size_t CellIndex(int row, int column) {
    return static_cast<std::size_t>(row) * kCellsPerSide + static_cast<std::size_t>(column);
  }

  LevelController();

  // ---- Links, set by the scene.
  engine::Ref<LevelInterface> IC;  // the interface controller
  engine::Ref<LevelSaves> saves;   // the save and load routines; null: nothing is saved
  engine::Ref<NimbrelMobileWeatherSystem_C> weather;
  // Index = tile number 4 × floor(x / 256) + floor(z / 256).
  std::array<engine::Ref<FieldController>, kFieldTileCount> FieldControllers;
  engine::Ref<::game::GrainElevator> GrainElevator;
  engine::Ref<LivestockYardController> LYC;
  engine::Ref<DealershipController> DLC;
  engine::Ref<BarnController> BC;  // the pastures
  engine::Ref<HogBarnController> HBC;
  engine::Ref<DairyFarmController> DFC;  // the dairy
  engine::Ref<FeedLotController> FLC;    // the feedlot
  engine::Ref<GrainPlatform> grain_platform;
  // There is no link yet to the multiplayer controller: it does not exist.
  engine::Ref<CropDuster> CropDusterPlane;          // the hired crop duster; hidden while it does not fly
  engine::Ref<CropDuster> CropDusterPlaneFlyover;  // the decorative flyover plane
  engine::Ref<engine::SceneObject> Player;
  engine::Ref<engine::SceneObject> PlayerCamera;
  engine::Ref<engine::SceneObject> PlayerLight;
  engine::Ref<engine::Transform> CameraWeatherEffects;
  engine::Ref<engine::Transform> homeLotSpaces;  // its children, in order, are the parking spaces
  engine::Ref<engine::Transform> WoodsOneLogTreesRoot;
  engine::Ref<engine::Transform> WoodsTwoLogTreesRoot;
  // Its children are the flyover paths, each the parent of its points in order.
  engine::Ref<engine::Transform> PlaneFlyoverPoints;
  engine::Ref<engine::SceneObject> chainsaw;
  engine::Ref<engine::SceneObject> gardenhose;
  engine::Ref<engine::SceneObject> gun;
  std::vector<engine::Ref<engine::Transform>> fuel_hydrants;
  // Volumes (the woods) inside which the player carries the chainsaw.
  std::vector<engine::Ref<engine::Collider>> chainsaw_triggers;
  engine::Ref<engine::SceneObject> snow_plane;  // shown in winter
  BuildPlatform build_platform = BuildPlatform::Google;
  // The application's version text, stored as the float preference "Version" at start-up.
  std::string application_version;
  // Run once at the end of Start, before any frame rule of the level or the clock: what the scene
  // wants applied to the started level (a new game's settings). May be empty.
  std::function<void(LevelController&)> on_start_finished;

  // ---- Game state.
  bool playing_multiplayer = false;
  // Held in double so that small per-frame charges still count above a million; the save files
  // and the network carry it as a float (PlayerMoneyAsSaved).
  double PlayerMoney = 0;
  // Every vehicle and every implement or trailer in the world: their root objects (kVehicleTag,
  // kImplementTag), on which their controllers are components. Filled at start-up from the scene
  // and by AddVehicle and AddImplement; a destroyed one reads null.
  std::vector<engine::Ref<engine::SceneObject>> Vehicles;
  std::vector<engine::Ref<engine::SceneObject>> Implements;
  std::vector<engine::Ref<engine::Transform>> RoundBalesHay, RoundBalesStraw, SquareBalesHay, SquareBalesStraw;
  std::vector<engine::Ref<engine::Transform>> SmallLogs, MediumLogs, LargeLogs;
  // The template names of the small, medium and large log the chainsaw's felled trees become.
  std::array<std::string, 3> log_templates;
  bool is_driving = false;
  engine::Ref<VehicleController> current_vehicle;
  engine::Ref<VehicleController> nearby_vehicle;
  bool highrange = false;
  float daySpeed = 0;
  float cropSpeed = 0;
  float animalSpeed = 0;
  float touchSensitivity = 0;
  bool easy_mud = false;
  float globalMoisture = 0;      // 0..100
  float globalCropMoisture = 0;  // 15..40
  float shader_snow_level = 0;   // 0..1
  float shader_dead_level = 0;   // 0..1
  bool is_winter = false;
  bool is_dead = false;
  int screen_width = 0;
  int screen_height = 0;
  bool highest_quality = false;
  bool game_loaded = false;
  bool loading_game = false;  // a load routine is under way: from its start to its last step
  bool beta_reset = false;
  bool cloud_signedin = false;
  bool cloud_loaded = false;
  float autosave_timer = 0;
  float daySpeed_temp = 1;
  bool isSleeping = false;
  float CropDusterPlaneFlyoverTimer = 0;

  // ---- Prompt and tool state (the per-frame rules set them, the interface reads them).
  bool show_hydrants = false;
  bool show_fuel = false;
  bool show_fill_planter = false;
  bool show_fill_fertilizer = false;
  engine::Ref<ImplementController> nearest_seed_fert;
  bool show_connect_rope = false;
  bool show_disconnect_rope = false;
  engine::Ref<engine::SceneObject> tp1;
  engine::Ref<engine::SceneObject> tp2;
  engine::Ref<engine::SceneObject> rope;  // the tow rope's object: active while it ties two machines
  bool near_tree = false;
  bool use_chainsaw = false;
  bool next_to_stand = false;
  bool in_deer_stand = false;
  bool next_to_deer = false;
  std::vector<engine::Ref<DeerStand>> deer_stands;  // the scene's hunting stands
  engine::Ref<DeerStand> active_deer_stand;         // the one the player sits in; null on the ground
  std::vector<engine::Bounds> chainsaw_triggers_bounds;  // of chainsaw_triggers, taken at start-up

  // ---- Buffers made by the constructor, shared by the field tiles (one full field-data message
  // at a time, on the main thread).
  std::vector<float> distance_values;  // 256 × 256, random in [0, 1] at start-up
  std::vector<std::uint16_t> ngd, nfd, nyd, nmd;  // 256 × 256 each
  std::vector<std::uint8_t> nft;                  // 256 × 256
  std::vector<std::uint8_t> b_arr_foliage;        // 65,536
  std::vector<std::uint8_t> b_arr_growth, b_arr_fert, b_arr_yield, b_arr_moisture;  // 131,072 each
  engine::Ref<WheelHitBuffer> wheelHits;  // the wheels' ground casts, shared by every machine

  // ---- The woods.
  // Tree `index` (its place among its root's children, hidden ones counted) of woods 1 or 2;
  // null when there is no such tree.
  engine::Transform* WoodsTree(int woods, int index) const;

  // ---- The player.
  // Where the player starts without a stored position and is put back after leaving the map.
  static constexpr engine::Vector3 kHomeSpot{296.98f, 25.981f, 331.27f};
  // Where the player stands: the walking character, else the main camera (the stand-in while
  // the game has no character); null without either.
  const engine::Transform* PlayerTransform() const;
  // Whether this device is in a room of other players without being its master client.
  bool IsMultiplayerClient() const;

  // ---- Saving.
  static constexpr float kAutosaveInterval = 600;  // seconds of frame time between autosaves
  // Starts the save routine unless this is a multiplayer client, no game has been loaded yet, a
  // load is under way (`loading_game`), or the player stands beyond (-20, -20) with less than 10
  // money (the start menu's scene); each refusal is one log line. Stores the money in the
  // preference "PlayerMoneyBackup" first. True when the save was started.
  bool SaveGame();
  // The autosave timer: in single player and on the master, while no load is under way, it counts
  // `frame_time` and, once past kAutosaveInterval, restarts at 0 and calls SaveGame (whatever
  // SaveGame then answers).
  void Autosave(float frame_time);

  // ---- Sleeping through the night.
  static constexpr float kSleepDaySpeed = 300;
  // Offered from hour 20 to hour 7, on foot, in single player or on the master, with the player
  // on the home spot's bed: x and z within these bounds (inclusive).
  static constexpr float kBedMinX = 295, kBedMaxX = 298, kBedMinZ = 330, kBedMaxZ = 332;
  static constexpr int kSleepFromHour = 20, kSleepUntilHour = 7;
  bool SleepOffered() const;
  // The sleep button: sets `isSleeping` when SleepOffered; false (logged) otherwise.
  bool ButtonSleepNight();

  // ---- The equipment lists. Each appends the object once (a purchase, a spawn, a remote copy).
  void AddVehicle(engine::SceneObject& vehicle);
  void AddImplement(engine::SceneObject& implement);

  // ---- Money.
  // Adds `amount` with no check (a negative amount lowers the money).
  void AddMoney(double amount);
  // Takes `amount` only when it is strictly less than the money; a payment of the whole money
  // is refused. False: nothing changed, and the caller does not carry out the purchase.
  bool SubtractMoney(double amount);
  // The money as the save files and the network hold it: rounded to the nearest float, kept
  // within the float range.
  float PlayerMoneyAsSaved() const;

  // ---- The support request (support_request.cpp).
  // The support endpoint's host name (with an optional port); empty: no request is sent.
  std::string support_host;
  // 5 s after a load, in single player with a "device_id" preference: asks the support endpoint
  // (HttpClient, polled once a frame) for a credit waiting for this device; a positive amount is
  // added, told as "Money Recovered" and saved. Every failure or refused answer is one log line.
  engine::Routine ConnectToServer();

  // Sets the foliage update interval (s) and view distance (m) of every present field tile.
  void SetFoliageCreatorTimer(float time, float view_distance);
  // 0.1 s after it starts: four log lines on the screen, the graphics device, memory and quality.
  engine::Routine DebugScreenRes();

  // ---- The planes.
  static constexpr float kFlyoverInterval = 9000;  // s between flyovers after the first
  static constexpr float kFirstFlyoverMin = 180, kFirstFlyoverMax = 2700;  // s to a game's first flyover
  static constexpr double kCropDusterFee = 2000;
  // A game's first flyover interval: random, kFirstFlyoverMin to kFirstFlyoverMax seconds. Set
  // when a game is loaded or a new one begins.
  void ScheduleFirstFlyover();
  // The flyover timer falls by `frame_time`; at 0 or less, once a game is loaded, StartPlaneFlyover.
  void UpdateFlyoverTimer(float frame_time);
  // Sets the flyover timer to kFlyoverInterval and sends the flyover plane along a path of
  // PlaneFlyoverPoints chosen uniformly at random, from its first point. False (logged) without a
  // plane or a path with points.
  bool StartPlaneFlyover();
  // Sends the hired crop duster over tile `field` (0 to 15) and shows it; the fee is taken only
  // when the money exceeds it. False (logged, nothing changed) for a tile number out of range, a
  // missing tile or plane, or a tile without a crop-dusting path. A hire while it flies restarts it.
  bool HireCropDuster(int field);

  // ---- Seasons and ground moisture.
  // Applies the season that begins in the clock's month and clears the forecast's
  // `change_season`. The spring moisture reset to 50 belongs to a new season only: a restored
  // calendar keeps its restored moisture.
  void ChangeSeason(SeasonChange why = SeasonChange::kNewSeason);
  // One frame's step of moisture, crop moisture, snow and dead vegetation over `frame_time`; the
  // two levels also go to the renderer's globals (kSnowLevelProperty, kDeadLevelProperty).
  void AdjustMoisture(float frame_time);
  // Winter and dead-vegetation flags from the calendar; shows the snow plane in winter.
  void UpdateSeasonFlags();
  // Moisture given to harvested grain at a ground moisture of `moisture`: 15 to 40.
  static float CropMoistureOf(float moisture);

  // Start-up, once when the game scene starts.
  void Start() override;
  // The per-frame level rules.
  void Update() override;

 private:
  engine::Preferences& Prefs() const;
  // A player who left the map over its low edges (x or z below 0) goes back to the home spot.
  void ReturnPlayerHome();
  // While `isSleeping`: the night at kSleepDaySpeed, the chosen day speed back in the morning.
  void UpdateSleeping();
  void CheckVersionPreference();
  void ApplyDisplayQuality();
};

}  // namespace game
