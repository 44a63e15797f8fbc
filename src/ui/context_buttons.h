#pragma once
// The context buttons, panels and texts of the driving and walking screen beyond the hitch and
// machine buttons of InterfaceWidgets: the level's prompts (tow rope, hose, chainsaw, dealership,
// deer stand, sleeping, bale purchase, fields and buildings for sale), the machine's further
// buttons (trailer tie-down, worker, load attach, grapple, livestock loading, the grain
// platform's fills, the guidance line, the camera), the pulling-sled readout, the header's texts
// and the touch lists that slide in and out. BuildContextButtons adds them under the frame built
// by BuildInterfaceFrame; the tree owns them.
namespace engine {
struct Widget;
}

namespace game {

struct InterfaceWidgets;

struct ContextWidgets {
  using W = engine::Widget*;
  // The level's prompts.
  W buttonTowRope = nullptr, labelTowRope = nullptr, buttonGardenHose = nullptr, labelGardenHose = nullptr;
  W buttonChainsaw = nullptr, labelChainsaw = nullptr, buttonDealershipPanel = nullptr, lebelDealershipPanel = nullptr;
  W buttonEnterStand = nullptr, buttonHarvestDeer = nullptr, StandPanel = nullptr, buttonSleepNight = nullptr;
  // The cross-promotion panel for our other game, with its two answers.
  W drgl2_ad_panel = nullptr;
  W buttonBuyHayRound = nullptr, buttonBuyHaySquare = nullptr, buttonBuyStrawRound = nullptr, buttonBuyStrawSquare = nullptr;
  W PurchaseFieldBuildingButton = nullptr;  // its text is PurchaseFieldBuildingButtonText
  // The machine's further buttons.
  W buttonAttachTrailer = nullptr, labelAttachTrailer = nullptr, buttonHireWorker = nullptr, labelHireWorker = nullptr;
  W buttonAttachDetachObject = nullptr, labelAttachDetachObject = nullptr, buttonAttachedIndicator = nullptr;
  W buttonAttachDetachObjectRear = nullptr, labelAttachDetachObjectRear = nullptr;
  W buttonLoaderGrapple = nullptr, labelLoaderGrapple = nullptr, buttonLoadLivestock = nullptr, labelLoadLivestock = nullptr;
  W buttonFillCorn = nullptr, buttonFillWheat = nullptr, buttonFillSoybeans = nullptr, buttonFillBarley = nullptr;
  W buttonFillFeed = nullptr, buttonGPS = nullptr, buttonChangeCamera = nullptr;
  // The pulling sled's readout.
  W PullingSledPanel = nullptr, PullingSledDistance = nullptr, PullingSledWeight = nullptr;
  // The header's texts and pictures.
  W header_money_text = nullptr, header_day_text = nullptr, header_clock_text = nullptr;
  W header_speed_text = nullptr, header_fuel_text = nullptr, header_storage_text = nullptr, header_moisture_text = nullptr;
  W header_weather_icon_1 = nullptr, header_weather_icon_2 = nullptr, header_storage_icon = nullptr;
  // The header's sliding list of touch actions with its arrow, and the bottom list's background.
  W HeaderTouchActionArrow = nullptr, HeaderTouchActionList = nullptr;
  W TouchActionListBottom = nullptr, TouchActionListBG = nullptr;
};

// Adds the widgets above to the frame `u` (whose TouchControls, Header and panels must exist).
ContextWidgets BuildContextButtons(InterfaceWidgets& u);

}  // namespace game
