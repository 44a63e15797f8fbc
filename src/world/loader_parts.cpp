/*
 * Builds a front loader as a chain of jointed bodies, working outward from the machine: the arms
 * hinge on the machine's body, the tool carrier hinges on the arms. Each hinge needs the body
 * before it, which fixes the order of the steps. The joints and settings go to the
 * LoaderController, while the carrier and its hitch point are registered with the machine's
 * VehicleHitches.
 */
#include "world/loader_parts.h"

#include <memory>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/loader_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {

namespace {

using engine::Vector3;

// A hinge on `on` about `axis` at its origin, sprung toward 0 within the limits.
engine::HingeJoint* Hinge(engine::SceneObject& on, engine::RigidBody& to, const Vector3& axis, float lo, float hi,
                          const engine::JointSpring& spring) {
  auto* j = on.AddComponent<engine::HingeJoint>();
  j->SetAxis(axis);
  // The zero anchor makes the object's own origin the pivot, so both callers move the object into
  // place before adding the hinge.
  j->SetAnchor(Vector3::Zero());
  j->SetConnectedBody(&to);
  j->SetLimits(lo, hi);
  j->SetUseLimits(true);
  j->SetSpring(spring);
  j->SetUseSpring(true);
  return j;
}

// The centre is given in the object's own frame, whose origin is the hinge, so it is an offset
// from the pivot.
engine::RigidBody* Body(engine::SceneObject& on, float mass, const Vector3& box, const Vector3& center) {
  auto* rb = on.AddComponent<engine::RigidBody>();
  rb->SetMass(mass);
  auto* c = on.AddComponent<engine::BoxCollider>();
  c->SetSize(box);
  c->SetCenter(center);
  return rb;
}

}  // namespace

engine::SceneObject& AddLoader(engine::Scene& scene, engine::SceneObject& root, const LoaderDefinition& d,
                               VehicleHitches& hitches, VehicleController& vc) {
  engine::SceneObject* loader = scene.CreateObject("FrontLoader", &root.transform());
  auto* lc = loader->AddComponent<LoaderController>();
  loader->AddComponent<engine::NetworkView>();
  auto* renderer = loader->AddComponent<engine::MeshRenderer>();
  // Mesh and material are named after the machine: a root called "A" gives "A/FrontLoader" for
  // both. The root must therefore have its final name before this runs.
  renderer->mesh = root.name() + "/FrontLoader";
  renderer->materials.push_back(std::make_shared<engine::Material>(root.name() + "/FrontLoader"));
  lc->mat = renderer->materials.front();

  // The arms: a body from the pivot to the cross tube just behind the carrier.
  engine::SceneObject* arms = scene.CreateObject("LoaderArms", &loader->transform());
  arms->transform().SetLocalPosition(d.arm_pivot);
  // With carrier_pivot at z = 2 the box is centred at z = 1.5 in the arms' frame.
  engine::RigidBody* arms_rb = Body(*arms, d.arm_mass, d.arm_size, d.carrier_pivot - Vector3(0, 0, 0.5f));
  arms_rb->SetInertiaTensor(d.arm_inertia);
  // The body the hitches already hold is preferred, then the root's own. It is dereferenced on the
  // next line, so one of them must exist by now.
  engine::RigidBody* vehicle_rb = hitches.rb ? hitches.rb.get() : root.GetComponent<engine::RigidBody>();
  // The arms turn about -x and the carrier about +x, so that a positive angle lifts the arms but
  // tips the tool's lip down, as the limits in the definition expect.
  lc->loader_arms_joint = Hinge(*arms, *vehicle_rb, {-1, 0, 0}, d.arm_min, d.arm_max, d.arm_spring);

  // The carrier: the Feeder the tool is fixed to; its plate stands just behind the tool hitch.
  engine::SceneObject* carrier = scene.CreateObject("ToolCarrier", &arms->transform());
  carrier->transform().SetLocalPosition(d.carrier_pivot);
  // The plate is as wide as the arms and centred 0.2 behind the hitch point, which leaves that
  // point clear of the box.
  engine::RigidBody* carrier_rb = Body(*carrier, d.carrier_mass, {d.arm_size.x, 0.5f, 0.1f}, d.tool_hitch - Vector3(0, 0, 0.2f));
  carrier_rb->SetInertiaTensor(d.carrier_inertia);
  lc->bucket_attacher_joint = Hinge(*carrier, *arms_rb, {1, 0, 0}, d.tilt_min, d.tilt_max, d.tilt_spring);
  hitches.Feeder = carrier_rb;

  engine::SceneObject* point = scene.CreateObject("LoaderHitch", &carrier->transform());
  point->transform().SetLocalPosition(d.tool_hitch);
  // The hitch point and its type go into two parallel lists and must be added together, or the
  // later indices no longer match.
  hitches.hitches.emplace_back(point->transform());
  hitches.hitch_types.push_back(d.hitch_type);
  lc->attachment_point = point->transform();

  engine::SceneObject* bar = scene.CreateObject("ZBar", &arms->transform());
  // The bar hangs on the arms, not the carrier, so it rises with the lift but is not carried round
  // by the tool's tilt.
  bar->transform().SetLocalPosition(d.carrier_pivot + Vector3(0, 0.6f, -0.5f));
  lc->z_bar = bar->transform();

  lc->VC = vc;
  lc->loader_speed = d.loader_speed;
  lc->bucket_speed = d.bucket_speed;
  lc->loader_scale = d.loader_scale;
  // The scale is held by both the controller and the hitches; a change to one must be made to the
  // other.
  hitches.loader_scale = d.loader_scale;
  lc->z_bar_max_angle = d.z_bar_max_angle;
  lc->z_bar_max_angle_bucket = d.z_bar_max_angle_bucket;
  lc->loader_angle_move_snow = d.loader_angle_move_snow;
  lc->bucket_angle_fill_snow = d.bucket_angle_fill_snow;
  lc->bucket_angle_dump_snow = d.bucket_angle_dump_snow;
  // Done last, when everything is wired. The arms and carrier go inactive with their parent, but
  // the Feeder and the hitch entry stay registered with the machine.
  if (d.option) loader->SetActive(false);  // fitted by the equipment options
  return *loader;
}

}  // namespace game
