// The combine header's and the hay tools' state messages between two devices of a room: the
// owner's values reach the other device; a copy that is not the owner sends nothing; a message
// from a player who does not own the implement changes nothing; the master keeps its own load; a
// receiver's hinged mower follows the received spring target.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fields/crop_type.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/hay_equipment_controller.h"
#include "vehicles/header_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "world/room_devices.h"

namespace game::test {
namespace {

using Hay = HayEquipmentController;

struct Case {
  const char* vehicle;
  const char* implement;
};

const Case kHayCases[] = {
    {"Vehicles/Swather", "Implements/Swather_Bar"},
    {"Vehicles/Tractor_Mid_2WD", "Implements/Mower_3pt"},
    {"Vehicles/Tractor_Mid_2WD", "Implements/Tedder_Folding"},
    {"Vehicles/Tractor_Mid_2WD", "Implements/Rake_Twin"},
    {"Vehicles/Tractor_Large_4WD", "Implements/Baler_Round"},
    {"Vehicles/Tractor_Large_4WD", "Implements/Baler_Square"},
};
constexpr Case kHeader{"Vehicles/Combine", "Implements/Header_Grain_9m"};

// The values one device gives its copy before it (or a forger) sends them.
struct Values {
  bool active = true;
  float dirt = 0.25f;
  float age = 500;
  bool fold = true;
  int crop = static_cast<int>(CropType::straw_mound);
  int storage = 37;
  bool raise = true;
  float spring = -12.7f;  // sent truncated toward zero: -12
};

class HarvestStateRoomTest : public RoomTest {
 protected:
  // A's vehicle and implement near the origin, b's vehicle beside them; the implement hitched to
  // the vehicle of `hitch_on` (which takes the implement's view).
  void Spawn(const Case& c, RoomDevice& hitch_on) {
    vehicle_a = SpawnOn(a, c.vehicle, {-6, 1.5f, 0});
    vehicle_b = SpawnOn(b, c.vehicle, {6, 1.5f, 0});
    implement = SpawnOn(a, c.implement, {0, 1.5f, -10});
    Step(10);
    for (RoomDevice* d : {&a, &b}) d->ListAll();
    for (RoomDevice* d : {&a, &b}) {
      ASSERT_NE(d->ByView<VehicleHitches>(vehicle_a), nullptr) << c.vehicle;
      ASSERT_NE(d->ByView<VehicleHitches>(vehicle_b), nullptr) << c.vehicle;
      ASSERT_NE(Tool(*d), nullptr) << c.implement;
    }
    const int vehicle = &hitch_on == &a ? vehicle_a : vehicle_b;
    ASSERT_TRUE(hitch_on.ByView<VehicleHitches>(vehicle)->ConnectImplement(*Tool(hitch_on), false)) << c.implement;
    Step(10);
    for (RoomDevice* d : {&a, &b}) ASSERT_TRUE(Tool(*d)->is_connected) << c.implement << " hitched on both";
    ASSERT_TRUE(Tool(hitch_on)->PV->IsMine());
  }
  ImplementController* Tool(const RoomDevice& d) const { return d.ByView<ImplementController>(implement); }
  Hay* HayTool(const RoomDevice& d) const { return dynamic_cast<Hay*>(Tool(d)); }

  static void Give(ImplementController& ic, const Values& v) {
    ic.is_active = v.active;
    ic.dirt_level_ = v.dirt;
    ic.age = v.age;
    ic.fold = v.fold;
    ic.crop_type = v.crop;
    ic.storage = v.storage;
    ic.raise = v.raise;
    if (auto* hay = dynamic_cast<Hay*>(&ic)) hay->JS.target_position = v.spring;
  }
  // The device's copy sends its state message on its next frame, when it is the one that sends.
  void SendFrom(RoomDevice& d) {
    Tool(d)->mpSyncImplementDataTimer = ImplementController::kSyncPeriod;
    Step(5);
  }
  // The message a header or a hay tool sends, with `v`, as any player could put it together.
  static engine::NetArgs Forged(bool header, const Values& v) {
    using engine::ToNetValue;
    if (header) return {ToNetValue(v.active), ToNetValue(v.dirt), ToNetValue(v.age), ToNetValue(v.fold)};
    return {ToNetValue(v.active), ToNetValue(static_cast<std::uint8_t>(v.crop)), ToNetValue(v.storage),
            ToNetValue(v.dirt), ToNetValue(v.age), ToNetValue(v.fold), ToNetValue(v.raise),
            ToNetValue(static_cast<int>(v.spring))};
  }

  int vehicle_a = engine::kNoView, vehicle_b = engine::kNoView, implement = engine::kNoView;
};

class HarvestStateMessageTest : public HarvestStateRoomTest, public ::testing::WithParamInterface<Case> {};
class HayLoadMessageTest : public HarvestStateMessageTest {};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.implement).substr(sizeof("Implements/") - 1);
}

