#include "world/harvest_templates.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "level/network_spawn_listing.h"
#include "level/template_kind.h"
#include "platform/core/engine.h"
#include "platform/core/layer_mask.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/network_view.h"
#include "platform/net/observed_transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/axle_builder.h"
#include "vehicles/equipment_options.h"
#include "vehicles/header_controller.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/field_implement_parts.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;
using Hay = HayEquipmentController::HayEquipmentType;

// Depth of a folding rake's arms in its frame.
constexpr float kRakeArmZ = -1.15259f;

const std::vector<Color> kMainColors{{0.1f, 0.45f, 0.15f}, {0.75f, 0.1f, 0.08f}};
const std::vector<Color> kSecondColors{{0.95f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.1f}};

AxleDefinition ToolAxle(float z, float half_track, float tire_radius) {
  return {.z = z, .half_track = half_track, .height = 0.6f, .tire_radius = tire_radius,
          .rim_radius = tire_radius * 0.6f, .tire_width = 0.4f, .rim_width = 0.3f, .suspension_distance = 0.15f,
          .spring_force = 6, .brake_force = 0.5f, .ebrake_force = 2, .axle_friction = 0.05f};
}

// `n` volumes side by side across `width`, each `depth` long, centred at z.
std::vector<BoxDefinition> Strip(float width, int n, float z, float depth) {
  std::vector<BoxDefinition> boxes;
  const float w = width / static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    boxes.push_back({{-width / 2 + w * (static_cast<float>(i) + 0.5f), 0.2f, z}, {w, 0.6f, depth}});
  return boxes;
}

