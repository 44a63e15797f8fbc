// The equipment options: colour sets, wheels, tracks, loader, service box and tank, the checks
// on the indices that come from saves and peers, and the re-application after a copy is loaded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_look.h"
#include "visibility/dynamic_oc.h"
#include "visibility/lod_object_skinned_mesh_custom.h"

namespace game {
namespace {

using engine::Color;
using engine::Material;

const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f}, kBlack{0, 0, 0};

// Exact comparison is enough because the tests expect colours to arrive unchanged from the arrays,
// with no arithmetic on the way.
bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class OptionsTest : public ::testing::Test {
 protected:
  // Puts the renderer under a "Set" object of its own, so a test can tell a hidden set (the parent
  // inactive) from a renderer merely switched off. Each renderer gets its own material, so
  // painting one does not colour another.
  engine::MeshRenderer* Renderer(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* set = engine.scene().CreateObject(std::string(name) + "Set", &parent.transform());
    auto* r = engine.scene().CreateObject(name, &set->transform())->AddComponent<engine::MeshRenderer>();
    r->materials.push_back(std::make_shared<Material>(name));
    return r;
  }
  // A tractor's look: standard and dual wheels, body, interior and loader materials.
  EquipmentOptions* Tractor() {
    engine::SceneObject* o = engine.scene().CreateObject("Tractor");
    look = o->AddComponent<VehicleLook>();
    look->wheels_standard_smr = Renderer(*o, "Standard");
    look->wheels_duals_smr = Renderer(*o, "Duals");
    look->body_mats = {std::make_shared<Material>("body")};
    look->interior_smr = Renderer(*o, "Interior");
    look->loader_mat = std::make_shared<Material>("loader");
    look->Loader = engine.scene().CreateObject("Loader", &o->transform());
    hitches = o->AddComponent<VehicleHitches>();
    auto* eo = o->AddComponent<EquipmentOptions>();
    // The two sets differ in every array, so a wrong index shows. Set 1 means a green body with
    // black as second colour, grey wheels and a red loader.
    eo->main_colors = {kRed, kGreen};
    eo->secondary_colors = {kGrey, kBlack};
    eo->wheel_colors = {kBlue, kGrey};
    eo->loader_colors = {kGreen, kRed};
    eo->tractor_wheels = eo->has_tracks = eo->tractor_loader_attachment = true;
    // One frame runs after everything is wired, so the components have started before a test makes
    // its first choice.
    engine.Step(0.02f);
    return eo;
  }
  // Secondary colours are left empty, and wheel colours too when the flag is false, for the case
  // where a set has nothing to say about a channel.
  EquipmentOptions* Implement(bool wheel_colors) {
    engine::SceneObject* o = engine.scene().CreateObject("Cart");
    implement = o->AddComponent<ImplementController>();
    implement->body_mat = std::make_shared<Material>("body");
    implement->wheels_smr = Renderer(*o, "Wheels");
    implement->tracks_smr = Renderer(*o, "Tracks");
    // The same material object as the wheel renderer's, not a copy, so a colour set through
    // wheels_mat is the one on the wheels.
    implement->wheels_mat = implement->wheels_smr->materials.front();
    implement->trailer_seedfert = engine.scene().CreateObject("Tank", &o->transform());
    auto* eo = o->AddComponent<EquipmentOptions>();
    eo->main_colors = {kRed, kGreen};
    if (wheel_colors) eo->wheel_colors = {kBlue, kGrey};
    eo->has_tracks = true;
    engine.Step(0.02f);
    return eo;
  }
  engine::Engine engine;
  // Tractor() fills look and hitches, Implement() fills implement; whichever was not built stays
  // null.
  VehicleLook* look = nullptr;
  VehicleHitches* hitches = nullptr;
  ImplementController* implement = nullptr;
};

TEST_F(OptionsTest, ImplementColourWithoutWheelOrSecondColoursLeavesThoseChannels) {
  EquipmentOptions* eo = Implement(false);
  // Marks put in by hand before the colour call. If they are still there afterwards, SetColor left
  // those channels alone.
  implement->body_mat->SetColor(EquipmentOptions::kSecondColor, kBlack);
  implement->wheels_mat->SetColor(EquipmentOptions::kMainColor, kGrey);
  ASSERT_TRUE(eo->SetColor(1));
  EXPECT_EQ(eo->saved_color, 1);
  EXPECT_TRUE(Same(implement->body_mat->GetColor(EquipmentOptions::kMainColor), kGreen));
  EXPECT_TRUE(Same(implement->body_mat->GetColor(EquipmentOptions::kSecondColor), kBlack));
  EXPECT_TRUE(Same(implement->wheels_mat->GetColor(EquipmentOptions::kMainColor), kGrey));
}

TEST_F(OptionsTest, ColourIndexOutsideAnyUsedArrayIsRefusedAndNotRecorded) {
  EquipmentOptions* eo = Tractor();
  ASSERT_TRUE(eo->SetColor(1));
  // Index 1 was accepted a moment ago and still fits the main, secondary and loader arrays. One
  // array that is too short is enough to refuse the whole set.
  eo->wheel_colors.pop_back();  // set 1 now lies beyond the wheel colours
  for (int bad : {-1, 1, 2, 99}) {
    EXPECT_FALSE(eo->SetColor(bad)) << bad;
    EXPECT_EQ(eo->saved_color, 1) << bad;
  }
  EXPECT_TRUE(Same(look->body_mats[0]->GetColor(EquipmentOptions::kMainColor), kGreen));
}

TEST_F(OptionsTest, TracksTakeTheMainColourInTheTrackMaterialsMainChannel) {
  EquipmentOptions* eo = Tractor();
  // Tracks go on before the colour is chosen, so wheels_mat already points to the dual renderer's
  // material, which the tracks use. There the body's red fills the main channel and the wheels'
  // blue moves to the second.
  eo->SetTracks(true);
  eo->SetColor(0);
  EXPECT_TRUE(look->using_tracks);
  ASSERT_EQ(look->wheels_mat, look->wheels_duals_smr->materials.front());
  EXPECT_TRUE(Same(look->wheels_mat->GetColor(EquipmentOptions::kMainColor), kRed));
  EXPECT_TRUE(Same(look->wheels_mat->GetColor(EquipmentOptions::kSecondColor), kBlue));
  EXPECT_FALSE(look->wheels_standard_smr->transform().parent()->object().active_self());
  // No colour call follows, yet the standard wheels must show set 0 with blue back in their main
  // channel.
  eo->SetTracks(false);
  EXPECT_FALSE(look->using_tracks);
  EXPECT_EQ(look->wheels_mat, look->wheels_standard_smr->materials.front());
  EXPECT_TRUE(look->wheels_standard_smr->transform().parent()->object().active_self());
  EXPECT_TRUE(Same(look->wheels_mat->GetColor(EquipmentOptions::kMainColor), kBlue));
}

TEST_F(OptionsTest, WheelChoices) {
  EquipmentOptions* eo = Tractor();
  struct Case {
    int wheels;
    bool accepted, narrow, duals;
  } cases[] = {{2, true, false, true}, {0, true, false, false}, {1, true, true, false}, {5, false, true, false},
               {-1, false, true, false}};
  // The rows share one tractor and depend on their order. Choice 0 is standard, 1 narrow, 2 duals;
  // the refused 5 and -1 must leave the narrow wheels chosen just before them. Narrow wheels use
  // the standard renderer, so only duals switch the renderers over.
  for (const Case& c : cases) {
    EXPECT_EQ(eo->SetWheels(c.wheels, false), c.accepted) << c.wheels;
    EXPECT_EQ(look->using_narrow_wheels, c.narrow) << c.wheels;
    EXPECT_EQ(look->using_duals, c.duals) << c.wheels;
    EXPECT_EQ(look->wheels_duals_smr->enabled(), c.duals) << c.wheels;
    EXPECT_EQ(look->wheels_standard_smr->enabled(), !c.duals) << c.wheels;
  }
  EXPECT_EQ(eo->saved_wheels, 1);  // the refused choices were not recorded
}

TEST_F(OptionsTest, NewWheelsOrTracksReloadTheVisibleLevel) {
  EquipmentOptions* eo = Tractor();
  auto* lod = eo->object().AddComponent<LodObjectSkinnedMeshCustom>();
  auto* doc = eo->object().AddComponent<DynamicOC>();
  // This frame lets the DynamicOC pick up the level-of-detail component, which the next line
  // requires.
  engine.Step(0.02f);
  ASSERT_EQ(doc->LOSMC.get(), lod);
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool held;  // out of the manager's control, at level 1
  } cases[] = {
      {"duals", [&] { eo->SetWheels(2, false); }, true},
      {"standard, all shown", [&] { eo->SetWheels(0, true); }, false},
      {"tracks", [&] { eo->SetTracks(true); }, true},
      {"standard again, all shown", [&] { eo->SetWheels(0, true); }, false},
      {"tracks off", [&] { eo->SetTracks(false); }, true},
      {"refused wheels change nothing", [&] { eo->SetWheels(7, false); }, true},
  };
  // Each row starts from the state the one before it left. A wheel change with false, or any track
  // change, holds the object at level 1; a wheel change with true gives it back to the manager at
  // level 0. The refused wheels come last and find it held by "tracks off", so it stays held.
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(lod->excluded_from_manager(), c.held) << c.change;
    EXPECT_EQ(lod->current_level(), c.held ? 1 : 0) << c.change;
  }
}

