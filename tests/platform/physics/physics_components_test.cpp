// The physics components on a running engine: bodies moving their objects, colliders following
// their transforms, trigger hooks, queries and joints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

// Writes every hook it gets into a shared log, with the fixed step it came in.
struct Recorder final : Component {
  std::vector<std::string>* log = nullptr;
  int enters = 0, stays = 0, exits = 0;
  std::string last_other, last_exit;
  void FixedUpdate() override {
    if (log) log->push_back(name() + " fixed " + std::to_string(time().fixed_step_count()));
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other), ++enters; }
  void OnTriggerStay(Collider& other) override { Note("stay", other), ++stays; }
  void OnTriggerExit(Collider& other) override { Note("exit", other), ++exits, last_exit = other.name(); }
  void Note(const char* what, Collider& other) {
    last_other = other.name();
    if (log) log->push_back(name() + " " + what + " " + other.name() + " " + std::to_string(time().fixed_step_count()));
  }
};

class Components : public ::testing::Test {
 protected:
  SceneObject* Box(const char* name, Vector3 at, Vector3 size, bool body, bool trigger = false) {
    SceneObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    if (body) o->AddComponent<RigidBody>();
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  Physics& physics() { return Physics::Of(engine); }

  Engine engine;
};

TEST_F(Components, ABodyMovesItsObjectAndRestsOnTheTerrain) {
  auto field = std::make_shared<HeightFieldData>();
  field->columns = field->rows = 17;
  field->size_x = field->size_z = 64;
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x) field->heights.push_back(2.0f + 0.08f * x + 0.05f * z);
  SceneObject* ground = engine.scene().CreateObject("Terrain");
  ground->transform().SetPosition({100, 10, 100});
  auto* terrain = ground->AddComponent<Terrain>();
  ground->AddComponent<TerrainCollider>();
  terrain->SetData(field);
  ASSERT_EQ(Terrain::Active(engine.scene()), terrain);

  SceneObject* crate = Box("Crate", {130, 10 + terrain->SampleHeight({130, 0, 120}) + 1.5f, 120}, {1, 1, 1}, true);
  Frames(300);
  const Vector3 p = crate->transform().position();
  EXPECT_NEAR(p.x, 130, 0.5f);  // a gentle slope: it stays where it landed
  const float ground_y = 10 + terrain->SampleHeight(p);
  EXPECT_GT(p.y - ground_y, 0.45f);
  EXPECT_LT(p.y - ground_y, 0.6f);
  EXPECT_LT(crate->GetComponent<RigidBody>()->velocity().Magnitude(), 0.05f);
}

TEST_F(Components, TriggerHooksReachBothObjectsAfterTheStepsFixedUpdate) {
  std::vector<std::string> log;
  SceneObject* gate = Box("Gate", {0, 0, 3}, {2, 2, 1}, false, true);
  SceneObject* cart = Box("Cart", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* gate_rec = gate->AddComponent<Recorder>();
  auto* cart_rec = cart->AddComponent<Recorder>();
  gate_rec->log = cart_rec->log = &log;
  auto* rb = cart->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 5});  // 0.1 m a step: overlapping from z 2.25 to 3.75
  Frames(80);
  for (Recorder* r : {gate_rec, cart_rec}) {
    EXPECT_EQ(r->enters, 1);
    EXPECT_EQ(r->exits, 1);
    EXPECT_NEAR(r->stays, 14, 1);
  }
  EXPECT_EQ(gate_rec->last_other, "Cart");
  EXPECT_EQ(cart_rec->last_other, "Gate");
  // The enter comes after the FixedUpdate hooks of its own step.
  auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  std::string enter;
  for (const std::string& s : log)
    if (s.rfind("Gate enter Cart", 0) == 0) enter = s;
  ASSERT_FALSE(enter.empty());
  const std::string step = enter.substr(enter.rfind(' ') + 1);
  EXPECT_LT(at("Cart fixed " + step), at(enter));
  EXPECT_LT(at("Gate fixed " + step), at(enter));
}