std::vector<HarvestTemplate> Table() {
  return {
      // A 9 m grain platform for wheat, soybeans and barley: three cutting volumes ahead of the
      // feeder, a cross auger and a reel.
      {.path = "Implements/Header_Grain_9m",
       .display_name = "9 m Grain Platform",
       .price = 38000,
       .mass = 3200,
       .body_size = {9.2f, 1.2f, 1.8f},
       .body_center = {0, 0.6f, 0.9f},
       .hitch_type = HitchType::header,
       .hitch = {0, 1.0f, 0},
       .header = true,
       .triggers = Strip(9, 3, 1.4f, 1.0f),
       .spinners = {{0, 0.4f, 0.6f}, {0, 1.2f, 1.4f}}},
      // An eight-row corn head, 6 m.
      {.path = "Implements/Header_Corn_8Row",
       .display_name = "8-Row Corn Head",
       .price = 52000,
       .mass = 4100,
       .body_size = {6.2f, 1.2f, 2.4f},
       .body_center = {0, 0.6f, 1.2f},
       .hitch_type = HitchType::header,
       .hitch = {0, 1.0f, 0},
       .header = true,
       .corn_header = true,
       .triggers = Strip(6, 2, 1.8f, 1.2f),
       .spinners = {{0, 0.4f, 0.5f}}},
      // The swather's 5 m cutting bar: it lays one swath behind the middle of the machine.
      {.path = "Implements/Swather_Bar",
       .display_name = "Swather Cutting Bar",
       .price = 16000,
       .mass = 1400,
       .body_size = {5.2f, 0.8f, 1.4f},
       .body_center = {0, 0.4f, 0.7f},
       .hitch_type = HitchType::header,
       .hitch = {0, 0.6f, 0},
       .hay_type = Hay::mower,
       .triggers = Strip(5, 1, 1.0f, 1.0f),
       .outputs = {{0, 0, -4}}},
      // A rigid 3 m disc mower on the three-point lift, cutting beside and behind the tractor.
      {.path = "Implements/Mower_3pt",
       .display_name = "Three-Point Disc Mower",
       .price = 11000,
       .mass = 700,
       .body_size = {3.2f, 0.6f, 1.2f},
       .body_center = {0, 0.3f, -0.8f},
       .hitch_type = HitchType::threept_2,
       .hitch = {0, 0.55f, 0},
       .hay_type = Hay::mower,
       .triggers = Strip(3, 1, -0.9f, 1.0f)},
      // A four-rotor 6 m tedder whose outer rotors fold up for the road.
      {.path = "Implements/Tedder_Folding",
       .display_name = "Four-Rotor Tedder",
       .price = 9000,
       .mass = 800,
       .body_size = {3.0f, 0.8f, 1.6f},
       .body_center = {0, 0.4f, -1.0f},
       .hitch_type = HitchType::threept_2,
       .hitch = {0, 0.55f, 0},
       .hay_type = Hay::tedder,
       .triggers = Strip(6, 2, -1.2f, 1.0f),
       .spinners = {{-2.25f, 0.3f, -1.2f}, {-0.75f, 0.3f, -1.2f}, {0.75f, 0.3f, -1.2f}, {2.25f, 0.3f, -1.2f}},
       .wings = {{.pivot = {-1.5f, 0.7f, -1.0f}, .in_angles = {0, 0, -90}, .out_angles = {0, 0, 0}, .speed = 1.5f},
                 {.pivot = {1.5f, 0.7f, -1.0f}, .in_angles = {0, 0, 90}, .out_angles = {0, 0, 0}, .speed = 1.5f}}},
      // A twin-rotor rake: 6 m gathered into one windrow in the middle, laid behind the rotors'
      // sweep (a windrow inside it would be swept on with the rake, into one cell). The rotors
      // ride on the two sliding arms, out to either side at work.
      {.path = "Implements/Rake_Twin",
       .display_name = "Twin-Rotor Rake",
       .price = 8500,
       .mass = 900,
       .body_size = {3.0f, 0.8f, 1.6f},
       .body_center = {0, 0.4f, -1.2f},
       .hitch_type = HitchType::threept_2,
       .hitch = {0, 0.55f, 0},
       .hay_type = Hay::rake,
       .triggers = Strip(6, 2, -1.4f, 1.0f),
       .outputs = {{0, 0, -3.25f}, {0, 0, -3.25f}},
       .spinners = {{-1.5f, 0.3f, -1.4f}, {1.5f, 0.3f, -1.4f}},
       .wings = {{.pivot = {-1.5f, 0.7f, -1.2f}, .in_angles = {0, 0, -90}, .out_angles = {0, 0, 0}, .speed = 1.5f},
                 {.pivot = {1.5f, 0.7f, -1.2f}, .in_angles = {0, 0, 90}, .out_angles = {0, 0, 0}, .speed = 1.5f}},
       .rake_arms = true},
      // A round baler: a 2 m pick-up, 500 units of hay (about fifty mown cells) to a bale, rolled
      // out through its tailgate.
      {.path = "Implements/Baler_Round",
       .display_name = "Round Baler",
       .price = 34000,
       .mass = 3000,
       .body_size = {2.4f, 2.2f, 2.6f},
       .body_center = {0, 1.3f, 0},
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.5f, 3.2f},
       .hay_type = Hay::baler,
       .capacity = 500,
       .triggers = {{{0, 0.2f, 1.6f}, {2.0f, 0.6f, 1.0f}}},
       .spinners = {{0, 0.4f, 1.5f}},
       .tailgate = WingDefinition{.pivot = {0, 2.3f, -0.9f}, .in_angles = {0, 0, 0}, .out_angles = {-80, 0, 0},
                                  .speed = 2.0f},
       .bale_model_at = {0, 1.2f, -0.3f},
       .axles = {ToolAxle(-0.2f, 1.3f, 0.55f)},
       .jack = Vector3{0, 0.2f, 2.6f}},
      // A square baler: a 2 m pick-up, 250 units to a bale, pushed out along its chute.
      {.path = "Implements/Baler_Square",
       .display_name = "Square Baler",
       .price = 42000,
       .mass = 5200,
       .body_size = {2.6f, 2.0f, 6.0f},
       .body_center = {0, 1.2f, 0},
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.5f, 4.4f},
       .hay_type = Hay::square_baler,
       .capacity = 250,
       .triggers = {{{0, 0.2f, 2.4f}, {2.0f, 0.6f, 1.0f}}},
       .spinners = {{0, 0.4f, 2.3f}},
       .bale_model_at = {0, 1.546f, 0.5f},
       // The tandem axle under the bale chamber, just behind its centre of mass: the drawbar
       // carries little of its weight (with the axles behind the chamber a mid tractor's drawbar
       // took over a tonne and the tractor could hardly move it).
       .axles = {ToolAxle(-0.2f, 1.3f, 0.55f), ToolAxle(-1.4f, 1.3f, 0.55f)},
       .jack = Vector3{0, 0.2f, 3.8f}},
      // A bale spear for the front loader: a frame with its tines forward; it takes the bales
      // whose middle lies within 1.5 m ahead of the frame, 1.6 m across, at the tines' height.
      // Parked it stands on a base 0.8 m deep (on a shallower one a dropped spear could land on
      // its back).
      {.path = "Implements/Tractor_Loader_Bale_Spear",
       .display_name = "Loader Bale Spear",
       .price = 1800,
       .mass = 250,
       .body_size = {1.4f, 0.9f, 0.8f},
       .body_center = {0, 0.45f, 0.15f},
       .hitch_type = HitchType::tractor_loader,
       .hitch = {0, 0.45f, -0.25f},
       .hay_type = Hay::spear,
       .spear_reach = BoxDefinition{{0, 0.5f, 0.9f}, {1.6f, 1.5f, 1.5f}}},
      // The same spear on the three-point lift, its tines to the rear.
      {.path = "Implements/Three_Point_Bale_Spear",
       .display_name = "Three-Point Bale Spear",
       .price = 1500,
       .mass = 220,
       .body_size = {1.4f, 0.9f, 0.8f},
       .body_center = {0, 0.45f, -0.15f},
       .hitch_type = HitchType::threept_3,
       .hitch = {0, 0.3f, 0.25f},
       .hay_type = Hay::spear,
       .spear_reach = BoxDefinition{{0, 0.5f, -0.9f}, {1.6f, 1.5f, 1.5f}}},
      // A bale grapple for the front loader: a back plate, a fork a bale sits on and a top jaw
      // that swings up 70 degrees to open and down onto the bale to hold it. The plate reaches
      // 5 cm below the fork, so parked it stands on the plate with the fork's tips on the ground
      // (a grapple landing flat on its thin fork could be thrown onto its face).
      {.path = "Implements/Tractor_Loader_Bale_Grapple",
       .display_name = "Loader Bale Grapple",
       .price = 3200,
       .mass = 350,
       .body_size = {1.6f, 1.2f, 0.4f},
       .body_center = {0, 0.55f, -0.1f},
       .hitch_type = HitchType::tractor_loader,
       .hitch = {0, 0.5f, -0.3f},
       .hay_type = Hay::loader_grapple,
       .frame = {{{0, 0.1f, 0.75f}, {1.6f, 0.2f, 1.3f}}},
       .jaws = {{.pivot = {0, 1.25f, 0.1f},
                 .box = {{0, 0, 0.6f}, {1.6f, 0.2f, 1.2f}},
                 .mass = 60,
                 .min_angle = -30,
                 .max_angle = 80,
                 .spring = {.spring = 3000, .damper = 150, .target_position = 0}}}},
  };
}

