// The interface's button operations and the show rules of their buttons. The operations are thin:
// each checks the level's and the driven machine's state and calls the operation of the level,
// the player, the vehicle or its implements that does the work. The four generic actions fan one
// tap out over the vehicle and everything hitched to it.
#include <cmath>
#include <functional>
#include <utility>
#include <string_view>

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/net/network_scene.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widget.h"
#include "ui/driven_rig.h"
#include "ui/interface_controller.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/implement_controller.h"
#include "vehicles/implement_host.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {
namespace {

// Null-tolerant on purpose: callers pass widget pointers straight from the widgets struct, so a
// button that was never built is skipped instead of crashing the whole refresh.
void Show(engine::Widget* w, bool on) {
  if (w) w->active = on;
}

// With a seed tender near the driven planter, the seed buttons act on the tender alone: true
// when they did.
bool ForTender(LevelController* level, void (ImplementController::*action)()) {
  // The level's show_fill_planter flag decides who owns the tap. While it is down the caller
  // carries on to the driven rig.
  if (!level || !level->show_fill_planter) return false;
  // An empty reference sends the action to nobody, yet the function still returns true, so the tap
  // does not fall through to the rig while the prompt is up.
  if (ImplementController* tender = level->nearest_seed_fert.get()) (tender->*action)();
  return true;
}

}  // namespace

// Fans out to the implement and the trailer behind it, in that order; the loader and the front
// implement are not called.
void InterfaceController::ButtonAction1() {
  const Rig r = DrivenRig(LC.get());
  if (!r.vehicle) return;
  // The vehicle's own Action1 is empty. The steering controls go while the implement moves;
  // the next touch-mode frame brings them back.
  Show(widgets.MobileSteeringControls, false);
  // The trailer is only reached past this test, so without an implement the tap does no more than
  // hide the steering controls.
  if (!r.implement) return;
  r.implement->Action1();
  if (r.trailer) r.trailer->Action1();
}

// The tender is asked before the rig is even looked up. Otherwise the vehicle's own implement part
// acts first, then the hitched implement.
void InterfaceController::ButtonAction2() {
  LevelController* level = LC.get();
  if (ForTender(level, &ImplementController::Action2)) return;
  const Rig r = DrivenRig(level);
  if (!r.vehicle) return;
  if (r.own) r.own->Action2();
  if (r.implement) r.implement->Action2();
}

// Takes the same tender detour as ButtonAction2, but reaches the widest set of machines:
// implement, trailer, loader and front. The vehicle's own part is left out.
void InterfaceController::ButtonAction3() {
  LevelController* level = LC.get();
  if (ForTender(level, &ImplementController::Action3)) return;
  const Rig r = DrivenRig(level);
  if (!r.vehicle) return;
  if (r.implement) r.implement->Action3();
  if (r.trailer) r.trailer->Action3();
  if (r.loader) r.loader->Action3();
  if (r.front) r.front->Action3();
}

// Has no tender detour, so it acts on the rig even while the planter prompt is up.
void InterfaceController::ButtonAction4() {
  const Rig r = DrivenRig(LC.get());
  if (!r.vehicle) return;
  if (r.own) r.own->Action4();
  if (r.implement) r.implement->Action4();
  if (r.loader) r.loader->Action4();
}

// Looks up the walking player for the three door operations and logs the name of the one that
// failed. A null result means the caller must stop before it changes anything.
PlayerDoor* InterfaceController::Seat(std::string_view operation) {
  PlayerDoor* seat = player.get();
  if (!seat) engine::log::Warning("{}: there is no walking player yet; nothing happens", operation);
  return seat;
}

void InterfaceController::ButtonEnterVehicle() {
  LevelController* level = LC.get();
  // The reverse of the exit test: entering needs a player on foot with a vehicle nearby, the same
  // conditions under which ShowActionButtons offers the button.
  if (!level || level->is_driving || !level->nearby_vehicle) return;
  PlayerDoor* seat = Seat("ButtonEnterVehicle");
  if (!seat) return;
  seat->EnterVehicleFoot();
  // Hides the button at once instead of waiting for the next ShowActionButtons pass.
  Show(widgets.buttonEnterVehicle, false);
}

void InterfaceController::ButtonExitVehicle() {
  LevelController* level = LC.get();
  if (!level || !level->is_driving) return;
  PlayerDoor* seat = Seat("ButtonExitVehicle");
  if (!seat) return;
  seat->ExitVehicleFoot();
  // The sliders still hold the last drag, so they are reset after the player has left;
  // ButtonChangeVehicle does the same after a switch.
  ResetDrivingSliders();
}