TEST_F(Components, DestroyedOrDisabledCollidersEndTheirOverlapsWithAnExit) {
  SceneObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, false, true);
  auto* zone_rec = zone->AddComponent<Recorder>();
  SceneObject* a = Box("A", {0, 0, 0}, {1, 1, 1}, true);
  SceneObject* b = Box("B", {1, 0, 0}, {1, 1, 1}, true);
  for (SceneObject* o : {a, b}) o->GetComponent<RigidBody>()->SetKinematic(true);
  Frames(3);
  EXPECT_EQ(zone_rec->enters, 2);
  a->GetComponent<BoxCollider>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(zone_rec->exits, 1);
  EXPECT_EQ(zone_rec->last_exit, "A");
  engine.scene().DestroyImmediate(b);  // the exit goes out before B is gone
  EXPECT_EQ(zone_rec->exits, 2);
  EXPECT_EQ(zone_rec->last_exit, "B");
  const int stays = zone_rec->stays;
  Frames(3);
  EXPECT_EQ(zone_rec->stays, stays);
  EXPECT_EQ(zone_rec->exits, 2);
}

TEST_F(Components, QueriesSeeTransformsMovedEarlierInTheFrame) {
  SceneObject* wall = Box("Wall", {0, 0, 10}, {4, 4, 1}, false);
  SceneObject* crate = Box("Crate", {20, 0, 0}, {1, 1, 1}, true);
  crate->GetComponent<RigidBody>()->SetKinematic(true);
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, Vector3::Forward(), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  wall->transform().SetPosition({0, 0, 6});
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, Vector3::Forward(), hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  EXPECT_EQ(hit.collider.get(), wall->GetComponent<BoxCollider>());
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_TRUE(physics().Linecast({0, 0, 0}, {0, 0, 6}, hit));
  EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 5}));
  EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 6}, LayerMask::Of(4)));
  // A parent moving carries its child's collider.
  SceneObject* holder = engine.scene().CreateObject("Holder");
  wall->transform().SetParent(&holder->transform());
  holder->transform().SetPosition({0, 0, -3});  // the wall goes to z 3
  ASSERT_TRUE(physics().Raycast({0, 0, -10}, Vector3::Forward(), hit));
  EXPECT_NEAR(hit.distance, 12.5f, 1e-3f);
  // A body's transform set by hand teleports it.
  crate->transform().SetPosition({0, 0, 1});
  ASSERT_TRUE(physics().Raycast({0, 0, -10}, Vector3::Forward(), hit));
  EXPECT_EQ(hit.rigidbody.get(), crate->GetComponent<RigidBody>());
  EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
  // A scale change resizes the box.
  wall->transform().SetParent(nullptr);
  crate->transform().SetPosition({20, 0, 0});
  wall->transform().SetLocalScale({1, 1, 3});
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, Vector3::Forward(), hit));
  EXPECT_NEAR(hit.distance, wall->transform().position().z - 1.5f, 1e-3f);
}

// What sits on a transform is found again after colliders came and went on others: a collider
// on a transform that lost its own, or on one that took a freed place, follows that transform
// alone.
TEST_F(Components, CollidersFollowTheirTransformsAfterOthersCameAndWent) {
  SceneObject* first = Box("First", {0, 0, 10}, {1, 1, 1}, false);
  SceneObject* second = Box("Second", {3, 0, 10}, {1, 1, 1}, false);
  Frames(1);
  engine.scene().DestroyImmediate(first->GetComponent<BoxCollider>());
  SceneObject* third = Box("Third", {6, 0, 10}, {1, 1, 1}, false);
  first->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  Frames(1);
  struct Case {
    SceneObject* moved;
    float x;
  };
  for (const Case& c : {Case{first, 0}, Case{second, 3}, Case{third, 6}}) {
    SCOPED_TRACE(c.moved->name());
    c.moved->transform().SetPosition({c.x, 0, 4});
    for (SceneObject* o : {first, second, third}) {
      RaycastHit hit;
      const float x = o->transform().position().x;
      ASSERT_TRUE(physics().Raycast({x, 0, 0}, Vector3::Forward(), hit));
      EXPECT_EQ(hit.collider.get(), o->GetComponent<BoxCollider>());
      EXPECT_NEAR(hit.distance, o == c.moved ? 3.5f : 9.5f, 1e-3f) << o->name();
    }
    c.moved->transform().SetPosition({c.x, 0, 10});
  }
}

