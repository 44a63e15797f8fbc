/*
 * Turns implement table entries into spawnable scene objects. The table is put together once from
 * the entries here and those of the field and trailer tables, then each entry is checked and
 * registered with a factory that holds its own copy. When the factory runs, it builds the body,
 * adds the controller that the entry's work calls for, hangs the optional parts on the root and
 * finishes with identity, colours and network components. The building code leans on the earlier
 * check and does not test its values again.
 */
#include "world/implement_templates.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "level/network_spawn_listing.h"
#include "level/template_kind.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/network_view.h"
#include "platform/net/observed_transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/axle_builder.h"
#include "vehicles/equipment_options.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/hydraulic_implement.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/bucket_parts.h"
#include "world/farm_loading_triggers.h"
#include "world/farm_loading_zones.h"
#include "world/field_implement_parts.h"
#include "world/trailer_parts.h"
#include "world/vehicle_visibility.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

// Paint of the farm's two brands: the green and yellow set and the red and black one.
const std::vector<Color> kMainColors{{0.1f, 0.45f, 0.15f}, {0.75f, 0.1f, 0.08f}};
// Paired with kMainColors by index: 0 is green with yellow, 1 is red with near-black. Keep both
// lists equally long and in the same order; the template check compares their lengths but can't
// notice a swap.
const std::vector<Color> kSecondColors{{0.95f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.1f}};

