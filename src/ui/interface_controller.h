#pragma once
// The one user-interface controller: its settings levels, the timed message list through which
// every part of the game reports to the player, the search for a free home lot space with the
// return of a machine to it, the per-frame interface with its buttons and header, and the button
// handlers that hand the player's actions to the parts of the game that own them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/level_interface.h"
#include "save/save_screens.h"
#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "fields/crop_type.h"
#include "ui/context_buttons.h"
#include "ui/interface_frame.h"
#include "ui/interface_screens.h"
#include "ui/player_controls.h"
#include "ui/player_door.h"
#include "ui/touch_controls.h"
#include "ui/worker_hire.h"
#include "vehicles/gamepad_mode.h"

namespace engine {
class Gamepad;
struct Widget;
}

namespace game {

class CameraSwitcher;
class ImplementController;
class LevelController;
class MenuTabs;
class SmoothFollow;
class VehicleController;
class VehicleHitches;

class InterfaceController : public engine::Component, public LevelInterface, public SaveScreens, public GamepadMode {
 public:
  static constexpr int kExecutionOrder = order::kInterface;
  engine::Ref<LevelController> LC;

  // Settings levels, 0 low, 1 medium, 2 high; chosen at start-up from the display.
  int qualityLevel = 0;
  int resolutionLevel = 0;
  void SetSettingsLevels(int quality_level, int resolution_level) override;
  // Both look pads take the setting as their multiplier. (The walking pad's is halved while a
  // rifle scope shows; the game has none.)
  void SetTouchPadSensitivity(float sensitivity) override;
  // The start menu's panel shown and the loading label hidden (each when the interface has it).
  void ShowStartMenu() override;

  // ---- The load and save screens (load_screens.cpp), as the save and load routines switch them.
  void ShowSavingLabel(bool shown) override;
  void ShowLoadingScreen(bool in_room, std::string_view chat_channel) override;
  void ShowStartingFleetChoice() override;
  void HideLoadingScreen() override;
  // The channel the chat window joins first when it opens: the room's name; empty outside a room.
  std::string chat_channel;
  // The fleet panel's choice (starting_fleet.cpp): creates the fleet of `choice` (StartingFleet)
  // through the network layer into the level's lists with its colours, hides the panel, shows the
  // walking header and the first two tutorial panels, and saves the game.
  void SelectStartingTractor(int choice);

  // The queued messages by id, in the order queued: text, and remaining lifetime in seconds. Both
  // always hold the same ids in the same order.
  std::vector<std::pair<std::string, std::string>> message_array_messages;
  std::vector<std::pair<std::string, float>> message_array_times;
  // The lines shown this frame, each "-" + text + "\n".
  std::string MessagePanelText;

  // Queues `message` under `id` for `time` seconds. While `id` is queued another call with it is
  // ignored (its text and time are dropped), so a caller may repeat the call every frame.
  void AddMessage(std::string_view id, std::string_view message, float time) override;
  bool HasMessage(std::string_view id) const;
  // The texts queued now, in order.
  std::vector<std::string> QueuedMessages() const;
  // One interface frame of the list: writes every queued message into MessagePanelText, counts
  // its lifetime down by `frame_time` and drops it once that is below 0 (so it shows in that
  // frame too). A lifetime of 0 shows for exactly one frame.
  void TickMessages(float frame_time);

  // Home lot spaces are tested with a box of these half sizes, this high above the space.
  static constexpr float kSpaceHalfWidth = 5;
  static constexpr float kSpaceHalfHeight = 1;
  static constexpr float kSpaceLift = 1.5f;

  // The first of the level's home lot spaces (children of `homeLotSpaces`, in order) whose box
  // touches no collider on any layer but "Ignore Raycast" (triggers as the physics setting says);
  // null when every space is taken or there is no level.
  engine::Transform* FindHomeLotSpace() const;
  // Puts `equipment` on `space`, `vertical_offset` metres above it with the space's rotation,
  // with the velocities of its rigid body (if it has one) zeroed before and after the move.
  static void PlaceAtHomeLotSpace(engine::Transform& equipment, const engine::Transform& space, float vertical_offset);
  // Sends a machine to the first free home lot space (FindHomeLotSpace); with none free, or no
  // machine, nothing happens. The worker is dismissed, its implements unhitched and it is untied
  // from a trailer, the wheels come on, the machine is put down `vertical_offset` above the space
  // still, its ground reference follows, and its wheels forget their contacts. (The tow rope comes
  // with its part; implements come home through the implements' own host.)
  void ResetEquipmentHome(VehicleController* vc);

