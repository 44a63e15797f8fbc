// Tire marks: laid only on field ground (and for a moment after leaving it), point by point as
// the wheel moves, ended, continued when full, and faded away.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "vehicles/global_control.h"
#include "vehicles/tire_mark.h"
#include "vehicles/tire_mark_create.h"
#include "vehicles/wheel.h"

namespace game {
namespace {

using engine::Vector3;

class TireMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject* settings = engine.scene().CreateObject("GlobalControl");
    control = settings->AddComponent<GlobalControl>();
    control->tireMarkLength = 20;
    control->tireMarkGap = 0.04f;
    control->tireFadeTime = 2;
    ground = engine.scene().CreateObject("Ground")->AddComponent<engine::BoxCollider>();
    engine::SceneObject* o = engine.scene().CreateObject("Wheel");
    wheel = o->AddComponent<Wheel>();
    wheel->generateHardCollider = false;
    wheel->tireWidth = 0.4f;
    creator = o->AddComponent<TireMarkCreate>();
    creator->distance = 0.1f;
    engine.Step(kDt);  // Start
  }
  // One frame with the wheel rolling on the ground (along its x axis) at x, in the field or not.
  void Frame(float x, bool in_field) {
    wheel->grounded = true;
    wheel->in_field = in_field;
    wheel->forwardSlip = 0.01f;  // a rolling tyre always slips a little
    wheel->contactPoint.point = {x, 0, 0};
    wheel->contactPoint.normal = Vector3::Up();
    wheel->contactPoint.col = ground;
    wheel->rawRPM = 100;
    engine.Step(kDt);
  }
  std::vector<engine::SceneObject*> Marks() const {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* o : engine.scene().objects())
      if (o->name() == "Tire Mark") out.push_back(o);
    return out;
  }
  static constexpr float kDt = 0.02f;
  engine::Engine engine;
  GlobalControl* control = nullptr;
  engine::BoxCollider* ground = nullptr;
  Wheel* wheel = nullptr;
  TireMarkCreate* creator = nullptr;
};

TEST_F(TireMarkTest, OnlyFieldGroundIsMarked) {
  for (int i = 0; i < 20; ++i) Frame(i * 0.2f, false);
  EXPECT_TRUE(Marks().empty()) << "off the field nothing is marked";
  Frame(5, true);
  ASSERT_EQ(Marks().size(), 1u);
  EXPECT_EQ(Marks()[0]->transform().parent(), &ground->transform()) << "marks lie under the ground collider";
  EXPECT_EQ(creator->mark.vertices.size(), 40u);
  EXPECT_EQ(creator->mark.triangles.size(), 60u);
}

TEST_F(TireMarkTest, AStandingWheelAddsNoSegmentUntilItMoves) {
  Frame(0, true);
  const int first = creator->curEdge;
  EXPECT_EQ(first, 2);
  for (int i = 0; i < 10; ++i) Frame(0.05f, true);
  EXPECT_EQ(creator->curEdge, first) << "moved less than `distance`";
  for (int i = 0; i < 10; ++i) Frame(0.05f + (i + 1) * 0.2f, true);
  EXPECT_GT(creator->curEdge, first);
  // The strip's edges lie the tyre's width either side of the contact, at the mark height.
  EXPECT_NEAR(std::fabs(creator->mark.vertices[0].z), 0.4f, 1e-4f);
  EXPECT_NEAR(creator->mark.vertices[0].y, control->tireMarkHeight, 1e-5f);
  EXPECT_NEAR(creator->mark.vertices[0].z, -creator->mark.vertices[1].z, 1e-4f);
  // Fading in: no alpha for the first three segments, full alpha in the field after them.
  EXPECT_EQ(creator->mark.colors[4].a, 0);
  EXPECT_EQ(creator->mark.colors[6].a, 1);
  EXPECT_EQ(creator->mark.colors[creator->curEdge].a, 0) << "the unused tail is unseen";
  EXPECT_EQ(creator->mark.vertices.back(), creator->mark.vertices[creator->curEdge - 1]);
}

TEST_F(TireMarkTest, LeavingTheFieldFadesTheMarkOutThenEndsIt) {
  float z = 0;
  for (int i = 0; i < 20; ++i) Frame(z += 0.2f, true);
  const int in_field_edge = creator->curEdge;
  for (int i = 0; i < 25; ++i) Frame(z += 0.2f, false);  // half a second out
  EXPECT_TRUE(creator->creatingMark);
  EXPECT_GT(creator->curEdge, in_field_edge);
  const float late_alpha = creator->mark.colors[static_cast<std::size_t>(creator->curEdge - 2)].a;
  EXPECT_GT(late_alpha, 0);
  EXPECT_LT(late_alpha, 1) << "falling with the fade timer";
  for (int i = 0; i < 40; ++i) Frame(z += 0.2f, false);
  EXPECT_FALSE(creator->creatingMark);
  ASSERT_FALSE(Marks().empty());
  for (engine::SceneObject* m : Marks()) EXPECT_NE(m->GetComponent<TireMark>(), nullptr) << "every strip finished";
}

TEST_F(TireMarkTest, AFullMarkContinuesFromItsEndAndFinishedMarksFadeAway) {
  float z = 0;
  for (int i = 0; i < 40; ++i) Frame(z += 0.2f, true);
  std::vector<engine::SceneObject*> marks = Marks();
  ASSERT_GE(marks.size(), 2u);
  const TireMark* first = marks[marks.size() - 2]->GetComponent<TireMark>();
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->fadeTime, 0);
  EXPECT_LE(first->fadeTime, 2);
  // The second strip's first pair is the first strip's last pair.
  EXPECT_TRUE(Vector3::ApproxEqual(creator->mark.vertices[0], first->mesh.vertices[18], 1e-4f));
  EXPECT_TRUE(Vector3::ApproxEqual(creator->mark.vertices[1], first->mesh.vertices[19], 1e-4f));

  engine::Ref<engine::SceneObject> old = marks.back();
  for (int i = 0; i < 160; ++i) Frame(z, false);  // it ends after a second, then 2 s of fade time
  ASSERT_TRUE(old);
  const TireMark* last = old->GetComponent<TireMark>();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->fading);
  EXPECT_LT(last->alpha, 1);
  for (int i = 0; i < 60; ++i) Frame(z, false);  // 1.2 s of fading
  EXPECT_FALSE(old) << "faded out and destroyed";
}

TEST(TireMarkSettingsTest, ShortLengthsBecomeTwo) {
  GlobalControl c;
  for (int length : {0, 1, 2}) {
    c.tireMarkLength = length;
    EXPECT_EQ(c.MarkSettings().length, 2);
  }
  c.tireMarkLength = 3;
  EXPECT_EQ(c.MarkSettings().length, 3);
}

}  // namespace
}  // namespace game
