// The scene-free physics world: bodies, forces, drag, terrain, queries, triggers and joints.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/height_field.h"

namespace engine {
namespace {

// One step of 0.02 s. Many expected values below are worked out from it: a speed of 5 moves a body
// 0.1 a step, and 50 steps make one second.
constexpr float kDt = 0.02f;
// Has the bit of each layer set. Casts that leave a layer out use the inverse of one bit, such as
// ~(1u << 9), and casts for a single layer use the bit alone.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// Takes half extents, so {0.5, 0.5, 0.5} gives a unit cube and a box centred at z 5 shows its near
// face at 4.5. The expected distances in the casts depend on this halving.
ShapeDesc Box(Vector3 half) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.half_extents = half;
  return s;
}

// The framework constructs a fresh fixture for each test, so w starts empty and no body, layer
// rule or setting carries over. Tests that compare several setups build their own PhysicsWorld per
// case for the same reason.
class World : public ::testing::Test {
 protected:
  // Leaves the descriptor's body unset. The collider then belongs to no body, its pose is a place
  // in the world, and casts that hit it report no body.
  ColliderId StaticBox(Vector3 centre, Vector3 half, int layer = 0, bool trigger = false) {
    ColliderDesc d;
    d.shape = Box(half);
    d.pose.position = centre;
    d.layer = layer;
    d.is_trigger = trigger;
    return w.CreateCollider(d);
  }
  // The body is made first because the collider descriptor needs its id. The collider keeps the
  // default pose, which puts the box's centre on the body's own origin. The collider's id is
  // written out when a pointer is given; null skips it.
  BodyId BoxBody(Vector3 centre, Vector3 half, float mass = 1, ColliderId* collider = nullptr) {
    BodyDesc b;
    b.pose.position = centre;
    b.mass = mass;
    const BodyId id = w.CreateBody(b);
    ColliderDesc d;
    d.shape = Box(half);
    d.body = id;
    const ColliderId c = w.CreateCollider(d);
    if (collider) *collider = c;
    return id;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
  }

  PhysicsWorld w;
};

// Builds 33 by 33 samples over 64 by 64 metres, so 32 cells of 2 m each way. Heights are pushed
// row by row, x running fastest, and lie between 3 - 1.5 - 1 = 0.5 and 3 + 1.5 + 1 = 5.5. Tests
// that drop bodies or start rays above the hills rely on that upper bound.
std::shared_ptr<HeightFieldData> Hills() {
  auto f = std::make_shared<HeightFieldData>();
  f->columns = 33;
  f->rows = 33;
  f->size_x = 64;
  f->size_z = 64;
  for (int z = 0; z < f->rows; ++z)
    for (int x = 0; x < f->columns; ++x)
      f->heights.push_back(3.0f + 1.5f * std::sin(x * 0.3f) + 1.0f * std::cos(z * 0.25f));
  return f;
}

TEST_F(World, HeightSamplesMatchTheColliderSurface) {
  auto field = Hills();
  ColliderDesc d;
  d.shape.type = ShapeType::HeightField;
  d.shape.height_field = field;
  d.pose.position = {100, 5, 200};
  w.CreateCollider(d);
  // The points cover the first cell, the last one (63.5 / 2 = 31.75, cell 31) and a spot beside
  // the sample lines at 32, where x 31.9 falls in cell 15 and z 32.2 in cell 16. A sampler and a
  // collider that split cells differently would part there.
  for (auto [x, z] : std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {10.3f, 40.9f}, {33.3f, 12.1f}, {63.5f, 63.5f}, {31.9f, 32.2f}}) {
    RayHit hit;
    ASSERT_TRUE(w.Raycast({100 + x, 50, 200 + z}, Vector3::Down(), 100, &hit, kAll, QueryTriggers::Ignore)) << x << "," << z;
    // SampleHeightField works in the field's own frame: it takes x and z without the collider's
    // offset and returns a height without it. The 5 of the pose is therefore added here, as 100
    // and 200 are added to the ray's start.
    EXPECT_NEAR(hit.point.y, 5 + SampleHeightField(*field, x, z), 2e-3f) << x << "," << z;
    EXPECT_GT(hit.normal.y, 0.5f);
  }
}

TEST_F(World, BoxDroppedOnTerrainRestsOnItsSurface) {
  auto field = Hills();
  ColliderDesc d;
  d.shape.type = ShapeType::HeightField;
  d.shape.height_field = field;
  w.CreateCollider(d);
  // Starts at 12, clear of the highest possible ground at 5.5, and gets 400 steps, or 8 seconds,
  // to fall and settle.
  const BodyId box = BoxBody({20, 12, 30}, {0.5f, 0.5f, 0.5f}, 50);
  Steps(400);
  const Vector3 p = w.body_pose(box).position;
  const float ground = SampleHeightField(*field, p.x, p.z);
  // A unit cube on a gentle slope: its centre sits about half a metre above the ground below it.
  EXPECT_GT(p.y - ground, 0.45f);
  // On a slope the height straight below the centre is more than half a metre away: 0.5 / cos of
  // the slope for a cube lying flat. These hills rise at most about 0.26 per metre, which gives
  // about 0.52, so the bound leaves room for resting on an edge or in a dip.
  EXPECT_LT(p.y - ground, 0.62f);
  EXPECT_LT(w.velocity(box).Magnitude(), 0.05f);
}

// A machine-like body, a raised hull on four small spheres as feet, dropped on the hills: it comes
// to rest on its feet, none of them sunk into the ground, on a field lying as built and on one
// turned half round (whose own frame is not the world's).
TEST_F(World, ABodyRestsOnTheMembersThatTouchTheTerrain) {
  for (const float turn : {0.0f, 180.0f}) {
    SCOPED_TRACE(turn);
    PhysicsWorld world;
    ColliderDesc field;
    field.shape.type = ShapeType::HeightField;
    field.shape.height_field = Hills();
    field.pose.rotation = Quaternion::Euler(0, turn, 0);
    // A half turn about y sends x, z to -x, -z, so the field would lie over negative coordinates.
    // Shifting it by 64 both ways brings it back over 0 to 64, and the spot 21, 33 of the hills
    // ends up at 43, 31, where the body is started.
    field.pose.position = turn == 0 ? Vector3{} : Vector3{64, 0, 64};
    world.CreateCollider(field);
    BodyDesc b;
    b.pose.position = turn == 0 ? Vector3{21, 7, 33} : Vector3{64 - 21, 7, 64 - 33};  // one spot of the hills
    b.mass = 500;
    const BodyId body = world.CreateBody(b);
    ColliderDesc hull;
    // The hull's underside is at 1.2 - 0.3 = 0.9 in the body's frame and the feet reach down to
    // -0.3. That leaves 1.2 m of clearance, so on these slopes the feet should carry the body and
    // not the hull.
    hull.shape = Box({1, 0.3f, 2});
    hull.body = body;
    hull.pose.position = {0, 1.2f, 0};
    world.CreateCollider(hull);
    std::vector<ColliderId> feet;
    for (const Vector3 at : {Vector3{-0.8f, 0, 1.5f}, Vector3{0.8f, 0, 1.5f}, Vector3{-0.8f, 0, -1.5f}, Vector3{0.8f, 0, -1.5f}}) {
      ColliderDesc foot;
      foot.shape.type = ShapeType::Sphere;
      foot.shape.radius = 0.3f;
      foot.body = body;
      foot.pose.position = at;
      feet.push_back(world.CreateCollider(foot));
    }
    world.SetCenterOfMass(body, {0, 0.2f, 0});  // low, as a machine's
    for (int i = 0; i < 300; ++i) world.Step(kDt);
    EXPECT_LT(world.velocity(body).Magnitude(), 0.05f);
    EXPECT_GT((world.body_pose(body).rotation * Vector3::Up()).y, 0.9f) << "upright";
    float lowest_gap = 1e9f;
    for (const ColliderId foot : feet) {
      // The bounds of a sphere give its lowest point and its centre however the body has turned,
      // so the foot's place needs no working out from the body's pose.
      const Aabb box = world.collider_bounds(foot);
      const Vector3 centre = (box.min + box.max) * 0.5f;
      RayHit ground[1];
      // The ray starts 5 m above the foot, higher than the hull, and would meet the machine's own
      // parts first. Passing the body leaves them out, so the one entry in the buffer is the
      // ground.
      ASSERT_EQ(world.RaycastAll(centre + Vector3{0, 5, 0}, Vector3::Down(), 20, ground, kAll, QueryTriggers::Ignore, body), 1);
      // On a slope a sphere touches the ground beside its lowest point, so even a resting foot
      // shows a small gap: 0.3 * (1 / cos - 1), about 0.01 at the steepest. The limits of -0.05
      // and 0.04 allow for that and for slight contact penetration.
      const float gap = box.min.y - ground[0].point.y;
      EXPECT_GT(gap, -0.05f) << "a foot sank into the ground";
      lowest_gap = std::min(lowest_gap, gap);
    }
    EXPECT_LT(lowest_gap, 0.04f) << "the body rests on a foot";
  }
}

