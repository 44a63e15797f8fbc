// The context buttons beyond the hitch and machine buttons: their widgets, their show rules from
// this frame's flags, their operations, the pulling-sled readout, the header's texts and the
// touch lists that slide in and out.
#include "ui/context_buttons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "farm/barn_controller.h"
#include "farm/building_sale.h"
#include "farm/dairy_farm_controller.h"
#include "farm/dealership_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/grain_platform.h"
#include "farm/hog_barn_controller.h"
#include "farm/livestock_yard_controller.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/nimbrel_mobile_weather_system_c.h"
#include "level/nimbrel_weather_forecast.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/math/quaternion.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"
#include "ui/driven_rig.h"
#include "ui/interface_controller.h"
#include "ui/interface_frame.h"
#include "ui/market_panel.h"
#include "ui/number_text.h"
#include "ui/panel_widgets.h"
#include "ui/weather_panel.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"

namespace game {
namespace {

using engine::Widget;
using panel::SetActive;

// The header's list of touch actions slides this far out of sight, at this speed.
constexpr float kHeaderListHidden = -310;
// At this speed the full slide of 310 units takes 0.62 seconds.
constexpr float kHeaderListSpeed = 500;  // canvas units a second
// Each shown button of the bottom list widens its background by this much.
constexpr float kBottomSlot = 87;
// The sled's distance is shown in feet.
constexpr float kFeetPerMetre = 3.28f;
// The header's speed: the body's speed in m/s times this.
constexpr float kSpeedFactor = 2.236f;
// A for-sale sign is offered to a player standing nearer than this.
constexpr float kSignReach = 2;
// The grain platform's stores are shown in these units.
constexpr float kPlatformUnit = 400;

// Counts direct children by their own active flag, whether or not the parent is shown.
// ShowContextButtons sizes the bottom list's background from it.
int ShownChildren(const Widget& w) {
  return static_cast<int>(std::count_if(w.children.begin(), w.children.end(), [](const auto& c) { return c->active; }));
}

// A column of context buttons, each with its label to its left.
struct Column {
  // Held by reference, so the panel must outlive the column; the column itself is only a building
  // aid and can go once the buttons are added.
  Widget& list;
  // Counts buttons added so far. The order of the Add calls is therefore the order on screen, from
  // the top down.
  int slot = 0;
  Widget* Add(std::string button, std::string op, std::string text, std::string label = {}, Widget** label_out = nullptr) {
    // Slots are 46 apart for buttons 42 high, which leaves a gap of 4: slot 0 sits at -10, slot 1
    // at -56 and slot 9 at -424.
    const float y = -10 - 46 * static_cast<float>(slot++);
    // The text is copied here, not moved, because the label below still needs it.
    Widget b = panel::Button(std::move(button), text, std::move(op), {0.5f, 1, 0, y, 84, 42, 0.5f, 1});
    b.colour = {0.15f, 0.15f, 0.15f, 0.8f};
    // Everything in the column starts hidden; the show rules in ShowContextButtons bring it up.
    b.active = false;
    // The pointer stays good when later buttons are added, because a parent keeps its children
    // behind pointers and not by value.
    Widget* added = &list.Add(std::move(b));
    if (label_out) {
      Widget l = panel::Text(std::move(label), std::move(text), {0, 1, -8, y, 200, 42, 1, 1});
      l.active = false;
      *label_out = &list.Add(std::move(l));
    }
    return added;
  }
};

// The single-button counterpart of Column::Add, for places that need their own position and no
// label. Returns the added widget so the caller can keep it for its show rule.
Widget* HiddenButton(Widget& parent, std::string name, std::string op, std::string text, panel::Place place) {
  Widget b = panel::Button(std::move(name), std::move(text), std::move(op), place);
  b.colour = {0.15f, 0.15f, 0.15f, 0.8f};
  b.active = false;
  return &parent.Add(std::move(b));
}

// Looks at direct children only and returns the first match. A null parent gives null, so lookups
// can be chained without a test between them.
Widget* FindChild(Widget* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (auto& c : parent->children)
    if (c->name == name) return c.get();
  return nullptr;
}

// The store picture of a load of `crop`.
const char* StorageIcon(int crop) {
  // The crop arrives as a plain number because implements store it that way. A value outside the
  // listed crops falls to the default picture, and hay and silage share one.
  switch (static_cast<CropType>(crop)) {
    case CropType::corn: return "corn_icon";
    case CropType::soybeans: return "soybeans_icon";
    case CropType::wheat: return "wheat_icon";
    case CropType::barley: return "barley_icon";
    case CropType::hay:
    case CropType::silage: return "haysilage_icon";
    default: return "default_storage_icon";
  }
}
constexpr const char* kDefaultStorageIcon = "default_storage_icon";

// The whole must not be zero, and callers test for that first. A load of 30 in a store of 120
// gives 3000 / 120, shown as 25%.
std::string Percent(double part, double whole) { return FormatWhole(part * 100 / whole) + "%"; }

// Money as the header shows it: halves to even, then whole with separators.
std::string Money(double money) { return "$" + FormatWholeWithSeparators(std::nearbyint(money)); }

}  // namespace

// Adds the widgets to panels that already exist and hands back pointers into the tree, which keeps
// ownership. It must run once, after the base interface is built: a second run would add every
// button again.
ContextWidgets BuildContextButtons(InterfaceWidgets& u) {
  ContextWidgets c;
  // With any of these four missing nothing is added at all, so the tree is never left half built.
  if (!u.frame || !u.TouchControls || !u.Header || !u.VehicleHeaderPanel) return c;

  // A second column of context buttons beside the first.
  Widget& more = u.TouchControls->Add(panel::Panel("TouchActionListMore", {1, 0.5f, -700, 40, 90, 560, 1, 0.5f}));
  // The operation names given to this column must match those in RegisterContextHandlers letter
  // for letter, since a tap finds its handler by that string.
  Column col{more};
  c.buttonTowRope = col.Add("buttonTowRope", "ButtonTowRope", "Tow Rope", "labelTowRope", &c.labelTowRope);
  c.buttonGardenHose = col.Add("buttonGardenHose", "ButtonGardenHose", "Hose", "labelGardenHose", &c.labelGardenHose);
  c.buttonChainsaw = col.Add("buttonChainsaw", "ButtonChainsaw", "Chainsaw", "labelChainsaw", &c.labelChainsaw);
  c.buttonDealershipPanel = col.Add("buttonDealershipPanel", "ButtonDealershipPanel", "Dealership", "lebelDealershipPanel",
                                    &c.lebelDealershipPanel);
  c.buttonAttachTrailer =
      col.Add("buttonAttachTrailer", "ButtonAttachTrailer", "Tie Down", "labelAttachTrailer", &c.labelAttachTrailer);
  c.buttonHireWorker = col.Add("buttonHireWorker", "ButtonHireWorker", "Worker", "labelHireWorker", &c.labelHireWorker);
  c.buttonAttachDetachObject = col.Add("buttonAttachDetachObject", "ButtonAttachDetachObject", "Attach",
                                       "labelAttachDetachObject", &c.labelAttachDetachObject);
  Widget indicator = panel::Image("buttonAttachedIndicator", "", {1, 1, -4, -4, 12, 12, 1, 1});
  indicator.colour = engine::Color::Red();
  // A child of the button, so it hides and shows with it and needs no rule of its own; only its
  // colour is set each frame.
  c.buttonAttachedIndicator = &c.buttonAttachDetachObject->Add(std::move(indicator));
  c.buttonAttachDetachObjectRear = col.Add("buttonAttachDetachObjectRear", "ButtonAttachDetachObjectRear", "Attach Rear",
                                           "labelAttachDetachObjectRear", &c.labelAttachDetachObjectRear);
  c.buttonLoaderGrapple =
      col.Add("buttonLoaderGrapple", "ButtonLoaderGrapple", "Grapple", "labelLoaderGrapple", &c.labelLoaderGrapple);
  c.buttonLoadLivestock =
      col.Add("buttonLoadLivestock", "ButtonLoadLivestock", "Livestock", "labelLoadLivestock", &c.labelLoadLivestock);

  // The grain platform's fills in the bottom list.
  c.TouchActionListBG = FindChild(u.TouchControls, "TouchActionListBG");
  c.TouchActionListBottom = FindChild(c.TouchActionListBG, "TouchActionListBottom");
  // Without the bottom list the five fill buttons are not built, and the rest of the interface
  // carries on.
  if (Widget* bottom = c.TouchActionListBottom) {
    float x = 0;
    // Each call places a button at x and then moves x on by one slot, so the five stand at 0, 87,
    // 174, 261 and 348.
    auto fill = [&](const char* name, const char* op, const char* text) {
      Widget* b = HiddenButton(*bottom, name, op, text, {0, 0.5f, x, 0, 84, 44, 0, 0.5f});
      x += kBottomSlot;
      return b;
    };
    c.buttonFillCorn = fill("buttonFillCorn", "ButtonFillCorn", "Corn");
    c.buttonFillWheat = fill("buttonFillWheat", "ButtonFillWheat", "Wheat");
    c.buttonFillSoybeans = fill("buttonFillSoybeans", "ButtonFillSoybeans", "Soybeans");
    c.buttonFillBarley = fill("buttonFillBarley", "ButtonFillBarley", "Barley");
    c.buttonFillFeed = fill("buttonFillFeed", "ButtonFillFeed", "Feed");
  }

  // The header: the clock, the money and the weather on both header panels; the machine's
  // readout on the driving one, with the sliding list of its touch actions.
  Widget& header = *u.Header;
  c.header_money_text = &header.Add(panel::Text("header_money_text", "", {0.5f, 0.5f, -260, 0, 240, 40}));
  c.header_day_text = &header.Add(panel::Text("header_day_text", "", {0.5f, 0.5f, -90, 0, 140, 40}));
  c.header_clock_text = &header.Add(panel::Text("header_clock_text", "", {0.5f, 0.5f, 20, 0, 120, 40}));
  c.header_weather_icon_1 = &header.Add(panel::Image("header_weather_icon_1", "weather_sunny", {0.5f, 0.5f, 110, 0, 24, 24}));
  c.header_weather_icon_2 = &header.Add(panel::Image("header_weather_icon_2", "weather_sunny", {0.5f, 0.5f, 140, 0, 24, 24}));
  Widget& vh = *u.VehicleHeaderPanel;
  // These readouts start blank and are written by UpdateHeader, which leaves them alone while no
  // vehicle is driven.
  c.header_speed_text = &vh.Add(panel::Text("header_speed_text", "", {0.5f, 0.5f, 200, 0, 80, 40}));
  c.header_fuel_text = &vh.Add(panel::Text("header_fuel_text", "", {0.5f, 0.5f, 270, 0, 80, 40}));
  c.header_storage_icon = &vh.Add(panel::Image("header_storage_icon", kDefaultStorageIcon, {0.5f, 0.5f, 330, 0, 24, 24}));
  c.header_storage_text = &vh.Add(panel::Text("header_storage_text", "", {0.5f, 0.5f, 380, 0, 80, 40}));
  c.header_moisture_text = &vh.Add(panel::Text("header_moisture_text", "", {0.5f, 0.5f, 450, 0, 80, 40}));
  // The list is a single panel, so sliding its x carries both buttons with it.
  Widget& list = vh.Add(panel::Panel("HeaderTouchActionList", {0, 0, 0, -60, 300, 50, 0, 1}));
  c.HeaderTouchActionList = &list;
  c.buttonChangeCamera = HiddenButton(list, "buttonChangeCamera", "ButtonChangeCamera", "Camera", {0, 0.5f, 10, 0, 84, 44, 0, 0.5f});
  c.buttonChangeCamera->active = true;  // offered whenever the driving header shows
  c.buttonGPS = HiddenButton(list, "buttonGPS", "ButtonGPS", "GPS", {0, 0.5f, 100, 0, 84, 44, 0, 0.5f});
  // The walking header's touch buttons to the home spot and to the dealership's door.
  if (Widget* home = u.PlayerHeaderPanelTouchHome) {
    home->Add(panel::Button("buttonTeleportHome", "Home", "TeleportHome", {0, 0.5f, 0, 0, 56, 44, 0, 0.5f}));
    home->Add(panel::Button("buttonTeleportDealership", "Dealer", "TeleportDealership", {1, 0.5f, 0, 0, 56, 44, 1, 0.5f}));
  }
  if (Widget* toggle = FindChild(u.VehicleHeaderPanelTouchActionMenu, "buttonHeaderTouchActions"))
    c.HeaderTouchActionArrow = &toggle->Add(panel::Image("HeaderTouchActionArrow", "arrow", {0.5f, 0.5f, 0, 0, 30, 30}));

  // On the screen itself, whichever controls are up.
  Widget& frame = *u.frame;
  Widget& sled = frame.Add(panel::Panel("PullingSledPanel", {0.5f, 1, 0, -80, 300, 90, 0.5f, 1}, false));
  c.PullingSledPanel = &sled;
  c.PullingSledDistance = &sled.Add(panel::Text("PullingSledDistance", "", {0, 0.5f, 0, 0, 150, 90, 0, 0.5f}));
  c.PullingSledWeight = &sled.Add(panel::Text("PullingSledWeight", "", {1, 0.5f, 0, 0, 150, 90, 1, 0.5f}));
  // The pulling sled's weight, up and down.
  sled.Add(panel::Button("buttonDecreaseSledWeight", "-", "ButtonDecreaseSledWeight", {0.5f, 0, -40, -30, 60, 44, 0.5f, 1}));
  sled.Add(panel::Button("buttonIncreaseSledWeight", "+", "ButtonIncreaseSledWeight", {0.5f, 0, 40, -30, 60, 44, 0.5f, 1}));
  // Up in a hunting stand: climb down, fire and the scope.
  Widget& stand = frame.Add(panel::Panel("StandPanel", {0.5f, 0.5f, 0, 0, 400, 400}, false));
  c.StandPanel = &stand;
  stand.Add(panel::Button("buttonExitStand", "Exit Stand", "ButtonExitStand", {0.5f, 0, -130, 20, 120, 50, 0.5f, 0}));
  stand.Add(panel::Button("buttonShootDeer", "Shoot", "ButtonShootDeer", {0.5f, 0, 0, 20, 120, 50, 0.5f, 0}));
  stand.Add(panel::Button("buttonGunZoom", "Scope", "ButtonGunZoom", {0.5f, 0, 130, 20, 120, 50, 0.5f, 0}));
  c.buttonEnterStand = HiddenButton(frame, "buttonEnterStand", "ButtonEnterStand", "Enter Stand", {0.5f, 0, -100, 200, 160, 50});
  c.buttonHarvestDeer = HiddenButton(frame, "buttonHarvestDeer", "ButtonHarvestDeer", "Harvest Deer", {0.5f, 0, 100, 200, 160, 50});
  c.buttonSleepNight = HiddenButton(frame, "buttonSleepNight", "ButtonSleepNight", "Sleep", {0.5f, 0, 0, 260, 160, 50});
  Widget& ad = frame.Add(panel::Panel("drgl2_ad_panel", {0.5f, 0.5f, 0, 0, 520, 300}, false));
  c.drgl2_ad_panel = &ad;
  ad.Add(panel::Text("drgl2_ad_text", "Try our other game: pull, tune and race!", {0.5f, 1, 0, -40, 480, 120, 0.5f, 1}));
  ad.Add(panel::Button("drgl2_ad_store", "Get It", "DRGLAdStore", {0.5f, 0, -110, 30, 180, 60, 0.5f, 0}));
  ad.Add(panel::Button("drgl2_ad_close", "No Thanks", "DRGLAdClose", {0.5f, 0, 110, 30, 180, 60, 0.5f, 0}));
  // Four buttons 170 wide at a pitch of 180 stand at -270, -90, 90 and 270, so the row is centred
  // with gaps of 10.
  float x = -270;
  for (auto [name, op, text, out] :
       {std::tuple{"buttonBuyHayRound", "ButtonBuyHayRound", "Round Hay", &c.buttonBuyHayRound},
        std::tuple{"buttonBuyHaySquare", "ButtonBuyHaySquare", "Square Hay", &c.buttonBuyHaySquare},
        std::tuple{"buttonBuyStrawRound", "ButtonBuyStrawRound", "Round Straw", &c.buttonBuyStrawRound},
        std::tuple{"buttonBuyStrawSquare", "ButtonBuyStrawSquare", "Square Straw", &c.buttonBuyStrawSquare}}) {
    *out = HiddenButton(frame, name, op, text, {0.5f, 0, x, 320, 170, 50});
    x += 180;
  }
  // The button's own text is empty; the child below carries the offer. ShowPurchasePrompts finds
  // that child by name, so the two strings must stay the same.
  Widget& purchase = *HiddenButton(frame, "PurchaseFieldBuildingButton", "PurchaseFieldBuilding", "", {0.5f, 0, 0, 380, 260, 70});
  purchase.Add(panel::Text("PurchaseFieldBuildingButtonText", "", {0.5f, 0.5f, 0, 0, 250, 64}));
  c.PurchaseFieldBuildingButton = &purchase;
  return c;
}

// ---- Operations.

void InterfaceController::ButtonChangeCamera() {
  LevelController* level = LC.get();
  // Needs a current vehicle as well as the driving flag, unlike ButtonGPS, which tests only the
  // flag.
  if (!level || !level->is_driving || !level->current_vehicle) return;
  if (PlayerControls* p = Controls("ButtonChangeCamera")) p->ChangeCamera();
}

void InterfaceController::ButtonTowRope() {
  LevelController* level = LC.get();
  // The tap can come after both prompts have dropped, so the show rule is tested again before the
  // player is looked up.
  if (!level || !(level->show_connect_rope || level->show_disconnect_rope)) return;
  PlayerControls* p = Controls("ButtonTowRope");
  if (!p) return;
  // One button serves both directions. If both flags are up, connecting wins.
  if (level->show_connect_rope) p->ConnectRope();
  else p->DisconnectRope();
}

void InterfaceController::ButtonGPS() {
  LevelController* level = LC.get();
  if (!level || !level->is_driving) return;
  if (PlayerControls* p = Controls("ButtonGPS")) p->CreateGPSLine();
}

// Looks up the object that takes the camera, rope and GPS commands, and logs which operation was
// lost when there is none. Callers test the level's state first, so a tap that would do nothing
// anyway logs no warning.
PlayerControls* InterfaceController::Controls(std::string_view operation) {
  PlayerControls* p = controls.get();
  if (!p) engine::log::Warning("{}: there is no player to hand it to yet; nothing happens", operation);
  return p;
}

void InterfaceController::ButtonGardenHose() {
  LevelController* level = LC.get();
  if (!level || !level->show_hydrants) return;
  engine::SceneObject* hose = level->gardenhose.get();
  if (!hose) {
    engine::log::Warning("ButtonGardenHose: the level has no hose");
    return;
  }
  // Reads the hose's own flag and sets the opposite, so each tap toggles it and no copy of the
  // state is kept here.
  hose->SetActive(!hose->active_self());
}

// Returns whether the level accepted. The button's handler drops this result; it is there for
// callers in code.
bool InterfaceController::ButtonSleepNight() {
  // The level decides (and logs a refusal); the button's own show rule only offers it.
  LevelController* level = LC.get();
  return level && level->ButtonSleepNight();
}

void InterfaceController::ButtonChainsaw() {
  LevelController* level = LC.get();
  // Only raises a flag on the level; nothing is cut in this call.
  if (level && level->near_tree) level->use_chainsaw = true;
}

// A toggle for the driven vehicle: a worker already hired is dismissed, otherwise one is hired.
void InterfaceController::ButtonDpadDown() {
  LevelController* level = LC.get();
  VehicleController* vehicle = level && level->is_driving ? level->current_vehicle.get() : nullptr;
  if (!vehicle) return;
  // Dismissal comes first and goes through the vehicle itself, so it works even when the hiring
  // object below is missing.
  if (vehicle->hired_worker) {
    vehicle->DismissWorker();
    return;
  }
  if (WorkerHire* w = workers.get()) w->HireWorker(*vehicle);
  else engine::log::Warning("ButtonDpadDown: there are no hired workers yet; nothing happens");
}

void InterfaceController::ButtonAttachTrailer() {
  LevelController* level = LC.get();
  VehicleController* vehicle = level ? level->current_vehicle.get() : nullptr;
  // A chain of null tests: no level, no vehicle or no hitching part each end in nothing happening.
  // Attach and detach share the one call.
  if (VehicleHitches* h = vehicle ? vehicle->hitching.get() : nullptr) h->AttachDetachToTrailer();
}

void InterfaceController::ButtonLoadLivestock() {
  SetActive(widgets.LivestockLoadPanel, true);
  // Uses the area number ShowLoadLivestock stored when it last offered the button, so the rows
  // belong to the gate the trailer stands at.
  if (InterfaceScreens* s = Screens("ButtonLoadLivestock")) s->GenerateMenuAnimalRowsLoadUnload(loading_menu_animals_area_selection);
}

void InterfaceController::ShowCrossPromotion() {
  if (Widget* panel = context.drgl2_ad_panel) panel->active = true;
}

// Both answers are recorded and saved before anything else, so either one counts as answered. Only
// closing hides the panel.
void InterfaceController::DRGLAd(bool close) {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  prefs.SetInt(VehicleCab::kCrossPromotionAnswered, 1);
  prefs.Save();
  if (close) {
    if (Widget* panel = context.drgl2_ad_panel) panel->active = false;
    return;
  }
  engine::log::Info("DRGLAd: this build links no store page; the panel stays open");
}

void InterfaceController::DealershipOpenClosePanel(int open) {
  if (InterfaceScreens* s = Screens("DealershipOpenClosePanel")) s->DealershipOpenClosePanel(open);
}

// The shared lookup for operations that need a built screen, the counterpart of Seat and Controls:
// it logs the operation's name and returns null.
InterfaceScreens* InterfaceController::Screens(std::string_view operation) {
  InterfaceScreens* s = screens.get();
  if (!s) engine::log::Warning("{}: that screen is not built yet; nothing happens", operation);
  return s;
}

bool InterfaceController::ButtonFillGrain(CropType crop) {
  LevelController* level = LC.get();
  GrainPlatform* platform = level ? level->grain_platform.get() : nullptr;
  if (!platform) return false;
  // Crops go through Fill and pass its answer on. Feed has its own call and always returns false
  // here, so false for feed does not mean that it failed.
  if (crop != CropType::feed) return platform->Fill(crop);
  platform->FillFeed();
  return false;
}

void InterfaceController::ButtonBuyBales(int type) {
  LevelController* level = LC.get();
  // The type is 0 for round hay, 1 for square hay, 2 for round straw and 3 for square straw, as
  // the handlers below pass it.
  if (LivestockYardController* yard = level ? level->LYC.get() : nullptr) yard->PurchaseHay(type);
}

void InterfaceController::RegisterContextHandlers() {
  engine::UiTree& tree = engine::UiTree::Of(engine());
  // The handlers stay in the tree, so they hold a checked reference and not a bare this. A tap
  // after the controller is gone then does nothing.
  engine::Ref<InterfaceController> self(this);
  // Accepts member functions and lambdas alike, since std::function calls either with the
  // controller as its argument. Results, such as the bool of ButtonSleepNight, are discarded.
  auto op = [&](std::string name, std::function<void(InterfaceController&)> fn) {
    tree.SetHandler(std::move(name), [self, fn = std::move(fn)](Widget&) {
      if (InterfaceController* ic = self.get()) fn(*ic);
    });
  };
  op("ButtonChangeCamera", &InterfaceController::ButtonChangeCamera);
  op("ButtonTowRope", &InterfaceController::ButtonTowRope);
  op("ButtonGPS", &InterfaceController::ButtonGPS);
  op("ButtonGardenHose", &InterfaceController::ButtonGardenHose);
  op("ButtonChainsaw", &InterfaceController::ButtonChainsaw);
  op("ButtonSleepNight", &InterfaceController::ButtonSleepNight);
  op("ButtonHireWorker", &InterfaceController::ButtonHireWorker);
  op("ButtonAttachTrailer", &InterfaceController::ButtonAttachTrailer);
  op("ButtonAttachDetachObject", &InterfaceController::ButtonAttachDetachObject);
  op("ButtonAttachDetachObjectRear", &InterfaceController::ButtonAttachDetachObjectRear);
  op("ButtonLoaderGrapple", &InterfaceController::ButtonLoaderGrapple);
  op("ButtonLoadLivestock", &InterfaceController::ButtonLoadLivestock);
  op("ButtonDealershipPanel", [](InterfaceController& ic) { ic.DealershipOpenClosePanel(1); });
  op("ButtonFillCorn", [](InterfaceController& ic) { ic.ButtonFillGrain(CropType::corn); });
  op("ButtonFillWheat", [](InterfaceController& ic) { ic.ButtonFillGrain(CropType::wheat); });
  op("ButtonFillSoybeans", [](InterfaceController& ic) { ic.ButtonFillGrain(CropType::soybeans); });
  op("ButtonFillBarley", [](InterfaceController& ic) { ic.ButtonFillGrain(CropType::barley); });
  op("ButtonFillFeed", [](InterfaceController& ic) { ic.ButtonFillGrain(CropType::feed); });
  op("ButtonBuyHayRound", [](InterfaceController& ic) { ic.ButtonBuyBales(0); });
  op("ButtonBuyHaySquare", [](InterfaceController& ic) { ic.ButtonBuyBales(1); });
  op("ButtonBuyStrawRound", [](InterfaceController& ic) { ic.ButtonBuyBales(2); });
  op("ButtonBuyStrawSquare", [](InterfaceController& ic) { ic.ButtonBuyBales(3); });
  op("DRGLAdStore", [](InterfaceController& ic) { ic.DRGLAd(false); });
  op("DRGLAdClose", [](InterfaceController& ic) { ic.DRGLAd(true); });
}

// ---- The frame's steps.

void InterfaceController::ShowContextButtons(float frame_time) {
  ContextWidgets& c = context;
  LevelController* level = LC.get();
  const bool driving = level && level->is_driving;
  const Rig d = DrivenRig(level);

  // The level's prompts.
  auto pair = [](Widget* b, Widget* l, bool on) {
    // Button and label always get the same state, so a label cannot be left standing alone.
    SetActive(b, on);
    SetActive(l, on);
  };
  pair(c.buttonTowRope, c.labelTowRope, level && (level->show_connect_rope || level->show_disconnect_rope));
  pair(c.buttonGardenHose, c.labelGardenHose, level && level->show_hydrants);
  pair(c.buttonChainsaw, c.labelChainsaw, level && level->near_tree);
  const DealershipController* dealer = level ? level->DLC.get() : nullptr;
  pair(c.buttonDealershipPanel, c.lebelDealershipPanel, dealer && dealer->showDealershipButton);

  // The deer stand.
  SetActive(c.buttonEnterStand, level && !driving && level->next_to_stand);
  SetActive(c.buttonHarvestDeer, level && !driving && level->next_to_deer);
  SetActive(c.StandPanel, level && !driving && level->in_deer_stand);

  // The pulling sled.
  const bool sled = d.implement && d.implement->equipment_type == EquipmentType::pulling_sled;
  SetActive(c.PullingSledPanel, sled);
  // The cast drops the fraction, so the reading never runs ahead of the pull: 10.5 metres is 34.44
  // feet and shows 34.
  if (sled) {
    if (c.PullingSledDistance)
      c.PullingSledDistance->text =
          "Feet Pulled\n" + std::to_string(static_cast<long long>(d.implement->sled_pull_distance * kFeetPerMetre));
    if (c.PullingSledWeight) c.PullingSledWeight->text = "Weight Level\n" + std::to_string(d.implement->pull_weight_level);
  }

  // Sleeping: at night, on foot at the home spot, and only where the game's time is kept.
  bool sleep = false;
  const NimbrelMobileWeatherSystem_C* clock = level ? level->weather.get() : nullptr;
  const engine::SceneObject* body = level ? level->Player.get() : nullptr;
  // The hour test wraps over midnight, hence the "or": 20, 23, 0 and 7 pass, while 8 and 19 do
  // not. The clock and body tests come first because both are used below.
  if (level && !driving && !ChargesMaster() && !level->isSleeping && clock && body &&
      (clock->Hour >= 20 || clock->Hour <= 7)) {
    const engine::Vector3 p = body->transform().position();
    // The home spot is a box 3 units by 2 on the ground, edges included. Height is not tested.
    sleep = p.x >= 295 && p.x <= 298 && p.z >= 330 && p.z <= 332;
  }
  SetActive(c.buttonSleepNight, sleep);

  // The machine's further buttons (hidden on foot, with the bale purchase until step 18 below).
  bool trailer_attach = false, hire = false, attach = false, attached = false, attach_rear = false, grapple = false;
  if (d.vehicle) {
    trailer_attach = d.vehicle->show_trailer_attach;
    hire = d.vehicle->show_hire_worker;
    // The front implement is not asked. One machine that offers the button is enough to show it.
    for (const ImplementController* m : {d.implement, d.trailer, d.loader}) {
      if (!m || !m->show_attach_object) continue;
      attach = true;
      // Only machines that offer the button reach this line. The lamp turns green as soon as one
      // of them holds an object, and a later empty one cannot turn it back.
      attached = attached || !m->attached_PVs.empty();
    }
    attach_rear = d.implement && d.implement->show_attach_object_rear;
    grapple = (d.loader && d.loader->show_loader_grapple) || (d.implement && d.implement->show_loader_grapple);
  }
  pair(c.buttonAttachTrailer, c.labelAttachTrailer, trailer_attach);
  pair(c.buttonHireWorker, c.labelHireWorker, hire);
  pair(c.buttonAttachDetachObject, c.labelAttachDetachObject, attach);
  if (c.buttonAttachedIndicator) c.buttonAttachedIndicator->colour = attached ? engine::Color::Green() : engine::Color::Red();
  pair(c.buttonAttachDetachObjectRear, c.labelAttachDetachObjectRear, attach_rear);
  pair(c.buttonLoaderGrapple, c.labelLoaderGrapple, grapple);
  const GrainPlatform* platform = level ? level->grain_platform.get() : nullptr;
  // Guards the platform pointer for the five lines below: when it is null, fills is false and the
  // flags are never read.
  const bool fills = d.vehicle && platform;
  // The fill buttons must be set before the bottom list is sized further down, because
  // ShownChildren counts the active ones.
  SetActive(c.buttonFillCorn, fills && platform->show_load_corn);
  SetActive(c.buttonFillWheat, fills && platform->show_load_wheat);
  SetActive(c.buttonFillSoybeans, fills && platform->show_load_soybeans);
  SetActive(c.buttonFillBarley, fills && platform->show_load_barley);
  SetActive(c.buttonFillFeed, fills && platform->show_load_feed);
  SetActive(c.buttonGPS, d.vehicle != nullptr);
  for (Widget* w : {c.buttonBuyHayRound, c.buttonBuyHaySquare, c.buttonBuyStrawRound, c.buttonBuyStrawSquare})
    SetActive(w, false);

  // The touch lists and the livestock gate, while driving.
  if (driving) {
    if (Widget* arrow = c.HeaderTouchActionArrow) arrow->transform.rotation = ShowHeaderTouchActions ? -90.0f : 90.0f;
    if (Widget* list = c.HeaderTouchActionList) {
      float& x = list->transform.anchored_x;
      const float target = ShowHeaderTouchActions ? 0.0f : kHeaderListHidden;
      const float step = kHeaderListSpeed * frame_time;
      // Moves one step towards the target and lands exactly on it once the rest is no longer than
      // a step, so it cannot overshoot and tremble. At 0.02 seconds a frame the step is 10: from
      // -305 towards -310 the rest is 5, so x becomes -310.
      x = std::abs(target - x) <= step ? target : x + std::copysign(step, target - x);
    }
    if (c.TouchActionListBottom && c.TouchActionListBG) {
      // The width below is one slot more than the number of shown buttons: two shown give 87 * 3 =
      // 261, and a closed list gives 0.
      SetActive(c.TouchActionListBottom, ShowActionListBottom);
      c.TouchActionListBG->transform.size_x =
          ShowActionListBottom ? kBottomSlot * static_cast<float>(1 + ShownChildren(*c.TouchActionListBottom)) : 0;
    }
  }
  // Called on foot too, outside the driving block, because it is also what hides the livestock
  // button.
  ShowLoadLivestock(d.hitches, d.implement != nullptr);
}

// Finds the one loading gate at which the driven rig's trailer stands and stores its area number
// for the menu. It hides the button first, so every early return leaves it hidden.
void InterfaceController::ShowLoadLivestock(const VehicleHitches* driven, bool with_implement) {
  ContextWidgets& c = context;
  SetActive(c.buttonLoadLivestock, false);
  SetActive(c.labelLoadLivestock, false);
  LevelController* level = LC.get();
  // A null driven must stop here: an unhitched trailer also has a null connected vehicle, and the
  // comparison below would otherwise take it for ours.
  if (!level || !driven || !with_implement) return;
  // A gate counts only for a trailer hitched to the driven machine.
  auto ours = [&](const engine::Ref<TrailerController>& tc) {
    return tc && tc->connected_vehicle.get() == driven;
  };
  // The area numbers are the menu's selection: 0 and 1 for the hog barn, 2 for the dairy, 3 and 4
  // for the feed lot, from 5 up for the pastures and 99 for the yard. -1 means none yet, and the
  // first match wins.
  int area = -1;
  const HogBarnController* hogs = level->HBC.get();
  const DairyFarmController* dairy = level->DFC.get();
  const FeedLotController* feedlot = level->FLC.get();
  const BarnController* pastures = level->BC.get();
  const LivestockYardController* yard = level->LYC.get();
  if (hogs && ours(hogs->TC)) {
    if (hogs->show_load_trigger[0]) area = 0;
    else if (hogs->show_load_trigger[1]) area = 1;
  }
  if (area < 0 && dairy && dairy->show_load_trigger && ours(dairy->TC)) area = 2;
  if (area < 0 && feedlot && ours(feedlot->TC)) {
    if (feedlot->show_load_trigger[0]) area = 3;
    else if (feedlot->show_load_trigger[1]) area = 4;
  }
  // Pasture gates are numbered on from 5, so the gate at index 2 becomes area 7. The loop
  // condition ends the search at the first open gate.
  if (area < 0 && pastures && ours(pastures->TC))
    for (int i = 0; i < static_cast<int>(pastures->show_load_trigger.size()) && area < 0; ++i)
      if (pastures->show_load_trigger[static_cast<std::size_t>(i)]) area = 5 + i;
  if (area < 0 && yard && yard->show_load_trigger && ours(yard->TC)) area = 99;
  if (area < 0) return;
  SetActive(c.buttonLoadLivestock, true);
  SetActive(c.labelLoadLivestock, true);
  // Written only when a gate is found. Otherwise the old number stays, but the button that uses it
  // is hidden.
  loading_menu_animals_area_selection = area;
}

void InterfaceController::UpdateHeader() {
  ContextWidgets& c = context;
  LevelController* level = LC.get();
  if (!level) return;
  // A client whose purchases the master pays has no balance of its own to show, so it gets dashes.
  const std::string money = ChargesMaster() ? "----" : Money(level->PlayerMoney);
  if (c.header_money_text) c.header_money_text->text = money;
  if (widgets.current_money) widgets.current_money->text = money;
  if (const NimbrelMobileWeatherSystem_C* clock = level->weather.get()) {
    // The clamp keeps the index into MonthNames within its twelve months even if the counter is
    // out of range: 0 reads the first name and 13 the last.
    const int month = std::clamp(clock->monthCounter, 1, 12);
    if (c.header_day_text)
      c.header_day_text->text = clock->MonthNames[static_cast<std::size_t>(month - 1)].substr(0, 3) + " " +
                                std::to_string(clock->dayCounter);
    if (c.header_clock_text) {
      // Twelve-hour display: 0 and 12 both leave remainder 0 and show 12, and 13 shows 1. Minutes
      // below 10 get a leading zero, so 13 hours and 5 minutes reads 1:05.
      const int h = clock->hourCounter % 12;
      const int m = clock->minuteCounter;
      c.header_clock_text->text = std::to_string(h == 0 ? 12 : h) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
    }
    if (const WeatherPanel* pictures = GetComponent<WeatherPanel>()) {
      if (c.header_weather_icon_1)
        c.header_weather_icon_1->image = pictures->GetWeatherSprite(clock->weatherForecaster, clock->monthCounter);
      if (c.header_weather_icon_2) {
        // The next half day: this afternoon before noon, else tomorrow morning.
        const NimbrelWeatherForecast* forecast = clock->UWF.get();
        // Without a forecast the second picture repeats the current weather instead of staying
        // empty.
        const int next = !forecast ? clock->weatherForecaster
                         : clock->hourCounter >= 12 ? forecast->GetWeatherThree()[1][0]
                                                    : forecast->GetWeatherThree()[0][1];
        c.header_weather_icon_2->image = pictures->GetWeatherSprite(next, clock->monthCounter);
      }
    }
  }

  // The machine's readout; on foot it keeps its last values.
  const Rig d = DrivenRig(level);
  if (!d.vehicle) return;
  const VehicleController& v = *d.vehicle;
  // 10 m/s gives 22.36 and shows 22. Skipped while the vehicle has no VP, which leaves the last
  // text standing.
  if (c.header_speed_text && v.VP) c.header_speed_text->text = FormatWhole(std::nearbyint(v.VP->velMag * kSpeedFactor));
  if (c.header_fuel_text && v.max_fuel_level > 0) c.header_fuel_text->text = Percent(v.fuel_level, v.max_fuel_level);
  std::string load;
  const char* icon = kDefaultStorageIcon;
  // Null when the implement is not a trailer type; the animal branch below needs that test before
  // it can read the animal list.
  const TrailerController* tc = d.implement ? dynamic_cast<const TrailerController*>(d.implement) : nullptr;
  // One readout serves the whole rig, and the first holder in this order wins: the vehicle's own
  // store, the implement's, the trailer's, then the animals aboard. With none of them the text is
  // blank and the picture is the default.
  if (v.max_storage >= 1) {
    load = Percent(v.storage, v.max_storage);
    icon = StorageIcon(static_cast<int>(v.crop_type));
  } else if (d.implement && d.implement->max_storage >= 1) {
    load = Percent(d.implement->storage, d.implement->max_storage);
    icon = StorageIcon(d.implement->crop_type);
  } else if (d.trailer && d.trailer->storage >= 1) {
    load = d.trailer->max_storage > 0 ? Percent(d.trailer->storage, d.trailer->max_storage) : "";
    icon = StorageIcon(d.trailer->crop_type);
  } else if (d.implement && d.implement->max_animals >= 1 && tc) {
    // A missing animal list counts as zero. 12 animals with room for 48 show 25%, under the
    // default picture.
    load = Percent(tc->animals ? static_cast<double>(tc->animals->size()) : 0.0, d.implement->max_animals);
  }
  if (c.header_storage_text) c.header_storage_text->text = load;
  if (c.header_storage_icon) c.header_storage_icon->image = icon;
  if (c.header_moisture_text) {
    // The implement's reading is used when it is above zero, else the vehicle's. A result of zero
    // blanks the text instead of showing 0%.
    const float moisture = d.implement && d.implement->moisture_level > 0 ? d.implement->moisture_level : v.moisture_level;
    c.header_moisture_text->text = moisture > 0 ? FormatWhole(moisture) + "%" : "";
  }
}

// Offers the field or building whose sign the walking player stands at, and leaves its index for
// the purchase operation to use.
void InterfaceController::ShowPurchasePrompts() {
  ContextWidgets& c = context;
  SetActive(c.PurchaseFieldBuildingButton, false);
  // Both are cleared before any early return, so walking away or climbing into a vehicle withdraws
  // the offer in the same pass.
  PurchaseFieldIndex = PurchaseBuildingIndex = -1;
  LevelController* level = LC.get();
  const engine::SceneObject* body = level ? level->Player.get() : nullptr;
  if (!level || level->is_driving || !body) return;
  const engine::Vector3 at = body->transform().position();
  auto near = [&](const engine::Ref<engine::Transform>& sign) {
    // Strictly nearer than the reach: a sign exactly 2 away is not offered. A missing sign counts
    // as not near.
    return sign && engine::Vector3::Distance(sign->position(), at) < kSignReach;
  };
  auto offer = [&](const std::string& text) {
    SetActive(c.PurchaseFieldBuildingButton, true);
    if (Widget* t = FindChild(c.PurchaseFieldBuildingButton, "PurchaseFieldBuildingButtonText")) t->text = text;
  };
  for (int i = 0; i < LevelController::kFieldTileCount; ++i) {
    const FieldController* tile = level->FieldControllers[static_cast<std::size_t>(i)].get();
    // The first unsold field in index order wins, even if another sign within reach is closer.
    if (!tile || tile->is_purchased || !near(tile->purchase_transform)) continue;
    offer("Purchase Field\n$" + FormatWholeWithSeparators(tile->purchase_price));
    PurchaseFieldIndex = i;
    break;
  }
  // Brings three differently built controllers into one shape, so that a single loop can test
  // them. The table lives only for this call.
  struct Building {
    bool present, purchased;
    const engine::Ref<engine::Transform>* sign;
    float price;
    const char* text;
  };
  const DairyFarmController* dairy = level->DFC.get();
  const HogBarnController* hogs = level->HBC.get();
  const FeedLotController* feedlot = level->FLC.get();
  // The order is a contract: PurchaseBuildingIndex is the row number, so 0 is the dairy, 1 the hog
  // barn and 2 the feed lot. Reordering rows would change what gets bought.
  const Building buildings[] = {
      {dairy != nullptr, dairy && dairy->sale.is_purchased, dairy ? &dairy->sale.purchase_transform : nullptr,
       dairy ? dairy->sale.purchase_price : 0, "Purchase Dairy\n$"},
      {hogs != nullptr, hogs && hogs->is_purchased, hogs ? &hogs->purchase_transform : nullptr,
       hogs ? hogs->purchase_price : 0, "Purchase Hog Barn\n$"},
      {feedlot != nullptr, feedlot && feedlot->sale.is_purchased, feedlot ? &feedlot->sale.purchase_transform : nullptr,
       feedlot ? feedlot->sale.purchase_price : 0, "Purchase FeedLot\n$"},
  };
  for (int i = 0; i < 3; ++i) {
    const Building& b = buildings[i];
    // The presence test has to come first, because an absent building has a null sign pointer and
    // the last test dereferences it.
    if (!b.present || b.purchased || !near(*b.sign)) continue;
    offer(b.text + FormatWholeWithSeparators(b.price));
    PurchaseBuildingIndex = i;
    break;
  }
}

// Refreshes the platform's two text columns in the market panel. It reads the platform and writes
// widgets only, so skipping a frame loses nothing.
void InterfaceController::ShowMarketPlatform() {
  LevelController* level = LC.get();
  const MarketPanel* market = GetComponent<MarketPanel>();
  const GrainPlatform* p = level ? level->grain_platform.get() : nullptr;
  if (!market || !p || !market->MenuMarketPanel) return;
  engine::UiTree& tree = engine::UiTree::Of(engine());
  // The strings are rebuilt on every call, so the work is skipped while the panel is out of sight.
  if (!tree.Shown(*market->MenuMarketPanel)) return;
  if (Widget* s = market->MarketGrainPlatformStorage) {
    s->text.clear();
    // Corn, soybeans, wheat, barley: the moisture list below uses the same order, so line n of
    // both texts speaks of the same crop.
    for (std::int32_t units : {p->storage_corn, p->storage_soybeans, p->storage_wheat, p->storage_barley}) {
      if (!s->text.empty()) s->text += "\n";
      // The cast comes before the division to keep the fraction: 1000 stored units show as 2.5,
      // where whole-number division would give 2.
      s->text += FormatNumber(static_cast<float>(units) / kPlatformUnit);
    }
  }
  if (Widget* m = market->MarketGrainPlatformMoisture) {
    m->text.clear();
    for (float moisture : {p->moisture_corn, p->moisture_soybeans, p->moisture_wheat, p->moisture_barley}) {
      if (!m->text.empty()) m->text += "\n";
      m->text += FormatOneDecimal(moisture) + "%";
    }
  }
}

void InterfaceController::ShowBalePurchase() {
  LevelController* level = LC.get();
  const LivestockYardController* yard = level ? level->LYC.get() : nullptr;
  // Never hides anything; that is done in ShowContextButtons. Run before it, the buttons would be
  // hidden again in the same frame.
  if (!yard || !yard->show_hay_purchase) return;
  for (Widget* w : {context.buttonBuyHayRound, context.buttonBuyHaySquare, context.buttonBuyStrawRound,
                    context.buttonBuyStrawSquare})
    SetActive(w, true);
}

}  // namespace game