// Designated initialisers must follow the member order of ImplementTemplate, and members left out
// keep their defaults. Positions are in the implement's own frame: the three-point cultivator's
// box, centred at z -0.9 and 1.8 deep, runs from 0 back to -1.8, while the buckets reach forward
// from 0. Entries here with a load use equal capacity and mass_storage_increase, so one unit
// weighs 1 kg.
std::vector<ImplementTemplate> ImplementTable() {
  std::vector<ImplementTemplate> table{
      // A rigid three-point cultivator, 3 m of tines, carried on the tractor's lift.
      {.path = "Implements/Cultivator_3pt",
       .display_name = "Three-Point Field Cultivator",
       .price = 9500,
       .mass = 1100,
       .body_size = {3.0f, 0.6f, 1.8f},
       .body_center = {0, 0.3f, -0.9f},
       .equipment_type = EquipmentType::cultivator,
       .hitch_type = HitchType::threept_2,
       .hitch = {0, 0.55f, 0},
       .working_width = 3,
       .work_tick = 0.1f,
       .drag_active_increase = 1.5f,
       .main_colors = kMainColors,
       .secondary_colors = kSecondColors},

      // A folding three-point cultivator: a 2.5 m middle and two 2.25 m wings that fold up to
      // stand over it for the road, 7 m of work unfolded.
      {.path = "Implements/Cultivator_Folding_3pt",
       .display_name = "Folding Field Cultivator",
       .price = 21000,
       .mass = 2300,
       .body_size = {2.5f, 0.7f, 2.2f},
       .body_center = {0, 0.35f, -1.1f},
       .equipment_type = EquipmentType::cultivator,
       .hitch_type = HitchType::threept_2,
       .hitch = {0, 0.55f, 0},
       .working_width = 7,
       .work_tick = 0.1f,
       .drag_active_increase = 2.0f,
       .wings = {{.pivot = {-1.25f, 0.6f, -1.1f}, .in_angles = {0, 0, -95}, .out_angles = {0, 0, 0}, .speed = 1.5f},
                 {.pivot = {1.25f, 0.6f, -1.1f}, .in_angles = {0, 0, 95}, .out_angles = {0, 0, 0}, .speed = 1.5f}},
       .main_colors = kMainColors,
       .secondary_colors = kSecondColors},

      // A skid-steer's material bucket, 1.8 m wide, on its quick-attach plate.
      {.path = "Implements/Bucket_SkidSteer",
       .display_name = "Skid-Steer Bucket",
       .price = 1800,
       .capacity = 900,
       .mass = 350,
       .body_size = {1.8f, 0.7f, 0.9f},
       .body_center = {0, 0.35f, 0.45f},
       .equipment_type = EquipmentType::log_grapple,
       .hitch_type = HitchType::skidsteer,
       .hitch = {0, 0.4f, 0},
       .working_width = 1.8f,
       .mass_storage_increase = 900,
       .work = ImplementWork::bucket,
       .main_colors = kMainColors},

      // A three-point manure pump: its intake at its back draws the farm's pits (the hog barns'
      // first, then the feedlot's) into a tanker backed against it.
      {.path = "Implements/Slurry_Pump",
       .display_name = "Manure Pump",
       .price = 6500,
       .mass = 600,
       .body_size = {1.2f, 1.0f, 1.2f},
       .body_center = {0, 0.5f, -0.6f},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::threept_2,
       .hitch = {0, 0.55f, 0},
       .work = ImplementWork::tank,
       .manure = ManureWork::pump,
       .main_colors = kMainColors},

      // A drawbar liquid manure tanker of 12,000 units, filled and emptied at its back.
      {.path = "Implements/Slurry_Tanker",
       .display_name = "Liquid Manure Tanker",
       .price = 24000,
       .capacity = 12000,
       .mass = 3800,
       .body_size = {2.4f, 2.0f, 5.0f},
       .body_center = {0, 1.8f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.75f, 4.2f},
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 12000,
       .axles = {CartAxle(-0.4f, 1.1f, 1.0f, 0.85f)},
       .jack = Vector3{0, 0.2f, 3.6f},
       .jack_lift = 0.45f,
       .has_lights = true,
       .work = ImplementWork::tank,
       .manure = ManureWork::tanker,
       .main_colors = kMainColors,
       .secondary_colors = kSecondColors},

      // A drawbar solid manure spreader of 8,000 units, its open box filled by a loader bucket
      // tipped over it.
      {.path = "Implements/Spreader_Manure",
       .display_name = "Manure Spreader",
       .price = 18000,
       .capacity = 8000,
       .mass = 3000,
       .body_size = {2.2f, 1.4f, 5.0f},
       .body_center = {0, 1.5f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.75f, 4.0f},
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 8000,
       .axles = {CartAxle(-0.6f, 1.0f, 1.0f, 0.8f)},
       .jack = Vector3{0, 0.2f, 3.4f},
       .jack_lift = 0.45f,
       .has_lights = true,
       .work = ImplementWork::tank,
       .manure = ManureWork::spreader,
       .main_colors = kMainColors,
       .secondary_colors = kSecondColors},

      // A front loader's material bucket, 2.2 m wide, on the loader's tool carrier.
      {.path = "Implements/Bucket_Loader",
       .display_name = "Front Loader Bucket",
       .price = 2400,
       .capacity = 1200,
       .mass = 420,
       .body_size = {2.2f, 0.75f, 1.0f},
       .body_center = {0, 0.37f, 0.5f},
       .equipment_type = EquipmentType::log_grapple,
       .hitch_type = HitchType::tractor_loader,
       .hitch = {0, 0.4f, 0},
       .working_width = 2.2f,
       .mass_storage_increase = 1200,
       .work = ImplementWork::bucket,
       .main_colors = kMainColors},
  };
  // The loop keeps the returned vector alive until it ends, so its entries can be moved out
  // instead of copied.
  for (ImplementTemplate& t : FieldImplementTable()) table.push_back(std::move(t));
  for (ImplementTemplate& t : TrailerImplementTable()) table.push_back(std::move(t));
  return table;
}

