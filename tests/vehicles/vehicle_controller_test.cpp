// The vehicle controller's frame on a small machine, with a stand-in level and one field tile.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "fields/field_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/lod_object.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/drive_force.h"
#include "vehicles/gas_motor.h"
#include "vehicles/machine_fixture.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_definition.h"
#include "vehicles/vehicle_parent.h"
#include "vehicles/wheel.h"

namespace game::test {
namespace {

using engine::Vector3;

// The level as the machines see it; every value is the test's to set.
class StandInLevel : public engine::Component, public VehicleHost {
 public:
  // Sixteen tiles of 256 m cover the 1024 m map square. The world below fills slot 9 alone.
  std::array<engine::Ref<FieldController>, 16> tiles;
  float hour_ = 12;
  bool winter_ = false;
  float moisture_ = 50;
  bool easy_mud_ = false;
  bool highrange_ = false;
  bool driving_ = false;
  // Left unset until a test seats somebody, so driving_ can be true with no current vehicle, a
  // state one of the tests relies on.
  engine::Ref<VehicleController> current_;
  engine::Ref<engine::SceneObject> player_;
  engine::Ref<engine::SceneObject> rope_[2];
  // Lies inside the map square, so a machine sent here is not sent home again in the next frame.
  Vector3 home_{500, 1.2f, 500};
  int sent_home = 0;

  // The array index is unchecked: callers must keep n in 0..15.
  FieldController* FieldTile(int n) const override { return tiles[static_cast<std::size_t>(n)].get(); }
  float hour() const override { return hour_; }
  bool is_winter() const override { return winter_; }
  float global_moisture() const override { return moisture_; }
  bool easy_mud() const override { return easy_mud_; }
  bool highrange() const override { return highrange_; }
  bool playing_multiplayer() const override { return false; }
  bool is_driving() const override { return driving_; }
  VehicleController* current_vehicle() const override { return current_.get(); }
  // Null until a test places a player, which leaves a parked machine with nobody to measure its
  // distance from.
  engine::Transform* player() const override { return player_ ? &player_->transform() : nullptr; }
  engine::SceneObject* tow_rope_end(int end) const override { return rope_[end].get(); }
  void ResetEquipmentHome(VehicleController& vc) override {
    ++sent_home;
    // The speed is cleared along with the move; otherwise the machine would carry its old motion
    // on from the home position.
    if (VehicleParent* vp = vc.VP.get()) vp->rb->SetVelocity(Vector3::Zero());
    vc.transform().SetPosition(home_);
  }
  void ShowCrossPromotion() override {}
};

// The small machine with tyres that grip.
VehicleDefinition GrippingMachine(const char* name = "Vehicles/Test_Machine") {
  VehicleDefinition def = SmallMachine();
  def.name = name;
  // Grip climbs steeply to its peak of 1 at 0.05 and falls off to 0.75 at 2. The same curve serves
  // sideways, so the machine grips alike in both directions.
  def.forward_friction_curve = engine::AnimationCurve({{0, 0, 30, 30}, {0.05f, 1, 0, 0}, {2, 0.75f, 0, 0}});
  def.sideways_friction_curve = def.forward_friction_curve;
  def.engine.power = 2;
  return def;
}

// Flat ground at height 0 over the whole map and a margin around it, the stand-in level, and
// field tile 9 (x 512..768, z 256..512) whose cells are field ground where `ground` says so.
struct ControllerWorld {
  static constexpr float kDt = 0.02f;
  // Declared before the engine so that it already captures the log while the engine is built, and
  // is destroyed after it.
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  StandInLevel* level = nullptr;
  FieldController* tile = nullptr;

