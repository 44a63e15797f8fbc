/*
 * Turns the data of an implement template into components and child objects under the implement's
 * root. The controller is chosen by the kind of work and has to be on the root before the
 * field-work parts are added, because those are fitted to whichever controller is found there.
 * Hinged parts of every sort, from wings to marker arms, are built by the same part-set builder,
 * and the controllers keep references to the results. A separate check tells beforehand whether a
 * template's field-work numbers agree with each other and with the controllers.
 */
#include "world/field_implement_parts.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/hydraulic_implement.h"
#include "vehicles/planter_controller.h"
#include "vehicles/plow_controller.h"
#include "vehicles/sprayer_controller.h"
#include "vehicles/trailer_controller.h"

namespace game {

namespace {

// Slack for float sums: twelve row boxes of 0.76 m need not come out at exactly 9.12 m.
constexpr float kWidthTolerance = 0.01f;  // metres

// The kinds whose templates CheckFieldWork examines; it passes the others without looking at their
// field data.
bool FieldKind(ImplementWork w) {
  return w == ImplementWork::plow || w == ImplementWork::planter || w == ImplementWork::sprayer;
}

// Each volume's object stays at the root's origin and the offset goes into the collider's centre,
// so the boxes are laid out in the implement's own frame and move with it.
std::vector<engine::Ref<engine::Collider>> AddTriggers(engine::Scene& scene, engine::SceneObject& root,
                                                       const std::vector<BoxDefinition>& boxes) {
  std::vector<engine::Ref<engine::Collider>> triggers;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    engine::SceneObject* o = scene.CreateObject(fmt::format("Work_{}", i), &root.transform());
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetCenter(boxes[i].center);
    box->SetSize(boxes[i].size);
    triggers.emplace_back(*box);
  }
  return triggers;
}

// Makes bare child transforms at local positions, in the order given; an empty list gives an empty
// result.
std::vector<engine::Ref<engine::Transform>> AddPoints(engine::Scene& scene, engine::SceneObject& root,
                                                      std::string_view name, const std::vector<engine::Vector3>& at) {
  std::vector<engine::Ref<engine::Transform>> points;
  for (std::size_t i = 0; i < at.size(); ++i) {
    engine::SceneObject* o = scene.CreateObject(fmt::format("{}_{}", name, i), &root.transform());
    o->transform().SetLocalPosition(at[i]);
    points.emplace_back(o->transform());
  }
  return points;
}

// Null stands for a part the template leaves out, so the controller's pointer tells whether the
// implement has it.
HydraulicController* AddOptionalSet(engine::Scene& scene, engine::SceneObject& root, std::string_view name,
                                    std::string_view description, const std::optional<WingDefinition>& part) {
  return part ? AddPartSet(scene, root, name, description, {*part}) : nullptr;
}

// A marker arm and the disc at its end, `reach` out along the arm to the side it swings to.
HydraulicController* AddMarkerArm(engine::Scene& scene, engine::SceneObject& root, std::string_view name,
                                  const WingDefinition& arm, float reach, float side,
                                  std::vector<engine::Ref<engine::Transform>>& markers) {
  HydraulicController* hc = AddPartSet(scene, root, name, "row marker", {arm});
  // The disc hangs from the hinged arm, not from the set, so it swings with it. On the 12-row
  // planter the left arm pivots at x -4.56 and the disc sits another 4.56 m out, so with the arm
  // out it is 9.12 m from the centre, one full working width.
  engine::SceneObject* disc = scene.CreateObject(fmt::format("{}_Disc", name), hc->transforms.front().get());
  disc->transform().SetLocalPosition({side * reach, 0, 0});
  markers.emplace_back(disc->transform());
  return hc;
}

void AddPlanter(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t, PlanterController& p,
                HydraulicController* wings) {
  const FieldWorkDefinition& f = t.field;
  p.triggers = AddTriggers(scene, root, f.triggers);
  p.hcWings = wings;
  p.unfolded = wings == nullptr;  // a rigid planter stands unfolded for good
  p.hcWheels = AddOptionalSet(scene, root, "WheelLift", "wheel lift", f.wheel_lift);
  // Arms come as a pair, left first: the order decides which side each disc is put on. Without a
  // pair both pointers are left alone and no markers are added.
  if (f.marker_arms.size() == 2) {
    p.hcMarkerLeft = AddMarkerArm(scene, root, "MarkerLeft", f.marker_arms[0], f.marker_reach, -1, p.markers);
    p.hcMarkerRight = AddMarkerArm(scene, root, "MarkerRight", f.marker_arms[1], f.marker_reach, 1, p.markers);
  }
  p.is_drill = f.is_drill;
  p.crop_type = static_cast<int>(f.seed);
  p.emmission_rate = f.seed_particles;
}

// As for a planter, the absence of a fold set means the plow counts as unfolded from the start.
// The two suspension values are copied over as the template gives them.
void AddPlow(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t, PlowController& p,
             HydraulicController* wings) {
  const FieldWorkDefinition& f = t.field;
  p.triggers = AddTriggers(scene, root, f.triggers);
  p.hcWings = wings;
  p.unfolded = wings == nullptr;
  p.hcWheels = AddOptionalSet(scene, root, "WheelLift", "wheel lift", f.wheel_lift);
  p.suspension_down = f.suspension_down;
  p.suspension_up = f.suspension_up;
}

// Takes no wing set: the folding of a sprayer's booms is a part set of its own, built here from
// the template's boom fold. A spreader without one gets a null HydraulicA.
void AddSprayer(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t, SprayerController& s) {
  const FieldWorkDefinition& f = t.field;
  s.triggers = AddTriggers(scene, root, f.triggers);
  s.HydraulicA = AddOptionalSet(scene, root, "Booms", "boom fold", f.boom_fold);
  s.beaters = AddPoints(scene, root, "Beater", f.beaters);
  s.toolbar_discs = AddPoints(scene, root, "Disc", f.toolbar_discs);
  s.use_anhydrous_trailer = f.use_anhydrous_trailer;
  s.crop_type = static_cast<int>(f.seed);
}

}  // namespace

