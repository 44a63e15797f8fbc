// The field implements of the template table: each built one works over its stated width, the
// check refuses field parts that do not fit, and the settings a player makes by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/planter_controller.h"
#include "vehicles/plow_controller.h"
#include "vehicles/sprayer_controller.h"
#include "world/implement_settings.h"
#include "world/implement_templates.h"
#include "world/templates.h"

namespace game::test {
namespace {

// Gives the work volumes of a planter, plow or sprayer, and null for an object with none of these
// components. The list still belongs to the component, so the pointer is good only as long as the
// object lives.
const std::vector<engine::Ref<engine::Collider>>* TriggersOf(const engine::SceneObject& o) {
  if (auto* p = o.GetComponent<PlanterController>()) return &p->triggers;
  if (auto* p = o.GetComponent<PlowController>()) return &p->triggers;
  if (auto* s = o.GetComponent<SprayerController>()) return &s->triggers;
  return nullptr;
}

TEST(FieldImplementTemplates, EachBuiltImplementWorksOverItsWorkingWidth) {
  engine::Engine engine;
  RegisterTemplates(engine);
  int field_kinds = 0;
  for (const ImplementTemplate& t : ImplementTemplates()) {
    SCOPED_TRACE(t.path);
    // The identity rotation matters: the width is measured below along the world's x axis, which
    // matches the implement's own width only while it is not turned.
    engine::SceneObject* o = engine.scene().Instantiate(t.path, {300, 1, 300}, engine::Quaternion::Identity());
    ASSERT_NE(o, nullptr);
    // Held still: a carried implement standing free would tip over, widening its boxes.
    if (auto* body = o->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
    engine.Step(0.02f);
    const auto* ic = o->GetComponent<ImplementController>();
    const auto* triggers = TriggersOf(*o);
    // Works both ways: a template that lists volumes must build a field component, and one without
    // volumes must not.
    EXPECT_EQ(triggers != nullptr, !t.field.triggers.empty()) << "work volumes on a kind that does no field work";
    if (!triggers) continue;
    ++field_kinds;
    ASSERT_FALSE(triggers->empty());
    // Starting from the opposite extremes lets the first volume set both ends. lowest() is needed
    // because min() is the smallest positive float. Volumes spanning 297 to 300 and 300 to 303
    // give 303 - 297 = 6.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const auto& c : *triggers) {
      ASSERT_TRUE(c && c->is_trigger());
      lo = std::min(lo, c->bounds().Min().x);
      hi = std::max(hi, c->bounds().Max().x);
    }
    EXPECT_NEAR(hi - lo, ic->working_width, 0.01f);
    // The cast gives null for anything but a planter, so planters are held to a tick of 0.05 and
    // plows and sprayers to 0.1.
    EXPECT_NEAR(ic->work_tick, dynamic_cast<const PlanterController*>(ic) ? 0.05f : 0.1f, 1e-6f);
  }
  // Without this the test would pass if no template had work volumes, as the loop would skip them
  // all.
  EXPECT_GT(field_kinds, 0);
}

TEST(FieldImplementTemplates, TheCheckRefusesFieldPartsThatDoNotFit) {
  // Returns a copy of the first planter in the table. If there is none it returns a default
  // template, which the assertion on its work kind is there to catch.
  const auto planter = [] {
    for (const ImplementTemplate& t : FieldImplementTable())
      if (t.work == ImplementWork::planter) return t;
    return ImplementTemplate{};
  };
  struct Case {
    std::string name;
    void (*spoil)(ImplementTemplate&);
  };
  // Each entry spoils one thing in an otherwise good planter. The flat volume loses its depth in z
  // and not its width in x, so its refusal cannot come from the width comparison.
  const std::vector<Case> cases{
      {"width off its volumes", [](ImplementTemplate& t) { t.working_width += 0.5f; }},
      {"width zero", [](ImplementTemplate& t) { t.working_width = 0; }},
      {"no volumes", [](ImplementTemplate& t) { t.field.triggers.clear(); }},
      {"a flat volume", [](ImplementTemplate& t) { t.field.triggers.front().size.z = 0; }},
      {"no seed tank", [](ImplementTemplate& t) { t.capacity = 0; }},
      {"one marker arm", [](ImplementTemplate& t) { t.field.marker_arms.pop_back(); }},
      {"a plow's tick", [](ImplementTemplate& t) { t.work_tick = 0.1f; }},
      {"not a planter's type", [](ImplementTemplate& t) { t.equipment_type = EquipmentType::cultivator; }}};
  ImplementTemplate good = planter();
  ASSERT_EQ(good.work, ImplementWork::planter);
  // The unspoiled template must pass, or the refusals below could all have some other cause.
  EXPECT_EQ(CheckImplementTemplate(good), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one fault from carrying over into the next.
    ImplementTemplate t = good;
    c.spoil(t);
    EXPECT_NE(CheckImplementTemplate(t), "");
  }
}

TEST(ImplementSettings, FillAndChooseOnlyWhatTheImplementTakes) {
  engine::Engine engine;
  engine::Scene& scene = engine.scene();
  auto* planter = scene.CreateObject("Planter")->AddComponent<PlanterController>();
  // The capacity is the upper limit for filling: 1000 is accepted for this planter and 1001 is
  // refused.
  planter->max_storage = 1000;
  auto* drill = scene.CreateObject("Drill")->AddComponent<PlanterController>();
  drill->is_drill = true;
  drill->max_storage = 500;
  auto* sprayer = scene.CreateObject("Sprayer")->AddComponent<SprayerController>();
  sprayer->max_storage = 300;
  auto* toolbar = scene.CreateObject("Toolbar")->AddComponent<SprayerController>();  // no tank of its own
  auto* cart = scene.CreateObject("Cart")->AddComponent<ImplementController>();
  cart->max_storage = 9000;

  struct Case {
    ImplementController* implement;
    std::string field, value;
    bool done;
    int storage, crop;  // after it
  };
  const int corn = static_cast<int>(CropType::corn), wheat = static_cast<int>(CropType::wheat);
  // A refused value must leave both storage and crop at 0. The planter takes corn but not wheat
  // and the drill the reverse, so is_drill decides the choice. The toolbar refuses even an amount
  // of 0, because it has no tank to fill.
  const std::vector<Case> cases{
      {planter, "seed", "1000", true, 1000, 0},
      {planter, "seed", "1001", false, 0, 0},
      {planter, "seed", "-1", false, 0, 0},
      {planter, "seed", "12x", false, 0, 0},
      {planter, "crop", "corn", true, 0, corn},
      {planter, "crop", "wheat", false, 0, 0},
      {planter, "crop", "silage", false, 0, 0},
      {planter, "fertiliser", "10", false, 0, 0},
      {drill, "crop", "wheat", true, 0, wheat},
      {drill, "crop", "corn", false, 0, 0},
      {sprayer, "fertiliser", "300", true, 300, 0},
      {sprayer, "seed", "10", false, 0, 0},
      {toolbar, "fertiliser", "0", false, 0, 0},
      {cart, "fertiliser", "10", false, 0, 0},
      {planter, "colour", "1", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " " + c.value + " on " + c.implement->object().name());
    // The implements are shared between cases, so both values are cleared first. Otherwise the
    // 1000 stored by the first case would still be there when the refused 1001 is checked.
    c.implement->storage = 0;
    c.implement->crop_type = 0;
    // An empty string means the value was set; otherwise the text says why it was refused, and is
    // printed if the outcome is not the expected one.
    const std::string fault = SetImplementValue(*c.implement, c.field, c.value);
    EXPECT_EQ(fault.empty(), c.done) << fault;
    EXPECT_EQ(c.implement->storage, c.storage);
    EXPECT_EQ(c.implement->crop_type, c.crop);
  }
}

}  // namespace
}  // namespace game::test
