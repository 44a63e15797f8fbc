/*
 * Builds the settings page and carries its choices into the game. `Build` keeps pointers to the
 * widgets and registers handlers that call the setters; these write to the level (`LC`), the
 * interface (`IC`) or the engine's `Display`. `Start` sends the sliders' values through the same
 * setters. `SetupGraphicsQuality` and `SetupResolution` only store and show a level, and
 * `LoadGameSettings` applies what is stored. A multiplayer client cannot choose the day, crop and
 * animal speeds, so its sliders are put back.
 */
#include "ui/settings_panel.h"

#include <array>
#include <cmath>
#include <string>

#include "level/display_quality.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/display/display.h"
#include "platform/math/mathf.h"
#include "platform/ui/ui_tree.h"
#include "ui/interface_controller.h"

namespace game {
namespace {

using engine::Widget;

// The columns must fit the 900 wide panel: labels run from 40 to 300 and a slider from 320 to 740.
// The third toggle starts at 320 + 2 * 150 = 620 and ends at 760.
constexpr float kRowHeight = 46;
constexpr float kLabelX = 40, kLabelWidth = 260;
constexpr float kControlX = 320, kSliderWidth = 420, kToggleWidth = 140;
constexpr float kToggleStep = 150;

// Row `row` of the page, counted from its top.
float RowY(int row) { return -40 - kRowHeight * static_cast<float>(row); }
// Places hang from the panel's top left corner, with the pivot at the left edge and half height,
// so `RowY` gives a row's middle: row 2 lies at -40 - 92 = -132.
panel::Place Label(int row) { return {0, 1, kLabelX, RowY(row), kLabelWidth, 36, 0, 0.5f}; }
panel::Place Control(int row, int column, float width) {
  return {0, 1, kControlX + kToggleStep * static_cast<float>(column), RowY(row), width, 36, 0, 0.5f};
}

// Every toggle of a group off, then the one of `level` (0 to 2) on; another level changes none.
void ShowLevel(const std::array<Widget*, 3>& group, int level) {
  if (level < 0 || level > 2) return;
  for (Widget* t : group)
    if (t) t->on = false;
  if (Widget* t = group[static_cast<std::size_t>(level)]) t->on = true;
}

}  // namespace

// Turns a slider's position into the factor the level uses. A position outside 1 to 3 gives no
// value, and the caller then leaves the level's factor as it is.
std::optional<float> SettingsPanel::SpeedFactorOf(int level) {
  switch (level) {
    case 1: return 0.75f;
    case 2: return 1.0f;
    case 3: return 1.25f;
    default: return std::nullopt;
  }
}

void SettingsPanel::Build(engine::UiTree& tree, Widget& page) {
  Widget& p = page.Add(panel::Panel("settings_panel", {0.5f, 0.5f, 0, -20, 900, 520}, false));
  settings_panel = &p;
  struct SliderRow {
    const char* label;
    const char* name;
    const char* handler;
    // A reference to the panel's own range member, which outlives this table.
    const panel::SliderRange& range;
    // Names the member that receives the built slider, so one loop can fill all four.
    Widget* SettingsPanel::*field;
  };
  const SliderRow sliders[] = {
      {"Day Speed", "slider_daySpeed", "SetDaySpeed", day_speed_range, &SettingsPanel::slider_daySpeed},
      {"Crop Speed", "slider_cropSpeed", "SetCropSpeed", crop_speed_range, &SettingsPanel::slider_cropSpeed},
      {"Animal Speed", "slider_animal_Speed", "SetAnimalSpeed", animal_speed_range,
       &SettingsPanel::slider_animal_Speed},
      {"Touch Sensitivity", "slider_touchSensitivity", "SetTouchSensitivity", touch_sensitivity_range,
       &SettingsPanel::slider_touchSensitivity},
  };
  // The order of the code is the order on screen, since each block takes the next row. The last
  // row is 9, at -40 - 46 * 9 = -454; with half its height of 36 it ends at -472, inside the
  // panel's 520.
  int row = 0;
  for (const SliderRow& s : sliders) {
    p.Add(panel::Text(std::string(s.name) + "_label", s.label, Label(row)));
    // The pointer is used long after `Build`, so the widget must keep its address while later rows
    // are added to the same panel.
    this->*s.field = &p.Add(panel::Slider(s.name, s.range, s.handler, Control(row, 0, kSliderWidth)));
    ++row;
  }

  p.Add(panel::Text("steering_label", "Steering", Label(row)));
  toggle_tiltSteering = &p.Add(panel::Toggle("toggle_tiltSteering", "Tilt", "Steering",
                                             panel::WithArgument("SetSteeringMethod", 1),
                                             Control(row, 0, kToggleWidth)));
  toggle_SliderSteering = &p.Add(panel::Toggle("toggle_SliderSteering", "Slider", "Steering",
                                               panel::WithArgument("SetSteeringMethod", 2),
                                               Control(row, 1, kToggleWidth)));
  ++row;
  // The empty group leaves this toggle on its own, so it can be switched on and off freely.
  toggle_EasyMud = &p.Add(panel::Toggle("toggle_EasyMud", "Easy Mud", "", "SetEasyMudToggle",
                                        Control(row, 0, kToggleWidth)));
  p.Add(panel::Text("easy_mud_label", "Mud", Label(row)));
  ++row;

  struct LevelRow {
    const char* label;
    const char* group;
    const char* handler;
    std::array<const char*, 3> names;
    std::array<Widget* SettingsPanel::*, 3> fields;
  };
  const LevelRow levels[] = {
      {"Graphics Quality", "GFX", "SetGraphicsQuality", {"toggle_lowGFX", "toggle_mediumGFX", "toggle_highGFX"},
       {&SettingsPanel::toggle_lowGFX, &SettingsPanel::toggle_mediumGFX, &SettingsPanel::toggle_highGFX}},
      {"Resolution", "RES", "SetResolution", {"toggle_lowRES", "toggle_mediumRES", "toggle_highRES"},
       {&SettingsPanel::toggle_lowRES, &SettingsPanel::toggle_mediumRES, &SettingsPanel::toggle_highRES}},
  };
  constexpr std::array<const char*, 3> kLevelNames{"Low", "Medium", "High"};
  const engine::Ref<SettingsPanel> self(this);
  for (const LevelRow& l : levels) {
    p.Add(panel::Text(std::string(l.group) + "_label", l.label, Label(row)));
    for (int level = 0; level < 3; ++level) {
      const auto i = static_cast<std::size_t>(level);
      // `level` picks the name, the member and the column and also becomes the handler's argument:
      // the graphics toggle "Medium" calls "SetGraphicsQuality(1)". The loop with `constant` below
      // must register the same numbers.
      this->*l.fields[i] = &p.Add(panel::Toggle(l.names[i], kLevelNames[i], l.group,
                                                panel::WithArgument(l.handler, level),
                                                Control(row, level, kToggleWidth)));
    }
    ++row;
  }
  button_LoadGameSettings =
      &p.Add(panel::Button("button_LoadGameSettings", "Apply", "LoadGameSettings", Control(row, 0, kToggleWidth)));
  ++row;
  cloud_status_label = &p.Add(panel::Text("cloud_status_label", "Cloud Save", Label(row)));
  cloud_backup_button = &p.Add(panel::Button("cloud_backup_button", "Backup", "", Control(row, 0, kToggleWidth)));
  cloud_restore_button = &p.Add(panel::Button("cloud_restore_button", "Restore", "", Control(row, 1, kToggleWidth)));
  // The cloud row stays hidden until `ShowCloudButtons` finds the cloud signed in.
  for (Widget* w : {cloud_status_label, cloud_backup_button, cloud_restore_button}) w->active = false;

  // The handlers: a slider hands on its value, the easy-mud toggle its state, the grouped toggles
  // their own constant.
  auto slider = [&](const char* name, void (SettingsPanel::*fn)(float)) {
    // The `Ref` is tested at each call, as the tree may still hold the handler when the panel is
    // gone.
    tree.SetHandler(name, [self, fn](Widget& w) {
      if (SettingsPanel* s = self.get()) (s->*fn)(w.value);
    });
  };
  slider("SetDaySpeed", &SettingsPanel::SetDaySpeed);
  slider("SetCropSpeed", &SettingsPanel::SetCropSpeed);
  slider("SetAnimalSpeed", &SettingsPanel::SetAnimalSpeed);
  slider("SetTouchSensitivity", &SettingsPanel::SetTouchSensitivity);
  tree.SetHandler("SetEasyMudToggle", [self](Widget& w) {
    if (SettingsPanel* s = self.get()) s->SetEasyMudToggle(w.on);
  });
  auto constant = [&](const char* name, int value, void (SettingsPanel::*fn)(int)) {
    // The name and the captured argument come from the same `value`, so they cannot drift apart.
    // Steering methods count from 1, the quality and resolution levels from 0.
    tree.SetHandler(panel::WithArgument(name, value), [self, fn, value](Widget&) {
      if (SettingsPanel* s = self.get()) (s->*fn)(value);
    });
  };
  constant("SetSteeringMethod", 1, &SettingsPanel::SetSteeringMethod);
  constant("SetSteeringMethod", 2, &SettingsPanel::SetSteeringMethod);
  for (int level = 0; level < 3; ++level) {
    constant("SetGraphicsQuality", level, &SettingsPanel::SetGraphicsQuality);
    constant("SetResolution", level, &SettingsPanel::SetResolution);
  }
  tree.SetHandler("LoadGameSettings", [self](Widget&) {
    if (SettingsPanel* s = self.get()) s->LoadGameSettings();
  });
}

// Sets the slider only when the value differs, so a setter called by the slider's own drag does
// not write the same value back to it.
void SettingsPanel::Show(Widget* slider, float value) {
  if (slider && slider->value != value) slider->SetValue(value);
}

// False only when there is a level and it is a multiplayer client's; without a level the answer is
// true. `SetDaySpeed` relies on this when it reads `l` without a null test in its refusing branch.
bool SettingsPanel::ChoosesSpeeds() const { return !(LC && LC->IsMultiplayerClient()); }

void SettingsPanel::SetDaySpeed(float value) {
  LevelController* l = LC.get();
  if (!ChoosesSpeeds()) {
    Show(slider_daySpeed, l->daySpeed);
    return;
  }
  // The panel keeps the choice in its own field too, even when there is no level to receive it.
  daySpeed = value;
  // While the player sleeps the level runs at the sleeping speed; the choice waits for the morning.
  if (l) (l->isSleeping ? l->daySpeed_temp : l->daySpeed) = value;
  Show(slider_daySpeed, value);
}

// Shared by the crop and animal speeds: `level` is the panel's field and `factor` the level's
// member to write. A value of 3 stores 3 and writes 1.25; a value of 0 stores 0 and leaves the
// factor alone. A client's slider goes back to the position kept in `level`, because the factor is
// not a slider position.
void SettingsPanel::SetSpeedLevel(float value, int& level, float LevelController::*factor, Widget* slider) {
  if (!ChoosesSpeeds()) {
    Show(slider, static_cast<float>(level));
    return;
  }
  level = engine::math::RoundToInt(value);
  if (const std::optional<float> f = SpeedFactorOf(level); f && LC) LC.get()->*factor = *f;
  Show(slider, value);
}

void SettingsPanel::SetCropSpeed(float value) {
  SetSpeedLevel(value, cropSpeed, &LevelController::cropSpeed, slider_cropSpeed);
}

void SettingsPanel::SetAnimalSpeed(float value) {
  SetSpeedLevel(value, animalSpeed, &LevelController::animalSpeed, slider_animal_Speed);
}

// Open to multiplayer clients as well, unlike the speeds. The level takes every value, but the
// slider moves only for a difference above 0.1: with the slider at 0.5, a value of 0.55 leaves it
// and 0.7 moves it.
void SettingsPanel::SetTouchSensitivity(float value) {
  if (LC) LC->touchSensitivity = value;
  if (slider_touchSensitivity && std::abs(slider_touchSensitivity->value - value) > 0.1f)
    slider_touchSensitivity->SetValue(value);
}

// Stores the method without touching the toggles; `SetupSteeringToggles` does both.
void SettingsPanel::SetSteeringMethod(int value) {
  if (IC) IC->steeringMethod = value;
}

// Shows a stored method: 1 is tilt, 2 is slider. Another number is still stored but leaves the
// toggles as they were. Both are switched off first, so that one alone ends up on.
void SettingsPanel::SetupSteeringToggles(int value) {
  if (IC) IC->steeringMethod = value;
  if (value != 1 && value != 2) return;
  for (Widget* t : {toggle_tiltSteering, toggle_SliderSteering})
    if (t) t->on = false;
  if (Widget* t = value == 2 ? toggle_SliderSteering : toggle_tiltSteering) t->on = true;
}

void SettingsPanel::SetEasyMudToggle(bool value) {
  if (toggle_EasyMud) toggle_EasyMud->on = value;
  if (LC) LC->easy_mud = value;
}

// The display is called only when its quality level differs, while the foliage timer and
// `highest_quality` are written on every call, since the level may not have them yet.
void SettingsPanel::SetGraphicsQuality(int value) {
  if (IC) IC->qualityLevel = value;
  const GraphicsLevel g = GraphicsLevelOf(value);
  if (engine::Display* display = engine().GetSubsystem<engine::Display>();
      display && display->quality_level() != g.engine_level)
    display->SetQualityLevel(g.engine_level, true);
  if (LevelController* l = LC.get()) {
    l->SetFoliageCreatorTimer(g.foliage_interval, g.foliage_view_distance);
    l->highest_quality = g.highest_quality;
  }
}

void SettingsPanel::SetResolution(int value) {
  const std::array<Widget*, 3> toggles{toggle_lowRES, toggle_mediumRES, toggle_highRES};
  const Widget* toggle = value >= 0 && value <= 2 ? toggles[static_cast<std::size_t>(value)] : nullptr;
  LevelController* l = LC.get();
  // A toggle's handler runs on a change, which can also be its switching off, so only a toggle
  // that is on counts. A call from code therefore needs the toggle set beforehand, as
  // `SetupResolution` does; otherwise neither the stored level nor the display changes.
  if (toggle && toggle->on) {
    if (IC) IC->resolutionLevel = value;
    engine::Display* display = engine().GetSubsystem<engine::Display>();
    // The size is worked out from the level's `screen_width` and `screen_height`, not from the
    // display's present size. When `ResolutionOf` gives no size, the display stays as it is.
    if (l && display)
      if (const std::optional<PixelSize> size = ResolutionOf(value, l->screen_width, l->screen_height))
        display->SetResolution(size->width, size->height, true);
  }
  // Started on every call with a level, even when the resolution was left alone.
  if (l) l->StartRoutine(l->DebugScreenRes());
}

// Applies the two levels stored in `IC`. The resolution takes effect only if its toggle is already
// on, so `SetupResolution` has to come first when a saved level is restored.
void SettingsPanel::LoadGameSettings() {
  if (!IC) return;
  SetGraphicsQuality(IC->qualityLevel);
  SetResolution(IC->resolutionLevel);
}

// Stores the level and moves the toggles but leaves the display alone. A number outside 0 to 2 is
// stored all the same, with the toggles unchanged.
void SettingsPanel::SetupGraphicsQuality(int value) {
  engine::log::Warning("Setup Quality Called: {}", value);
  if (IC) IC->qualityLevel = value;
  ShowLevel({toggle_lowGFX, toggle_mediumGFX, toggle_highGFX}, value);
}

void SettingsPanel::SetupResolution(int value) {
  engine::log::Warning("Setup Resolution Called: {}", value);
  if (IC) IC->resolutionLevel = value;
  ShowLevel({toggle_lowRES, toggle_mediumRES, toggle_highRES}, value);
}

// Does nothing while the settings panel is not shown, so it has to be called again once the panel
// opens for the row to be right.
void SettingsPanel::ShowCloudButtons() {
  const LevelController* l = LC.get();
  if (!l || !settings_panel || !engine::UiTree::Of(engine()).Shown(*settings_panel)) return;
  const bool shown = l->build_platform != LevelController::BuildPlatform::Amazon && l->cloud_signedin;
  panel::SetActive(cloud_status_label, shown);
  panel::SetActive(cloud_backup_button, shown);
  // Restoring asks for more than backing up: the cloud data must also have been loaded.
  panel::SetActive(cloud_restore_button, shown && l->cloud_loaded);
}

// Sends the starting values through the setters, so the level receives them and a client's sliders
// are corrected at once. The panel's own fields stand in for sliders that were not built, so
// `Build` should run first for the sliders to count.
void SettingsPanel::Start() {
  SetDaySpeed(slider_daySpeed ? slider_daySpeed->value : daySpeed);
  SetCropSpeed(slider_cropSpeed ? slider_cropSpeed->value : static_cast<float>(cropSpeed));
  SetAnimalSpeed(slider_animal_Speed ? slider_animal_Speed->value : static_cast<float>(animalSpeed));
  if (IC) SetupSteeringToggles(IC->steeringMethod);
}

}  // namespace game