engine::SceneObject* AddPoint(engine::Scene& scene, engine::SceneObject& root, const std::string& name,
                              const Vector3& at) {
  engine::SceneObject* o = scene.CreateObject(name, &root.transform());
  o->transform().SetLocalPosition(at);
  return o;
}

engine::SceneObject* AddBaleModel(engine::Scene& scene, engine::SceneObject& root, const HarvestTemplate& t,
                                  const char* kind) {
  const bool round = t.hay_type == Hay::baler;
  engine::SceneObject* model = AddPoint(scene, root, fmt::format("BaleModel_{}", kind), t.bale_model_at);
  model->AddComponent<engine::MeshRenderer>()->mesh =
      fmt::format("{}/Bale_{}_{}", t.path, round ? "Round" : "Square", kind);
  model->SetActive(false);
  return model;
}

engine::SceneObject* Build(engine::Scene& scene, const HarvestTemplate& t) {
  const ImplementBody body = BuildImplementBody(scene, t.path, t.mass, t.body_size, t.body_center, t.axles);
  engine::SceneObject* root = body.root;

  ImplementController* ic = nullptr;
  HeaderController* header = nullptr;
  HayEquipmentController* hay = nullptr;
  if (t.header) {
    ic = header = root->AddComponent<HeaderController>();
    header->is_corn_header = t.corn_header;
    ic->equipment_type = EquipmentType::harvester;
  } else {
    ic = hay = root->AddComponent<HayEquipmentController>();
    hay->hay_equipment_type = t.hay_type;
    ic->equipment_type = EquipmentType::mower;
  }
  if (t.hitch_type == HitchType::threept_2)
    // A carried tool pitches freely on the lift's hinge, so the back of its frame rests on the
    // ground. It slides on its skids: with friction the corner that touches first on uneven
    // ground would pull the tractor off its line.
    if (auto* frame = root->GetComponent<engine::BoxCollider>()) frame->SetMaterial(engine::PhysicsMaterial::Frictionless());
  ic->hitch_type = t.hitch_type;
  ic->working_width = TriggerSpan(t.triggers);
  ic->max_storage = t.capacity;
  ic->body_smr = body.renderer;
  ic->body_mat = body.renderer->materials.front();
  ic->attachment_rb = body.rb;
  ic->hitch = AddPoint(scene, *root, "Hitch", t.hitch)->transform();
  if (t.jack) {
    engine::SceneObject* jack = AddPoint(scene, *root, "Jack", *t.jack);
    jack->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.4f, 0.3f});
    ic->jack = jack->transform();
    ic->jack_down = t.jack->y;
    ic->jack_up = t.jack->y + 0.4f;
  }

  std::vector<engine::Ref<engine::Collider>> triggers;
  for (std::size_t i = 0; i < t.triggers.size(); ++i) {
    engine::SceneObject* o = AddPoint(scene, *root, fmt::format("Trigger_{}", i), t.triggers[i].center);
    o->SetLayer(engine::kIgnoreRaycastLayer);  // the header's ground probes look through it
    auto* volume = o->AddComponent<engine::BoxCollider>();
    volume->SetSize(t.triggers[i].size);
    volume->SetTrigger(true);
    triggers.emplace_back(volume);
  }
  std::vector<engine::Ref<engine::Transform>> spinners;
  for (std::size_t i = 0; i < t.spinners.size(); ++i)
    spinners.emplace_back(AddPoint(scene, *root, fmt::format("Spinner_{}", i), t.spinners[i])->transform());

  if (header) {
    header->triggers = std::move(triggers);
    if (!spinners.empty()) header->auger = spinners[0];
    if (spinners.size() > 1) header->tine_wheel = spinners[1];
    // The ground probes under the cutter bar: both ends and the middle.
    const float half = t.body_size.x / 2 - 0.2f;
    const float z = t.body_center.z + t.body_size.z / 2 - 0.2f;
    const Vector3 probes[] = {{-half, 0, z}, {0, 0, z}, {half, 0, z}};
    for (std::size_t i = 0; i < 3; ++i)
      header->base_position[i] = AddPoint(scene, *root, fmt::format("Probe_{}", i), probes[i])->transform();
    if (!t.wings.empty()) {
      header->HC = AddPartSet(scene, *root, "Wings", "wing fold", t.wings);
      header->fold = true;
    }
  } else {
    hay->triggers = std::move(triggers);
    hay->hay_wheels = std::move(spinners);
    for (std::size_t i = 0; i < t.outputs.size(); ++i)
      hay->rake_output_locations.emplace_back(
          AddPoint(scene, *root, fmt::format("Output_{}", i), t.outputs[i])->transform());
    if (!t.wings.empty()) {
      // Built folded for the road, and commanded so.
      hay->hcWings = AddPartSet(scene, *root, "Wings", "wing fold", t.wings);
      hay->fold = hay->folded = true;
      hay->unfolded = false;
    }
    if (t.rake_arms) {
      // Each rotor on its arm, so the arms carry them in and out.
      for (std::size_t i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        engine::SceneObject* arm = AddPoint(scene, *root, fmt::format("RakeArm_{}", i), {side * 1.5f, 0, kRakeArmZ});
        hay->rake_arms.emplace_back(arm->transform());
        if (i < hay->hay_wheels.size())
          if (engine::Transform* rotor = hay->hay_wheels[i].get()) rotor->SetParent(&arm->transform(), true);
      }
    }
    if (t.tailgate) hay->baler_hatch = AddPartSet(scene, *root, "Tailgate", "tailgate", {*t.tailgate});
    for (std::size_t i = 0; i < t.frame.size(); ++i) {
      engine::SceneObject* part = AddPoint(scene, *root, fmt::format("Frame_{}", i), t.frame[i].center);
      part->AddComponent<engine::BoxCollider>()->SetSize(t.frame[i].size);
    }
    if (t.spear_reach) {
      engine::SceneObject* reach = AddPoint(scene, *root, "SpearReach", t.spear_reach->center);
      reach->SetLayer(engine::kIgnoreRaycastLayer);
      auto* box = reach->AddComponent<engine::BoxCollider>();
      box->SetSize(t.spear_reach->size);
      box->SetTrigger(true);
      hay->spear_bale_bounds = box;
    }
    for (std::size_t i = 0; i < t.jaws.size() && i < 2; ++i) {
      const JawDefinition& d = t.jaws[i];
      engine::SceneObject* jaw = AddPoint(scene, *root, fmt::format("Jaw_{}", i), d.pivot);
      auto* jaw_body = jaw->AddComponent<engine::RigidBody>();
      jaw_body->SetMass(d.mass);
      auto* solid = jaw->AddComponent<engine::BoxCollider>();
      solid->SetCenter(d.box.center);
      solid->SetSize(d.box.size);
      auto* hinge = jaw->AddComponent<engine::HingeJoint>();
      hinge->SetAxis(d.axis);
      hinge->SetLimits(d.min_angle, d.max_angle);
      hinge->SetUseLimits(true);
      hinge->SetSpring(d.spring);
      hinge->SetUseSpring(true);
      hinge->SetConnectedBody(body.rb);
      (i == 0 ? hay->grapple_HJa : hay->grapple_HJb) = hinge;
    }
    if (hay->is_baler()) {
      hay->round_bale_ref_hay = AddBaleModel(scene, *root, t, "Hay");
      hay->round_bale_ref_straw = AddBaleModel(scene, *root, t, "Straw");
      hay->crop_type = static_cast<int>(CropType::hay_mound_dry);
    }
  }

  FinishImplement(*root, *ic, t.path, t.display_name, t.price, kMainColors, kSecondColors,
                  {t.path, t.body_size, t.body_center, t.axles});
  return root;
}

