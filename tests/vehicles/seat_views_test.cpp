// What taking a seat and the gamepad do to the views: the camera switcher's flip on the d-pad's
// left press, and the one-time cross-promotion panel of the pulling tractor's seat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/gamepad.h"
#include "platform/prefs/preferences.h"
#include "support/temp_data_folder.h"
#include "vehicles/camera_switcher.h"
#include "vehicles/free_look_cam.h"
#include "vehicles/implement_types.h"
#include "vehicles/vehicle_cab.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_host.h"

namespace game::test {
namespace {

constexpr float kFrame = 1.0f / 30;

// Each row runs three stepped frames after the idle one: press, hold, press again. For "outside
// shown" the pair external/interior goes from on/off to off/on at the press, stays there while the
// button is held, and returns to on/off at the second press.
TEST(CameraSwitcher, TheDpadLeftPressFlipsEachCameraOnce) {
  struct Case {
    const char* name;
    // The has_ flags say whether a camera is assigned to the switcher, not whether its object
    // exists. Both objects are created in every case, so an unassigned one serves as a control
    // that must keep its starting state.
    bool has_external, external_on, has_interior, interior_on;
  };
  const Case cases[] = {
      {"outside shown", true, true, true, false},
      {"inside shown", true, false, true, true},
      {"both shown", true, true, true, true},
      {"only an outside camera", true, false, false, false},
      {"only an inside camera", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per case matters because each case ends with the button still down, and the
    // next one has to begin with it up.
    engine::Engine engine;
    engine::Scene& scene = engine.scene();
    auto* switcher = scene.CreateObject("Switcher")->AddComponent<CameraSwitcher>();
    engine::SceneObject* external = scene.CreateObject("External");
    engine::SceneObject* interior = scene.CreateObject("Interior");
    external->SetActive(c.external_on);
    interior->SetActive(c.interior_on);
    if (c.has_external) switcher->ExternalCamera = external;
    if (c.has_interior) switcher->InteriorCamera = interior;
    engine::Gamepad& pad = engine::Gamepad::Of(engine);
    // A frame without input comes first, so that a change made at start-up is not mistaken for the
    // effect of the press.
    engine.Step(kFrame);
    EXPECT_EQ(external->active_self(), c.external_on) << "no press, no flip";
    EXPECT_EQ(interior->active_self(), c.interior_on);

    pad.SetButton(engine::GamepadButton::dpad_left, true);
    engine.Step(kFrame);
    EXPECT_EQ(external->active_self(), c.has_external ? !c.external_on : c.external_on);
    EXPECT_EQ(interior->active_self(), c.has_interior ? !c.interior_on : c.interior_on);
    // The button is still down in this second frame. A switcher that looked at the held state
    // instead of the press would flip back here.
    engine.Step(kFrame);
    EXPECT_EQ(external->active_self(), c.has_external ? !c.external_on : c.external_on) << "held is not pressed again";

    // Release and press happen with no frame between them, so the pad itself has to register a new
    // press; comparing the button's state from one frame to the next would show it down both
    // times.
    pad.SetButton(engine::GamepadButton::dpad_left, false);
    pad.SetButton(engine::GamepadButton::dpad_left, true);
    engine.Step(kFrame);
    EXPECT_EQ(external->active_self(), c.external_on) << "a second press flips back";
    EXPECT_EQ(interior->active_self(), c.interior_on);
  }
}

TEST(CameraSwitcher, OtherButtonsFlipNothing) {
  engine::Engine engine;
  auto* switcher = engine.scene().CreateObject("Switcher")->AddComponent<CameraSwitcher>();
  engine::SceneObject* external = engine.scene().CreateObject("External");
  switcher->ExternalCamera = external;
  engine::Gamepad& pad = engine::Gamepad::Of(engine);
  for (engine::GamepadButton b : {engine::GamepadButton::dpad_right, engine::GamepadButton::dpad_up,
                                  engine::GamepadButton::face_bottom, engine::GamepadButton::left_bumper}) {
    pad.SetButton(b, true);
    engine.Step(kFrame);
    // The release gets no frame of its own, so the next button's press shares a frame with it.
    pad.SetButton(b, false);
  }
  EXPECT_TRUE(external->active_self());
}

// The level as a seat sees it: only the panel's showing is counted.
class PanelCounter final : public engine::Component, public VehicleHost {
 public:
  // Raised only by ShowCrossPromotion, so it tells a single showing from a repeated one. The other
  // overrides give fixed answers that satisfy the interface.
  int shown = 0;
  FieldController* FieldTile(int) const override { return nullptr; }
  float hour() const override { return 12; }
  bool is_winter() const override { return false; }
  float global_moisture() const override { return 50; }
  bool easy_mud() const override { return false; }
  bool highrange() const override { return false; }
  bool playing_multiplayer() const override { return false; }
  bool is_driving() const override { return true; }
  VehicleController* current_vehicle() const override { return nullptr; }
  engine::Transform* player() const override { return nullptr; }
  engine::SceneObject* tow_rope_end(int) const override { return nullptr; }
  void ResetEquipmentHome(VehicleController&) override {}
  void ShowCrossPromotion() override { ++shown; }
};

// The panel is expected only when the sled hitch is the tractor's sole hitch and the stored answer
// is missing or 0. A tongue next to the sled hitch is enough to rule it out.
TEST(VehicleCab, ThePullingTractorsSeatOffersTheCrossPromotionUntilAnswered) {
  struct Case {
    const char* name;
    std::vector<HitchType> hitches;
    int answered;  // the preference's value; -1: never stored
    bool shown;
  };
  const Case cases[] = {
      {"one sled hitch, unanswered", {HitchType::sled_hitch}, -1, true},
      {"one sled hitch, stored 0", {HitchType::sled_hitch}, 0, true},
      {"one sled hitch, answered", {HitchType::sled_hitch}, 1, false},
      {"a sled hitch among others", {HitchType::tongue, HitchType::sled_hitch}, -1, false},
      {"one other hitch", {HitchType::tongue}, -1, false},
      {"no hitch", {}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the engine, so it is destroyed after it and the folder outlives its user. A
    // folder per case also keeps an answer stored by one row from reaching the next.
    test_support::TempDataFolder folder;
    engine::Engine engine;
    engine.SetDataFolder(folder.Path());
    engine::Scene& scene = engine.scene();
    auto* host = scene.CreateObject("Level")->AddComponent<PanelCounter>();
    engine::SceneObject* root = scene.CreateObject("Tractor");
    auto* vc = root->AddComponent<VehicleController>();
    auto* hitches = root->AddComponent<VehicleHitches>();
    for (HitchType t : c.hitches) {
      hitches->hitches.emplace_back(&scene.CreateObject("Hitch", &root->transform())->transform());
      // The two lists run in parallel: entry i of hitch_types describes entry i of hitches, so
      // both grow together.
      hitches->hitch_types.push_back(t);
    }
    vc->hitching = hitches;
    vc->SetHost(engine::Ref<VehicleHost>(host, *host));
    auto* cab = root->AddComponent<VehicleCab>();
    engine::SceneObject* camera = scene.CreateObject("Cab", &root->transform());
    camera->AddComponent<FreeLookCam>();
    cab->Cameras.emplace_back(camera);
    // A negative value skips the write, which leaves the key absent; this keeps "never stored"
    // distinct from a stored 0. The write precedes both the first frame and the seat being taken,
    // so either would find it.
    if (c.answered >= 0) engine::Preferences::Of(engine).SetInt(VehicleCab::kCrossPromotionAnswered, c.answered);
    engine.Step(kFrame);
    // No frame follows this call, so the panel has to be requested and the seat taken within
    // EnterVehicle itself.
    cab->EnterVehicle();
    EXPECT_EQ(host->shown, c.shown ? 1 : 0);
    EXPECT_TRUE(vc->seated) << "the seat is taken either way";
  }
}

}  // namespace
}  // namespace game::test