TEST_F(OptionsTest, ChoicesFromASaveOrAPeerAreReappliedAfterTheDelay) {
  EquipmentOptions* eo = Tractor();
  eo->RestoreVehicle(1, 2, true, false, false, "the save file");
  EXPECT_FALSE(look->using_duals);  // not yet: the copy's parts start first
  // Ten frames make 0.2 s, enough for the delay to pass. The check before the loop shows that the
  // call itself applies nothing yet.
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_TRUE(look->using_duals);
  EXPECT_TRUE(hitches->loader_attached);
  EXPECT_TRUE(look->Loader->active_self());
  // Colour set 1 throughout: main green on the body and the interior, and the loader's own entry,
  // red.
  EXPECT_TRUE(Same(look->body_mats[0]->GetColor(EquipmentOptions::kMainColor), kGreen));
  EXPECT_TRUE(Same(look->loader_mat->GetColor(EquipmentOptions::kMainColor), kRed));
  EXPECT_TRUE(Same(look->interior_smr->material()->GetColor(EquipmentOptions::kMainColor), kGreen));

  // Bad indices keep the choices there were; the good values of the same message still apply.
  eo->RestoreVehicle(7, 9, false, false, false, "player 2");
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_EQ(eo->saved_color, 1);
  EXPECT_EQ(eo->saved_wheels, 2);
  EXPECT_TRUE(look->using_duals);
  EXPECT_FALSE(hitches->loader_attached);
}