// The order matters: the controller must exist before parts are linked to it, and EquipmentOptions
// exists only after FinishImplement. Optional parts are left out when the template doesn't set
// them.
engine::SceneObject* BuildImplement(engine::Scene& scene, const ImplementTemplate& t) {
  const ImplementBody body = BuildImplementBody(scene, t.path, t.mass, t.body_size, t.body_center, t.axles);
  engine::SceneObject* root = body.root;
  engine::RigidBody* rb = body.rb;
  engine::MeshRenderer* renderer = body.renderer;
  // t.work picks the controller's class, and the dynamic_casts further down depend on that choice
  // to decide which links and trailer parts this implement gets.
  ImplementController* ic = AddController(*root, t.work);
  ic->equipment_type = t.equipment_type;
  ic->hitch_type = t.hitch_type;
  ic->working_width = t.working_width;
  ic->work_tick = t.work_tick;
  ic->max_storage = t.capacity;
  ic->drag_active_increase = t.drag_active_increase;
  ic->mass_storage_increase = t.mass_storage_increase;
  ic->has_lights = t.has_lights;
  ic->body_smr = renderer;
  // front() needs a non-empty list; BuildImplementBody has just pushed the body material.
  ic->body_mat = renderer->materials.front();
  ic->attachment_rb = rb;
  engine::SceneObject* hitch = scene.CreateObject("Hitch", &root->transform());
  hitch->transform().SetLocalPosition(t.hitch);
  ic->hitch = hitch->transform();
  if (t.threept_top) {
    engine::SceneObject* top = scene.CreateObject("TopLink", &root->transform());
    top->transform().SetLocalPosition(*t.threept_top);
    ic->threept_top = top->transform();
  }
  if (t.wagon_hitch) {
    // The object's name carries meaning here: it marks a rear hitch meant for a lowboy deck. The
    // controller's wagon_hitch link is set the same way for both names.
    const char* name = t.trailer.lowboy_hitch ? "lowboy_hitch" : "WagonHitch";
    engine::SceneObject* rear = scene.CreateObject(name, &root->transform());
    rear->transform().SetLocalPosition(*t.wagon_hitch);
    ic->wagon_hitch = rear->transform();
  }
  if (t.jack) {
    engine::SceneObject* jack = scene.CreateObject("Jack", &root->transform());
    jack->transform().SetLocalPosition(*t.jack);
    auto* foot = jack->AddComponent<engine::BoxCollider>();
    foot->SetSize({0.3f, 0.4f, 0.3f});
    ic->jack = jack->transform();
    // Both are local heights, the template giving the lowered one. The slurry tanker's jack at y
    // 0.2 with a lift of 0.45 moves between 0.2 and 0.65.
    ic->jack_down = t.jack->y;
    ic->jack_up = t.jack->y + t.jack_lift;
  }
  // The load starts as a thin slab low in the body box, and the controller receives the position
  // and scale for a full one. For the slurry tanker, 2 m high and centred at y 1.8, the slab sits
  // at 1.0 and the full position is 2.7, both inside the box's 0.8 to 2.8. The factor 0.9 keeps
  // the load's sides within the body's.
  if (t.capacity > 0) {
    engine::SceneObject* load = scene.CreateObject("Load", &root->transform());
    load->transform().SetLocalPosition(t.body_center - Vector3(0, t.body_size.y * 0.4f, 0));
    load->transform().SetLocalScale({t.body_size.x * 0.9f, 0.05f, t.body_size.z * 0.9f});
    ic->grain_texture = load->transform();
    ic->grain_max_pos = t.body_center + Vector3(0, t.body_size.y * 0.45f, 0);
    ic->grain_max_scale = {t.body_size.x * 0.9f, t.body_size.y * 0.9f, t.body_size.z * 0.9f};
  }
  // Stays null for an implement without folding wings. The same set goes to the
  // HydraulicImplement, if the controller is one, and to the field work.
  HydraulicController* wings = t.wings.empty() ? nullptr : AddPartSet(scene, *root, "Wings", "wing fold", t.wings);
  if (auto* tool = dynamic_cast<HydraulicImplement*>(ic)) tool->hcWings = wings;
  AddFieldWork(scene, *root, t, wings);
  if (auto* tc = dynamic_cast<TrailerController*>(ic)) AddTrailerParts(scene, *root, t, *tc);
  if (t.work == ImplementWork::bucket) AddBucket(scene, *root, *ic, t);
  AddTemplateLoadingTriggers(scene, *root, t.path);
  AddManureTrigger(scene, *root, *ic, t);
  AddLivestockTrailerVolume(scene, *root, t);

  FinishImplement(*root, *ic, t.path, t.display_name, t.price, t.main_colors, t.secondary_colors,
                  {t.path, t.body_size, t.body_center, t.axles});
  // Has to follow FinishImplement, which adds the EquipmentOptions component that GetComponent
  // finds here.
  if (t.trailer.seedfert_option) root->GetComponent<EquipmentOptions>()->trailer_seedfert = true;
  return root;
}