void InterfaceController::ButtonChangeVehicle() {
  LevelController* level = LC.get();
  if (!level || !level->is_driving || !level->current_vehicle) return;
  PlayerDoor* seat = Seat("ButtonChangeVehicle");
  if (!seat) return;
  seat->SwitchVehicle();
  ResetDrivingSliders();
}

void InterfaceController::ResetDrivingSliders() {
  // Set as a player's drag would leave them, so the axes they feed follow.
  if (engine::Widget* t = widgets.ThrottleSlider) {
    t->SetValue(throttle_slider_script.position);
    // Feeds on the value the widget holds after SetValue, not the one asked for, so slider and
    // axis cannot disagree.
    UpdateThrottle(t->value);
  }
  if (engine::Widget* s = widgets.SteeringSlider) {
    s->SetValue(0.5f);
    UpdateSteering(s->value);
  }
}

void InterfaceController::ButtonConnectImplement() {
  const Rig r = DrivenRig(LC.get());
  // Stops when an implement is already hitched. A rig without hitches, such as the empty one on
  // foot, stops here too.
  if (!r.hitches || r.implement) return;
  if (ImplementController* nearby = r.hitches->nearby_implement.get()) r.hitches->ConnectImplement(*nearby, false);
}

void InterfaceController::ButtonDisconnectImplement() {
  const Rig r = DrivenRig(LC.get());
  // Any one of the three hitched parts is enough. Which of them comes off is left to
  // DisconnectImplement, as no part is named in the call.
  if (!r.hitches || !(r.implement || r.front || r.loader)) return;
  r.hitches->DisconnectImplement(false);
}

void InterfaceController::ButtonConnectSecondImplement() {
  const Rig r = DrivenRig(LC.get());
  // The second hitch belongs to the implement, not the vehicle, so both trailer operations go
  // through r.implement and need one hitched.
  if (!r.implement || !r.implement->nearby_trailer) return;
  r.implement->ConnectTrailer(false);
}

void InterfaceController::ButtonDisconnectSecondImplement() {
  const Rig r = DrivenRig(LC.get());
  if (!r.implement || !r.trailer) return;
  r.implement->DisconnectTrailer(false);
}

// Flips the level's range flag first and then sets all four pictures from it, so rabbit and turtle
// are never shown together on the throttle or in the header.
void InterfaceController::ToggleRange() {
  LevelController* level = LC.get();
  if (!level) return;
  level->highrange = !level->highrange;
  Show(widgets.ThrottleRabbit, level->highrange);
  Show(widgets.HeaderRabbit, level->highrange);
  Show(widgets.ThrottleTurtle, !level->highrange);
  Show(widgets.HeaderTurtle, !level->highrange);
}

// True in multiplayer when this client is not the master, and also when no network scene is found;
// Pay then goes to the master instead of the level's own money.
bool InterfaceController::ChargesMaster() const {
  const LevelController* level = LC.get();
  if (!level || !level->playing_multiplayer) return false;
  const engine::NetworkScene* net = engine::NetworkScene::Of(const_cast<InterfaceController*>(this)->engine());
  return !(net && net->client().IsMasterClient());
}

// Runs fill only once the price has been taken. On the local path that happens before Pay returns;
// on the master path it happens in a callback, so fill must not hold raw pointers to machines that
// may be gone by then.
void InterfaceController::Pay(double price, std::function<void()> fill) {
  if (!ChargesMaster()) {
    if (LC && LC->SubtractMoney(price)) fill();
    return;
  }
  if (price == 0) {  // nothing to buy
    fill();
    return;
  }
  ImplementHost* host = ImplementHost::Find(scene());
  if (!host) {
    engine::log::Warning("a refill of {} not bought: there is no master to pay it", price);
    return;
  }
  // The callback owns its own copy of fill, because this call's parameter ends when Pay returns. A
  // refusal leaves the tank as it was.
  host->BuyFromMaster(static_cast<float>(price), [fill = std::move(fill)](bool taken) {
    if (taken) fill();
  });
}

void InterfaceController::ButtonRefillFuel() {
  LevelController* level = LC.get();
  const Rig r = DrivenRig(level);
  if (!level || !level->show_fuel || !r.vehicle) return;
  // The price covers the missing part only: a tank of 100 holding 60 pays for 40 units, and a full
  // one gives 0.
  const double price = (static_cast<double>(r.vehicle->max_fuel_level) - r.vehicle->fuel_level) * kFuelPrice;
  // NaN fails every comparison, so price < 0 alone would let it through; the finite test catches
  // it. A level above its maximum gives a negative price and is refused as well.
  if (!std::isfinite(price) || price < 0) {
    engine::log::Warning("ButtonRefillFuel: the tank's levels give no price ({}); nothing bought", price);
    return;
  }
  // Holds a checked reference, since the answer may come after the vehicle is gone. The tank is
  // set to its maximum at that moment, whatever was burnt since the price was worked out.
  Pay(price, [vehicle = engine::Ref<VehicleController>(r.vehicle)] {
    if (VehicleController* v = vehicle.get()) v->fuel_level = v->max_fuel_level;
  });
}