  // The predicate takes cell indices within the tile, 0..255 each way, not world metres. By
  // default the whole tile is field.
  explicit ControllerWorld(const std::function<bool(int x, int z)>& field = [](int, int) { return true; }) {
    auto ground = std::make_shared<engine::HeightFieldData>();
    ground->columns = ground->rows = 9;
    ground->size_x = ground->size_z = 1600;
    // One height for each of the 9 by 9 points, all 0.
    ground->heights.assign(81, 0.0f);
    engine::SceneObject* g = engine.scene().CreateObject("Ground");
    g->SetLayer(engine::kGroundLayer);
    // From -300 the 1600 m ground reaches 1300, which leaves 300 m or nearly so around the map
    // square 0..1024. Tests outside the map still stand on something.
    g->transform().SetPosition({-300, 0, -300});
    g->AddComponent<engine::Terrain>()->SetData(ground);
    g->AddComponent<engine::TerrainCollider>();

    engine::SceneObject* lc = engine.scene().CreateObject("LevelController");
    lc->SetTag("LevelController");
    level = lc->AddComponent<StandInLevel>();
    engine::SceneObject* t = engine.scene().CreateObject("FieldTile_9");
    tile = t->AddComponent<FieldController>();
    // The offset must match the slot: 512 / 256 = 2 and 256 / 256 = 1, and 2 * 4 + 1 = 9. A
    // machine at (600, 300) is therefore on this tile.
    tile->map_offset = {512, 256};
    tile->mask_name = "Test_Mask";
    tile->growth_speed_time = 1 << 30;
    level->tiles[9] = tile;
    engine.Step(kDt);  // the tile finds no assets; its cells are made below
    // Cells start as type 1, which is not field; the loop below turns those the predicate picks
    // into type 2, field ground.
    FieldTileAssets assets{HeightGrid(256, 256, 0), TypeGrid(256, 256, 1)};
    for (int x = 0; x < 256; ++x)
      for (int z = 0; z < 256; ++z)
        if (field(x, z)) assets.type.At(x, z) = 2;
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(tile->CreateCells(assets));
  }

  // A small machine with a controller facing +z, standing at (x, z) after a second to settle.
  VehicleController* Spawn(float x, float z, const char* name = "Vehicles/Test_Machine") {
    engine::SceneObject* root = BuildVehicle(engine.scene(), GrippingMachine(name));
    // Placed a little above the ground, so it drops onto its wheels during the second of settling.
    root->transform().SetPosition({x, 0.8f, z});
    auto* vc = root->AddComponent<VehicleController>();
    vc->max_fuel_level = 100;
    vc->fuel_level = 100;
    vc->fuel_consumption_rate = 1;
    auto* body = root->AddComponent<engine::MeshRenderer>();
    // The material and the lights are attached before the first step, so the controller finds them
    // when it starts. The lights test expects exactly this one material in body_mats.
    body->materials.push_back(std::make_shared<engine::Material>("Body"));
    vc->body_mr = body;
    engine::SceneObject* lights = engine.scene().CreateObject("Lights", &root->transform());
    vc->lights.emplace_back(lights);
    Run(1);
    return vc;
  }