// A drag times step well above 1 would reverse or blow up the velocity if it were subtracted as v
// * (1 - 90 * 0.02). Dividing by 2.8 keeps the sign and shrinks the speed at each step, which the
// loop checks.
TEST_F(World, DragOfNinetyStopsABodyWithinAFewSteps) {
  const BodyId b = BoxBody({0, 10, 0}, {0.5f, 0.5f, 0.5f});
  w.SetUseGravity(b, false);
  w.SetDrag(b, 90);
  w.SetVelocity(b, {0, 0, 20});
  float last = 20;
  for (int i = 0; i < 8; ++i) {
    w.Step(kDt);
    const float v = w.velocity(b).Magnitude();
    ASSERT_TRUE(std::isfinite(v));
    EXPECT_LT(v, last);
    last = v;
  }
  // Eight divisions by 2.8 leave 20 / 3778, about 0.005.
  EXPECT_LT(last, 0.01f);
  // Each step divides by 1 + 90 * 0.02.
  w.SetVelocity(b, {0, 0, 2.8f});
  w.Step(kDt);
  EXPECT_NEAR(w.velocity(b).z, 1.0f, 1e-4f);
  // With gravity it falls at a crawl instead of accelerating.
  w.SetUseGravity(b, true);
  Steps(20);
  // Gravity adds about 0.196 a step and the sum is then divided by 2.8, so the speed settles where
  // (v + 0.196) / 2.8 = v, at about 0.11. Adding gravity after the division would settle near 0.31
  // and fail.
  EXPECT_LT(w.velocity(b).Magnitude(), 0.2f);
}

// The two calls add up to 10 units. For mass 2 that is 10 / 2 * 0.02 = 0.1 as a force, 10 * 0.02 =
// 0.2 as an acceleration, 10 / 2 = 5 as an impulse and 10 as a velocity change. The last case
// repeats the acceleration with mass 40 to show that mass drops out.
TEST_F(World, ForceModesAccumulateUntilTheNextStep) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected_dv;  // for 10 units along x, one step of 0.02 s
  };
  for (const Case& c : {Case{ForceMode::Force, 2, 0.1f}, Case{ForceMode::Acceleration, 2, 0.2f},
                        Case{ForceMode::Impulse, 2, 5.0f}, Case{ForceMode::VelocityChange, 2, 10.0f},
                        Case{ForceMode::Acceleration, 40, 0.2f}}) {
    PhysicsWorld world;
    BodyDesc d;
    d.mass = c.mass;
    d.use_gravity = false;
    d.angular_drag = 0;
    const BodyId b = world.CreateBody(d);
    world.AddForce(b, {4, 0, 0}, c.mode);
    world.AddForce(b, {6, 0, 0}, c.mode);  // added between steps: both count
    world.Step(kDt);
    EXPECT_NEAR(world.velocity(b).x, c.expected_dv, 1e-4f) << int(c.mode) << " mass " << c.mass;
    // A second step without new forces must leave the speed as it was. It would grow if the
    // accumulated force were not cleared, and shrink if a body had linear drag by default.
    world.Step(kDt);  // applied once only
    EXPECT_NEAR(world.velocity(b).x, c.expected_dv, 1e-4f) << int(c.mode);
  }
}