// The finite test is there for infinity, which would pass a plain comparison; NaN fails both
// tests.
bool Positive(float f) { return std::isfinite(f) && f > 0; }

}  // namespace

AxleDefinition CartAxle(float z, float half_track, float height, float tire_radius) {
  return {.z = z, .half_track = half_track, .height = height, .tire_radius = tire_radius,
          .rim_radius = tire_radius * 0.6f, .tire_width = 0.6f, .rim_width = 0.5f, .suspension_distance = 0.15f,
          .spring_force = 6, .brake_force = 0.5f, .ebrake_force = 2, .axle_friction = 0.05f};
}

// Measures from the leftmost edge to the rightmost, so gaps count and overlaps don't add up. Two
// boxes 1 m wide centred at x -2 and 2 give 5, from -2.5 to 2.5.
float TriggerSpan(const std::vector<BoxDefinition>& triggers) {
  if (triggers.empty()) return 0;
  // Both limits start on an edge of the first box and not at 0, which would stretch the span to
  // the centre line: a lone box from 1 to 3 must give 2, not 3. The loop's first pass brings hi to
  // the right edge.
  float lo = triggers.front().center.x - triggers.front().size.x / 2, hi = lo;
  for (const BoxDefinition& b : triggers) {
    lo = std::min(lo, b.center.x - b.size.x / 2);
    hi = std::max(hi, b.center.x + b.size.x / 2);
  }
  return hi - lo;
}

ImplementBody BuildImplementBody(engine::Scene& scene, const std::string& path, float mass, const Vector3& size,
                                 const Vector3& center, const std::vector<AxleDefinition>& axles) {
  // Drops the part up to the first slash, so "Implements/Cultivator_3pt" becomes "Cultivator_3pt".
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  engine::SceneObject* root = scene.CreateObject(path.substr(path.find('/') + 1));
  root->SetTag("Implement");
  auto* rb = root->AddComponent<engine::RigidBody>();
  rb->SetMass(mass);
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
  auto* renderer = root->AddComponent<engine::MeshRenderer>();
  renderer->mesh = path;
  // Each build makes a Material object of its own, so two implements from one template don't share
  // it.
  renderer->materials.push_back(std::make_shared<engine::Material>(path + "/Body"));
  // An empty axle list means a carried implement, which gets neither wheels nor a VehicleParent.
  if (!axles.empty()) {
    root->AddComponent<VehicleParent>();
    AddAxleWheels(scene, *root, axles, {});
  }
  return {root, rb, renderer};
}

// Expects a root whose controller is already in place and which has no EquipmentOptions yet, as it
// adds that component itself. Other templates' builders can share it because it takes plain values
// instead of an ImplementTemplate.
void FinishImplement(engine::SceneObject& root, ImplementController& ic, const std::string& path,
                     const std::string& display_name, int price, const std::vector<Color>& main_colors,
                     const std::vector<Color>& secondary_colors, const MachineShape& shape) {
  auto* eo = root.AddComponent<EquipmentOptions>();
  eo->EquipmentTag = eo->ResourcePath = path;
  eo->EquipmentName = display_name;
  eo->base_cost = price;
  eo->main_colors = main_colors;
  eo->secondary_colors = secondary_colors;
  // Options and controller point at each other, so both links must change together. They and the
  // colour lists are set before SetColor is called.
  eo->IC = ic;
  ic.EO = eo;
  eo->SetColor(0);
  AddMachineVisibility(root, shape);
  root.AddComponent<engine::NetworkView>();
  root.AddComponent<engine::ObservedTransform>();
  root.AddComponent<NetworkSpawnListing>()->kind = NetworkSpawnListing::Kind::implement;
}

