// The farm's trailers on the physics: a loaded grain cart towed by a tractor keeps its load, and
// the load's mass is felt by the tractor pulling it; the anhydrous toolbar takes its trailer
// behind it and feeds from it.
#include <gtest/gtest.h>

#include "fields/crop_type.h"
#include "vehicles/sprayer_controller.h"
#include "vehicles/trailer_controller.h"
#include "world/hitch_world.h"

namespace game {
namespace {

using engine::Vector3;
using test::Drive;
using test::HitchWorld;

constexpr int kDrawbar = 1;  // the tractors' hitches: the lift's, then the drawbar

struct Tow {
  float distance;  // metres the tractor covered
  int storage;
  int crop;
  float mass;
};

// A grain cart with `load` units of corn hitched behind a mid tractor, pulled at full throttle
// for `seconds` from standstill.
Tow TowCart(int load, float seconds) {
  HitchWorld world;
  VehicleParent* tractor = world.Machine("Vehicles/Tractor_Mid_2WD");
  auto* cart = dynamic_cast<TrailerController*>(
      world.ImplementAt("Implements/Grain_Cart", *tractor, kDrawbar, {0, 0, -0.3f}));
  EXPECT_NE(cart, nullptr) << "the grain cart is a trailer";
  if (!cart) return {};
  cart->storage = load;
  cart->crop_type = static_cast<int>(CropType::corn);
  cart->moisture_level = 15;
  EXPECT_TRUE(HitchWorld::HitchesOf(*tractor).ConnectImplement(*cart, false));
  world.Run(1, Drive(0), tractor);
  const Vector3 start = tractor->transform().position();
  world.Run(seconds, Drive(1), tractor);
  return {Vector3::Distance(tractor->transform().position(), start), cart->storage, cart->crop_type,
          cart->rb ? cart->rb->mass() : 0.0f};
}

TEST(TrailerScenario, ALoadedGrainCartKeepsItsLoadAndItsMassHoldsTheTractorBack) {
  const Tow empty = TowCart(0, 8);
  const Tow full = TowCart(15000, 8);
  EXPECT_EQ(full.storage, 15000) << "towing spills nothing";
  EXPECT_EQ(full.crop, static_cast<int>(CropType::corn));
  EXPECT_EQ(empty.crop, static_cast<int>(CropType::none)) << "an empty cart forgets its crop";
  EXPECT_NEAR(full.mass - empty.mass, 11000, 1) << "a full load adds its mass to the body";
  EXPECT_GT(empty.distance, 5) << "the tractor pulled the cart away";
  EXPECT_LT(full.distance, empty.distance * 0.95f) << "the load's mass holds the tractor back";
}

TEST(TrailerScenario, TheAnhydrousToolbarTakesItsTrailerBehindAndTowsIt) {
  HitchWorld world;
  VehicleParent* tractor = world.Machine("Vehicles/Tractor_Large_4WD");
  auto* toolbar = dynamic_cast<SprayerController*>(world.ImplementAt("Implements/Anhydrous_Toolbar_9m", *tractor, 0));
  ASSERT_NE(toolbar, nullptr);
  ASSERT_TRUE(HitchWorld::HitchesOf(*tractor).ConnectImplement(*toolbar, false));
  world.Run(1, Drive(0), tractor);
  ASSERT_NE(toolbar->wagon_hitch.get(), nullptr);
  // The nurse tank with its hitch point at the toolbar's rear hitch.
  const engine::Transform& rear = *toolbar->wagon_hitch;
  engine::SceneObject* o = world.engine.scene().Instantiate(
      "Implements/Anhydrous_Trailer", rear.position() + Vector3(0, 0.3f, -3.4f),
      engine::Quaternion::Euler(0, tractor->transform().euler_angles().y, 0));
  auto* tank = o->GetComponent<ImplementController>();
  world.engine.Step(HitchWorld::kDt);
  const Vector3 gap = rear.position() - tank->hitch->position();
  o->transform().SetPosition(o->transform().position() + Vector3(gap.x, 0, gap.z));
  world.host->AddImplement(*o);
  world.Run(1, Drive(0), tractor);
  ASSERT_EQ(toolbar->nearby_trailer.get(), tank);
  ASSERT_TRUE(toolbar->ConnectTrailer(false));
  EXPECT_EQ(toolbar->Tank(), tank) << "the toolbar feeds from the tank behind it";
  const Vector3 start = tank->transform().position();
  world.Run(6, Drive(0.6f), tractor);
  EXPECT_GT(Vector3::Distance(tank->transform().position(), start), 3) << "the tank follows";
  EXPECT_LT(Vector3::Distance(rear.position(), tank->hitch->position()), 0.3f) << "on the toolbar's hitch";
  EXPECT_TRUE(tank->is_second_implement);
  EXPECT_GT(tank->transform().up().y, 0.95f);
}

}  // namespace
}  // namespace game