  // The local player sits in `vc`.
  void Seat(VehicleController& vc) {
    // The level and the machine each hold a driving flag, and both must agree. Tests that leave
    // the machine clear both again.
    level->driving_ = true;
    level->current_ = vc;
    vc.is_driving = true;
  }
  void Axes(float throttle, float brake, float steering) {
    engine::VirtualInput& input = engine::VirtualInput::Of(engine);
    // Axis values stay until they are set again, so one call holds the pedals for a whole run, and
    // a test must zero them itself.
    input.SetAxis(engine::axis::kThrottle, throttle);
    input.SetAxis(engine::axis::kBrake, brake);
    input.SetAxis(engine::axis::kSteering, steering);
  }
  engine::SceneObject* PlayerAt(const Vector3& at) {
    // The first call creates the player and later ones move it. Until then the level reports no
    // player.
    if (!level->player_) level->player_ = engine.scene().CreateObject("Player");
    level->player_->transform().SetPosition(at);
    return level->player_.get();
  }
  void Run(float seconds, const std::function<void()>& each_frame = nullptr) {
    // Adding 0.5 rounds to the nearest whole step. Without it a quotient just under 50 would be
    // cut to 49; Run(0.1) gives 5 steps and Run(kDt) gives 1.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      engine.Step(kDt);
      // Called after the step, so what the callback sets takes effect in the next step.
      if (each_frame) each_frame();
    }
  }
  // Reads the first wheel on behalf of them all, since the machine's wheels are switched together.
  static bool WheelsOn(const VehicleController& vc) { return vc.VP->wheels.front()->enabled(); }
  static float Speed(const VehicleController& vc) { return vc.VP->rb->velocity().Magnitude(); }
};

TEST(VehicleControllerTest, OutsideTheMapSquareTheMachineIsSentHomeUntilItIsBack) {
  struct Case {
    float x, z;
    bool sent;
  };
  // The edges 0 and 1024 still count as inside; 0.2 m beyond any of the four sides is outside.
  const Case cases[] = {{1024, 500, false}, {1024.2f, 500, true}, {500, 1024.2f, true},
                        {-0.2f, 500, true}, {500, -0.2f, true},   {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.z << ")");
    ControllerWorld world;
    VehicleController* vc = world.Spawn(600, 300);
    // Counting starts after the spawn, so that only the move below is measured.
    world.level->sent_home = 0;
    vc->VP->DisableWheels();  // held where it is put
    vc->transform().SetPosition({c.x, 0.8f, c.z});
    // Five steps, yet one sending: the first brings the machine inside the map and the rest find
    // it there.
    world.Run(0.1f);
    EXPECT_EQ(world.level->sent_home, c.sent ? 1 : 0) << "once, then it is home";
  }
}

TEST(VehicleControllerTest, AParkedMachineKeepsItsWheelPhysicsWithinFifteenMetresOfThePlayer) {
  struct Case {
    float distance;
    bool tied_on_trailer;
    bool wheels_on;
  };
  // Exactly 15 m still keeps the wheels on and 15.1 m does not. A machine tied on a trailer keeps
  // them at any distance tried here.
  const Case cases[] = {{15.0f, false, true}, {15.1f, false, false}, {15.1f, true, true}, {40, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " m" << (c.tied_on_trailer ? " on a trailer" : ""));
    ControllerWorld world;
    VehicleController* vc = world.Spawn(600, 300);
    vc->is_attached_trailer = c.tied_on_trailer;
    // Measured from where the machine came to rest, not from its spawn point, as settling may have
    // shifted it.
    world.PlayerAt(vc->transform().position() + Vector3(c.distance, 0, 0));
    world.Run(ControllerWorld::kDt);
    EXPECT_EQ(ControllerWorld::WheelsOn(*vc), c.wheels_on);
    // Checked in all four cases: the parking brake does not depend on whether the wheel physics
    // runs.
    EXPECT_EQ(vc->VP->ebrakeInput, 1) << "parked on its brake";
  }
}

TEST(VehicleControllerTest, WheelsComeBackOnStillAsThePlayerNears) {
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  // 40 m away, well beyond the 15 m, so the parked machine goes to sleep once the other is driven.
  VehicleController* other = world.Spawn(640, 300);
  world.Seat(*other);  // while driving, the distance is from the driven machine
  world.Run(0.1f);
  EXPECT_FALSE(ControllerWorld::WheelsOn(*vc));
  // With its wheels off the body would fall to the ground, so it is held kinematic for as long as
  // they are.
  EXPECT_TRUE(vc->VP->rb->is_kinematic());
  // Moves the driven machine to 10 m away; one step must then undo both the wheel switch and the
  // kinematic hold.
  other->transform().SetPosition(vc->transform().position() + Vector3(0, 0, 10));
  world.Run(ControllerWorld::kDt);
  EXPECT_TRUE(ControllerWorld::WheelsOn(*vc));
  EXPECT_FALSE(vc->VP->rb->is_kinematic());
  world.Run(1);
  // A body released in the wrong place or with leftover speed would still be moving after a
  // second.
  EXPECT_LT(ControllerWorld::Speed(*vc), 0.05f) << "it stands where it was parked";
}

TEST(VehicleControllerTest, NobodyToMeasureFromLeavesTheWheelsAsTheyAre) {
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  // No player was placed either, so there is no position to take a distance from. The wheels stay
  // on, as the spawn left them.
  world.level->driving_ = true;  // driving, with no current vehicle
  world.Run(0.2f);
  EXPECT_TRUE(ControllerWorld::WheelsOn(*vc));
}

TEST(VehicleControllerTest, ATowedMachineRollsFree) {
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  vc->VP->holdEbrakePark = false;  // the body's own park hold would keep a standing machine braked
  engine::SceneObject* hook = world.engine.scene().CreateObject("TowPoint", &vc->transform());
  vc->tow_points.emplace_back(hook);
  world.level->rope_[0] = world.engine.scene().CreateObject("OtherEnd");
  // This step already runs out of range, so the wheels go off before the rope is complete. The
  // last check therefore shows that towing switches them on again.
  world.PlayerAt({900, 0, 900});  // far away: untowed it would be switched off
  world.Run(ControllerWorld::kDt);
  EXPECT_FALSE(vc->is_towed) << "one end tied is no rope";
  // The machine knows it is towed because one rope end is one of its own tow points and the other
  // end is tied as well.
  world.level->rope_[1] = hook;
  world.Run(2 * ControllerWorld::kDt);
  EXPECT_TRUE(vc->is_towed);
  EXPECT_EQ(vc->VP->ebrakeInput, 0);
  EXPECT_TRUE(ControllerWorld::WheelsOn(*vc));
}

// A level-of-detail object of three levels that records the level it is given.
class ThreeLevels final : public engine::LodObject {
 public:
  // The levels run from 0, the nearest and most detailed, to 2.
  int GetLodAmount() const override { return 3; }
};

TEST(VehicleControllerTest, TheDrivenAndTheTowedMachineHoldTheirNearestDetail) {
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  auto* lod = vc->object().AddComponent<ThreeLevels>();
  vc->LODG = lod;
  // Parked, it leaves the level to others: here something that took it out of the manager.
  lod->SetExcludedFromManager(true);
  lod->SetCurrentLevel(2);
  world.Run(ControllerWorld::kDt);
  EXPECT_TRUE(lod->excluded_from_manager());
  EXPECT_EQ(lod->current_level(), 2);
  // Cleared by hand, so that the true value found after the next step must come from the
  // controller.
  lod->SetExcludedFromManager(false);

  world.Seat(*vc);
  world.Run(ControllerWorld::kDt);
  EXPECT_TRUE(lod->excluded_from_manager());
  EXPECT_EQ(lod->current_level(), 0);

  vc->is_driving = false;
  world.level->driving_ = false;
  world.Run(ControllerWorld::kDt);
  EXPECT_FALSE(lod->excluded_from_manager()) << "left parked, the manager chooses again";

  engine::SceneObject* hook = world.engine.scene().CreateObject("TowPoint", &vc->transform());
  vc->tow_points.emplace_back(hook);
  world.level->rope_[0] = world.engine.scene().CreateObject("OtherEnd");
  world.level->rope_[1] = hook;
  // Set away from 0 so that the check below cannot pass on a level left over from the drive.
  lod->SetCurrentLevel(1);
  world.Run(ControllerWorld::kDt);
  EXPECT_TRUE(lod->excluded_from_manager()) << "towed";
  EXPECT_EQ(lod->current_level(), 0);
}

TEST(VehicleControllerTest, TheSeatedPlayerDrivesThroughTheAxes) {
  struct Case {
    float throttle, brake, steering;
    float ebrake;
  };
  // A pedal counts from 0.05 up. Below that on both, a slight brake of 0.005 holds the machine,
  // though a throttle of 0.04 is still passed on to the body.
  const Case cases[] = {{0.04f, 0, 0.5f, 0.005f}, {0.05f, 0, -1, 0}, {0, 0.05f, 0, 0}, {0, 0, 0, 0.005f}, {1, 0, 0.2f, 0}};
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  vc->VP->holdEbrakePark = false;  // the body's own park hold would keep a standing machine braked
  world.Seat(*vc);
  for (const Case& c : cases) {
    world.Axes(c.throttle, c.brake, c.steering);
    // The step from no throttle to the full 1 of the last case needs one second, so 1.2 s covers
    // it. The cases share one machine, and each starts from the pedals of the one before.
    world.Run(1.2f);  // the body eases its accelerator in at one a second
    SCOPED_TRACE(testing::Message() << "throttle " << c.throttle << ", brake " << c.brake);
    EXPECT_NEAR(vc->VP->accelInput, c.throttle, 1e-6f);
    EXPECT_EQ(vc->VP->brakeInput, c.brake);
    EXPECT_EQ(vc->VP->steerInput, c.steering);
    EXPECT_EQ(vc->VP->ebrakeInput, c.ebrake);
  }
  vc->is_driving = false;
  world.level->driving_ = false;
  // Zeroed so that the parked state is not judged with the last case's full throttle still on the
  // axis.
  world.Axes(0, 0, 0);
  world.Run(ControllerWorld::kDt);
  EXPECT_EQ(vc->VP->ebrakeInput, 1) << "left parked";
  EXPECT_FALSE(vc->VP->engine->ignition);
}

TEST(VehicleControllerTest, FuelBurnsForwardsAndBackwardsAndAnEmptyTankStopsTheEngine) {
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  // An engine that turns backwards, driven by a held pedal below 0.
  vc->VP->engine->canReverse = true;
  // Nobody is seated, so the controller would otherwise park the machine; with this set, the
  // accelerator value given in the callback stays.
  vc->held_inputs = true;
  float last = vc->fuel_level;
  bool reversed = false;
  world.Run(4, [&] {
    vc->VP->SetAccel(-1);
    // Compares with the frame before, not just with the start, so a single frame of negative
    // consumption is caught.
    EXPECT_LE(vc->fuel_level, last) << "reversing never refills the tank";
    last = vc->fuel_level;
    reversed = reversed || vc->VP->engine->targetDrive->rpm < -100;
  });
  EXPECT_TRUE(reversed);
  EXPECT_LT(vc->fuel_level, 99);
  EXPECT_GT(vc->age, 100) << "4 s of full pedal, backwards";

  // Must be off again, or the axes set below would not reach the machine.
  vc->held_inputs = false;
  world.Seat(*vc);
  // From a stand, full throttle: with fuel it drives off; a tank run dry stops the engine.
  for (float fuel : {0.001f, 50.0f}) {
    SCOPED_TRACE(testing::Message() << "fuel " << fuel);
    // Both speeds are cleared because the first round follows the backwards drive, and leftover
    // motion would spoil the speed limits checked at the end.
    vc->VP->rb->SetVelocity(Vector3::Zero());
    vc->VP->rb->SetAngularVelocity(Vector3::Zero());
    vc->fuel_level = fuel;
    world.Axes(1, 0, 0);
    world.Run(2);
    EXPECT_EQ(vc->VP->engine->ignition, fuel > 1);
    if (fuel > 1) { EXPECT_GT(ControllerWorld::Speed(*vc), 1); }
    else EXPECT_LT(ControllerWorld::Speed(*vc), 0.2f) << "it cannot drive on an empty tank";
  }
}

TEST(VehicleControllerTest, LowFuelForcesTheFieldRange) {
  struct Case {
    float fuel;
    bool level_road_range;
    bool road_range;
  };
  // At a fuel level of 0.4 the road range is refused though the level asks for it; at 0.6 it is
  // allowed. The last row shows that plenty of fuel does not force it on.
  const Case cases[] = {{0.4f, true, false}, {0.6f, true, true}, {50, false, false}};
  for (const Case& c : cases) {
    ControllerWorld world;
    VehicleController* vc = world.Spawn(600, 300);
    world.Seat(*vc);
    world.level->highrange_ = c.level_road_range;
    vc->fuel_level = c.fuel;
    world.Run(ControllerWorld::kDt);
    EXPECT_EQ(vc->VP->highrange, c.road_range) << c.fuel;
  }
}

TEST(VehicleControllerTest, LightsFollowTheClockWhileDriven) {
  struct Case {
    float hour;
    bool on;
  };
  // Of the whole hours, 6 and 18 are still day; 5 and 19 are the first dark ones on either side.
  const Case cases[] = {{5, true}, {6, false}, {18, false}, {19, true}};
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  // Fatal on purpose: the next line dereferences the first material and must not run on an empty
  // list.
  ASSERT_EQ(vc->body_mats.size(), 1u);
  engine::Material& body = *vc->body_mats.front();
  world.Seat(*vc);
  for (const Case& c : cases) {
    world.level->hour_ = c.hour;
    world.Run(ControllerWorld::kDt);
    EXPECT_EQ(vc->lights_on(), c.on) << "hour " << c.hour;
    EXPECT_EQ(vc->lights.front()->active_self(), c.on) << "hour " << c.hour;
    // The glow of the material goes with the light objects: 0.75 when lit and 0 when not.
    EXPECT_EQ(body.GetFloat("_Lights"), c.on ? 0.75f : 0.0f) << "hour " << c.hour;
  }
  // An hour that lights a driven machine, so the dark result below is due to its being parked.
  world.level->hour_ = 22;
  vc->is_driving = false;
  world.level->driving_ = false;
  world.Run(ControllerWorld::kDt);
  EXPECT_FALSE(vc->lights_on()) << "a parked machine's lights are off at night too";
  EXPECT_EQ(body.GetFloat("_Lights"), 0);
}

TEST(VehicleControllerTest, DirtGrowsWhileDrivenAndReachesTheMaterial) {
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  world.Seat(*vc);
  // A second of dirt at 0.0006 would give 1.0005, which must be cut back to 1.
  vc->dirt_level = 0.9999f;
  world.Run(1);
  EXPECT_EQ(vc->dirt_level, 1) << "kept to 0..1";
  EXPECT_EQ(vc->body_mats.front()->GetFloat("_DirtCutoff"), 1);
  vc->dirt_level = 0.25f;
  world.Run(10);
  // Ten seconds add 0.006, so the level ends at 0.256. The tolerance allows for the rounding of
  // 500 small additions.
  EXPECT_NEAR(vc->dirt_level, 0.25f + 10 * 0.0006f, 1e-4f);
}

TEST(VehicleControllerTest, WheelsMarkTheFieldAndDamageItsCropUnlessTheNameHolds4730) {
  for (const char* name : {"Vehicles/Test_Machine", "Vehicles/Test_4730"}) {
    SCOPED_TRACE(name);
    // The same name rule as the controller's, used to pick which outcome to expect.
    const bool damages = std::string(name).find("4730") == std::string::npos;
    ControllerWorld world;
    VehicleController* vc = world.Spawn(600, 300, name);
    {
      // The inner block releases the edit lock before the frames run, because the controller
      // itself changes these cells when its wheels flatten the crop.
      const auto lock = world.tile->cells.LockForEdit();
      // The machine stands at x 600 - 512 = 88 and z 300 - 256 = 44 within the tile, so this patch
      // of corn lies under it and some 15 m ahead.
      for (int x = 80; x < 96; ++x)
        for (int z = 40; z < 60; ++z) {
          world.tile->cells.SetFoliageType(lock, x, z, CropType::corn);
          world.tile->cells.SetGrowthData(lock, x, z, FieldLayer::growth_stage, 2);
        }
    }
    world.Seat(*vc);
    world.Axes(0.6f, 0, 0);
    world.Run(3);
    // A machine with 4730 in its name does not even report its wheels as in the field, though it
    // drives over the same cells.
    for (const auto& w : vc->VP->wheels) EXPECT_EQ(w->in_field, damages);
    int flattened = 0;
    // The whole patch was planted with corn, so a cell that now has no crop was flattened by the
    // wheels.
    for (int x = 80; x < 96; ++x)
      for (int z = 40; z < 60; ++z) flattened += world.tile->cells.foliage_type(x, z) == CropType::none;
    if (damages) { EXPECT_GT(flattened, 0); }
    else EXPECT_EQ(flattened, 0);
  }
}

TEST(VehicleControllerTest, AnEmptyTankForgetsItsCropAfterTheFrame) {
  ControllerWorld world;
  VehicleController* vc = world.Spawn(600, 300);
  vc->crop_type = CropType::wheat;
  vc->moisture_level = 18;
  // Something must be in the tank before the first step, or the crop and its moisture would be
  // dropped at once.
  vc->storage = 1;
  world.Run(ControllerWorld::kDt);
  EXPECT_EQ(vc->crop_type, CropType::wheat);
  vc->storage = 0;
  world.Run(ControllerWorld::kDt);
  EXPECT_EQ(vc->crop_type, CropType::none);
  EXPECT_EQ(vc->moisture_level, 0);
}

TEST(VehicleControllerTest, WetFieldsSinkTheWheelsOfAMovingMachineAndDragItsBody) {
  struct Case {
    float moisture;
    bool easy_mud;
    float mud;   // the field's mud amount
    float drag;  // once the wheels are on the field
  };
  // The mud fits (moisture - 50) / 50, not below 0 and halved by easy mud: 75 gives 25 / 50 = 0.5,
  // or 0.25 when easy. Drag rises much faster than mud: doubling 0.5 to 1 takes it from 0.2441 to
  // 5.9586.
  const Case cases[] = {
      {40, false, 0, 0}, {75, false, 0.5f, 0.2441f}, {75, true, 0.25f, 0.0494f}, {100, false, 1, 5.9586f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moisture << " %" << (c.easy_mud ? ", easy mud" : ""));
    ControllerWorld world;
    // Set before the spawn, so the drag has already taken effect once the machine has settled.
    world.level->moisture_ = c.moisture;
    world.level->easy_mud_ = c.easy_mud;
    VehicleController* vc = world.Spawn(600, 300);
    EXPECT_NEAR(vc->VP->rb->drag(), c.drag, 2e-3f);
    // Standing, the wheels keep the mud they have; rolling, they sink toward the field's mud (a
    // dry field's only its unevenness, below 0.1).
    const float settled = vc->VP->wheels.front()->terrain_modifier;
    world.Run(1);
    EXPECT_NEAR(vc->VP->wheels.front()->terrain_modifier, settled, 1e-3f);
    // The speed is put back after every step; otherwise the drag would slow the machine, and the
    // wheels sink only while it moves.
    world.Run(2, [&] { vc->VP->rb->SetVelocity({0, 0, 3}); });
    // 100 frames at 0.006 of the way each: 45 % of the way to mud + 0.1 × noise.
    for (const auto& w : vc->VP->wheels)
      if (c.mud > 0) { EXPECT_GT(w->terrain_modifier, 0.4f * c.mud); }
      else EXPECT_LT(w->terrain_modifier, 0.1f);
  }
}

TEST(VehicleControllerTest, AWheelOffTheFieldNeitherResetsTheMudNorKeepsItsOwn) {
  // Field cells from z 300.5 (cell 45) on only: the front wheels stand on the field, the rear on grass.
  ControllerWorld world([](int, int z) { return z >= 45; });
  world.level->moisture_ = 75;
  // The 0.1 m past the field's edge puts the axles on either side of it; the two assertions below
  // stop the test if the machine settles elsewhere.
  VehicleController* vc = world.Spawn(600, 300.6f);
  VehicleParent& vp = *vc->VP;
  ASSERT_GT(vp.wheels.front()->transform().position().z, 300.5f);
  ASSERT_LT(vp.wheels.back()->transform().position().z, 300.4f);
  for (const auto& w : vp.wheels) w->terrain_modifier = 0.4f;
  // The machine must be moving, as the mud on standing wheels does not change.
  vp.rb->SetVelocity({0, 0, 5});
  world.Run(ControllerWorld::kDt);
  // The drag expected for a field at 75 % moisture. The wheels are handled in list order with the
  // rear ones last, so a grass wheel that cleared the shared mud amount would bring this to 0.
  EXPECT_NEAR(vp.rb->drag(), 0.2441f, 2e-3f) << "the grass wheels after the field ones leave the mud amount";
  EXPECT_LT(vp.wheels.back()->terrain_modifier, 0.4f) << "a grass wheel's mud eases out";
}

TEST(VehicleControllerTest, SnowDragsAMachineInWinterAndTheWheelsKeepTheirMud) {
  struct Case {
    std::uint16_t snow;
    float drag;
  };
  // Snow adds no drag up to 45 and some at 55, after which it climbs steeply to 10 at 95.
  const Case cases[] = {{40, 0}, {45, 0}, {55, 0.1288f}, {60, 0.4625f}, {95, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "snow level " << c.snow);
    ControllerWorld world;
    world.level->winter_ = true;
    {
      // In winter the moisture layer of the cells is read as the snow level. All cells are filled,
      // so it does not matter where the wheels stand.
      const auto lock = world.tile->cells.LockForEdit();
      for (int x = 0; x < 256; ++x)
        for (int z = 0; z < 256; ++z) world.tile->cells.SetGrowthData(lock, x, z, FieldLayer::moisture, c.snow);
    }
    VehicleController* vc = world.Spawn(600, 300);
    for (const auto& w : vc->VP->wheels) w->terrain_modifier = 0.3f;
    // Moving, so that the mud would change if the summer rule ran. The exact comparison below
    // shows that winter leaves it alone.
    vc->VP->rb->SetVelocity({0, 0, 3});
    world.Run(ControllerWorld::kDt);
    EXPECT_NEAR(vc->VP->rb->drag(), c.drag, 2e-3f);
    for (const auto& w : vc->VP->wheels) EXPECT_EQ(w->terrain_modifier, 0.3f);
  }
}

TEST(VehicleControllerTest, OffTheMapTheWheelsReadNoCell) {
  ControllerWorld world;
  // Full moisture makes a mistake plain: a wheel that read a field cell here would bring the drag
  // to about 5.96 instead of 0.
  world.level->moisture_ = 100;
  VehicleController* vc = world.Spawn(1100, 300);  // beyond the tiles, on the margin's ground
  world.level->home_ = vc->transform().position();  // "home" is where it stands: it stays out
  for (const auto& w : vc->VP->wheels) w->terrain_modifier = 0.5f;
  vc->VP->rb->SetVelocity({0, 0, 5});
  world.Run(0.1f);
  EXPECT_EQ(vc->VP->rb->drag(), 0);
  for (const auto& w : vc->VP->wheels) EXPECT_LT(w->terrain_modifier, 0.5f) << "off the field, not mud of a wrapped tile";
}

TEST(VehicleControllerTest, WithoutALevelTheMachineHasOnlyItsPhysics) {
  // Built before the engine, as in ControllerWorld, which is not used here because it would bring
  // a level along.
  engine::log::CaptureSink quiet;
  engine::Engine engine;
  AddFlatGround(engine.scene());
  engine::SceneObject* root = BuildVehicle(engine.scene(), GrippingMachine());
  root->transform().SetPosition({0, 0.8f, 0});
  auto* vc = root->AddComponent<VehicleController>();
  vc->fuel_level = vc->max_fuel_level = 10;
  // At this rate a burning engine would visibly lower the 10 units within the two seconds, so the
  // unchanged level shows that no fuel is counted.
  vc->fuel_consumption_rate = 100;
  VehicleParent* vp = root->GetComponent<VehicleParent>();
  for (int i = 0; i < 100; ++i) {
    // Set on the body directly, since without a level there is no driver whose axes the controller
    // could pass on.
    vp->SetAccel(1);
    engine.Step(0.02f);
  }
  EXPECT_GT(vp->velMag, 1) << "no parking brake put on";
  EXPECT_EQ(vc->fuel_level, 10);
  EXPECT_TRUE(IsVehicleUid(vc->UID)) << "its identity it has anyway";
}

}  // namespace
}  // namespace game::test