TEST_F(Components, AKinematicBodyBelowAMovingBodyGoesAlong) {
  SceneObject* cart = Box("Cart", {0, 10, 0}, {2, 0.5f, 2}, true);
  SceneObject* arm = Box("Arm", {0, 11, 0}, {0.2f, 1, 0.2f}, true);
  arm->transform().SetParent(&cart->transform());
  arm->GetComponent<RigidBody>()->SetKinematic(true);
  cart->GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
  Frames(25);
  const Vector3 c = cart->transform().position();
  EXPECT_LT(c.y, 9);
  EXPECT_NEAR(arm->transform().position().x, c.x, 1e-3f);
  EXPECT_NEAR(arm->transform().position().y, c.y + 1, 1e-3f);
  // The physics has it there too.
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({c.x, c.y + 5, c.z}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider.get(), arm->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, c.y + 1.5f, 0.01f);  // the arm's top
}

// The queries see an object's new layer at once, whether or not it moved (a lot check right after
// an object is put on another layer), and after two changes only the last.
TEST_F(Components, ALayerChangedWithoutAMoveReachesTheWorld) {
  SceneObject* post = Box("Post", {0, 0, 0}, {1, 1, 1}, false);
  SceneObject* other = Box("Other", {0, 0, 5}, {1, 1, 1}, false);
  Frames(2);
  auto hits_at = [&](float z, LayerMask mask) {
    RaycastHit hit;
    return physics().Raycast({0, 5, z}, Vector3::Down(), hit, 20, mask);
  };
  ASSERT_TRUE(hits_at(0, LayerMask::Of(0)));

  post->SetLayer(9);
  EXPECT_FALSE(hits_at(0, LayerMask::Of(0)));
  EXPECT_TRUE(hits_at(0, LayerMask::Of(9)));
  EXPECT_TRUE(hits_at(5, LayerMask::Of(0))) << "the other box kept its layer";

  post->SetLayer(0);
  post->transform().SetPosition({0, 0, 1});
  Frames(1);
  EXPECT_TRUE(hits_at(1, LayerMask::Of(0)));
  EXPECT_FALSE(hits_at(1, LayerMask::Of(9)));

  other->SetLayer(3);
  other->SetLayer(4);
  Frames(1);
  EXPECT_FALSE(hits_at(5, LayerMask::Of(3)));
  EXPECT_TRUE(hits_at(5, LayerMask::Of(4)));
  EXPECT_TRUE(hits_at(1, LayerMask::Of(0)));
}

// Several colliders on one object all follow it as it moves, when the first of them is gone and
// when one is added after the others.
TEST_F(Components, EveryColliderOnAnObjectFollowsItsMoves) {
  SceneObject* post = engine.scene().CreateObject("Post");
  Collider* box = post->AddComponent<BoxCollider>();
  auto* ball = post->AddComponent<SphereCollider>();
  ball->SetRadius(0.25f);
  ball->SetCenter({0, 0, 3});
  auto* far = post->AddComponent<BoxCollider>();
  far->SetCenter({0, 0, 6});
  auto hit_at = [&](float x, float z) {
    RaycastHit hit;
    return physics().Raycast({x, 5, z}, Vector3::Down(), hit, 20) ? hit.collider.get() : nullptr;
  };
  for (float x : {2.0f, 4.0f, 6.0f}) {
    SCOPED_TRACE(x);
    if (x == 4) {
      engine.scene().DestroyImmediate(box);  // the first collider goes: the others still move
      box = nullptr;
    }
    if (x == 6) box = post->AddComponent<BoxCollider>();
    post->transform().SetPosition({x, 0, 0});
    Frames(1);
    EXPECT_EQ(hit_at(x, 0), box);
    EXPECT_EQ(hit_at(x, 3), ball);
    EXPECT_EQ(hit_at(x, 6), far);
    EXPECT_EQ(hit_at(x - 2, 3), nullptr) << "nothing left behind";
  }
}

