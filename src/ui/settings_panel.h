#pragma once
// The settings page of the in-game menu: sliders for the day speed, the crop and animal speed and
// the touch sensitivity, a toggle pair for the touch steering scheme (tilt or slider), easy mud,
// and toggle groups of three for the graphics quality and the screen resolution (low, medium,
// high). The Set handlers, bound to the widgets, apply a value to the level and the interface;
// the Setup handlers, called at start-up and by the settings file, only put the widgets and the
// stored level into a value's state. The handlers may be called before Build: a missing widget
// is skipped.
#include <optional>

#include "order/execution_order.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "ui/panel_widgets.h"

namespace engine {
class UiTree;
struct Widget;
}  // namespace engine

namespace game {

class InterfaceController;
class LevelController;

class SettingsPanel : public engine::Component {
 public:
  static constexpr int kExecutionOrder = order::kInterfacePanels;

  engine::Ref<LevelController> LC;
  engine::Ref<InterfaceController> IC;  // holds steeringMethod, qualityLevel and resolutionLevel

  // The sliders' ranges and the values the scene gives them; read by Build.
  panel::SliderRange day_speed_range{0, 10000, 1, false};
  panel::SliderRange crop_speed_range{1, 3, 2, true};
  panel::SliderRange animal_speed_range{1, 3, 2, true};
  panel::SliderRange touch_sensitivity_range{0.1f, 5, 1, false};

  // The chosen values: the day speed, and the crop and animal speed levels (1 to 3 on the
  // sliders; a level out of that range is kept here but changes no factor).
  float daySpeed = 1;
  int cropSpeed = 2;
  int animalSpeed = 2;

  // --- Widgets, made by Build.
  engine::Widget* settings_panel = nullptr;  // the page
  engine::Widget *slider_daySpeed = nullptr, *slider_cropSpeed = nullptr, *slider_animal_Speed = nullptr,
                 *slider_touchSensitivity = nullptr;
  engine::Widget *toggle_tiltSteering = nullptr, *toggle_SliderSteering = nullptr;
  engine::Widget* toggle_EasyMud = nullptr;
  engine::Widget *toggle_lowGFX = nullptr, *toggle_mediumGFX = nullptr, *toggle_highGFX = nullptr;
  engine::Widget *toggle_lowRES = nullptr, *toggle_mediumRES = nullptr, *toggle_highRES = nullptr;
  engine::Widget* button_LoadGameSettings = nullptr;
  // The cloud backup's status and buttons. The game has no cloud save service, so nobody is ever
  // signed in: they stay hidden, and their clicks are bound to nothing.
  engine::Widget *cloud_status_label = nullptr, *cloud_restore_button = nullptr, *cloud_backup_button = nullptr;

  // Makes the page (hidden) under `page` and registers the handlers its widgets name.
  void Build(engine::UiTree& tree, engine::Widget& page);

  // Crop and animal speed levels to their factors: 1 0.75, 2 1.0, 3 1.25; none for another level.
  static std::optional<float> SpeedFactorOf(int level);

  // --- Set handlers. On a multiplayer player who is not the master the three speeds change
  // nothing (the master's rule there) and their slider goes back to the value in force.
  void SetDaySpeed(float value);
  // The level is `value` rounded half to even.
  void SetCropSpeed(float value);
  void SetAnimalSpeed(float value);
  // The slider follows only a change of more than 0.1, so the player's own drag is not undone.
  void SetTouchSensitivity(float value);
  void SetSteeringMethod(int value);
  void SetEasyMudToggle(bool value);
  void SetGraphicsQuality(int value);
  // Applies a level only while its toggle is on (a toggle switched off changes nothing); logs the
  // screen in either case.
  void SetResolution(int value);
  // Applies the stored quality, then the stored resolution level.
  void LoadGameSettings();

  // --- Setup handlers: the stored value and the widgets only.
  void SetupSteeringToggles(int value);
  void SetupGraphicsQuality(int value);
  void SetupResolution(int value);

  // While the page shows: the cloud status and backup button exactly while the player is signed
  // in to the cloud, the restore button while signed in with the cloud's values loaded; all three
  // hidden on the Amazon build platform.
  void ShowCloudButtons();

  // The interface's start-up: the three speeds from their sliders as the scene left them, and the
  // steering toggles from the interface's steering method.
  void Start() override;
  void Update() override { ShowCloudButtons(); }

 private:
  // `value` onto a slider that shows another (clamped to its range); null is skipped.
  static void Show(engine::Widget* slider, float value);
  // Whether the speeds are the master's to set here; false on a multiplayer client.
  bool ChoosesSpeeds() const;
  // Applies a speed level: `level` stored, the level controller's `factor` set when the level has one.
  void SetSpeedLevel(float value, int& level, float LevelController::*factor, engine::Widget* slider);
};

}  // namespace game
