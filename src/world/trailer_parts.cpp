/*
 * Builds the child objects a trailer's definition asks for and hands them to its
 * TrailerController, and checks such a definition for parts that do not fit together.
 * AddTrailerParts copies the kind switches first, then creates only the parts that are set,
 * leaving the controller's other references alone. It does not call CheckTrailerParts, which reads
 * the template only and returns the first problem it finds.
 */
#include "world/trailer_parts.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/trailer_controller.h"
#include "world/field_implement_parts.h"

namespace game {

namespace {

engine::Transform& Point(engine::Scene& scene, engine::SceneObject& root, const std::string& name,
                         const engine::Vector3& at) {
  engine::SceneObject* o = scene.CreateObject(name, &root.transform());
  o->transform().SetLocalPosition(at);
  return o->transform();
}

void AddHinge(engine::Scene& scene, engine::SceneObject& root, const HingeDefinition& h, TrailerController& tc) {
  // The part gets no position of its own, so pivot and box are given in the trailer's frame: the
  // livestock trailer's ramp turns at z -3 and its box is centred at z -4.
  engine::SceneObject* part = scene.CreateObject("HingedPart", &root.transform());
  auto* body = part->AddComponent<engine::RigidBody>();
  body->SetMass(h.mass);
  auto* box = part->AddComponent<engine::BoxCollider>();
  box->SetCenter(h.part.center);
  box->SetSize(h.part.size);
  auto* hinge = part->AddComponent<engine::HingeJoint>();
  hinge->SetAnchor(h.pivot);
  hinge->SetAxis(h.axis);
  // Looked up here, so the trailer's own rigid body must be added before its parts.
  hinge->SetConnectedBody(root.GetComponent<engine::RigidBody>());
  hinge->SetUseSpring(true);
  hinge->SetSpring({h.spring, h.damper, 0});
  tc.HJa = hinge;
  // The angle is only stored on the controller; no limit is set on the joint here.
  tc.HJa_maxangle = h.max_angle;
}

}  // namespace

void AddTrailerParts(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t,
                     TrailerController& tc) {
  const TrailerDefinition& d = t.trailer;
  tc.is_seedtender = d.seed_tender;
  tc.is_mixer_wagon = d.mixer;
  tc.is_header_trailer = d.header_trailer;
  tc.can_haul_bales = d.haul;
  tc.keep_upright = d.keep_upright;
  tc.max_animals = d.max_animals;
  tc.extension_status = d.folded;
  if (d.hydraulic) tc.HydraulicA = AddPartSet(scene, root, "Hydraulic", "trailer hydraulic", {*d.hydraulic});
  if (d.hinge) AddHinge(scene, root, *d.hinge, tc);
  if (d.outriggers) {
    const engine::Vector3 o = *d.outriggers;
    // The sign of x does not matter: 0.923 or -0.923 both put the left point at -0.923 and the
    // right one at 0.923.
    tc.lowboy_outriggers = {Point(scene, root, "Outrigger_L", {-std::fabs(o.x), o.y, o.z}),
                            Point(scene, root, "Outrigger_R", {std::fabs(o.x), o.y, o.z})};
  }
  if (d.mixer_auger) tc.mixer_auger = Point(scene, root, "MixerAuger", *d.mixer_auger);
  if (d.header_seat) tc.header_trailer_alignment = Point(scene, root, "HeaderSeat", *d.header_seat);
  if (d.load_area) {
    // The area's centre is the object's position, so the box below needs only its size.
    engine::Transform& area = Point(scene, root, "LoadArea", d.load_area->center);
    auto* bounds = area.object().AddComponent<engine::BoxCollider>();
    // Only its place and size are read: it takes no part in the trailer's collisions.
    bounds->SetTrigger(true);
    bounds->SetSize(d.load_area->size);
    bounds->SetEnabled(false);
    tc.trailer_object_bounds = bounds;
  }
  if (d.seedfert_option) {
    engine::SceneObject* tank = scene.CreateObject("SeedFertTank", &root.transform());
    // On top of the body, in the middle: for the gravity wagon 1.7 + 1.6 / 2 = 2.5 above the
    // origin. The tank starts inactive.
    tank->transform().SetLocalPosition({0, t.body_center.y + t.body_size.y / 2, 0});
    tank->SetActive(false);
    tc.trailer_seedfert = tank;
  }
}

std::string CheckTrailerParts(const ImplementTemplate& t) {
  const TrailerDefinition& d = t.trailer;
  // Templates with other work may set none of the parts listed here; the silo filler, whose work
  // is tank, passes because it has no trailer definition.
  if (t.work != ImplementWork::trailer) {
    const bool any = d.seed_tender || d.mixer || d.header_trailer || d.haul || d.keep_upright || d.hydraulic ||
                     d.hinge || d.lowboy_hitch || d.outriggers || d.mixer_auger || d.header_seat || d.load_area || d.max_animals > 0 ||
                     d.seedfert_option;
    return any ? "trailer parts need the trailer's controller" : "";
  }
  if (t.equipment_type != EquipmentType::trailer) return "a trailer's equipment type must be trailer";
  // These rules run one way: a mixer needs a hydraulic, but a hydraulic without a mixer is fine,
  // as on the grain cart.
  if (d.mixer && !d.hydraulic) return "a mixer needs its discharge hydraulic";
  if (d.mixer && !d.mixer_auger) return "a mixer needs its auger";
  if (d.seed_tender && !d.hydraulic) return "a seed tender needs its conveyor hydraulic";
  if (d.header_trailer && !d.header_seat) return "a header trailer needs its header seat";
  if (d.haul && !d.load_area) return "a hauling trailer needs its load area";
  // Written as a negated comparison so that NaN is refused along with 0 and positive angles. The
  // load area's size test below works the same way.
  if (d.hinge && !(d.hinge->max_angle < 0)) return "the hinge's folded angle must be negative";
  if (d.lowboy_hitch && !t.wagon_hitch) return "a lowboy hitch needs the rear hitch point";
  if (d.max_animals < 0) return "max animals must not be negative";
  if (d.load_area && !(d.load_area->size.x > 0 && d.load_area->size.y > 0 && d.load_area->size.z > 0))
    return "the load area needs a size above 0 on every axis";
  return {};
}

}  // namespace game