TEST_F(Components, ChildCollidersArePartOfTheBody) {
  SceneObject* tractor = engine.scene().CreateObject("Tractor");
  tractor->transform().SetPosition({0, 5, 0});
  auto* rb = tractor->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  SceneObject* cab = engine.scene().CreateObject("Cab", &tractor->transform());
  cab->transform().SetLocalPosition({0, 0, 2});
  auto* cab_box = cab->AddComponent<BoxCollider>();
  SceneObject* wheel = engine.scene().CreateObject("Wheel", &tractor->transform());
  wheel->transform().SetLocalPosition({0, 0, -2});
  wheel->SetLayer(9);
  wheel->AddComponent<SphereCollider>();
  EXPECT_EQ(cab_box->attached_rigidbody(), rb);
  EXPECT_NEAR(rb->center_of_mass().z, 2.0f * (1 - 0.5236f) / (1 + 0.5236f), 0.01f);  // box and sphere by volume

  RaycastHit hits[5];
  const int n = physics().RaycastNonAlloc({0, 5, -10}, Vector3::Forward(), hits, 100, LayerMask::All());
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider.get(), wheel->GetComponent<SphereCollider>());
  EXPECT_EQ(hits[0].transform.get(), &tractor->transform());
  EXPECT_EQ(hits[1].collider.get(), cab_box);
  EXPECT_EQ(physics().RaycastNonAlloc({0, 5, -10}, Vector3::Forward(), hits, 100, ~LayerMask::Of(9)), 1);
  EXPECT_EQ(hits[0].collider.get(), cab_box);

  rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
  Frames(10);
  EXPECT_GT(tractor->transform().position().z, 0.1f);
  EXPECT_NEAR(cab->transform().position().z, tractor->transform().position().z + 2, 1e-4f);
  std::vector<Collider*> near = physics().OverlapBox(cab->transform().position(), {0.2f, 0.2f, 0.2f});
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], cab_box);
  // Without the body the colliders stay where they are, static.
  engine.scene().DestroyImmediate(rb);
  EXPECT_EQ(cab_box->attached_rigidbody(), nullptr);
  EXPECT_TRUE(physics().CheckBox(cab->transform().position(), {0.2f, 0.2f, 0.2f}));
  // The buffer of the casts above, cast into again: the cab's hit now names no body, and its own
  // transform instead of the tractor's.
  const Vector3 at = cab->transform().position();
  ASSERT_EQ(physics().RaycastNonAlloc(at + Vector3{0, 0, -3}, Vector3::Forward(), hits, 100, ~LayerMask::Of(9)), 1);
  EXPECT_EQ(hits[0].collider.get(), cab_box);
  EXPECT_EQ(hits[0].rigidbody.get(), nullptr);
  EXPECT_EQ(hits[0].transform.get(), &cab->transform());
}