  // ---- The interface frame (interface_frame.cpp): input mode, control sets, header panels and
  // the gamepad onto the virtual axes and the button operations.
  bool using_controller = false;  // the gamepad is the active input
  // The level's follow camera; may be null. Each gamepad frame its `enabled` is set to "the left
  // bumper is not held" (the stick then works the loader); in touch mode it is kept on.
  engine::Ref<SmoothFollow> ExternalCamera;
  // GamepadMode, for the loader and the cab camera: `using_controller` and the pad's bumper now.
  bool gamepad_in_use() const override { return using_controller; }
  bool left_bumper_held() const override;
  int steeringMethod = 2;         // touch steering: 0 none, 1 tilt, 2 slider
  bool is_fourthree = false;      // the 4:3 layout
  // The frame's widgets in the engine's interface tree (BuildInterfaceFrame); null ones are skipped.
  InterfaceWidgets widgets;
  // The in-game menu the gamepad's menu button opens and closes; may be null.
  engine::Ref<MenuTabs> menu;
  // The gamepad's two-view camera switch; may be null. While it holds a pair of views the d-pad's
  // left press is its, not the camera button's.
  engine::Ref<CameraSwitcher> camera_switcher;
  // Entering, leaving and switching vehicles; null until the walking player exists.
  engine::Ref<PlayerDoor> player;
  // One interface frame: steps 1 to 5 (steering scheme, gamepad and touch mode, header panels,
  // gamepad mapping), the buttons' show rules, the touch controls, then the messages.
  void InterfaceFrame(float frame_time);

  // ---- Touch controls (touch_controls.cpp and interface_frame.cpp).
  bool ShowHeaderTouchActions = true;
  bool ShowActionListBottom = true;
  game::ThrottleSlider throttle_slider_script;  // the throttle's return to its rest point
  game::ThrottleSlider ThrottleSliderScript;    // the steering slider's, which follows the vehicle's speed
  game::TouchPad playerTouchPad, vehicleTouchPad;
  game::Joystick walkJoystick, loaderJoystick;
  void UpdateThrottle(float value);
  void UpdateSteering(float value);
  void ToggleHeaderTouchActions() { ShowHeaderTouchActions = !ShowHeaderTouchActions; }
  void ToggleBottomTouchActions() { ShowActionListBottom = !ShowActionListBottom; }

  // ---- Action buttons (action_buttons.cpp). Each checks the level's and the driven machine's
  // state and does nothing when it does not hold.
  void ButtonAction1();
  void ButtonAction2();
  void ButtonAction3();
  void ButtonAction4();
  void ButtonFoldUnfold() { ButtonAction1(); }
  void ButtonRaiseLower() { ButtonAction2(); }
  void ButtonChangeSeed() { ButtonAction2(); }
  void ButtonActivate() { ButtonAction3(); }
  void ButtonFillPlanter() { ButtonAction3(); }
  void ButtonMarkers() { ButtonAction4(); }
  void ButtonAuger() { ButtonAction4(); }
  void ButtonEnterVehicle();
  void ButtonExitVehicle();
  void ButtonChangeVehicle();
  void ButtonConnectImplement();
  void ButtonDisconnectImplement();
  void ButtonConnectSecondImplement();
  void ButtonDisconnectSecondImplement();
  void ToggleRange();
  // Money per missing unit of fuel, and of fertiliser.
  static constexpr double kFuelPrice = 10;
  static constexpr double kFertiliserPrice = 0.333;
  // Refills for money: the money is taken first and the tank or store filled only when paid. On
  // a multiplayer player other than the master the farm's money is the master's: the price goes
  // there (the level's purchase from the master) and the fill waits for its answer.
  void ButtonRefillFuel();
  void ButtonRefillFert();
  // The show rules of the buttons above, from this frame's flags.
  void ShowActionButtons();
  // Registers every handler the frame's widgets name with the engine's interface tree.
  void RegisterHandlers();