TEST_F(World, AnAccelerationGivesTheSameMotionWhateverTheMass) {
  const BodyId light = BoxBody({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
  const BodyId heavy = BoxBody({0, 0, 10}, {0.5f, 0.5f, 0.5f}, 500);
  for (BodyId b : {light, heavy}) w.SetUseGravity(b, false);
  // Forces last for one step, so a steady push has to be added again before each one. Fifty steps
  // of 3 * 0.02 give the speed of 3.
  for (int i = 0; i < 50; ++i) {
    w.AddForce(light, {3, 0, 0}, ForceMode::Acceleration);
    w.AddForce(heavy, {3, 0, 0}, ForceMode::Acceleration);
    w.AddTorque(light, {0, 2, 0}, ForceMode::Acceleration);
    w.AddTorque(heavy, {0, 2, 0}, ForceMode::Acceleration);
    w.Step(kDt);
  }
  EXPECT_NEAR(w.velocity(light).x, 3.0f, 1e-3f);
  EXPECT_NEAR(w.body_pose(light).position.x, w.body_pose(heavy).position.x, 1e-4f);
  // The turn rates are compared with each other and not with 2.0, which holds whatever angular
  // drag a body has by default.
  EXPECT_NEAR(w.angular_velocity(light).y, w.angular_velocity(heavy).y, 1e-4f);
}

TEST_F(World, ForceAtAPositionAlsoTurns) {
  const BodyId b = BoxBody({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
  w.SetUseGravity(b, false);
  w.SetAngularDrag(b, 0);
  // The push of 1 along z acts 1 m to the side of the centre. It gives the centre the same speed
  // as a push through it would, 1 / mass = 1, and adds the turn on top.
  w.AddForceAtPosition(b, {0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
  w.Step(kDt);
  EXPECT_NEAR(w.velocity(b).z, 1.0f, 1e-4f);
  EXPECT_LT(w.angular_velocity(b).y, -0.1f);  // r x F = (1,0,0) x (0,0,1) = (0,-1,0)
  // A point's velocity is v + w x r. With w = (0, wy, 0) and r = (1, 0, 0) the cross product is
  // (0, 0, -wy), so the point moves at 1 - wy along z, faster than the centre because wy is
  // negative. The offset is taken from the centre after the step, so it is still exactly (1, 0,
  // 0).
  const Vector3 pv = w.PointVelocity(b, w.world_center_of_mass(b) + Vector3{1, 0, 0});
  EXPECT_NEAR(pv.z, 1.0f + -w.angular_velocity(b).y, 1e-3f);
}

// Gravity stays on, so the frozen y also has to hold against a lasting force and not just against
// a push. Along x the body is free: 1 m/s for 20 steps is 0.4 m.
TEST_F(World, FrozenAxesDoNotMove) {
  const BodyId b = BoxBody({0, 5, 0}, {0.5f, 0.5f, 0.5f});
  w.SetFreeze(b, Freeze::PositionY | Freeze::Rotation);
  w.AddForce(b, {1, 0, 0}, ForceMode::VelocityChange);
  w.AddTorque(b, {0, 5, 0}, ForceMode::VelocityChange);
  Steps(20);
  EXPECT_NEAR(w.body_pose(b).position.y, 5.0f, 1e-4f);
  EXPECT_GT(w.body_pose(b).position.x, 0.3f);
  EXPECT_TRUE(Quaternion::ApproxEqual(w.body_pose(b).rotation, Quaternion::Identity()));
}

TEST_F(World, CentreOfMassAndInertiaFollowTheCollidersUntilSet) {
  BodyDesc d;
  const BodyId b = w.CreateBody(d);
  ColliderDesc c;
  c.shape = Box({0.5f, 0.5f, 0.5f});
  c.body = b;
  c.pose.position = {2, 0, 0};
  w.CreateCollider(c);
  // The body sits at the origin and its single collider at x 2, so the derived centre of mass is
  // the box's centre and not the body's origin.
  EXPECT_NEAR(w.center_of_mass(b).x, 2.0f, 1e-5f);
  const Vector3 cube = w.inertia_tensor(b);
  EXPECT_NEAR(cube.x, 1.0f / 6.0f, 1e-3f);  // m (a² + a²) / 12 for a unit cube
  // Setting the centre away from the collider enlarges the derived inertia, because the tensor is
  // taken about the centre of mass in force. The body's own frame must not shift with it, or
  // colliders and the object would jump.
  w.SetCenterOfMass(b, {0, -1, 0});
  EXPECT_NEAR(w.center_of_mass(b).y, -1.0f, 1e-5f);
  EXPECT_NEAR(w.body_pose(b).position.x, 0.0f, 1e-5f);  // the object frame does not move
  const Vector3 shifted = w.inertia_tensor(b);           // about the new centre: larger
  EXPECT_NEAR(shifted.y, cube.y + 4.0f, 1e-3f);           // + m (2² + 0²) for the offset (2, 1, 0)
  w.SetInertiaTensor(b, shifted);  // read back and set again: from now on it is fixed
  // The two settings are independent. The centre goes back to following the collider, at x 2,
  // while the tensor set by hand stays at about 4.17 about y, although the offset that produced it
  // is gone.
  w.ResetCenterOfMass(b);
  EXPECT_NEAR(w.center_of_mass(b).x, 2.0f, 1e-5f);
  EXPECT_NEAR(w.inertia_tensor(b).y, shifted.y, 1e-5f);
  // A new mass scales the tensor even when it was set by hand, here from about 4.17 to 16.67.
  w.SetMass(b, 4);
  EXPECT_NEAR(w.inertia_tensor(b).y, shifted.y * 4, 1e-3f);
  // Back to the derived value, now about the collider's own centre again and with the mass of 4: 4
  // / 6 about x.
  w.ResetInertiaTensor(b);
  EXPECT_NEAR(w.inertia_tensor(b).x, cube.x * 4, 1e-3f);
}

TEST_F(World, KinematicMovesArriveAtTheNextStepAndPush) {
  BodyDesc d;
  d.kinematic = true;
  d.pose.position = {0, 0.5f, 0};
  const BodyId pusher = w.CreateBody(d);
  ColliderDesc c;
  c.shape = Box({0.5f, 0.5f, 0.5f});
  c.body = pusher;
  w.CreateCollider(c);
  StaticBox({0, -0.5f, 0}, {50, 0.5f, 50});
  const BodyId crate = BoxBody({1.6f, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  Steps(10);
  // MovePosition stores a target and the next Step carries the body there, so reading the pose in
  // between still gives the old place. A caller that needs the new pose has to step first.
  w.MovePosition(pusher, {0.1f, 0.5f, 0});
  EXPECT_NEAR(w.body_pose(pusher).position.x, 0.0f, 1e-6f);  // not before the step
  w.Step(kDt);
  EXPECT_NEAR(w.body_pose(pusher).position.x, 0.1f, 1e-5f);
  for (int i = 2; i <= 40; ++i) {
    // Each target lies 0.1 m on, so the pusher travels at 5 m/s. Its front face is half a metre
    // ahead of its centre and the crate's near face starts at 1.1, so they meet at about the sixth
    // move. At the end the face is at 4.5, which the crate's centre must have passed.
    w.MovePosition(pusher, {0.1f * i, 0.5f, 0});
    w.MoveRotation(pusher, Quaternion::Identity());
    w.Step(kDt);
  }
  EXPECT_NEAR(w.body_pose(pusher).position.x, 4.0f, 1e-4f);
  EXPECT_GT(w.body_pose(crate).position.x, 4.5f);  // shoved ahead of the pusher
}

TEST_F(World, BodiesSleepAtRestAndWakeWhenPushed) {
  StaticBox({0, -0.5f, 0}, {50, 0.5f, 50});
  const BodyId b = BoxBody({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  Steps(200);
  EXPECT_TRUE(w.IsSleeping(b));
  // The push must wake the body at the call. A body still asleep at the next step would keep its
  // place and the force would have no effect.
  w.AddForce(b, {0, 0, 5}, ForceMode::VelocityChange);
  EXPECT_FALSE(w.IsSleeping(b));
  w.Step(kDt);
  EXPECT_GT(w.velocity(b).z, 1.0f);
  // Sleep acts at once, on a body that is still moving at more than 1 m/s, without waiting for it
  // to come to rest.
  w.Sleep(b);
  EXPECT_TRUE(w.IsSleeping(b));
  w.WakeUp(b);
  EXPECT_FALSE(w.IsSleeping(b));
}

TEST_F(World, TheLayerMatrixDecidesContacts) {
  StaticBox({0, -0.5f, 0}, {50, 0.5f, 50}, 8);
  const BodyId a = BoxBody({0, 2, 0}, {0.5f, 0.5f, 0.5f});
  BodyDesc d;
  d.pose.position = {3, 2, 0};
  const BodyId b = w.CreateBody(d);
  ColliderDesc c;
  c.shape = Box({0.5f, 0.5f, 0.5f});
  c.body = b;
  c.layer = 9;
  w.CreateCollider(c);
  // Switches off the pair of layers 9 and 8. The first box is on layer 0 and still lands on the
  // layer 8 ground, while the second passes through: 60 steps are 1.2 s, a free fall of about 7 m
  // from y 2.
  w.SetLayerCollision(9, 8, false);
  Steps(60);
  EXPECT_NEAR(w.body_pose(a).position.y, 0.5f, 0.05f);  // rests on the ground
  EXPECT_LT(w.body_pose(b).position.y, -1.0f);          // falls through it
}

// The boxes stand in a row on the ray, each half a metre deep on either side of its centre, so
// their near faces are at 2.5 (the trigger), 4.5, 6.5 (layer 9), 8.5, 10.5, 12.5 and 14.5. The ray
// starts at z 0, so the hit's z equals its distance.
TEST_F(World, Raycasts) {
  StaticBox({0, 1, 3}, {0.5f, 0.5f, 0.5f}, 0, true);  // trigger, face at 2.5
  const ColliderId a = StaticBox({0, 1, 5}, {0.5f, 0.5f, 0.5f});
  const ColliderId masked = StaticBox({0, 1, 7}, {0.5f, 0.5f, 0.5f}, 9);
  for (float z : {9.0f, 11.0f, 13.0f, 15.0f}) StaticBox({0, 1, z}, {0.5f, 0.5f, 0.5f});
  struct Case {
    const char* name;
    Vector3 direction;
    float max_distance;
    std::uint32_t mask;
    QueryTriggers triggers;
    bool hits;
    float distance;
  };
  const std::uint32_t not9 = ~(1u << 9);
  // Two cases pin down the direction. One three times too long still gives a distance in metres,
  // 6.5 and not a third of it, and a zero one finds nothing. In "too short" the ray of 4 passes
  // the ignored trigger at 2.5 and ends before the box at 4.5.
  const Case cases[] = {
      {"trigger hit", Vector3::Forward(), 100, kAll, QueryTriggers::Collide, true, 2.5f},
      {"trigger skipped", Vector3::Forward(), 100, kAll, QueryTriggers::Ignore, true, 4.5f},
      {"global setting hits triggers", Vector3::Forward(), 100, kAll, QueryTriggers::UseGlobal, true, 2.5f},
      {"only layer 9", Vector3::Forward() * 3, 100, 1u << 9, QueryTriggers::Collide, true, 6.5f},
      {"too short", Vector3::Forward(), 4, kAll, QueryTriggers::Ignore, false, 0},
      {"away from everything", Vector3::Back(), 100, kAll, QueryTriggers::Collide, false, 0},
      {"zero direction", Vector3::Zero(), 100, kAll, QueryTriggers::Collide, false, 0},
      {"empty mask", Vector3::Forward(), 100, 0, QueryTriggers::Collide, false, 0},
      {"masked layer", Vector3::Forward(), 6.8f, not9, QueryTriggers::Ignore, true, 4.5f},
  };
  for (const Case& c : cases) {
    RayHit hit;
    const bool got = w.Raycast({0, 1, 0}, c.direction, c.max_distance, &hit, c.mask, c.triggers);
    EXPECT_EQ(got, c.hits) << c.name;
    if (got && c.hits) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
      EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.name;
      EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << c.name;
      EXPECT_FALSE(hit.body) << c.name;
    }
  }
  RayHit hit;
  ASSERT_TRUE(w.Raycast({0, 1, 0}, Vector3::Forward(), 100, &hit, kAll, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, a);
  // UseGlobal follows this setting of the world. It is on in a new world, as the case above that
  // hits the trigger at 2.5 shows; with it off the same ray goes on to the box at 4.5.
  w.set_queries_hit_triggers(false);
  ASSERT_TRUE(w.Raycast({0, 1, 0}, Vector3::Forward(), 100, &hit, kAll, QueryTriggers::UseGlobal));
  EXPECT_EQ(hit.collider, a);

  // The wheels' buffer of five: the five nearest, nearest first, one per collider.
  RayHit five[5];
  // Seven colliders lie on the ray and the buffer holds five, so the count stops at five and the
  // two farthest are dropped. A buffer filled in the order the world finds things could lose a
  // near hit instead.
  EXPECT_EQ(w.RaycastAll({0, 1, 0}, Vector3::Forward(), 100, five, kAll, QueryTriggers::Collide), 5);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(five[i].distance, 2.5f + 2 * i, 1e-3f) << i;
  EXPECT_EQ(five[1].collider, a);
  EXPECT_EQ(five[2].collider, masked);
  RayHit eight[8];
  // Without the trigger and the layer 9 box, five of the seven remain and fill part of the eight
  // entries. The second is then the box at 9, with its face at 8.5. Entries past the returned
  // count are not to be read.
  EXPECT_EQ(w.RaycastAll({0, 1, 0}, Vector3::Forward(), 100, eight, not9, QueryTriggers::Ignore), 5);
  EXPECT_NEAR(eight[1].distance, 8.5f, 1e-3f);
  EXPECT_EQ(w.RaycastAll({0, 1, 0}, Vector3::Forward(), 3.0f, eight, kAll, QueryTriggers::Ignore), 0);
}

TEST_F(World, RaysHitALargeGroundBoxWhereItsSurfaceIs) {
  // Flat test grounds are one big box; wheels read their contact height from it.
  StaticBox({0, -0.5f, 0}, {2000, 0.5f, 2000});
  // The starts are near the middle, well off it, and 100 m from a corner of a box 4000 m across.
  // The tolerance is the same for the three, so precision must not fade with distance from the
  // box's centre.
  for (Vector3 from : {Vector3{0, 2, 0}, Vector3{900, 1, -700}, Vector3{1900, 3, 1900}}) {
    RayHit hit;
    ASSERT_TRUE(w.Raycast(from, Vector3::Down(), 10, &hit, kAll, QueryTriggers::Ignore)) << from.x;
    EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f) << from.x;
    EXPECT_NEAR(hit.distance, from.y, 2e-3f) << from.x;
  }

  // A turned box: the hit lies on the face the ray meets, with that face's world normal.
  ColliderDesc d;
  d.shape = Box({0.5f, 0.5f, 0.5f});
  d.pose.position = {0, 1, 10};
  d.pose.rotation = Quaternion::Euler(0, 30, 0);
  w.CreateCollider(d);
  RayHit hit;
  ASSERT_TRUE(w.Raycast({0, 1, 0}, Vector3::Forward(), 20, &hit, kAll, QueryTriggers::Ignore));
  // Turned by 30 degrees, the box's near face is half a metre from its centre along the face's
  // normal, but 0.5 / cos 30 = 0.577 along the ray. The hit is at z 9.423, and the normal is (-sin
  // 30, 0, -cos 30).
  EXPECT_NEAR(hit.point.z, 10 - 0.5f / std::cos(30 * 3.14159265f / 180), 1e-3f);
  EXPECT_NEAR(hit.normal.x, -0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -0.8660254f, 1e-3f);
  // From inside the box the ray does not hit it.
  EXPECT_FALSE(w.Raycast({0, 1, 10}, Vector3::Up(), 2.0f, &hit, kAll, QueryTriggers::Ignore));
}

TEST_F(World, RaysTellApartTheCollidersOfOneBody) {
  BodyDesc d;
  d.pose.position = {0, 1, 10};
  d.use_gravity = false;
  const BodyId body = w.CreateBody(d);
  // The parts sit at z 8 and 12 in the world, with near faces at 7.5 and 11.5. The layer belongs
  // to the collider and not to the body, so a mask can drop the near part and let the ray through
  // to the far one. No step is taken: new colliders can be cast against at once.
  ColliderDesc near_part, far_part;
  near_part.shape = far_part.shape = Box({0.5f, 0.5f, 0.5f});
  near_part.body = far_part.body = body;
  near_part.pose.position = {0, 0, -2};
  near_part.layer = 5;  // the body's own cast-ignoring part
  far_part.pose.position = {0, 0, 2};
  const ColliderId near_id = w.CreateCollider(near_part);
  const ColliderId far_id = w.CreateCollider(far_part);
  RayHit hit;
  ASSERT_TRUE(w.Raycast({0, 1, 0}, Vector3::Forward(), 100, &hit, kAll, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, near_id);
  EXPECT_EQ(hit.body, body);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  ASSERT_TRUE(w.Raycast({0, 1, 0}, Vector3::Forward(), 100, &hit, ~(1u << 5), QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, far_id);
  EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
  RayHit two[5];
  ASSERT_EQ(w.RaycastAll({0, 1, 0}, Vector3::Forward(), 100, two, kAll, QueryTriggers::Ignore), 2);
  EXPECT_EQ(two[0].collider, near_id);
  EXPECT_EQ(two[1].collider, far_id);
}

// A wheel's collider moves under a body whose centre of mass and inertia are set: queries and
// contacts see it at its new place, the mass frame stays, and a cast can leave the body out.
TEST_F(World, AMovedChildOfAFixedMassBodyIsWhereItWasPut) {
  BodyDesc d;
  d.pose.position = {0, 1, 10};
  d.use_gravity = false;
  const BodyId body = w.CreateBody(d);
  ColliderDesc hull, wheel;
  hull.shape = wheel.shape = Box({0.5f, 0.5f, 0.5f});
  hull.body = wheel.body = body;
  hull.pose.position = {0, 0, 3};
  wheel.pose.position = {0, 0, -2};
  const ColliderId hull_id = w.CreateCollider(hull);
  const ColliderId wheel_id = w.CreateCollider(wheel);
  w.SetCenterOfMass(body, {0, -0.5f, 0});
  w.SetInertiaTensor(body, {2, 3, 4});
  // The hull's near face is at 2.5 on the body, so at each of these places the wheel is still the
  // first thing the ray meets. The first value repeats the pose it already has, and a move to the
  // same place must be harmless too.
  for (float z : {-2.0f, 1.0f, -1.0f}) {
    SCOPED_TRACE(z);
    // The pose is relative to the body, like the one in the descriptor, which is why the checks
    // add the body's own z to it.
    w.SetColliderPose(wheel_id, {{0, 0, z}, Quaternion::Identity()});
    Steps(1);
    RayHit hit;
    ASSERT_TRUE(w.Raycast({0, 1, 0}, Vector3::Forward(), 100, &hit, kAll, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, wheel_id);
    EXPECT_NEAR(hit.point.z, w.body_pose(body).position.z + z - 0.5f, 1e-3f);
    // Both were set by hand above, so moving a collider must not work them out again from the
    // shapes. A wheel following its spring would otherwise shift the machine's balance at each
    // step.
    EXPECT_NEAR(w.center_of_mass(body).y, -0.5f, 1e-6f);
    EXPECT_NEAR(w.inertia_tensor(body).z, 4, 1e-6f);
    const Aabb box = w.collider_bounds(wheel_id);
    EXPECT_NEAR(box.max.z, w.body_pose(body).position.z + z + 0.5f, 0.05f);
  }
  // Crept sideways a little at a time, as a wheel's collider follows its spring, a member is found
  // at its new edge after every move, also once it has crept beyond where it started.
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE(i);
    const float x = 0.03f * float(i);
    w.SetColliderPose(wheel_id, {{x, 0, -1}, Quaternion::Identity()});
    const Pose at = w.body_pose(body);
    RayHit edge;
    // The ray comes down 0.02 m inside the wheel's edge, which is at x + 0.5. Moves are 0.03 m, so
    // a box left from the move before would end at x + 0.47 and the ray at x + 0.48 would miss it.
    // The cast comes before the step, so the step cannot hide a late update.
    ASSERT_TRUE(w.Raycast({at.position.x + x + 0.48f, 20, at.position.z - 1}, Vector3::Down(), 100, &edge, kAll,
                          QueryTriggers::Ignore));
    EXPECT_EQ(edge.collider, wheel_id);
    Steps(1);
  }
  // Moved well outside the body's box, a member is found where it went before any step.
  w.SetColliderPose(wheel_id, {{0, 0, 12}, Quaternion::Identity()});
  RayHit moved;
  ASSERT_TRUE(w.Raycast({0, 20, w.body_pose(body).position.z + 12}, Vector3::Down(), 100, &moved, kAll,
                        QueryTriggers::Ignore));
  EXPECT_EQ(moved.collider, wheel_id);
  // Puts the wheel back in front of the hull. The next cast then meets wheel, hull and wall in
  // that order, at about 8.5, 12.5 and 19.5.
  w.SetColliderPose(wheel_id, {{0, 0, -1}, Quaternion::Identity()});
  // Left out of the cast, the body shows the ground behind it instead.
  const ColliderId wall = StaticBox({0, 1, 20}, {5, 5, 0.5f});
  RayHit hits[5];
  ASSERT_EQ(w.RaycastAll({0, 1, 0}, Vector3::Forward(), 100, hits, kAll, QueryTriggers::Ignore), 3);
  EXPECT_EQ(hits[1].collider, hull_id);
  ASSERT_EQ(w.RaycastAll({0, 1, 0}, Vector3::Forward(), 100, hits, kAll, QueryTriggers::Ignore, body), 1);
  EXPECT_EQ(hits[0].collider, wall);
}

TEST_F(World, OverlapBoxFindsWhatItTouches) {
  const ColliderId a = StaticBox({0, 0, 0}, {1, 1, 1});
  const ColliderId masked = StaticBox({3, 0, 0}, {1, 1, 1}, 9);
  const ColliderId trig = StaticBox({0, 0, 3}, {1, 1, 1}, 0, true);
  ColliderId part;
  BoxBody({-3, 0, 0}, {1, 1, 1}, 1, &part);
  std::vector<ColliderId> found;
  // The query spans x 0.5 to 2.5 and touches the box ending at 1 and the one starting at 2. The
  // mask removes the second, which is on layer 9.
  EXPECT_EQ(w.OverlapBox({1.5f, 0, 0}, {1, 1, 1}, {}, found, ~(1u << 9), QueryTriggers::Collide), 1);
  EXPECT_EQ(found, std::vector<ColliderId>{a});
  found.clear();
  EXPECT_EQ(w.OverlapBox({1.5f, 0, 0}, {1, 1, 1}, {}, found, kAll, QueryTriggers::Collide), 2);
  found.clear();
  // Spans z 0.5 to 2.5 and is thin in x, so it meets the first box and the trigger. The trigger is
  // looked up with a search because the order of the results is not part of what is checked.
  EXPECT_EQ(w.OverlapBox({0, 0, 1.5f}, {0.2f, 0.2f, 1}, {}, found, kAll, QueryTriggers::Collide), 2);
  EXPECT_NE(std::find(found.begin(), found.end(), trig), found.end());
  found.clear();
  EXPECT_EQ(w.OverlapBox({0, 0, 1.5f}, {0.2f, 0.2f, 1}, {}, found, kAll, QueryTriggers::Ignore), 1);
  found.clear();
  EXPECT_EQ(w.OverlapBox({-1.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, {}, found, kAll, QueryTriggers::Ignore), 0);
  // The gap between the body's box and the first one runs from x -2 to -1. The query before this
  // one, -1.7 to -1.3, fits inside it; this one reaches -2.1 and touches the body's box.
  EXPECT_EQ(w.OverlapBox({-1.9f, 0, 0}, {0.2f, 0.2f, 0.2f}, {}, found, kAll, QueryTriggers::Ignore), 1);
  EXPECT_EQ(found.back(), part);
  // A thin box between a and the masked one touches neither; turned 90 degrees it reaches both.
  EXPECT_FALSE(w.CheckBox({1.5f, 0, 0}, {0.1f, 0.4f, 2}, {}, kAll, QueryTriggers::Ignore));
  // Unturned, the box spans x 1.4 to 1.6. Turned by 90 degrees its long half extent of 2 lies
  // along x and it spans -0.5 to 3.5.
  EXPECT_TRUE(w.CheckBox({1.5f, 0, 0}, {0.1f, 0.4f, 2}, Quaternion::Euler(0, 90, 0), kAll, QueryTriggers::Ignore));
  EXPECT_FALSE(w.CheckBox({1.5f, 0, 0}, {0.1f, 0.4f, 2}, Quaternion::Euler(0, 90, 0), 1u << 4, QueryTriggers::Ignore));
  (void)masked;
}

struct Counts {
  int enter = 0, stay = 0, exit = 0;
};

// Adds the events of the latest step to the tally passed in. Handing the result back in sums over
// a loop, while an empty tally counts one step alone. The world lists the events of one step at a
// time, so a loop has to call this after each Step or miss some. The pair is matched in either
// order, since a caller can't tell which collider comes first.
Counts CountFor(const PhysicsWorld& w, ColliderId a, ColliderId b, Counts c) {
  for (const TriggerEvent& e : w.trigger_events()) {
    if (!((e.a == a && e.b == b) || (e.a == b && e.b == a))) continue;
    if (e.phase == TriggerPhase::Enter) ++c.enter;
    if (e.phase == TriggerPhase::Stay) ++c.stay;
    if (e.phase == TriggerPhase::Exit) ++c.exit;
  }
  return c;
}

TEST_F(World, ABodyPassingThroughATriggerEntersStaysAndExits) {
  const ColliderId gate = StaticBox({0, 0, 5}, {1, 1, 0.5f}, 0, true);
  ColliderId box;
  const BodyId b = BoxBody({0, 0, 0}, {0.25f, 0.25f, 0.25f}, 1, &box);
  w.SetUseGravity(b, false);
  w.SetVelocity(b, {0, 0, 5});  // 0.1 m per step
  Counts c;
  int overlapping_steps = 0;
  for (int i = 0; i < 200; ++i) {
    w.Step(kDt);
    const float z = w.body_pose(b).position.z;
    // The box and the gate overlap while their centres are closer than 0.5 + 0.25 = 0.75 along z.
    // The 0.01 leaves out steps that land on the boundary, where rounding decides.
    if (std::abs(z - 5) < 0.75f - 0.01f) ++overlapping_steps;
    c = CountFor(w, gate, box, c);
  }
  EXPECT_EQ(c.enter, 1);
  EXPECT_EQ(c.exit, 1);
  // The first overlapping step brings the enter and not a stay, hence the one taken off. The
  // overlap is 1.5 m long at 0.1 m a step, so about 14 stays.
  EXPECT_NEAR(c.stay, overlapping_steps - 1, 2);
  EXPECT_GT(c.stay, 10);
}

TEST_F(World, ASleepingBodyInATriggerStillStays) {
  StaticBox({0, -0.5f, 0}, {50, 0.5f, 50});
  const ColliderId pit = StaticBox({0, 1, 0}, {2, 2, 2}, 0, true);
  ColliderId box;
  const BodyId b = BoxBody({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1, &box);
  Steps(200);
  ASSERT_TRUE(w.IsSleeping(b));
  Counts c;
  for (int i = 0; i < 10; ++i) {
    w.Step(kDt);
    c = CountFor(w, pit, box, c);
  }
  // One stay for each of the ten steps, with none skipped because the body sleeps. Game code that
  // counts on a stay each step keeps working for things parked in a trigger.
  EXPECT_EQ(c.stay, 10);
}

TEST_F(World, MaterialsCombineAtContacts) {
  struct Case {
    const char* name;
    PhysicsMaterial ground, box;
    bool slides_on;   // keeps most of its speed over a second
    bool bounces;
  };
  // The third value is the bounciness; the first mode decides how friction combines and the second
  // how bounciness does. When two materials ask for different modes, maximum wins over minimum and
  // minimum over average: rough on ice takes the 0 of the ice, grippy on ice the 1 of the grippy
  // one.
  PhysicsMaterial rough{1.0f, 1.0f, 0.0f, CombineMode::Average, CombineMode::Average};
  PhysicsMaterial ice = PhysicsMaterial::Frictionless();
  PhysicsMaterial rubber{1.0f, 1.0f, 1.0f, CombineMode::Average, CombineMode::Maximum};
  PhysicsMaterial grippy{1.0f, 1.0f, 0.0f, CombineMode::Maximum, CombineMode::Average};
  const Case cases[] = {
      {"rough on rough", rough, rough, false, false},
      {"frictionless wins by its minimum", rough, ice, true, false},
      {"maximum beats minimum", grippy, ice, false, false},
      {"bounciness by its maximum", rubber, rough, false, true},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    ColliderDesc ground;
    ground.shape = Box({100, 0.5f, 100});
    ground.pose.position = {0, -0.5f, 0};
    ground.material = c.ground;
    world.CreateCollider(ground);
    BodyDesc d;
    d.pose.position = {0, 0.5f, 0};
    d.angular_drag = 0;
    const BodyId slider = world.CreateBody(d);
    ColliderDesc box;
    box.shape = Box({0.5f, 0.5f, 0.5f});
    box.body = slider;
    box.material = c.box;
    world.CreateCollider(box);
    // Both descriptors are reused for a second body with the same material, 10 m to the side so
    // that the two do not meet. It falls 2.5 m, which takes about 0.7 s of the one simulated
    // second and leaves time for a bounce to pass 1.5.
    d.pose.position = {10, 3, 0};
    const BodyId dropped = world.CreateBody(d);
    box.body = dropped;
    world.CreateCollider(box);
    world.SetVelocity(slider, {0, 0, 5});
    float highest_after_landing = 0;
    bool landed = false;
    for (int i = 0; i < 50; ++i) {
      world.Step(kDt);
      const float y = world.body_pose(dropped).position.y;
      if (y < 0.6f) landed = true;
      // Heights count from the landing on. Without that flag the drop height of 3 would pass as a
      // bounce in each case.
      if (landed) highest_after_landing = std::max(highest_after_landing, y);
    }
    // With friction 1 the slider loses about 9.81 m/s in a second and has stopped from 5 well
    // before the end. Without friction it keeps its speed.
    EXPECT_EQ(world.velocity(slider).z > 4.0f, c.slides_on) << c.name;
    EXPECT_EQ(highest_after_landing > 1.5f, c.bounces) << c.name;
  }
}

TEST_F(World, TriggerPairsNeedABodyOnOneSideAndEndWhenRemoved) {
  const ColliderId fixed_trigger = StaticBox({0, 0, 0}, {1, 1, 1}, 0, true);
  const ColliderId fixed_box = StaticBox({0.5f, 0, 0}, {1, 1, 1});
  BodyDesc d;
  d.use_gravity = false;
  const BodyId body = w.CreateBody(d);
  ColliderDesc t;
  t.shape = Box({0.5f, 0.5f, 0.5f});
  t.body = body;
  t.is_trigger = true;
  const ColliderId moving_trigger = w.CreateCollider(t);
  w.Step(kDt);
  Counts static_pair = CountFor(w, fixed_trigger, fixed_box, {});
  Counts both_triggers = CountFor(w, fixed_trigger, moving_trigger, {});
  Counts trigger_on_static = CountFor(w, moving_trigger, fixed_box, {});
  EXPECT_EQ(static_pair.enter, 0);      // neither side has a body
  EXPECT_EQ(both_triggers.enter, 1);    // two triggers, one on a body
  EXPECT_EQ(trigger_on_static.enter, 1);
  // A disabled collider ends its overlaps at the next step with an exit, the same as one that
  // moved away, so listeners don't need a separate signal.
  w.SetColliderEnabled(fixed_trigger, false);
  w.Step(kDt);
  both_triggers = CountFor(w, fixed_trigger, moving_trigger, {});
  EXPECT_EQ(both_triggers.exit, 1);
  // The exit still names the destroyed collider by its old id, although that id no longer
  // resolves. Code that handles an exit has to check the id before it asks the world about it.
  w.DestroyCollider(fixed_box);
  w.Step(kDt);
  trigger_on_static = CountFor(w, moving_trigger, fixed_box, {});
  EXPECT_EQ(trigger_on_static.exit, 1);
  EXPECT_FALSE(w.IsValid(fixed_box));
  // Layers that do not collide have no trigger contacts either.
  w.SetColliderEnabled(fixed_trigger, true);
  w.SetColliderLayer(moving_trigger, 7);
  w.SetLayerCollision(7, 0, false);
  w.Step(kDt);
  EXPECT_EQ(CountFor(w, fixed_trigger, moving_trigger, {}).enter, 0);
}

TEST_F(World, AHingeSpringBringsItsAngleToTheTarget) {
  const BodyId door = BoxBody({1, 0, 0}, {1, 0.5f, 0.05f}, 5);
  w.SetUseGravity(door, false);
  JointDesc j;
  j.type = JointType::Hinge;
  j.body = door;
  // The anchor is in the door's frame: 1 m to the side of a door centred at x 1 puts the hinge at
  // the world's origin. With no connected body the door is hinged to the world.
  j.anchor = {-1, 0, 0};
  j.axis = {0, 1, 0};
  j.use_spring = true;
  j.spring = {200, 20, 40};
  const JointId hinge = w.CreateJoint(j);
  EXPECT_NEAR(w.HingeAngle(hinge), 0, 1e-3f);
  Steps(300);
  // The third spring value is the target angle in degrees. The sign is left open here, so the
  // check does not fix which way the door turns.
  EXPECT_NEAR(std::abs(w.HingeAngle(hinge)), 40, 1.0f);
  // The anchor stays where it was.
  const Pose p = w.body_pose(door);
  const Vector3 anchor = p.position + p.rotation * Vector3{-1, 0, 0};
  EXPECT_NEAR(Vector3::Distance(anchor, {0, 0, 0}), 0, 0.02f);
  // Starts from the joint's present description and changes one field, so the anchor, axis and
  // other spring values stay as they were.
  JointDesc changed = w.joint_desc(hinge);
  changed.spring.target_position = -30;
  w.SetJoint(hinge, changed);
  Steps(300);
  EXPECT_NEAR(std::abs(w.HingeAngle(hinge)), 30, 1.0f);
}

TEST_F(World, ALockedConfigurableJointKeepsATowedBodyAtItsAnchor) {
  StaticBox({0, -0.5f, 0}, {200, 0.5f, 200});
  BodyDesc d;
  d.kinematic = true;
  d.pose.position = {0, 1, 0};
  const BodyId tractor = w.CreateBody(d);
  ColliderDesc c;
  c.shape = Box({1, 0.5f, 1.5f});
  c.body = tractor;
  w.CreateCollider(c);
  const BodyId trailer = BoxBody({0, 1, -4}, {1, 0.5f, 1.5f}, 2);
  JointDesc j;
  j.type = JointType::Configurable;
  j.body = tractor;
  j.connected = trailer;
  j.anchor = {0, 0, -2};
  j.auto_configure_connected_anchor = false;
  // With the automatic anchor off, this point is given in the trailer's own frame. It lies at -4 +
  // 2 = -2 along z, the same place as the tractor's anchor, so the joint starts without an error
  // to pull in.
  j.connected_anchor = {0, 0, 2};
  j.enable_collision = true;
  j.linear_motion[0] = j.linear_motion[1] = j.linear_motion[2] = JointMotion::Locked;
  j.angular_motion[0] = JointMotion::Free;
  j.angular_motion[1] = JointMotion::Free;
  j.angular_motion[2] = JointMotion::Limited;
  j.angular_z_limit = 10;
  const JointId joint = w.CreateJoint(j);
  for (int i = 1; i <= 300; ++i) {
    const float t = i * kDt;
    w.MovePosition(tractor, {3 * std::sin(t), 1, 4 * t});
    w.MoveRotation(tractor, Quaternion::Euler(0, 20 * std::sin(t), 0));
    w.Step(kDt);
  }
  const Pose tp = w.body_pose(tractor), rp = w.body_pose(trailer);
  const Vector3 hitch = tp.position + tp.rotation * Vector3{0, 0, -2};
  const Vector3 tongue = rp.position + rp.rotation * Vector3{0, 0, 2};
  EXPECT_LT(Vector3::Distance(hitch, tongue), 0.05f);
  EXPECT_GT(rp.position.z, 15.0f);  // towed along

  // Removed, the trailer no longer follows.
  w.DestroyJoint(joint);
  EXPECT_FALSE(w.IsValid(joint));
  for (int i = 301; i <= 400; ++i) {
    // The steps count on from 301, so the tractor keeps its pace along z instead of jumping back.
    // Still hitched, the trailer would stay about 4 m behind, the two anchor offsets of 2 added
    // up; the check asks for more than 8.
    w.MovePosition(tractor, {0, 1, 4 * i * kDt});
    w.Step(kDt);
  }
  EXPECT_GT(Vector3::Distance(w.body_pose(tractor).position, w.body_pose(trailer).position), 8.0f);
}

TEST_F(World, ChangingAJointsSpringOrLimitsDoesNotMoveItsAutomaticAnchor) {
  const BodyId weight = BoxBody({0, 10, 0}, {0.5f, 0.5f, 0.5f}, 5);
  JointDesc j;
  j.type = JointType::Configurable;
  j.body = weight;
  j.linear_motion[0] = j.linear_motion[2] = JointMotion::Locked;
  j.linear_motion[1] = JointMotion::Limited;
  j.linear_limit = 0.5f;
  for (JointMotion& m : j.angular_motion) m = JointMotion::Locked;
  const JointId joint = w.CreateJoint(j);
  Steps(100);
  EXPECT_NEAR(w.body_pose(weight).position.y, 9.5f, 0.03f);  // sagged to the limit
  for (int i = 0; i < 20; ++i) {
    // If each SetJoint took the automatic anchor again from where the weight hangs, the limit
    // would open another 0.5 m below it every time and the weight would creep down. Changes that
    // leave the anchor alone must keep the first one, taken at y 10.
    JointDesc changed = w.joint_desc(joint);
    changed.angular_motion[2] = JointMotion::Limited;
    changed.angular_z_limit = float(i);
    w.SetJoint(joint, changed);
    Steps(10);
  }
  EXPECT_NEAR(w.body_pose(weight).position.y, 9.5f, 0.03f);
  // Moving the anchor takes the connected anchor again from where the body hangs now.
  JointDesc moved = w.joint_desc(joint);
  moved.anchor = {0, 0.01f, 0};
  w.SetJoint(joint, moved);
  Steps(100);
  // The anchor is taken anew at about 9.5, where the weight hung, and it sags by the limit of 0.5
  // once more.
  EXPECT_NEAR(w.body_pose(weight).position.y, 9.0f, 0.03f);
}

TEST_F(World, RemovingAJointFreesTheBody) {
  const BodyId hanging = BoxBody({0, 10, 0}, {0.5f, 0.5f, 0.5f});
  JointDesc j;
  j.type = JointType::Fixed;
  j.body = hanging;
  const JointId joint = w.CreateJoint(j);
  Steps(50);
  EXPECT_NEAR(w.body_pose(hanging).position.y, 10.0f, 0.02f);
  w.DestroyJoint(joint);
  Steps(50);
  // One second of free fall takes it down about 5 m from y 10, to about 5.
  EXPECT_LT(w.body_pose(hanging).position.y, 6.0f);
}

TEST_F(World, ASpringJointHoldsWithinItsDistance) {
  const BodyId bale = BoxBody({0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1);
  JointDesc j;
  j.type = JointType::Spring;
  j.body = bale;
  j.max_distance = 0.025f;
  j.spring_force = 2000;
  j.spring_damper = 1;
  w.CreateJoint(j);
  Steps(200);
  // Gravity stretches the spring by m g / k past its slack.
  EXPECT_NEAR(w.body_pose(bale).position.y, 5 - 0.025f - 9.81f / 2000, 0.01f);
  EXPECT_LT(w.velocity(bale).Magnitude(), 0.05f);
}

// A machine's wheels cast one after another from its body, each leaving the body out. Whatever
// changed between two casts (a collider or a body moved, made, removed or disabled, a step, the
// machine itself moved, another ray's mask), each cast finds what a lone ray from the same point
// finds, to the bit: the nearest hit of the body-free ray below the hull.
TEST_F(World, RaysCastOneAfterAnotherFromABodySeeEveryChangeBetweenThem) {
  // Holds a world of its own together with its handles. It is built anew for each case, so an
  // obstacle moved or removed in one does not reach the next.
  struct Scene {
    PhysicsWorld w;
    BodyId machine, other;
    ColliderId ground, obstacle, other_box;
  };
  auto sphere = [](Vector3 at, float radius, int layer) {
    ColliderDesc d;
    d.shape.type = ShapeType::Sphere;
    d.shape.radius = radius;
    d.pose.position = at;
    d.layer = layer;
    return d;
  };
  // Under the hull's corner wheels, one spot each; the obstacle starts under no wheel.
  const Vector3 wheels[4] = {{0.9f, 1.4f, 1.5f}, {-0.9f, 1.4f, 1.5f}, {0.9f, 1.4f, -1.5f}, {-0.9f, 1.4f, -1.5f}};
  const Vector3 far{30, 0.5f, 0};
  auto build = [&](Scene& s) {
    ColliderDesc field;
    field.shape.type = ShapeType::HeightField;
    field.shape.height_field = Hills();
    // Centres the field on the origin and puts its surface between -5.5 and -0.5. A ray of 8 from
    // a wheel at 1.4 ends at -6.6, so it reaches the ground even in the deepest dip.
    field.pose.position = {-32, -6, -32};  // the hills' tops near y = 0 under the machine
    s.ground = s.w.CreateCollider(field);
    BodyDesc b;
    b.pose.position = {0, 2, 0};
    b.kinematic = true;  // stays where it is put through the steps
    s.machine = s.w.CreateBody(b);
    ColliderDesc hull;
    // The hull's underside is at 2 - 0.5 = 1.5, just above the wheels' starts at 1.4. That is why
    // a lone ray that does not leave the machine out can serve as the reference below: it starts
    // beneath the hull and never meets it.
    hull.shape = Box({1, 0.5f, 2});
    hull.body = s.machine;
    s.w.CreateCollider(hull);
    s.obstacle = s.w.CreateCollider(sphere(far, 0.3f, 5));
    b.pose.position = far + Vector3{0, 0, 5};
    b.kinematic = false;
    s.other = s.w.CreateBody(b);
    hull.body = s.other;
    hull.shape = Box({0.4f, 0.4f, 0.4f});
    s.other_box = s.w.CreateCollider(hull);
  };
  const std::uint32_t not5 = ~(1u << 5);
  // A place below the given wheel. At the default height the obstacle's top is at 0.5, between the
  // wheel's start and the ground, and it is too narrow to reach the neighbouring wheels, 1.8 m or
  // more away.
  auto under = [&](int wheel, float y = 0.2f) { return Vector3{wheels[wheel].x, y, wheels[wheel].z}; };
  struct Cast {
    int wheel;
    std::function<void(Scene&)> before;  // what changes just before the cast
    std::uint32_t mask;
    const char* expect;  // "ground", "obstacle" or "other"
  };
  struct Case {
    const char* name;
    std::vector<Cast> casts;
  };
  auto none = [](Scene&) {};
  // Casts run in order within a case, on one scene. A cast before the change lets the world gather
  // what it may reuse; the cast after it then fails if anything stale is used.
  const Case cases[] = {
      {"an obstacle under one wheel only",
       {{1, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {under(0), {}}); }, kAll, "ground"},
        {2, none, kAll, "ground"},
        {0, none, kAll, "obstacle"},
        {3, none, kAll, "ground"}}},
      {"an obstacle moved under a wheel between casts",
       {{1, none, kAll, "ground"}, {0, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {under(0), {}}); }, kAll, "obstacle"}}},
      {"an obstacle moved away between casts",
       {{1, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {under(0), {}}); }, kAll, "ground"},
        {2, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {far, {}}); }, kAll, "ground"},
        {0, none, kAll, "ground"}}},
      {"a body moved under a wheel between casts",
       {{1, none, kAll, "ground"}, {0, [&](Scene& s) { s.w.SetBodyPose(s.other, {under(0, 0.5f), {}}); }, kAll, "other"}}},
      {"a body falling through a step under a wheel",
       {{0, [&](Scene& s) { s.w.SetBodyPose(s.other, {under(0, 0.8f), {}}); }, kAll, "other"},
        {1, none, kAll, "ground"},
        {0, [&](Scene& s) { s.w.Step(kDt); s.w.Step(kDt); }, kAll, "other"},
        {0, [&](Scene& s) { s.w.SetBodyPose(s.other, {far + Vector3{0, 0, 5}, {}}); }, kAll, "ground"}}},
      {"a collider made between casts",
       {{1, none, kAll, "ground"}, {0, [&](Scene& s) { s.obstacle = s.w.CreateCollider(sphere(under(0), 0.4f, 0)); }, kAll, "obstacle"}}},
      {"a collider removed between casts",
       {{1, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {under(0), {}}); }, kAll, "ground"},
        {0, [&](Scene& s) { s.w.DestroyCollider(s.obstacle); }, kAll, "ground"}}},
      {"a collider disabled and enabled between casts",
       {{1, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {under(0), {}}); }, kAll, "ground"},
        {0, [&](Scene& s) { s.w.SetColliderEnabled(s.obstacle, false); }, kAll, "ground"},
        {0, [&](Scene& s) { s.w.SetColliderEnabled(s.obstacle, true); }, kAll, "obstacle"}}},
      {"a layer one cast leaves out and the next takes",
       {{1, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {under(0), {}}); }, kAll, "ground"},
        {0, none, not5, "ground"},
        {0, none, kAll, "obstacle"},
        {0, none, not5, "ground"}}},
      {"the machine moved onto an obstacle between casts",
       {{1, [&](Scene& s) { s.w.SetColliderPose(s.obstacle, {under(0) + Vector3{10, 0, 0}, {}}); }, kAll, "ground"},
        {0, [&](Scene& s) { s.w.SetBodyPose(s.machine, {{10, 2, 0}, {}}); }, kAll, "obstacle"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    build(s);
    Vector3 offset{};
    for (const Cast& cast : c.casts) {
      cast.before(s);
      // How far the machine has moved from where it was built. It is read after the change, so the
      // wheels' starts go along when the change moves the machine itself.
      offset = s.w.body_pose(s.machine).position - Vector3{0, 2, 0};
      const Vector3 from = wheels[cast.wheel] + offset;
      RayHit hits[5];
      const int n = s.w.RaycastAll(from, Vector3::Down(), 8, hits, cast.mask, QueryTriggers::Ignore, s.machine);
      RayHit lone;
      ASSERT_TRUE(s.w.Raycast(from, Vector3::Down(), 8, &lone, cast.mask, QueryTriggers::Ignore)) << cast.wheel;
      ASSERT_GE(n, 1) << cast.wheel;
      // Collider, distance and point are compared exactly, with no tolerance, so both kinds of
      // cast have to arrive at the same numbers and not just at the same object.
      EXPECT_EQ(hits[0].collider, lone.collider) << cast.wheel;
      EXPECT_EQ(hits[0].distance, lone.distance) << cast.wheel;
      EXPECT_EQ(hits[0].point, lone.point) << cast.wheel;
      const std::string expect = cast.expect;
      // Looked up after the change has run, because one case replaces the obstacle's id with that
      // of a collider it has just made. An id taken earlier would name the old one.
      const ColliderId want = expect == "ground" ? s.ground : expect == "obstacle" ? s.obstacle : s.other_box;
      EXPECT_EQ(hits[0].collider, want) << cast.wheel << " should hit the " << expect;
    }
  }
  // A ray longer than the machine's surroundings reaches what lies beyond them.
  Scene s;
  build(s);
  RayHit hits[5];
  ASSERT_EQ(s.w.RaycastAll(wheels[0], Vector3::Down(), 8, hits, kAll, QueryTriggers::Ignore, s.machine), 1);
  // Runs level at y 0.5, below the hull and above the hills, to the obstacle at x 30: 30 - 0.3 -
  // 0.9 = 28.8 m. Anything gathered for the short casts under the machine does not reach that far,
  // so this ray must look further.
  ASSERT_GE(s.w.RaycastAll(Vector3{0.9f, 0.5f, 0}, Vector3::Right(), 50, hits, kAll, QueryTriggers::Ignore, s.machine), 1);
  EXPECT_EQ(hits[0].collider, s.obstacle);
  EXPECT_NEAR(hits[0].distance, far.x - 0.3f - 0.9f, 1e-3f);
}

TEST_F(World, HandlesOfDestroyedEntriesStopResolving) {
  ColliderId c;
  const BodyId b = BoxBody({0, 0, 0}, {1, 1, 1}, 1, &c);
  // Destroying a body does not take its colliders with it. The collider's id stays valid and it
  // names no body from then on, so a caller that wants it gone has to destroy it as well.
  w.DestroyBody(b);
  EXPECT_FALSE(w.IsValid(b));
  EXPECT_TRUE(w.IsValid(c));
  EXPECT_FALSE(w.collider_body(c));  // left behind as a static collider
  const BodyId again = BoxBody({0, 0, 0}, {1, 1, 1});
  // The new body takes over the freed index. The old id must still be told apart from the new one,
  // so an id can't be compared or stored by its index alone.
  EXPECT_EQ(again.index, b.index);
  EXPECT_FALSE(w.IsValid(b));
  w.SetVelocity(b, {1, 0, 0});  // ignored, not applied to the new body
  EXPECT_EQ(w.velocity(again), Vector3::Zero());
}

TEST_F(World, SameInputsGiveTheSameResults) {
  auto run = [] {
    PhysicsWorld world;
    ColliderDesc ground;
    ground.shape = Box({20, 0.5f, 20});
    ground.pose.position = {0, -0.5f, 0};
    world.CreateCollider(ground);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 12; ++i) {
      BodyDesc d;
      d.pose.position = {0.3f * i, 1.0f + 1.1f * i, 0.2f * (i % 3)};
      // Different tilts and offsets make the pile tumble, so many contacts at once depend on the
      // order in which they are solved. An order that varied between runs would show in the poses.
      d.pose.rotation = Quaternion::Euler(10.0f * i, 5.0f * i, 0);
      const BodyId b = world.CreateBody(d);
      ColliderDesc c;
      c.shape = Box({0.5f, 0.5f, 0.5f});
      c.body = b;
      world.CreateCollider(c);
      bodies.push_back(b);
    }
    for (int i = 0; i < 150; ++i) world.Step(kDt);
    std::vector<float> out;
    for (BodyId b : bodies) {
      const Pose p = world.body_pose(b);
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.w});
    }
    return out;
  };
  // Compared float by float without tolerance. Each run has its own world, so the equality also
  // shows that nothing is shared or left over between worlds.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