// A body's collider stays where its transform is through moves of the body (by hand and by the
// step), of its own transform on the body, and scales of the body or above it.
TEST_F(Components, ABodysColliderFollowsEveryMoveAndScaleOfItsChain) {
  SceneObject* holder = engine.scene().CreateObject("Holder");
  SceneObject* frame = engine.scene().CreateObject("Frame", &holder->transform());
  frame->transform().SetPosition({0, 5, 0});
  auto* rb = frame->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  SceneObject* arm = engine.scene().CreateObject("Arm", &frame->transform());
  arm->transform().SetLocalPosition({0, 0, 2});
  auto* box = arm->AddComponent<BoxCollider>();
  Frames(1);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"the body teleported", [&] { frame->transform().SetPosition({10, 5, 0}); }},
      {"the collider moved on the body", [&] { arm->transform().SetLocalPosition({0, 0, 4}); }},
      {"the body scaled", [&] { frame->transform().SetLocalScale({1, 1, 2}); }},
      {"the holder above the body scaled", [&] { holder->transform().SetLocalScale({1, 1, 0.5f}); }},
      {"the body stepped", [&] { rb->SetVelocity({0, 0, 5}), Frames(10); }},
      {"the holder moved", [&] { holder->transform().SetPosition({-4, 0, 3}); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    const Vector3 at = arm->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({at.x, at.y, -30}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_NEAR(hit.distance, at.z - 0.5f * arm->transform().lossy_scale().z + 30, 1e-3f);
  }
}

// A collider below a turned and stretched joint on its body is placed where its transform puts it,
// first and after the joint moves on the body.
TEST_F(Components, AColliderBelowATurnedStretchedJointSitsWhereItsTransformIs) {
  SceneObject* frame = engine.scene().CreateObject("Frame");
  frame->transform().SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 20, 0));
  frame->AddComponent<RigidBody>()->SetUseGravity(false);
  SceneObject* joint = engine.scene().CreateObject("Joint", &frame->transform());
  joint->transform().SetLocalPosition({1, 0, 2});
  joint->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
  joint->transform().SetLocalScale({2, 1, 1});
  SceneObject* arm = engine.scene().CreateObject("Arm", &joint->transform());
  arm->transform().SetLocalPosition({0.5f, 0, 0});
  auto* box = arm->AddComponent<BoxCollider>();
  box->SetCenter({0.25f, 0, 0});
  for (const char* when : {"placed", "its joint moved on the body"}) {
    SCOPED_TRACE(when);
    Frames(1);
    const Vector3 c = arm->transform().TransformPoint({0.25f, 0, 0});
    const Vector3 along = arm->transform().rotation() * Vector3::Right();  // stretched twice along it
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({c.x, 20, c.z}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_NEAR(hit.distance, 20 - (c.y + 0.5f), 1e-3f);
    const Vector3 inside = c + along * 0.9f, outside = c + along * 1.1f;
    EXPECT_TRUE(physics().Raycast({inside.x, 20, inside.z}, Vector3::Down(), hit));
    EXPECT_FALSE(physics().Raycast({outside.x, 20, outside.z}, Vector3::Down(), hit));
    joint->transform().SetLocalPosition({-1, 0.5f, 1});
  }
}