  // ---- Context buttons, header and prompts (context_buttons.cpp).
  ContextWidgets context;
  // The camera, tow rope and guidance line; the hired workers; the dealership's and the livestock
  // loading screens. Each null until what it names exists: its buttons then log and do nothing.
  engine::Ref<PlayerControls> controls;
  engine::Ref<WorkerHire> workers;
  engine::Ref<InterfaceScreens> screens;
  // The livestock load area the load button opens (see InterfaceScreens); kept when no gate shows.
  int loading_menu_animals_area_selection = 0;
  // The field tile and the building (0 dairy, 1 hog barns, 2 feedlot) whose for-sale sign the
  // walking player stands at this frame; -1 for none.
  int PurchaseFieldIndex = -1;
  int PurchaseBuildingIndex = -1;
  void ButtonChangeCamera();
  void ButtonTowRope();
  void ButtonGPS();
  void ButtonGardenHose();
  void ButtonChainsaw();
  // The level's sleep (which decides, and logs a refusal); true when the player went to sleep.
  bool ButtonSleepNight();
  // The worker button: dismisses the worker that drives the machine, else hires one.
  void ButtonDpadDown();
  void ButtonHireWorker() { ButtonDpadDown(); }
  void ButtonAttachTrailer();
  void ButtonAttachDetachObject() { ButtonAction3(); }
  void ButtonAttachDetachObjectRear() { ButtonAction4(); }
  // Both grapples (the loader's and the wheel loader's) close and open on the fourth action.
  void ButtonLoaderGrapple() { ButtonAction4(); }
  void ButtonLoadLivestock();
  void DealershipOpenClosePanel(int open);
  // The cross-promotion panel: shown by the pulling tractor's seat until answered. Either answer
  // stores VehicleCab::kCrossPromotionAnswered as 1 (and saves the preferences) so that it is not
  // offered again; "close" hides the panel, the store answer leaves it up (this build links no
  // store).
  void ShowCrossPromotion();
  void DRGLAd(bool close);
  // The grain platform's fill of `crop` into the trailer standing under it; true when one took it.
  bool ButtonFillGrain(CropType crop);
  // Four bales from the market yard: 0 round hay, 1 square hay, 2 round straw, 3 square straw.
  void ButtonBuyBales(int type);
  // The frame's steps: the prompts and further machine buttons, the sled readout, the touch lists
  // and the livestock gate; the header's texts; the grain platform's figures on the market page;
  // the for-sale signs; the bale purchase.
  void ShowContextButtons(float frame_time);
  void UpdateHeader();
  void ShowMarketPlatform();
  void ShowPurchasePrompts();
  void ShowBalePurchase();
  void RegisterContextHandlers();

  // ---- Services and utility buttons (service_buttons.cpp). Each hands the action to the part of
  // the game that owns it.
  // Where the teleports put the walking player (with the identity rotation). The farm scene puts
  // the dealership's at its own dealership's door.
  static constexpr engine::Vector3 kTeleportHomeSpot{296.761f, 26, 331.376f};
  static constexpr engine::Vector3 kTeleportDealershipSpot{814, 15.2f, 87};
  engine::Vector3 home_spot = kTeleportHomeSpot;
  engine::Vector3 dealership_spot = kTeleportDealershipSpot;
  // Refused (logged) while driving or up in a hunting stand: the character belongs to the seat.
  bool TeleportHome();
  bool TeleportDealership();
  // The hunting stand's buttons: the level's EnterStand, ExitStand, ShootDeer, ZoomGun, HarvestDeer.
  void ButtonEnterStand();
  void ButtonExitStand();
  void ButtonShootDeer();
  void ButtonGunZoom();
  void ButtonHarvestDeer();
  // The sled weight of the driven vehicle's implement (only a pulling sled's trailer acts on it).
  void ButtonIncreaseSledWeight();
  void ButtonDecreaseSledWeight();
  // Hires the crop duster over tile `field` (the level's HireCropDuster); true when it flies.
  bool CropDusterService(int field);
  // Buys the field tile (PurchaseFieldIndex), then the building (PurchaseBuildingIndex: 0 dairy,
  // 1 hog barns, 2 feedlot) whose for-sale sign the player stands at, each once its price is paid
  // (the money must be more than the price); a refused payment changes nothing. Refused (logged) on
  // a room's player other than the master, whose money and fields are the master's. True when
  // anything was bought.
  bool PurchaseFieldBuilding();
  // 17. of the frame: while the services page is visible, CD_Hired shows exactly while the hired
  // crop duster flies, and the tile buttons take a tap only for tiles the duster has a path over.
  void ShowServices();
  void RegisterServiceHandlers();

  void Start() override;
  void Update() override;

 private:
  PlayerControls* Controls(std::string_view operation);
  InterfaceScreens* Screens(std::string_view operation);
  void ShowLoadLivestock(const VehicleHitches* driven, bool with_implement);
  // 5. of the frame: the gamepad onto the axes and the button rows.
  void GamepadFrame(const engine::Gamepad& pad);
  // Puts a stick's knob widget where the stick holds it.
  void PlaceKnob(const Joystick& stick, engine::Widget* knob);
  bool Teleport(const engine::Vector3& spot, std::string_view operation);
  // The walking player, or null (logged for `operation`).
  PlayerDoor* Seat(std::string_view operation);
  // Leaving or changing the vehicle: the throttle at its rest point, the steering centred.
  void ResetDrivingSliders();
  // A multiplayer player other than the master: refills are charged to the master.
  bool ChargesMaster() const;
  // Pays `price` here, or asks the master for it; `fill` runs once paid (at once here).
  void Pay(double price, std::function<void()> fill);

  float joystick_wait_ = 0;  // seconds until the sticks take their rest points
};

}  // namespace game
