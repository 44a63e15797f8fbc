#include "world/vehicle_templates.h"

#include <algorithm>

#include <fmt/format.h>

#include "level/network_spawn_listing.h"
#include "level/template_kind.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/network_view.h"
#include "save/gift_vehicle.h"
#include "vehicles/equipment_options.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/equipment_options.h"
#include "vehicles/loader_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_look.h"
#include "vehicles/vehicle_identity.h"
#include "world/farm_loading_triggers.h"
#include "world/machine_tank.h"
#include "vehicles/vehicle_layers.h"
#include "vehicles/vehicle_rules.h"
#include "world/vehicle_cab_parts.h"
#include "world/vehicle_spawn.h"
#include "world/vehicle_visibility.h"
#include "world/world_tuning.h"

namespace game {

namespace {

using engine::AnimationCurve;

// Layer of the wheels' hard colliders when the game has not named one.
constexpr int kIgnoreWheelCastLayer = 9;

// Tyre grip by slip: a steep rise to the peak, then a gentle fall as the tyre slides.
AnimationCurve ForwardGrip() {
  return AnimationCurve({{0, 0, 30, 30}, {0.05f, 1, 0, 0}, {0.4f, 0.85f, -0.2f, -0.2f}, {2, 0.75f, 0, 0}});
}
AnimationCurve SidewaysGrip() {
  return AnimationCurve({{0, 0, 40, 40}, {0.04f, 1, 0, 0}, {0.4f, 0.8f, -0.2f, -0.2f}, {2, 0.7f, 0, 0}});
}

// Diesel torque by thousands of rpm: strong low down, falling off at the governed top speed.
AnimationCurve DieselTorque(float peak_k, float top_k) {
  AnimationCurve c;
  c.AddKey(0, 0.55f);
  c.AddKey(peak_k, 1.0f);
  c.AddKey(top_k, 0.85f);
  return c;
}

// The machine's hitches, and its three-point lift carrying those on it.
void AddHitches(engine::Scene& scene, engine::SceneObject& root, const VehicleTemplate& machine) {
  if (machine.hitches.empty() && !machine.loader) return;
  auto* hitches = root.AddComponent<VehicleHitches>();
  engine::Transform* lift_arm = nullptr;
  if (const std::optional<LiftDefinition>& lift = machine.lift) {
    engine::SceneObject* lift_object = scene.CreateObject("ThreePointLift", &root.transform());
    engine::SceneObject* arm = scene.CreateObject("LiftArms", &lift_object->transform());
    arm->transform().SetLocalPosition(lift->pivot);
    arm->transform().SetLocalEulerAngles(lift->lowered_angles);
    auto* hc = lift_object->AddComponent<HydraulicController>();
    hc->Description = "three-point lift";
    hc->transforms = {arm->transform()};
    hc->in_angles = {lift->raised_angles};
    hc->out_angles = {lift->lowered_angles};
    hc->speed = {lift->speed};
    hc->go_out = true;
    hitches->HydraulicA = hc;
    lift_arm = &arm->transform();
  }
  for (std::size_t i = 0; i < machine.hitches.size(); ++i) {
    const HitchDefinition& h = machine.hitches[i];
    engine::Transform* parent = h.on_lift && lift_arm ? lift_arm : &root.transform();
    engine::SceneObject* point = scene.CreateObject(fmt::format("Hitch_{}", i), parent);
    point->transform().SetLocalPosition(h.point);
    hitches->hitches.emplace_back(point->transform());
    hitches->hitch_types.push_back(h.type);
  }
}

std::vector<VehicleTemplate> MachineTable() {
  return {
      // A mid-size two-wheel-drive tractor: small steered front wheels, big driven rear wheels, a
      // stepless transmission (road range about 40 km/h, field range about half). Every machine's
      // power keeps its driven wheels' shares of the drive below 1 at walking pace and sets its
      // pull for its weight (this one: 0-30 km/h in about 7 s); the driven axles' friction is the
      // engine braking (let go at 40 km/h, walking pace in about 9 s).
      {.path = "Vehicles/Tractor_Mid_2WD",
       .display_name = "Mid-Size Tractor 2WD",
       .price = 38000,
       .capacity = 0,
       .definition = {.mass = 4500,
                      .body_size = {1.6f, 1.6f, 4.0f},
                      .body_center = {0, 0.75f, 0.1f},
                      .center_of_mass = {0, 0.35f, 0},
                      .axles = {{.z = 1.3f, .half_track = 0.9f, .height = 0, .tire_radius = 0.55f, .rim_radius = 0.35f,
                                 .suspension_distance = 0.2f, .spring_force = 4.5f, .brake_force = 0.6f,
                                 .forward_friction = 2, .steering = AxleSteering::steered, .steer_degrees = 38},
                                {.z = -1.2f, .half_track = 0.9f, .height = 0.3f, .tire_radius = 0.85f, .rim_radius = 0.6f,
                                 .suspension_distance = 0.2f, .spring_force = 5.3f, .brake_force = 1.0f,
                                 .ebrake_force = 2.0f, .axle_friction = 0.75f, .forward_friction = 2,
                                 .driven = true}},
                      .engine = {.torque_curve = DieselTorque(1.4f, 2.2f), .power = 1.5f},
                      .transmission = ContinuousDefinition{.min_ratio = 3.28f, .max_ratio = 9.85f},
                      .forward_friction_curve = ForwardGrip(),
                      .sideways_friction_curve = SidewaysGrip()},
       .hitches = {{.type = HitchType::threept_2, .point = {0, -0.5f, -0.7f}, .on_lift = true},
                   {.type = HitchType::tongue, .point = {0, 0.1f, -2.4f}}},
       .lift = LiftDefinition{.pivot = {0, 0.45f, -1.9f}, .raised_angles = {30, 0, 0}, .lowered_angles = {0, 0, 0},
                              .speed = 1.5f},
       .machine = {.type = VehicleController::VehicleType::tractor, .max_fuel = 300, .mud_capability = 0.3f,
                   .lights_at = {0, 2.4f, 0.6f}},
       // The front loader option: arms from above the front axle down to a carrier 1.6 m ahead
       // of the front wheels.
       .loader = LoaderDefinition{.hitch_type = HitchType::tractor_loader, .option = true,
                                  .arm_pivot = {0, 1.9f, 0.6f}, .carrier_pivot = {0, -1.4f, 2.8f},
                                  .tool_hitch = {0, 0, 0}, .arm_size = {1.8f, 0.15f, 0.15f}}},


      // A large four-wheel-drive tractor: four equal driven wheels, stepless transmission. The
      // parking brake holds the driveline, so all four wheels.
      {.path = "Vehicles/Tractor_Large_4WD",
       .display_name = "Large Tractor 4WD",
       .price = 145000,
       .capacity = 0,
       .definition = {.mass = 12000,
                      .body_size = {2.0f, 1.8f, 5.0f},
                      .body_center = {0, 0.9f, 0},
                      .center_of_mass = {0, 0.4f, 0.1f},
                      .axles = {{.z = 1.5f, .half_track = 1.0f, .height = 0.2f, .tire_radius = 0.95f, .rim_radius = 0.65f,
                                 .suspension_distance = 0.22f, .brake_force = 1.0f, .ebrake_force = 2.0f,
                                 .axle_friction = 0.55f, .forward_friction = 2, .driven = true,
                                 .steering = AxleSteering::steered,
                                 .steer_degrees = 35},
                                {.z = -1.5f, .half_track = 1.0f, .height = 0.2f, .tire_radius = 0.95f, .rim_radius = 0.65f,
                                 .suspension_distance = 0.22f, .brake_force = 1.0f, .ebrake_force = 2.0f,
                                 .axle_friction = 0.55f, .forward_friction = 2, .driven = true}},
                      .engine = {.torque_curve = DieselTorque(1.3f, 2.1f), .power = 8},
                      .transmission = ContinuousDefinition{.min_ratio = 3.50f, .max_ratio = 10.5f},
                      .forward_friction_curve = ForwardGrip(),
                      .sideways_friction_curve = SidewaysGrip()},
       // The lift takes two-point tools and, with its top link, three-point ones (a bale spear).
       .hitches = {{.type = HitchType::threept_2, .point = {0, -0.5f, -0.7f}, .on_lift = true},
                   {.type = HitchType::tongue, .point = {0, 0.1f, -3.0f}},
                   {.type = HitchType::threept_3, .point = {0, -0.5f, -0.7f}, .on_lift = true}},
       .lift = LiftDefinition{.pivot = {0, 0.45f, -2.5f}, .raised_angles = {30, 0, 0}, .lowered_angles = {0, 0, 0},
                              .speed = 1.5f},
       .machine = {.type = VehicleController::VehicleType::tractor, .max_fuel = 800, .mud_capability = 0.0f,
                   .lights_at = {0, 2.8f, 0.8f}}},


      // A skid-steer loader: four driven wheels on fixed axles, steered by slowing one side. Its tyres
      // grip sideways enough to pivot steadily about the slowed side at full throttle.
      {.path = "Vehicles/SkidSteer_Loader",
       .display_name = "Skid-Steer Loader",
       .price = 32000,
       .capacity = 0,
       .definition = {.mass = 3500,
                      .body_size = {1.5f, 1.4f, 2.6f},
                      .body_center = {0, 0.8f, 0},
                      .center_of_mass = {0, 0.3f, 0},
                      .axles = {{.z = 0.6f, .half_track = 0.8f, .height = 0.2f, .tire_radius = 0.42f, .rim_radius = 0.28f,
                                 .suspension_distance = 0.12f, .brake_force = 1.0f, .ebrake_force = 2.0f,
                                 .forward_friction = 2.0f, .sideways_friction = 1.2f, .driven = true,
                                 .steering = AxleSteering::skid},
                                {.z = -0.6f, .half_track = 0.8f, .height = 0.2f, .tire_radius = 0.42f, .rim_radius = 0.28f,
                                 .suspension_distance = 0.12f, .brake_force = 1.0f, .ebrake_force = 2.0f,
                                 .forward_friction = 2.0f, .sideways_friction = 1.2f, .driven = true,
                                 .steering = AxleSteering::skid}},
                      .engine = {.torque_curve = DieselTorque(1.6f, 2.6f), .power = 12},
                      .transmission = GearboxDefinition{.ratios = {-6.6f, 0, 6.6f}, .start_gear = 1,
                                                        .skid_steer_drive = true},
                      .skidsteering = true,
                      .steer_curve = AnimationCurve::Linear(0, 1, 10, 0.8f),
                      .forward_friction_curve = ForwardGrip(),
                      .sideways_friction_curve = SidewaysGrip()},
       .machine = {.type = VehicleController::VehicleType::tractor, .max_fuel = 100, .mud_capability = 0.2f,
                   .lights_at = {0, 1.9f, 0.4f}},
       // Its loader is the machine: arms pivoting behind the cab, the quick-attach plate ahead of
       // the front wheels.
       .loader = LoaderDefinition{.hitch_type = HitchType::skidsteer, .option = false,
                                  .arm_pivot = {0, 1.6f, -0.7f}, .carrier_pivot = {0, -1.4f, 2.4f},
                                  .tool_hitch = {0, 0, 0}, .arm_size = {1.7f, 0.15f, 0.15f},
                                  .arm_mass = 220, .carrier_mass = 60, .loader_speed = 25, .bucket_speed = 45}},


      // A two-axle grain truck: steered front, driven rear, automatic gearbox topping out near
      // 100 km/h (0-90 in about 32 s). The driven rear grips sideways better than the front, so
      // a full-lock turn at full throttle runs wide instead of spinning round. Its shift threshold
      // puts each gear's downshift a little below its upshift (1 to 4 km/h), so a driver holding
      // a speed at a shift point does not set the gearbox hunting; much higher, and the truck
      // crawls up to the top of a gear before it shifts.
      {.path = "Vehicles/Truck",
       .display_name = "Grain Truck",
       .price = 55000,
       .capacity = 8000,
       .definition = {.mass = 9000,
                      .body_size = {2.3f, 2.2f, 7.5f},
                      .body_center = {0, 1.3f, 0.5f},
                      .center_of_mass = {0, 0.5f, 0.2f},
                      .axles = {{.z = 2.5f, .half_track = 1.0f, .height = 0.3f, .tire_radius = 0.5f, .rim_radius = 0.3f,
                                 .suspension_distance = 0.2f, .brake_force = 1.0f, .forward_friction = 2,
                                 .sideways_friction = 0.7f, .steering = AxleSteering::steered,
                                 .steer_degrees = 35},
                                {.z = -2.0f, .half_track = 0.95f, .height = 0.3f, .tire_radius = 0.5f, .rim_radius = 0.3f,
                                 .suspension_distance = 0.2f, .brake_force = 1.0f, .ebrake_force = 2.0f,
                                 .forward_friction = 2, .sideways_friction = 1.2f, .driven = true}},
                      .engine = {.torque_curve = DieselTorque(1.4f, 2.5f), .power = 2.7f},
                      .transmission = GearboxDefinition{.ratios = {-5.0f, 0, 5.5f, 3.6f, 2.4f, 1.6f, 1.2f, 0.9f},
                                                        .start_gear = 1, .shift_threshold = 0.65},
                      .forward_friction_curve = ForwardGrip(),
                      .sideways_friction_curve = SidewaysGrip()},
       // A drawbar, and above it a gooseneck ball for the lowboy's gooseneck.
       .hitches = {{.type = HitchType::tongue, .point = {0, 0.3f, -3.4f}},
                   {.type = HitchType::semi, .point = {0, 1.0f, -3.5f}}},
       .machine = {.type = VehicleController::VehicleType::truck, .max_fuel = 400, .mud_capability = 0.5f,
                   .lights_at = {0, 2.6f, 3.4f}}},

      // A combine: big driven front wheels under the header, steered rear wheels, a stepless
      // hydrostatic drive (road range about 25 km/h) and a grain tank. Its header comes with the
      // implements.
      {.path = "Vehicles/Combine",
       .display_name = "Combine Harvester",
       .price = 240000,
       .capacity = 9000,
       .definition = {.mass = 14000,
                      .body_size = {2.8f, 2.6f, 7.0f},
                      .body_center = {0, 1.6f, -0.6f},
                      .center_of_mass = {0, 0.6f, 0.3f},
                      .axles = {{.z = 1.6f, .half_track = 1.3f, .height = 0.3f, .tire_radius = 0.85f, .rim_radius = 0.6f,
                                 .suspension_distance = 0.2f, .brake_force = 1.0f, .ebrake_force = 2.0f,
                                 .axle_friction = 0.55f, .forward_friction = 2, .driven = true},
                                {.z = -2.0f, .half_track = 1.1f, .height = 0.3f, .tire_radius = 0.6f, .rim_radius = 0.4f,
                                 .suspension_distance = 0.2f, .brake_force = 0.6f, .forward_friction = 2,
                                 .steering = AxleSteering::steered, .steer_degrees = 38}},
                      .engine = {.torque_curve = DieselTorque(1.3f, 2.1f), .power = 1.3f},
                      .transmission = ContinuousDefinition{.min_ratio = 5.0f, .max_ratio = 12.0f},
                      .forward_friction_curve = ForwardGrip(),
                      .sideways_friction_curve = SidewaysGrip()},
       .hitches = {{.type = HitchType::header, .point = {0, 0.9f, 4.0f}}},
       .machine = {.type = VehicleController::VehicleType::combine, .max_fuel = 1000, .mud_capability = 0.1f,
                   .grain_heap = true, .lights_at = {0, 3.6f, 1.0f}}},

      // A self-propelled swather: driven front wheels under the cutter bar, light steered rear
      // wheels, a stepless drive. Its bar works with the implements.
      {.path = "Vehicles/Swather",
       .display_name = "Self-Propelled Swather",
       .price = 120000,
       .capacity = 0,
       .definition = {.mass = 6000,
                      .body_size = {2.2f, 2.0f, 4.5f},
                      .body_center = {0, 1.2f, -0.3f},
                      .center_of_mass = {0, 0.5f, 0.4f},
                      .axles = {{.z = 1.0f, .half_track = 1.2f, .height = 0.3f, .tire_radius = 0.75f, .rim_radius = 0.5f,
                                 .suspension_distance = 0.2f, .spring_force = 5.3f, .brake_force = 1.0f,
                                 .ebrake_force = 2.0f, .axle_friction = 0.75f, .forward_friction = 2, .driven = true},
                                {.z = -1.8f, .half_track = 1.0f, .height = 0.0f, .tire_radius = 0.45f, .rim_radius = 0.3f,
                                 .suspension_distance = 0.2f, .spring_force = 4.5f, .brake_force = 0.6f,
                                 .forward_friction = 2, .steering = AxleSteering::steered, .steer_degrees = 40}},
                      .engine = {.torque_curve = DieselTorque(1.4f, 2.2f), .power = 1.8f},
                      .transmission = ContinuousDefinition{.min_ratio = 3.28f, .max_ratio = 9.85f},
                      .forward_friction_curve = ForwardGrip(),
                      .sideways_friction_curve = SidewaysGrip()},
       .hitches = {{.type = HitchType::header, .point = {0, 0.7f, 2.6f}}},
       .machine = {.type = VehicleController::VehicleType::swather, .max_fuel = 400, .mud_capability = 0.3f,
                   .lights_at = {0, 2.8f, 0.8f}}},

  };
}

// A combine's lowest feeder target (degrees) and where its straw falls (local to the machine).
constexpr float kHeaderAngleDown = -9;
constexpr engine::Vector3 kStrawOutletAt{0, 0.2f, -5.0f};

// The grain heap in an empty tank and a full one (local to the machine).
constexpr engine::Vector3 kGrainHeapEmptyAt{0, 2.2f, -1.2f};
constexpr engine::Vector3 kGrainHeapEmptyScale{1.0f, 0.05f, 1.0f};
constexpr engine::Vector3 kGrainHeapFullAt{0, 3.0f, -1.2f};
constexpr engine::Vector3 kGrainHeapFullScale{2.4f, 1.2f, 3.0f};

// The machine's own raise and auger buttons (FeederHinge); a combine's tank as its header fills it,
// with the straw outlet behind it.
void AddActionButtons(engine::Scene& scene, engine::SceneObject& root, VehicleController& vc) {
  using VT = VehicleController::VehicleType;
  using M = harvest::FeederMachine;
  auto* feeder = root.AddComponent<FeederHinge>();
  switch (vc.VT) {
    case VT::tractor: feeder->machine = M::tractor; break;
    case VT::truck: feeder->machine = M::truck; break;
    case VT::combine: feeder->machine = M::combine; break;
    case VT::swather: feeder->machine = M::swather; break;
    case VT::forage_harvester: feeder->machine = M::forage_harvester; break;
  }
  feeder->header_angle_down = kHeaderAngleDown;
  if (const VehicleHitches* hitches = root.GetComponent<VehicleHitches>(); hitches && vc.VT == VT::tractor)
    feeder->HydraulicA = hitches->HydraulicA;
  if (vc.VT != VT::combine) return;
  auto* tank = root.AddComponent<MachineTank>();
  tank->vc = vc;
  engine::SceneObject* outlet = scene.CreateObject("StrawOutlet", &root.transform());
  outlet->transform().SetLocalPosition(kStrawOutletAt);
  tank->straw_outlet = outlet->transform();
}

// The game side of a built machine: its work lights, the parts its rules read, and its controller
// with a full share of fuel, linked with its hitches.
void AddMachineParts(engine::Scene& scene, engine::SceneObject& root, const VehicleTemplate& t) {
  const MachineDefinition& m = t.machine;
  auto* vc = root.AddComponent<VehicleController>();
  vc->VT = m.type;
  vc->max_fuel_level = m.max_fuel;
  vc->fuel_level = m.start_fuel * m.max_fuel;
  vc->fuel_consumption_rate = FuelRateFor(m.max_fuel, m.full_load_hours);
  vc->mud_capability = m.mud_capability;
  vc->max_storage = t.capacity;
  vc->vertical_offset = kVehicleSpawnClearance;

  engine::SceneObject* lights = scene.CreateObject("WorkLights", &root.transform());
  lights->transform().SetLocalPosition(m.lights_at);
  lights->SetActive(false);
  vc->lights.emplace_back(lights);
  root.AddComponent<VehicleIdentity>()->VC = vc;
  if (auto* hitches = root.GetComponent<VehicleHitches>()) {
    vc->hitching = hitches;
    hitches->VC = vc->hitch_state();
  }
  AddActionButtons(scene, root, *vc);
  if (m.grain_heap) {
    engine::SceneObject* heap = scene.CreateObject("GrainHeap", &root.transform());
    heap->transform().SetLocalPosition(kGrainHeapEmptyAt);
    heap->transform().SetLocalScale(kGrainHeapEmptyScale);
    vc->grain_texture = heap->transform();
    vc->grain_max_pos = kGrainHeapFullAt;
    vc->grain_max_scale = kGrainHeapFullScale;
  }
}

// The front loader, and for a tractor's option the equipment options that fit it.
void AddLoaderParts(engine::Scene& scene, engine::SceneObject& root, const VehicleTemplate& t) {
  auto* hitches = root.GetComponent<VehicleHitches>();
  auto* vc = root.GetComponent<VehicleController>();
  engine::SceneObject& loader = AddLoader(scene, root, *t.loader, *hitches, *vc);
  if (!t.loader->option) return;
  auto* look = root.AddComponent<VehicleLook>();
  look->Loader = loader;
  look->loader_mat = loader.GetComponent<LoaderController>()->mat;
  auto* eo = root.GetComponent<EquipmentOptions>();
  eo->tractor_loader_attachment = true;
  eo->VC = look;
}

}  // namespace

float GameHourSeconds() { return tuning::kDayLength * 60 / 24; }

float FuelRateFor(float max_fuel, float hours) {
  return hours > 0 ? max_fuel / (kFullLoadFuelFactor * hours * GameHourSeconds()) : 0.0f;
}

const std::vector<VehicleTemplate>& VehicleTemplates() {
  static const std::vector<VehicleTemplate> table = [] {
    std::vector<VehicleTemplate> machines = MachineTable();
    for (VehicleTemplate& m : machines) m.definition.name = m.path;  // the builder's messages name it
    return machines;
  }();
  return table;
}

const VehicleTemplate& GiftVehicleTemplate() {
  // Kept out of the table so that what iterates the dealership's machines does not count it twice.
  static const VehicleTemplate gift = [] {
    const auto& table = VehicleTemplates();
    auto it = std::find_if(table.begin(), table.end(),
                           [](const VehicleTemplate& m) { return m.path == "Vehicles/SkidSteer_Loader"; });
    VehicleTemplate m = *it;
    m.path = m.definition.name = std::string(kGiftVehiclePath);
    m.display_name += " (gift)";
    m.price = 0;  // not on sale, and worth nothing when sold
    return m;
  }();
  return gift;
}

bool RegisterVehicleTemplate(engine::TemplateRegistry& templates, const VehicleTemplate& machine) {
  VehicleDefinition def = machine.definition;
  def.name = machine.path;
  std::string fault = CheckVehicleDefinition(def);
  if (fault.empty() && machine.path.rfind("Vehicles/", 0) != 0) fault = "its path must start with \"Vehicles/\"";
  if (fault.empty() && machine.display_name.empty()) fault = "it has no display name";
  if (!fault.empty()) {
    engine::log::Error("Vehicle template \"{}\" refused: {}", machine.path, fault);
    return false;
  }
  const float mass = def.mass;
  return templates.Register({.path = machine.path,
                             .kind = std::string(template_kind::kVehicle),
                             .display_name = machine.display_name,
                             .price = machine.price,
                             .capacity = machine.capacity,
                             .mass = mass,
                             .factory = [def = std::move(def), machine](engine::Scene& scene) {
                               engine::SceneObject* root = BuildVehicle(scene, def);
                               if (!root) return root;
                               AddMachineVisibility(*root, {def.name, def.body_size, def.body_center, def.axles});
                               // Its view names it in the hitch replays; a copy the network layer
                               // makes of another player's machine lists itself with the level.
                               root->AddComponent<engine::NetworkView>();
                               root->AddComponent<NetworkSpawnListing>();
                               // Its catalogue identity, which the map's equipment panel names
                               // and prices it by.
                               auto* eo = root->AddComponent<EquipmentOptions>();
                               eo->EquipmentTag = eo->ResourcePath = machine.path;
                               eo->EquipmentName = machine.display_name;
                               eo->base_cost = machine.price;
                               AddHitches(scene, *root, machine);
                               AddMachineParts(scene, *root, machine);
                               AddCabParts(scene, *root, def);
                               if (machine.loader) AddLoaderParts(scene, *root, machine);
                               AddTemplateLoadingTriggers(scene, *root, machine.path);

                               return root;
                             }});
}

void RegisterVehicleTemplates(engine::Engine& engine) {
  engine::LayerTable& layers = engine.layers();
  if (layers.NameToLayer(kIgnoreWheelCastLayerName) < 0 && layers.LayerToName(kIgnoreWheelCastLayer).empty())
    layers.SetName(kIgnoreWheelCastLayer, std::string(kIgnoreWheelCastLayerName));
  for (const VehicleTemplate& machine : VehicleTemplates()) RegisterVehicleTemplate(engine.templates(), machine);
  RegisterVehicleTemplate(engine.templates(), GiftVehicleTemplate());
}

}  // namespace game