// Tanks and buckets need nothing beyond the base controller. A lift leaves the switch and gets the
// HydraulicImplement below it.
ImplementController* AddController(engine::SceneObject& root, ImplementWork work) {
  switch (work) {
    case ImplementWork::tank:
    case ImplementWork::bucket: return root.AddComponent<ImplementController>();
    case ImplementWork::plow: return root.AddComponent<PlowController>();
    case ImplementWork::planter: return root.AddComponent<PlanterController>();
    case ImplementWork::sprayer: return root.AddComponent<SprayerController>();
    case ImplementWork::trailer: return root.AddComponent<TrailerController>();
    case ImplementWork::lift: break;
  }
  return root.AddComponent<HydraulicImplement>();
}

// The lists filled here run in parallel: entry i of the transforms, angles, speeds and progress
// belongs to the same part, so a part must be added to all of them.
HydraulicController* AddPartSet(engine::Scene& scene, engine::SceneObject& root, std::string_view name,
                                std::string_view description, const std::vector<WingDefinition>& parts) {
  engine::SceneObject* set = scene.CreateObject(std::string(name), &root.transform());
  auto* hc = set->AddComponent<HydraulicController>();
  hc->Description = std::string(description);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const WingDefinition& w = parts[i];
    engine::SceneObject* part = scene.CreateObject(fmt::format("{}_{}", name, i), &set->transform());
    part->transform().SetLocalPosition(w.pivot);
    part->transform().SetLocalEulerAngles(w.in_angles);
    hc->transforms.emplace_back(part->transform());
    hc->in_angles.push_back(w.in_angles);
    hc->out_angles.push_back(w.out_angles);
    hc->speed.push_back(w.speed);
  }
  // The command and the progress match the pose set above, where each part already stands at its
  // in angles.
  hc->go_in = true;
  hc->progress.assign(parts.size(), 1.0f);
  return hc;
}

// The controller on the root decides, not the template's work field. At most one branch runs, and
// a root with none of the three controllers is left unchanged.
void AddFieldWork(engine::Scene& scene, engine::SceneObject& root, const ImplementTemplate& t,
                  HydraulicController* wings) {
  if (auto* p = root.GetComponent<PlanterController>()) AddPlanter(scene, root, t, *p, wings);
  else if (auto* p = root.GetComponent<PlowController>()) AddPlow(scene, root, t, *p, wings);
  else if (auto* s = root.GetComponent<SprayerController>()) AddSprayer(scene, root, t, *s);
}

// Reports only the first problem found. The order matters: the volumes are known to exist and to
// have usable sizes before their total width is compared.
std::string CheckFieldWork(const ImplementTemplate& t) {
  const FieldWorkDefinition& f = t.field;
  if (!FieldKind(t.work)) return {};
  if (f.triggers.empty()) return "a field implement needs work volumes";
  for (std::size_t i = 0; i < f.triggers.size(); ++i) {
    const engine::Vector3& s = f.triggers[i].size;
    // Written as a negated comparison so that NaN fails too; the sum then catches infinity, which
    // is above 0.
    if (!(s.x > 0 && s.y > 0 && s.z > 0) || !std::isfinite(s.x + s.y + s.z))
      return fmt::format("work volume {} needs a size above 0 on every axis", i);
  }
  // The hired worker lays its passes by the working width, so it must be what the volumes cover.
  if (!(t.working_width > 0) || std::fabs(TriggerSpan(f.triggers) - t.working_width) > kWidthTolerance)
    return fmt::format("working width {} m differs from the {} m its work volumes cover", t.working_width,
                       TriggerSpan(f.triggers));
  // The tick is a constant of the controller class, so the template has to repeat it and cannot
  // change it. Sprayers are held to the plow's value.
  const float tick = t.work == ImplementWork::planter ? PlanterController::kWorkTick : PlowController::kWorkTick;
  if (std::fabs(t.work_tick - tick) > 1e-6f) return fmt::format("its work tick must be {} s", tick);
  if (t.work == ImplementWork::planter && t.equipment_type != EquipmentType::planter)
    return "a planter's equipment type must be planter";
  if (t.work == ImplementWork::planter) {
    if (!f.marker_arms.empty() && f.marker_arms.size() != 2) return "a planter has two marker arms or none";
    if (!f.marker_arms.empty() && !(f.marker_reach > 0)) return "marker arms need a reach above 0";
    if (t.capacity <= 0) return "a planter needs a seed tank";
  }
  // A toolbar fed from the trailer may go without a tank of its own, as the 9 m anhydrous toolbar
  // does.
  if (t.work == ImplementWork::sprayer && !f.use_anhydrous_trailer && t.capacity <= 0)
    return "a sprayer without an anhydrous trailer needs a tank";
  return {};
}

}  // namespace game