bool Positive(float f) { return std::isfinite(f) && f > 0; }

}  // namespace

std::string CheckHarvestTemplate(const HarvestTemplate& t) {
  if (!t.path.starts_with("Implements/")) return "its path must start with \"Implements/\"";
  if (t.display_name.empty()) return "it has no display name";
  if (!Positive(t.mass)) return fmt::format("mass {} must be above 0", t.mass);
  if (!Positive(t.body_size.x) || !Positive(t.body_size.y) || !Positive(t.body_size.z))
    return "the body's box needs a size above 0 on every axis";
  const bool carrier = !t.header && (t.hay_type == Hay::spear || t.hay_type == Hay::loader_grapple ||
                                     t.hay_type == Hay::wheel_loader_grapple);
  if (t.triggers.empty() && !carrier) return "it has no work volume";
  if (!t.header && t.hay_type == Hay::spear && !t.spear_reach) return "a bale spear needs its reach";
  if (t.spear_reach && (!Positive(t.spear_reach->size.x) || !Positive(t.spear_reach->size.y) ||
                        !Positive(t.spear_reach->size.z)))
    return "the spear's reach has no size";
  if (t.jaws.size() > 2) return "a grapple has at most two jaws";
  for (const JawDefinition& j : t.jaws)
    if (!Positive(j.mass) || j.min_angle > j.max_angle) return "a jaw needs a mass above 0 and limits in order";
  for (const BoxDefinition& b : t.triggers)
    if (!Positive(b.size.x) || !Positive(b.size.y) || !Positive(b.size.z)) return "a work volume has no size";
  const bool baler = !t.header && (t.hay_type == Hay::baler || t.hay_type == Hay::square_baler);
  if (baler != (t.capacity > 0)) return "a baler, and only a baler, needs a load per bale above 0";
  if (!t.header && t.hay_type == Hay::rake && t.outputs.size() != t.triggers.size())
    return "a rake needs one windrow point per work volume";
  // A windrow point inside a work volume's sweep is swept on again, so the rake would roll the
  // whole windrow along into one cell.
  for (const Vector3& out : t.outputs)
    for (const BoxDefinition& b : t.triggers)
      if (std::abs(out.x - b.center.x) <= b.size.x / 2 + 1 && std::abs(out.z - b.center.z) <= b.size.z / 2 + 1)
        return "a windrow point lies within a metre of a work volume";
  if (t.rake_arms && (t.hay_type != Hay::rake || t.wings.empty())) return "only a folding rake has sliding arms";
  if (!t.header && t.hay_type == Hay::baler && !t.tailgate) return "a round baler needs a tailgate";
  if (t.header && t.hitch_type != HitchType::header) return "a combine header hangs on a header hitch";
  return {};
}

const std::vector<HarvestTemplate>& HarvestTemplates() {
  static const std::vector<HarvestTemplate> table = Table();
  return table;
}

void RegisterHarvestTemplates(engine::Engine& engine) {
  for (const HarvestTemplate& t : HarvestTemplates()) {
    if (const std::string fault = CheckHarvestTemplate(t); !fault.empty()) {
      engine::log::Error("Implement template \"{}\" refused: {}", t.path, fault);
      continue;
    }
    engine.templates().Register({.path = t.path,
                                 .kind = std::string(template_kind::kImplement),
                                 .display_name = t.display_name,
                                 .price = t.price,
                                 .capacity = t.capacity,
                                 .mass = t.mass,
                                 .factory = [t](engine::Scene& scene) { return Build(scene, t); }});
  }
}

}  // namespace game