// Stops at the first fault, so a template with several shows them one at a time. The basic values
// come first, then axles and wings, and last the field-work and trailer checks. Axle and wing
// numbers in the messages count from 0.
std::string CheckImplementTemplate(const ImplementTemplate& t) {
  if (!t.path.starts_with("Implements/")) return "its path must start with \"Implements/\"";
  if (t.display_name.empty()) return "it has no display name";
  if (!Positive(t.mass)) return fmt::format("mass {} must be above 0", t.mass);
  if (!Positive(t.body_size.x) || !Positive(t.body_size.y) || !Positive(t.body_size.z))
    return "the body's box needs a size above 0 on every axis";
  if (!Positive(t.work_tick)) return fmt::format("work tick {} must be above 0", t.work_tick);
  // Zero is allowed for both; a capacity of 0 makes BuildImplement leave out the load object.
  if (t.capacity < 0 || t.price < 0) return "capacity and price must not be negative";
  // FinishImplement applies colour set 0 to every implement, so at least one must exist. The
  // second list may be empty, as it is for the buckets and the pump.
  if (t.main_colors.empty()) return "it has no colour set";
  if (!t.secondary_colors.empty() && t.secondary_colors.size() != t.main_colors.size())
    return "its second colours must pair with its main colours";
  for (std::size_t i = 0; i < t.axles.size(); ++i) {
    const AxleDefinition& a = t.axles[i];
    // A rim as large as its tyre still passes; only a larger one is refused.
    if (!Positive(a.tire_radius) || !Positive(a.rim_radius) || a.rim_radius > a.tire_radius)
      return fmt::format("axle {}: tyre and rim radii must be above 0, the rim within the tyre", i);
    if (!Positive(a.suspension_distance) || !Positive(a.half_track))
      return fmt::format("axle {}: suspension distance and half track must be above 0", i);
  }
  // A wing with equal angles would have nowhere to move, and one with a speed of 0 would never get
  // there.
  for (std::size_t i = 0; i < t.wings.size(); ++i)
    if (t.wings[i].in_angles == t.wings[i].out_angles || !Positive(t.wings[i].speed))
      return fmt::format("wing {}: its folded and unfolded angles must differ and its speed be above 0", i);
  if (std::string fault = CheckFieldWork(t); !fault.empty()) return fault;
  return CheckTrailerParts(t);
}

// Built on the first call and shared afterwards, so references to it stay valid while the program
// runs. Don't call it from another file's static initialiser: the entries copy kMainColors and
// kSecondColors, which might not be constructed yet.
const std::vector<ImplementTemplate>& ImplementTemplates() {
  static const std::vector<ImplementTemplate> table = ImplementTable();
  return table;
}

// The check runs once here, before the registry sees the entry, and not at each spawn. A template
// that passes returns whatever Register reports.
bool RegisterImplementTemplate(engine::TemplateRegistry& templates, const ImplementTemplate& t) {
  if (const std::string fault = CheckImplementTemplate(t); !fault.empty()) {
    engine::log::Error("Implement template \"{}\" refused: {}", t.path, fault);
    return false;
  }
  // The factory captures t by value because it runs later, when the caller's template may be gone.
  return templates.Register({.path = t.path,
                             .kind = std::string(template_kind::kImplement),
                             .display_name = t.display_name,
                             .price = t.price,
                             .capacity = t.capacity,
                             .mass = t.mass,
                             .factory = [t](engine::Scene& scene) { return BuildImplement(scene, t); }});
}

// The results are ignored on purpose of the loop: a refused entry is logged and the ones after it
// still get registered.
void RegisterImplementTemplates(engine::Engine& engine) {
  for (const ImplementTemplate& t : ImplementTemplates()) RegisterImplementTemplate(engine.templates(), t);
}

}  // namespace game
