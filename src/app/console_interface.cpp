// The interface frame on the console and in --state: the touch steering scheme chosen as the
// settings would (`ui-steering`), and `interface`: the input mode, the steering scheme, the touch
// lists' flags, the range, the sliders, the look pads and the sticks, the header's texts, the
// dealership's money text and the services page's crop-duster mark.
#include <nlohmann/json.hpp>

#include <ostream>

#include "app/console.h"
#include "app/state.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/device_tilt.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/widget.h"
#include "level/level_controller.h"
#include "ui/context_buttons.h"
#include "ui/interface_controller.h"
#include "ui/settings_panel.h"
#include "vehicles/vehicle_cab.h"

namespace app {
namespace {

game::InterfaceController* Interface(engine::Engine& engine) {
  return engine.scene().FindObjectOfType<game::InterfaceController>();
}

// ui-steering none|tilt|slider.
bool UiSteeringCommand(ConsoleContext& context, const ConsoleArgs& args) {
  game::InterfaceController* ic = Interface(context.engine);
  if (!ic) {
    engine::log::Error("ui-steering: there is no interface");
    return false;
  }
  const std::string& method = args.Text("METHOD");
  const int value = method == "none" ? 0 : method == "tilt" ? 1 : 2;
  // The settings page's toggles follow, as they do when the settings file chooses the scheme.
  if (game::SettingsPanel* settings = context.engine.scene().FindObjectOfType<game::SettingsPanel>())
    settings->SetupSteeringToggles(value);
  else
    ic->steeringMethod = value;
  context.out << nlohmann::json{{"command", "ui-steering"}, {"steeringMethod", ic->steeringMethod}}.dump() << '\n';
  return true;
}

const bool kSteering = RegisterConsoleCommand(
    {"ui-steering", {ChoiceArg("METHOD", {"none", "tilt", "slider"})}, UiSteeringCommand});

// ui-tilt VALUE: the device tilted to VALUE (-1 fully left .. 1 fully right, more is kept to 1),
// as its tilt control reports it.
bool UiTiltCommand(ConsoleContext& context, const ConsoleArgs& args) {
  engine::DeviceTilt& tilt = engine::DeviceTilt::Of(context.engine);
  tilt.SetSteering(args.Float("VALUE"));
  context.out << nlohmann::json{{"command", "ui-tilt"}, {"tilt", tilt.Steering()}}.dump() << '\n';
  return true;
}

const bool kTilt = RegisterConsoleCommand({"ui-tilt", {FloatArg("VALUE").AtLeast(-1)}, UiTiltCommand});

nlohmann::json PadJson(const game::TouchPad& p) {
  return {{"finger", p.m_Id}, {"dragging", p.m_Dragging}, {"taps", p.touchcountdown},
          {"pinching", p.pinching}, {"pinch", p.PinchValue}};
}
nlohmann::json StickJson(const game::Joystick& j) {
  return {{"setup", j.joystick_setup}, {"rest", {j.m_StartPos.x, j.m_StartPos.y}}, {"knob", {j.knob.x, j.knob.y}}};
}

// The header's texts as the player reads them, and its pictures.
nlohmann::json HeaderJson(const game::ContextWidgets& c) {
  nlohmann::json j = nlohmann::json::object();
  for (const engine::Widget* w : {c.header_money_text, c.header_day_text, c.header_clock_text, c.header_speed_text,
                                  c.header_fuel_text, c.header_storage_text, c.header_moisture_text})
    if (w) j[w->name] = w->text;
  for (const engine::Widget* w : {c.header_weather_icon_1, c.header_weather_icon_2, c.header_storage_icon})
    if (w) j[w->name] = w->image;
  return j;
}

const bool kState = RegisterStateWriter("interface", [](const RunContext&, engine::Engine& engine,
                                                        nlohmann::json& state) {
  const game::InterfaceController* ic = Interface(engine);
  if (!ic) return;
  const game::InterfaceWidgets& u = ic->widgets;
  const game::LevelController* level = ic->LC.get();
  state["interface"] = {
      {"using_controller", ic->using_controller},
      {"steeringMethod", ic->steeringMethod},
      {"ShowHeaderTouchActions", ic->ShowHeaderTouchActions},
      {"ShowActionListBottom", ic->ShowActionListBottom},
      {"highrange", level && level->highrange},
      {"throttle_slider", u.ThrottleSlider ? u.ThrottleSlider->value : 0.0f},
      {"steering_slider", u.SteeringSlider ? u.SteeringSlider->value : 0.0f},
      {"playerTouchPad", PadJson(ic->playerTouchPad)},
      {"vehicleTouchPad", PadJson(ic->vehicleTouchPad)},
      {"walkJoystick", StickJson(ic->walkJoystick)},
      {"loaderJoystick", StickJson(ic->loaderJoystick)},
      {"tilt", engine::DeviceTilt::Of(engine).Steering()},
      {"loading_menu_animals_area_selection", ic->loading_menu_animals_area_selection},
      {"PurchaseFieldIndex", ic->PurchaseFieldIndex},
      {"PurchaseBuildingIndex", ic->PurchaseBuildingIndex},
      {"header", HeaderJson(ic->context)},
      {"current_money", u.current_money ? nlohmann::json(u.current_money->text) : nlohmann::json()},
      {"CD_Hired", u.CD_Hired && u.CD_Hired->active},
      {"cross_promotion",
       {{"shown", ic->context.drgl2_ad_panel && ic->context.drgl2_ad_panel->active},
        {"answered", engine::Preferences::Of(engine).GetInt(game::VehicleCab::kCrossPromotionAnswered)}}},
  };
});

}  // namespace
}  // namespace app