TEST_P(HarvestStateMessageTest, TheOwnersValuesReachTheOtherDeviceAndNobodyElsesDo) {
  const Case& c = GetParam();
  Spawn(c, a);
  ImplementController& mine = *Tool(a);
  ImplementController& theirs = *Tool(b);
  const bool header = dynamic_cast<HeaderController*>(&mine) != nullptr;
  const bool round_baler = HayTool(a) && HayTool(a)->hay_equipment_type == Hay::HayEquipmentType::baler;
  const bool fold_before = theirs.fold;
  const int storage_before = theirs.storage;

  Values sent;
  sent.fold = !fold_before;
  Give(mine, sent);
  SendFrom(a);
  EXPECT_TRUE(theirs.is_active) << c.implement;
  EXPECT_NEAR(theirs.dirt_level_, sent.dirt, 0.01f) << c.implement;
  EXPECT_NEAR(theirs.age, sent.age, 10) << c.implement << " (it ages a little while it works)";
  if (header) {
    // The grain platform has no folding wings: its fold stays as it was.
    EXPECT_EQ(theirs.fold, fold_before) << c.implement;
    EXPECT_EQ(theirs.storage, storage_before) << c.implement << " a header carries no load of its own";
  } else {
    EXPECT_EQ(theirs.fold, sent.fold) << c.implement;
    EXPECT_EQ(theirs.raise, sent.raise) << c.implement;
    EXPECT_EQ(theirs.crop_type, sent.crop) << c.implement;
    EXPECT_EQ(HayTool(b)->JS.target_position, -12.0f) << c.implement << " the target goes as an int, toward zero";
    // A round baler counts its own load on every device.
    EXPECT_EQ(theirs.storage, round_baler ? storage_before : sent.storage) << c.implement;
  }

  // The copy that is not the owner's sends nothing, even when due.
  Values other;
  other.active = false;
  other.dirt = 0.75f;
  other.age = 9000;
  other.fold = !sent.fold;
  other.crop = static_cast<int>(CropType::hay_mound_dry);
  other.storage = 3;
  other.raise = false;
  other.spring = 40;
  Give(theirs, other);
  SendFrom(b);
  EXPECT_TRUE(mine.is_active) << c.implement;
  EXPECT_NEAR(mine.dirt_level_, sent.dirt, 0.01f) << c.implement;
  EXPECT_NEAR(mine.age, sent.age, 10) << c.implement;
  EXPECT_EQ(mine.storage, sent.storage) << c.implement;

  // Nor does one that player b puts together: only the owner's values prevail.
  ASSERT_TRUE(theirs.PV->Rpc(ImplementController::kSyncCall, engine::Target::Others, Forged(header, other)));
  Step(5);
  EXPECT_TRUE(mine.is_active) << c.implement;
  EXPECT_NEAR(mine.dirt_level_, sent.dirt, 0.01f) << c.implement;
  EXPECT_EQ(mine.fold, sent.fold) << c.implement;
  EXPECT_EQ(mine.crop_type, sent.crop) << c.implement;
  if (!header) {
    EXPECT_EQ(HayTool(a)->JS.target_position, sent.spring) << c.implement;
  }
}

TEST_P(HayLoadMessageTest, TheMasterKeepsItsOwnLoadOfAToolAnotherPlayerOwns) {
  const Case& c = GetParam();
  Spawn(c, b);
  ASSERT_NE(HayTool(a), nullptr);
  const int kept = Tool(a)->storage;
  Values sent;
  sent.storage = kept + 21;
  Give(*Tool(b), sent);
  SendFrom(b);
  EXPECT_EQ(Tool(a)->storage, kept) << c.implement;
  EXPECT_NEAR(Tool(a)->dirt_level_, sent.dirt, 0.01f) << c.implement << " the rest of the message is taken";
  EXPECT_EQ(Tool(a)->crop_type, sent.crop) << c.implement;
}

INSTANTIATE_TEST_SUITE_P(HeaderAndHayTools, HarvestStateMessageTest,
                         ::testing::Values(kHeader, kHayCases[0], kHayCases[1], kHayCases[2], kHayCases[3],
                                           kHayCases[4], kHayCases[5]),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(HayTools, HayLoadMessageTest, ::testing::ValuesIn(kHayCases), CaseName);

// A mower whose bars fold on two hinges: the copy on the other device puts its bars where the
// owner's spring target says and reads from it whether they are down.
TEST_F(HarvestStateRoomTest, AReceiversHingedMowerFollowsTheSentSpringTarget) {
  Spawn({"Vehicles/Tractor_Mid_2WD", "Implements/Mower_3pt"}, a);
  Hay& mower = *HayTool(b);
  engine::RigidBody* body = mower.GetComponent<engine::RigidBody>();
  ASSERT_NE(body, nullptr);
  for (int side : {-1, 1}) {
    engine::SceneObject* bar = b.engine.scene().CreateObject("Bar");
    bar->transform().SetPosition(mower.transform().position() + engine::Vector3(1.5f * static_cast<float>(side), 0, 0));
    bar->AddComponent<engine::RigidBody>()->SetMass(60);
    bar->AddComponent<engine::BoxCollider>()->SetSize({1.4f, 0.2f, 0.6f});
    auto* hinge = bar->AddComponent<engine::HingeJoint>();
    hinge->SetAxis({0, 0, 1});
    hinge->SetConnectedBody(body);
    hinge->SetSpring({2000, 200, 0});
    hinge->SetUseSpring(true);
    (side < 0 ? mower.mowerHJa : mower.mowerHJb) = hinge;
  }
  mower.JS = mower.mowerHJa->spring();  // as its start-up takes it
  Hay& owner = *HayTool(a);
  owner.JS = {2000, 200, Hay::kMowerFoldedTarget};
  SendFrom(a);
  EXPECT_EQ(mower.JS.target_position, Hay::kMowerFoldedTarget);
  EXPECT_FALSE(mower.unfolded) << "87 is folded";
  EXPECT_FALSE(mower.show_activate);
  for (const auto& hinge : {mower.mowerHJa, mower.mowerHJb})
    EXPECT_EQ(hinge->spring().target_position, Hay::kMowerFoldedTarget);

  owner.JS.target_position = 0.6f;  // sent as 0: down
  SendFrom(a);
  EXPECT_TRUE(mower.unfolded);
  EXPECT_TRUE(mower.show_activate);
  for (const auto& hinge : {mower.mowerHJa, mower.mowerHJb}) EXPECT_EQ(hinge->spring().target_position, 0);
}

}  // namespace
}  // namespace game::test