TEST_F(OptionsTest, ImplementTankAndTracksAfterALoad) {
  EquipmentOptions* eo = Implement(true);
  eo->RestoreImplement(1, true, true, "the save file");
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_TRUE(implement->is_seedfert);
  EXPECT_TRUE(implement->trailer_seedfert->active_self());
  EXPECT_EQ(implement->wheels_mat, implement->tracks_smr->materials.front());
  // Unlike a tractor's tracks, which take the body colour, an implement's take the wheel colour in
  // the main channel: entry 1, grey.
  EXPECT_TRUE(Same(implement->wheels_mat->GetColor(EquipmentOptions::kMainColor), kGrey));
  EXPECT_FALSE(implement->wheels_smr->transform().parent()->object().active_self());
}

TEST_F(OptionsTest, GenerateUIDGivesEightUpperCaseHexDigits) {
  EquipmentOptions* eo = Implement(false);
  implement->UID = "";
  eo->GenerateUID();
  ASSERT_EQ(implement->UID.size(), 8u);
  for (char c : implement->UID) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << implement->UID;
  // A copy is kept because the second call replaces the UID even though one is already set.
  const std::string first = implement->UID;
  eo->GenerateUID();
  EXPECT_NE(implement->UID, first);
}

}  // namespace
}  // namespace game
