#pragma once
// The execution order of the game's component classes, in one place. Hooks (Awake and OnEnable of
// a built scene or template, Start, FixedUpdate, Update, LateUpdate) run lower orders first, then
// in creation order (platform/core/component.h), so a new game, a loaded one and a remote copy run
// the same sequence whatever order their objects were made in. A class takes its place with
//   static constexpr int kExecutionOrder = order::kName;
// and a subclass inherits its base's. Engine components and classes not listed run at 0, before
// all of these: of the game's, BaleLogMp (a bale's or log's network part; Awake only). Classes
// without hooks (DriveForce, GlobalControl, WheelHitBuffer, ...) need no place. Types only: every
// game folder may include this header.
namespace game::order {

// The start-up scenes (each alone in its scene).
inline constexpr int kStartUp = 10;  // DownloadObbExample, SceneLoader

// The level. Its rules come first: at start-up they put the calendar at a new game's month before
// the clock and the forecast start from it; each frame they set the clock's speed and act on the
// season change the forecast raised. Then the clock steps, then the forecast reads its new day.
inline constexpr int kLevelController = 100;
inline constexpr int kClock = 110;     // NimbrelMobileWeatherSystem_C
inline constexpr int kForecast = 120;  // NimbrelWeatherForecast
// The walking player, after the level's rules and before the interface reads where it stands.
inline constexpr int kPlayer = 150;  // PlayerWalker
inline constexpr int kInterface = 200;  // InterfaceController: its messages, after the level queued them
// The menu's pages (field map, market, weather), after the interface's own frame.
inline constexpr int kInterfacePanels = 210;  // MenuTabs, FieldMapPanel, MarketPanel, WeatherPanel

// The field tiles read the level's calendar, season and moisture of this frame.
inline constexpr int kFieldTile = 300;  // FieldController
// The planes fly after the level launched them this frame, spraying the tiles' cells of this frame.
inline constexpr int kCropDuster = 310;  // CropDuster

// The farm's buildings and markets.
inline constexpr int kMarket = 400;  // GrainElevator, LivestockYardController, DealershipController, HogBarnController
// The loading volumes: their frame work (the stream, the door, a combine's auger request) follows
// the buildings and comes before the machines read the auger request.
inline constexpr int kLoadingTriggers = 420;  // GrainTriggers (GrainPlatform runs with the markets)
// The animals walking about, after their buildings have placed them.
inline constexpr int kAnimals = 410;  // AnimalAI, ChickenController

// Machines. Whatever feeds a machine's pedals and steering runs before its body, so the body and
// its parts see this frame's inputs. The body steps its parts from its own FixedUpdate in a fixed
// written order (VehicleParent); their frame work follows the body's, engine to wheels.
inline constexpr int kVehicleController = 850;  // VehicleController: the player's axes, the parked brake
inline constexpr int kVehicleInput = 900;  // the console's held inputs, over the controller's
inline constexpr int kVehicleBody = 1000;  // VehicleParent, VehicleAssist
inline constexpr int kMotor = 1010;        // Motor, GasMotor
inline constexpr int kTransmission = 1020;  // GearboxTransmission, ContinuousTransmission
inline constexpr int kSteering = 1030;     // SteeringControl
inline constexpr int kSuspension = 1040;   // Suspension
inline constexpr int kWheel = 1050;        // Wheel
inline constexpr int kTireMarks = 1060;    // TireMarkCreate, then the TireMark it lays
// The player's chainsaw: its tree contacts in the physics step, its cut after the frame.
inline constexpr int kChainsaw = 1070;  // Chainsaw

// Implements and their parts, after the machines' frame work so that they see this frame's poses.
// The implement's rules command its hydraulics, which then move; hitches of a vehicle run last,
// after every implement rule of the frame.
inline constexpr int kLoader = 1090;        // LoaderController: its joints' targets, before the tool reads its pose
inline constexpr int kImplement = 1100;     // ImplementController and its subclasses
inline constexpr int kBucket = 1105;        // BucketController, beside its implement
inline constexpr int kHydraulics = 1110;    // HydraulicController, WagonTongue
inline constexpr int kHitches = 1120;       // VehicleHitches

// The cameras: the cab's seat and its flight come before the machine reads whether its driver is
// seated; the follow camera trails the machine after the frame (LateUpdate).
inline constexpr int kVehicleCab = 840;  // VehicleCab
inline constexpr int kCameras = 1200;    // FreeLookCam, SmoothFollow

// What is drawn: after everything that moves this frame has moved. The level-of-detail manager
// picks levels after all hooks, at the end of the frame.
inline constexpr int kVisibility = 2000;  // DynamicOC, TreeLook, MaterialLoader, LodObjectSkinnedMeshCustom, ZoneController

}  // namespace game::order
