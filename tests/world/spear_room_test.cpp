// The bale spear's press replayed between two devices of an in-process room: the other device's
// copy takes the bales within its own reach and lets them go again, a repeated attach reaching a
// copy that holds already leaves it holding, and a press from a player who does not act for the
// spear is refused.
#include <gtest/gtest.h>

#include "platform/physics/rigid_body.h"
#include "vehicles/hay_equipment_controller.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

class SpearRoomTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    engine::SceneObject* made = a.net->Instantiate("Implements/Tractor_Loader_Bale_Spear", {0, 0.1f, 0}, {});
    ASSERT_NE(made, nullptr);
    spear = ViewOf(made);
    made->GetComponent<engine::RigidBody>()->SetKinematic(true);
    const engine::Vector3 m = made->GetComponent<HayEquipmentController>()->spear_bale_bounds->transform().position();
    // The master makes the bales and lists its own; the other device lists its copies on creation.
    for (float x : {-0.4f, 0.4f}) {
      engine::SceneObject* bale = a.net->Instantiate("HVXA_Round_Bale_Hay", {m.x + x, 0.6f, m.z}, {});
      a.level->RoundBalesHay.emplace_back(bale->transform());
    }
    Step(25);
    for (RoomDevice* d : {&a, &b}) {
      ASSERT_NE(Spear(*d), nullptr);
      ASSERT_EQ(d->level->RoundBalesHay.size(), 2u);
    }
  }
  HayEquipmentController* Spear(const RoomDevice& d) const { return d.ByView<HayEquipmentController>(spear); }

  int spear = engine::kNoView;
};

TEST_F(SpearRoomTest, ThePressIsRepeatedOnTheOtherDevice) {
  Spear(a)->Action3();
  EXPECT_EQ(Spear(a)->attached_objects.size(), 2u);
  Step(5);
  EXPECT_EQ(Spear(b)->attached_objects.size(), 2u);
  EXPECT_EQ(Spear(b)->attachment_FJs.size(), 2u);
  Spear(a)->Action3();
  Step(5);
  EXPECT_TRUE(Spear(a)->attached_objects.empty());
  EXPECT_TRUE(Spear(b)->attached_objects.empty());
  EXPECT_TRUE(Spear(b)->attachment_FJs.empty());
}

TEST_F(SpearRoomTest, ARepeatedAttachLeavesTheCopyHolding) {
  Spear(a)->Action3();
  Step(5);
  ASSERT_EQ(Spear(b)->attached_objects.size(), 2u);
  // The same attach once more (a late copy of it, or the join's catch-up) while both hold.
  Spear(a)->PV->Call(HayEquipmentController::kSpearCall, engine::Target::Others, 0);
  Step(5);
  EXPECT_EQ(Spear(a)->attached_objects.size(), 2u);
  EXPECT_EQ(Spear(b)->attached_objects.size(), 2u);
  EXPECT_EQ(Spear(b)->attachment_FJs.size(), 2u);
}

TEST_F(SpearRoomTest, APressFromAPlayerWhoDoesNotActForTheSpearIsRefused) {
  ASSERT_TRUE(Spear(b)->PV->Call(HayEquipmentController::kSpearCall, engine::Target::Others, 0));
  Step(5);
  EXPECT_TRUE(Spear(a)->attached_objects.empty());
  // The owner's own press goes through.
  ASSERT_TRUE(Spear(a)->PV->Call(HayEquipmentController::kSpearCall, engine::Target::Others, 0));
  Step(5);
  EXPECT_EQ(Spear(b)->attached_objects.size(), 2u);
}

}  // namespace
}  // namespace game::test