TEST_F(Components, JointsComeAndGoWithTheirComponents) {
  SceneObject* lamp = Box("Lamp", {0, 10, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* fixed = lamp->AddComponent<FixedJoint>();
  EXPECT_TRUE(fixed->active());
  Frames(30);
  EXPECT_NEAR(lamp->transform().position().y, 10, 0.02f);
  engine.scene().Destroy(fixed);  // at the end of the frame
  Frames(30);
  EXPECT_LT(lamp->transform().position().y, 9);

  SceneObject* door = Box("Door", {1, 0, 0}, {2, 1, 0.1f}, true);
  SceneObject* post = Box("Post", {0, 0, 0}, {0.1f, 1, 0.1f}, true);
  post->GetComponent<RigidBody>()->SetKinematic(true);
  door->GetComponent<RigidBody>()->SetUseGravity(false);
  auto* hinge = door->AddComponent<HingeJoint>();
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetAxis({0, 1, 0});
  hinge->SetConnectedBody(post->GetComponent<RigidBody>());
  hinge->SetSpring({50, 5, 60});
  hinge->SetUseSpring(true);
  Frames(300);
  EXPECT_NEAR(std::abs(hinge->angle()), 60, 1.5f);
  // A joint whose connected body goes holds nothing, rather than holding to the world.
  engine.scene().DestroyImmediate(post);
  EXPECT_FALSE(hinge->active());
}

// How many transforms of the subtree carry a slot, counted by walking all of it.
int SlotsBelow(const Transform& t) {
  int n = t.physics_slot() >= 0;
  for (const Transform* c : t.children()) n += SlotsBelow(*c);
  return n;
}

void ExpectCountsMatchAWalk(const Transform& t) {
  EXPECT_EQ(t.physics_below(), SlotsBelow(t)) << t.name();
  for (const Transform* c : t.children()) ExpectCountsMatchAWalk(*c);
}

// A move skips the subtrees with nothing physical in them, so the count of what sits below each
// transform must survive every change of the hierarchy and of its physics components; after
// each, the root is moved and every collider must be where its transform is.
TEST_F(Components, WhatSitsBelowATransformIsCountedThroughEveryChange) {
  struct Rig {
    SceneObject *frame, *body, *arm, *tip, *loose, *loose_child;
  };
  auto build = [this] {
    Rig r;
    r.frame = engine.scene().CreateObject("Frame");
    r.body = Box("Body", {0, 5, 0}, {1, 1, 1}, true);
    r.body->GetComponent<RigidBody>()->SetKinematic(true);
    r.arm = engine.scene().CreateObject("Arm");
    r.tip = Box("Tip", {0, 5, 3}, {0.5f, 0.5f, 0.5f}, false);
    r.loose = engine.scene().CreateObject("Loose");
    r.loose_child = Box("LooseChild", {10, 5, 0}, {0.5f, 0.5f, 0.5f}, false);
    r.body->transform().SetParent(&r.frame->transform());
    r.arm->transform().SetParent(&r.body->transform());
    r.tip->transform().SetParent(&r.arm->transform());
    r.loose_child->transform().SetParent(&r.loose->transform());
    return r;
  };
  struct Case {
    const char* name;
    std::function<void(Rig&)> change;
  };
  const Case cases[] = {
      {"collider added below an empty transform after the count",
       [this](Rig& r) {
         SceneObject* late = engine.scene().CreateObject("Late");
         late->transform().SetParent(&r.arm->transform(), false);
         late->transform().SetLocalPosition({0, 0, -2});
         late->AddComponent<SphereCollider>();
       }},
      {"collider added on a transform that had nothing",
       [](Rig& r) { r.arm->AddComponent<SphereCollider>(); }},
      {"subtree with a collider re-parented below the body",
       [&](Rig& r) { r.loose->transform().SetParent(&r.arm->transform()); }},
      {"collider's subtree re-parented out to the root",
       [](Rig& r) { r.arm->transform().SetParent(nullptr); }},
      {"child with a collider destroyed",
       [this](Rig& r) { engine.scene().DestroyImmediate(r.tip); }},
      {"collider component destroyed",
       [this](Rig& r) { engine.scene().DestroyImmediate(r.tip->GetComponent<BoxCollider>()); }},
      {"body disabled and enabled",
       [this](Rig& r) {
         r.body->GetComponent<RigidBody>()->SetEnabled(false);
         Frames(1);
         ExpectCountsMatchAWalk(r.frame->transform());
         r.body->GetComponent<RigidBody>()->SetEnabled(true);
       }},
      {"object deactivated and activated",
       [this](Rig& r) {
         r.body->SetActive(false);
         Frames(1);
         r.body->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r = build();  // beside the rigs of the cases before
    Frames(1);
    ExpectCountsMatchAWalk(r.frame->transform());
    c.change(r);
    Frames(1);
    for (SceneObject* root : {r.frame, r.loose, r.arm}) {
      ExpectCountsMatchAWalk(root->transform());
      root->transform().SetPosition(root->transform().position() + Vector3{0, 0, 7});
    }
    physics().SyncTransforms();
    for (SceneObject* root : {r.frame, r.loose, r.arm}) {
      for (Collider* col : root->GetComponentsInChildren<Collider>(true)) {
        if (!col->id()) continue;
        const Vector3 want = col->transform().position();
        const Vector3 got = physics().world().collider_world_pose(col->id()).position;
        EXPECT_TRUE(Vector3::ApproxEqual(got, want, 1e-4f)) << col->name();
      }
    }
  }
}

}  // namespace
}  // namespace engine
