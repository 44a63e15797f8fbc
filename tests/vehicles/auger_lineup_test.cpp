// A feed wagon's auger lining up with a feed bin: it swings until its outlet is within the
// unloading distance, drops a bin more than 8 m away and folds back to rest.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "vehicles/auger_lineup.h"

namespace game {
namespace {

using engine::Vector3;

class AugerLineupTest : public ::testing::Test {
 protected:
  // A wagon at the origin facing +z; the auger's base on its right side, the tube 4 m long
  // pointing forward from the base, the outlet at its end.
  void SetUp() override {
    engine::Scene& scene = engine.scene();
    engine::SceneObject* wagon = scene.CreateObject("FeedWagon");
    engine::SceneObject* base = scene.CreateObject("AugerBase", &wagon->transform());
    base->transform().SetLocalPosition({1, 2, 0});
    engine::SceneObject* tube = scene.CreateObject("AugerTube", &base->transform());
    engine::SceneObject* end = scene.CreateObject("AugerEnd", &tube->transform());
    end->transform().SetLocalPosition({0, 0, 4});
    bin = &scene.CreateObject("FeedBinTop")->transform();
    auger = wagon->AddComponent<AugerLineup>();
    auger->auger_base = base->transform();
    auger->auger_tube = tube->transform();
    auger->auger_end = end->transform();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) engine.Step(0.02f);
  }

  engine::Engine engine;
  AugerLineup* auger = nullptr;
  engine::Transform* bin = nullptr;
};

TEST_F(AugerLineupTest, WithoutABinTheDistanceIsTen) {
  Run(0.1f);
  EXPECT_EQ(auger->distance, AugerLineup::kNoBinDistance);
  EXPECT_FALSE(auger->CanUnload());
}

TEST_F(AugerLineupTest, TheAugerSwingsToTheBinBeforeItMayUnload) {
  // The bin to the right of the outlet and a little above it: 1.2 m off at the start.
  bin->SetPosition({2.2f, 2.0f, 4.0f});
  auger->bin_top = *bin;
  engine.Step(0.02f);
  EXPECT_NEAR(auger->distance, 1.2f, 0.05f);
  EXPECT_FALSE(auger->CanUnload()) << "1.2 m from the bin";
  Run(3);
  EXPECT_LE(auger->distance, AugerLineup::kUnloadDistance);
  EXPECT_TRUE(auger->CanUnload());
  EXPECT_GT(auger->auger_base->local_rotation().y * auger->auger_base->local_rotation().y, 0.0001f)
      << "the base turned toward the bin";
}

TEST_F(AugerLineupTest, ABinMoreThanEightMetresAwayIsDroppedAndTheAugerFoldsBack) {
  bin->SetPosition({2.2f, 2.0f, 4.0f});
  auger->bin_top = *bin;
  Run(2);
  bin->SetPosition({30, 2, 4});  // the wagon drove off
  engine.Step(0.02f);
  EXPECT_FALSE(auger->bin_top);
  Run(10);
  EXPECT_EQ(auger->distance, AugerLineup::kNoBinDistance);
  const float rest = engine::Quaternion::Angle(auger->auger_base->local_rotation(), engine::Quaternion::Identity());
  EXPECT_LT(rest, 1) << "back at rest";
}

}  // namespace
}  // namespace game
