// The services and utility buttons: the two teleports, the hunting stand's buttons, the pulling
// sled's weight, the crop duster's hire and the purchase of a field or a farm building. Each hands
// the action to the part of the game that owns it; which of them show is the frame's business.
#include <string>

#include "farm/building_sale.h"
#include "farm/dairy_farm_controller.h"
#include "farm/deer_stand_seat.h"
#include "farm/feed_lot_controller.h"
#include "farm/hog_barn_controller.h"
#include "fields/crop_duster.h"
#include "fields/field_controller.h"
#include "level/level_controller.h"
#include "level/player_walker.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/math/quaternion.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"
#include "ui/driven_rig.h"
#include "ui/interface_controller.h"
#include "ui/panel_widgets.h"
#include "vehicles/implement_controller.h"

namespace game {

// Returns true only when the player was moved. `operation` serves the log lines alone.
bool InterfaceController::Teleport(const engine::Vector3& spot, std::string_view operation) {
  LevelController* level = LC.get();
  engine::SceneObject* player = level ? level->Player.get() : nullptr;
  // `player` is also null when there is no level, so past this check `level` can be used without
  // another test.
  if (!player) {
    engine::log::Warning("{}: there is no walking player", operation);
    return false;
  }
  if (level->is_driving || level->in_deer_stand) {
    engine::log::Info("{}: refused while the player sits in a machine or a stand", operation);
    return false;
  }
  player->transform().SetPositionAndRotation(spot, engine::Quaternion::Identity());
  // The walking look turns the body from its own target: it starts again from the new heading.
  if (auto* walker = player->GetComponent<PlayerWalker>()) walker->look.m_CharacterTargetRot = engine::Quaternion::Identity();
  return true;
}

bool InterfaceController::TeleportHome() { return Teleport(home_spot, "TeleportHome"); }
bool InterfaceController::TeleportDealership() { return Teleport(dealership_spot, "TeleportDealership"); }

// The five stand buttons keep nothing here: each hands the level to a free function and does
// nothing while there is no level.
void InterfaceController::ButtonEnterStand() {
  if (LevelController* level = LC.get()) EnterStand(*level);
}
void InterfaceController::ButtonExitStand() {
  if (LevelController* level = LC.get()) ExitStand(*level);
}
void InterfaceController::ButtonShootDeer() {
  if (LevelController* level = LC.get()) ShootDeer(*level);
}
void InterfaceController::ButtonGunZoom() {
  if (LevelController* level = LC.get()) ZoomGun(*level);
}
void InterfaceController::ButtonHarvestDeer() {
  if (LevelController* level = LC.get()) HarvestDeer(*level);
}

// The rig is looked up at each press, so a change of implement between two presses is followed.
// With no implement the press has no effect.
void InterfaceController::ButtonIncreaseSledWeight() {
  if (ImplementController* implement = DrivenRig(LC.get()).implement) implement->IncreaseSledWeight();
}
void InterfaceController::ButtonDecreaseSledWeight() {
  if (ImplementController* implement = DrivenRig(LC.get()).implement) implement->DecreaseSledWeight();
}

// Gives false without a level, otherwise the level's own answer. `field` is passed on unchecked;
// the handlers registered below send 0 to `kFieldTileCount` - 1.
bool InterfaceController::CropDusterService(int field) {
  LevelController* level = LC.get();
  return level && level->HireCropDuster(field);
}

// Tries the chosen field and then the chosen building in one call, and returns true when either
// was bought. A choice goes back to -1 only after its purchase succeeds, so a refused one stays
// chosen for the next press.
bool InterfaceController::PurchaseFieldBuilding() {
  LevelController* level = LC.get();
  if (!level) return false;
  if (ChargesMaster()) {
    // Nothing carries a purchase to the master, whose save keeps the farm: buying here would take
    // money and mark a field that the master never hears of.
    engine::log::Info("PurchaseFieldBuilding: only the room's master buys fields and buildings");
    return false;
  }
  bool bought = false;
  // The range check comes before the index is used: -1 stands for no field chosen and must not
  // reach the array.
  if (PurchaseFieldIndex >= 0 && PurchaseFieldIndex < LevelController::kFieldTileCount) {
    FieldController* tile = level->FieldControllers[static_cast<std::size_t>(PurchaseFieldIndex)].get();
    // `SubtractMoney` stands last because it takes the price: a missing tile or one already
    // purchased ends the test before any money moves. When it returns false the tile stays unsold.
    if (tile && !tile->is_purchased && level->SubtractMoney(tile->purchase_price)) {
      tile->is_purchased = true;
      // The sign in the field is optional; a tile without one is still bought.
      if (engine::Transform* sign = tile->purchase_transform.get()) sign->object().SetActive(false);
      PurchaseFieldIndex = -1;
      bought = true;
    }
  }
  bool building = false;
  // 0 is the dairy farm, 1 the hog barn and 2 the feed lot; another number, -1 included, buys
  // nothing. This runs whether or not a field was bought above, so one press can buy both.
  switch (PurchaseBuildingIndex) {
    case 0:
      if (DairyFarmController* dairy = level->DFC.get()) building = dairy->sale.Purchase(*level);
      break;
    case 1:
      if (HogBarnController* hogs = level->HBC.get()) building = hogs->Purchase();
      break;
    case 2:
      if (FeedLotController* feedlot = level->FLC.get()) building = feedlot->sale.Purchase(*level);
      break;
    default: break;
  }
  if (building) PurchaseBuildingIndex = -1;
  return bought || building;
}

// Brings the services page in line with the level. It leaves at once while the page is not shown,
// so the marks and buttons are refreshed only when they can be seen.
void InterfaceController::ShowServices() {
  InterfaceWidgets& u = widgets;
  LevelController* level = LC.get();
  if (!level || !u.ServicesPanel || !engine::UiTree::Of(engine()).Shown(*u.ServicesPanel)) return;
  const CropDuster* plane = level->CropDusterPlane.get();
  panel::SetActive(u.CD_Hired, plane && plane->shown());
  for (std::size_t n = 0; n < u.CropDusterTiles.size(); ++n) {
    engine::Widget* button = u.CropDusterTiles[n];
    // The buttons and the tiles are separate lists, so `n` is checked against the tiles' length. A
    // button with no tile behind it, or whose tile has no `crop_dusting_points`, cannot be
    // pressed.
    const FieldController* tile = n < level->FieldControllers.size() ? level->FieldControllers[n].get() : nullptr;
    if (button) button->interactable = tile && tile->crop_dusting_points;
  }
}

// Registers the functions behind the handler names that the buttons carry. A name here must match
// the button's `on_click` string exactly.
void InterfaceController::RegisterServiceHandlers() {
  engine::UiTree& tree = engine::UiTree::Of(engine());
  // The handlers stay in the tree, so each holds a `Ref` and tests it at every click; once it
  // gives null the click does nothing.
  engine::Ref<InterfaceController> self(this);
  // `fn` is `auto` because the operations differ in type: some return bool, others void. The
  // result is dropped, so a refusal shows only in what the operation itself logs or changes.
  auto op = [&](std::string name, auto fn) {
    tree.SetHandler(std::move(name), [self, fn](engine::Widget&) {
      if (InterfaceController* ic = self.get()) (ic->*fn)();
    });
  };
  op("TeleportHome", &InterfaceController::TeleportHome);
  op("TeleportDealership", &InterfaceController::TeleportDealership);
  op("ButtonEnterStand", &InterfaceController::ButtonEnterStand);
  op("ButtonExitStand", &InterfaceController::ButtonExitStand);
  op("ButtonShootDeer", &InterfaceController::ButtonShootDeer);
  op("ButtonGunZoom", &InterfaceController::ButtonGunZoom);
  op("ButtonHarvestDeer", &InterfaceController::ButtonHarvestDeer);
  op("ButtonIncreaseSledWeight", &InterfaceController::ButtonIncreaseSledWeight);
  op("ButtonDecreaseSledWeight", &InterfaceController::ButtonDecreaseSledWeight);
  op("PurchaseFieldBuilding", &InterfaceController::PurchaseFieldBuilding);
  // `n` is captured by value, which gives each handler its own tile. The names pair with the
  // buttons made in `BuildServicesPage`.
  for (int n = 0; n < LevelController::kFieldTileCount; ++n)
    tree.SetHandler(panel::WithArgument("CropDusterService", n), [self, n](engine::Widget&) {
      if (InterfaceController* ic = self.get()) ic->CropDusterService(n);
    });
}

}  // namespace game