void InterfaceController::ButtonRefillFert() {
  LevelController* level = LC.get();
  const Rig r = DrivenRig(level);
  if (!level || !level->show_fill_fertilizer || !r.implement) return;
  // An anhydrous trailer behind the implement is the store to fill; with any other trailer, or
  // none, it is the implement itself. Price and refill both use this one choice.
  ImplementController* store =
      r.trailer && r.trailer->equipment_type == EquipmentType::anhydrous_trailer ? r.trailer : r.implement;
  const double price = static_cast<double>(store->max_storage - store->storage) * kFertiliserPrice;
  if (!std::isfinite(price) || price < 0) {
    engine::log::Warning("ButtonRefillFert: the store's levels give no price ({}); nothing bought", price);
    return;
  }
  Pay(price, [tank = engine::Ref<ImplementController>(store)] {
    if (ImplementController* t = tank.get()) t->storage = t->max_storage;
  });
}

// Sets every button outright from the current state, with no memory of the last pass, so a flag
// that drops hides its button on the next call. Labels follow the same condition as their buttons.
void InterfaceController::ShowActionButtons() {
  InterfaceWidgets& u = widgets;
  LevelController* level = LC.get();
  const bool driving = level && level->is_driving;
  const Rig r = DrivenRig(level);

  // The door.
  const bool enter = level && !driving && level->nearby_vehicle;
  Show(u.buttonEnterVehicle, enter);
  Show(u.labelEnterVehicle, enter);

  // Hitching.
  const VehicleHitches* h = r.hitches;
  Show(u.buttonDisconnectImplement, driving && h && (r.implement || r.front || r.loader));
  const bool connect = driving && h && h->nearby_implement && (!r.implement || !r.front);
  Show(u.buttonConnectImplement, connect);
  Show(u.labelConnectImplement, connect);
  Show(u.buttonDisconnectSecondHitch, driving && r.trailer);
  // Offered only while the implement has no trailer yet, so connect and disconnect for the second
  // hitch never show together.
  const bool second = driving && r.implement && !r.trailer && r.implement->nearby_trailer;
  Show(u.buttonConnectSecondHitch, second);
  Show(u.labelAttachSecondHitch, second);
  Show(u.joystickLoader, driving && h && h->loader_attached);

  // The level's refill prompts.
  const bool fuel = level && level->show_fuel;
  Show(u.buttonRefillFuel, fuel);
  Show(u.labelRefillFuel, fuel);
  const bool fert = level && level->show_fill_fertilizer;
  Show(u.buttonFillFertilizer, fert);
  Show(u.labelFillFertilizer, fert);

  // The machine's buttons, from the vehicle's and its implements' flags.
  bool fold = false, raise = false, activate = false, active = false, auger = false, planter = false, markers = false;
  if (driving && r.vehicle) {
    const VehicleController& v = *r.vehicle;
    fold = v.show_fold || (r.implement && r.implement->show_fold) || (r.trailer && r.trailer->show_fold);
    raise = v.show_raise || (r.implement && r.implement->show_raise);
    activate = v.show_activate;
    if ((r.implement && r.implement->show_activate) || (r.front && r.front->show_activate)) {
      activate = true;
      // The lamp follows the implement when there is one, and the front implement only without it.
      // If just the vehicle asks for the button, active stays false and the lamp is red.
      active = r.implement ? r.implement->is_active : (r.front && r.front->is_active);
    }
    auger = v.show_auger_fold;
    // The level needs no null test here because driving is already true, which implies it.
    planter = (r.implement && r.implement->show_planter_fill) || level->show_fill_planter;
    markers = r.implement && r.implement->show_planter_marker;
  }
  Show(u.buttonFoldUnfold, fold);
  Show(u.labelFoldImplement, fold);
  Show(u.buttonRaiseLower, raise);
  Show(u.labelRaiseImplement, raise);
  Show(u.buttonActivate, activate);
  Show(u.labelActivateImplement, activate);
  if (u.buttonActivateIndicator) u.buttonActivateIndicator->colour = active ? engine::Color::Green() : engine::Color::Red();
  Show(u.buttonAuger, auger);
  Show(u.labelAuger, auger);
  for (engine::Widget* w : {u.buttonFillPlanter, u.labelFillPlanter, u.buttonChangeSeed, u.labelChangeSeed}) Show(w, planter);
  Show(u.buttonMarkers, markers);
  Show(u.labelMarkers, markers);
}

}  // namespace game
