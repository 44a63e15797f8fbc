// The farm's tillage, planting and spraying implements, as rows of the implement table.
#include <vector>

#include "world/implement_templates.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

// The hitch height of a carried implement, whose body stands 5 cm above its origin: on the
// tractor's lowered lift (its hitch 0.55 m up) the body rides a little above the ground, which
// its work volumes reach all the same, instead of being dragged along it.
constexpr float kCarriedHitch = 0.45f;

const std::vector<Color> kFieldMain{{0.1f, 0.45f, 0.15f}, {0.75f, 0.1f, 0.08f}, {0.9f, 0.45f, 0.05f}};
const std::vector<Color> kFieldTrim{{0.95f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.15f, 0.15f, 0.15f}};

// Row units of a planter: `rows` boxes of `spacing` across, centred on the implement, `depth`
// long at `z` behind its origin.
std::vector<BoxDefinition> RowUnits(int rows, float spacing, float z, float depth) {
  std::vector<BoxDefinition> units;
  const float first = -spacing * static_cast<float>(rows - 1) / 2;
  for (int i = 0; i < rows; ++i)
    units.push_back({.center = {first + spacing * static_cast<float>(i), 0.3f, z}, .size = {spacing, 0.6f, depth}});
  return units;
}

// Boom or frame sections of `width` each across the given centres.
std::vector<BoxDefinition> Sections(const std::vector<float>& centres, float width, float z, float depth) {
  std::vector<BoxDefinition> boxes;
  for (float x : centres) boxes.push_back({.center = {x, 0.4f, z}, .size = {width, 0.8f, depth}});
  return boxes;
}

// Marker arms folded up over the planter's ends (in) and lying out to each side (out).
std::vector<WingDefinition> MarkerArms(float half_width, float z) {
  return {{.pivot = {-half_width, 0.8f, z}, .in_angles = {0, 0, -90}, .out_angles = {0, 0, 0}, .speed = 2},
          {.pivot = {half_width, 0.8f, z}, .in_angles = {0, 0, 90}, .out_angles = {0, 0, 0}, .speed = 2}};
}

// A wheel lift pivoting the wheel legs down (in, working) from the transport position.
WingDefinition WheelLift(float z) {
  return {.pivot = {0, 0.6f, z}, .in_angles = {-12, 0, 0}, .out_angles = {0, 0, 0}, .speed = 2};
}

}  // namespace

std::vector<ImplementTemplate> FieldImplementTable() {
  return {
      // A rigid three-point field cultivator, 6 m of tines on a bar behind the lift.
      {.path = "Implements/Cultivator_6m",
       .display_name = "Field Cultivator 6 m",
       .price = 14000,
       .mass = 1800,
       .body_size = {6.0f, 0.6f, 2.0f},
       .body_center = {0, 0.35f, -1.0f},
       .equipment_type = EquipmentType::cultivator,
       .hitch_type = HitchType::threept_2,
       .hitch = {0, kCarriedHitch, 0},
       .threept_top = Vector3{0, 1.25f, 0},
       .working_width = 6,
       .work_tick = 0.1f,
       .drag_active_increase = 0.4f,
       .work = ImplementWork::plow,
       .field = {.triggers = Sections({0}, 6, -1.2f, 1.0f)},
       .main_colors = kFieldMain,
       .secondary_colors = kFieldTrim},

      // A drawbar tandem disc: a 3 m middle and two 3 m wings that fold up over it for the road,
      // on a wheel lift that sets the gangs into the ground.
      {.path = "Implements/Disc_9m",
       .display_name = "Tandem Disc 9 m",
       .price = 32000,
       .mass = 5200,
       .body_size = {3.0f, 0.8f, 4.0f},
       .body_center = {0, 0.6f, -0.5f},
       .equipment_type = EquipmentType::cultivator,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.75f, 3.2f},
       .working_width = 9,
       .work_tick = 0.1f,
       .drag_active_increase = 0.3f,
       .axles = {CartAxle(-1.0f, 1.1f, 0.65f, 0.5f)},
       .jack = Vector3{0, 0.2f, 2.7f},
       .wings = {{.pivot = {-1.5f, 0.9f, -0.5f}, .in_angles = {0, 0, -95}, .out_angles = {0, 0, 0}, .speed = 1.2f},
                 {.pivot = {1.5f, 0.9f, -0.5f}, .in_angles = {0, 0, 95}, .out_angles = {0, 0, 0}, .speed = 1.2f}},
       .work = ImplementWork::plow,
       .field = {.triggers = Sections({-3, 0, 3}, 3, -0.8f, 1.0f), .wheel_lift = WheelLift(-1.0f),
                 .suspension_down = 0, .suspension_up = 0.3f},
       .main_colors = kFieldMain,
       .secondary_colors = kFieldTrim},

      // A 12-row corn and soybean planter at 76 cm rows on a folding frame, with row markers that
      // reach to the middle of the next pass.
      {.path = "Implements/Planter_12Row",
       .display_name = "12-Row Planter",
       .price = 58000,
       .capacity = 24000,
       .mass = 4800,
       .body_size = {3.2f, 1.2f, 2.5f},
       .body_center = {0, 0.8f, -0.6f},
       .equipment_type = EquipmentType::planter,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 3.0f},
       .working_width = 9.12f,
       .work_tick = 0.05f,
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 1200,
       .axles = {CartAxle(-0.6f, 1.2f, 0.6f, 0.45f)},
       .jack = Vector3{0, 0.2f, 2.5f},
       .wings = {{.pivot = {-1.6f, 0.9f, -1.2f}, .in_angles = {0, 90, 0}, .out_angles = {0, 0, 0}, .speed = 1},
                 {.pivot = {1.6f, 0.9f, -1.2f}, .in_angles = {0, -90, 0}, .out_angles = {0, 0, 0}, .speed = 1}},
       .work = ImplementWork::planter,
       .field = {.triggers = RowUnits(12, 0.76f, -1.4f, 0.5f), .wheel_lift = WheelLift(-0.6f),
                 .marker_arms = MarkerArms(4.56f, -1.2f), .marker_reach = 4.56f, .seed = CropType::corn,
                 .seed_particles = 40},
       .main_colors = kFieldMain,
       .secondary_colors = kFieldTrim},

      // A rigid 4 m box drill for small grains, hay and soybeans.
      {.path = "Implements/Seed_Drill_4m",
       .display_name = "Seed Drill 4 m",
       .price = 24000,
       .capacity = 8000,
       .mass = 2600,
       .body_size = {4.0f, 1.3f, 2.0f},
       .body_center = {0, 0.9f, -0.5f},
       .equipment_type = EquipmentType::planter,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 2.4f},
       .working_width = 4,
       .work_tick = 0.05f,
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 600,
       .axles = {CartAxle(-0.4f, 1.5f, 0.6f, 0.45f)},
       .jack = Vector3{0, 0.2f, 1.9f},
       .work = ImplementWork::planter,
       .field = {.triggers = Sections({0}, 4, -1.2f, 0.5f), .wheel_lift = WheelLift(-0.4f),
                 .marker_arms = MarkerArms(2.0f, -1.0f), .marker_reach = 2.0f, .is_drill = true,
                 .seed = CropType::wheat, .seed_particles = 25},
       .main_colors = kFieldMain,
       .secondary_colors = kFieldTrim},

      // A trailed sprayer with 24 m booms in three sections that fold along the tank for the road.
      {.path = "Implements/Sprayer_24m",
       .display_name = "Trailed Sprayer 24 m",
       .price = 45000,
       .capacity = 3000,
       .mass = 3800,
       .body_size = {2.5f, 2.0f, 5.0f},
       .body_center = {0, 1.4f, 0},
       .equipment_type = EquipmentType::fert_spreader,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.75f, 3.6f},
       .working_width = 24,
       .work_tick = 0.1f,
       .drag_active_increase = 0.05f,
       .mass_storage_increase = 3000,
       .axles = {CartAxle(-0.5f, 1.0f, 0.95f, 0.8f)},
       .jack = Vector3{0, 0.2f, 3.1f},
       .has_lights = true,
       .work = ImplementWork::sprayer,
       .field = {.triggers = Sections({-8, 0, 8}, 8, -2.8f, 1.0f),
                 .boom_fold = WingDefinition{.pivot = {0, 1.2f, -2.6f}, .in_angles = {0, 0, 0},
                                             .out_angles = {0, 0, 0.5f}, .speed = 0.8f}},
       .main_colors = kFieldMain,
       .secondary_colors = kFieldTrim},

      // A three-point twin-disc fertiliser spreader throwing 12 m.
      {.path = "Implements/Spreader_12m",
       .display_name = "Fertiliser Spreader",
       .price = 6500,
       .capacity = 1500,
       .mass = 450,
       .body_size = {2.2f, 1.2f, 1.4f},
       .body_center = {0, 0.65f, -0.7f},
       .equipment_type = EquipmentType::fert_spreader,
       .hitch_type = HitchType::threept_2,
       .hitch = {0, kCarriedHitch, 0},
       .threept_top = Vector3{0, 1.2f, 0},
       .working_width = 12,
       .work_tick = 0.1f,
       .mass_storage_increase = 1500,
       .work = ImplementWork::sprayer,
       .field = {.triggers = Sections({0}, 12, -5.0f, 1.0f),
                 .beaters = {{-0.4f, 0.4f, -1.2f}, {0.4f, 0.4f, -1.2f}}},
       .main_colors = kFieldMain,
       .secondary_colors = kFieldTrim},

      // A three-point anhydrous toolbar, 9 m of knives, fed from the anhydrous trailer behind it.
      {.path = "Implements/Anhydrous_Toolbar_9m",
       .display_name = "Anhydrous Toolbar 9 m",
       .price = 12000,
       .mass = 1600,
       .body_size = {9.0f, 0.5f, 1.2f},
       .body_center = {0, 0.3f, -0.8f},
       .equipment_type = EquipmentType::fert_spreader,
       .hitch_type = HitchType::threept_2,
       .hitch = {0, kCarriedHitch, 0},
       .threept_top = Vector3{0, 1.2f, 0},
       .working_width = 9,
       .work_tick = 0.1f,
       .drag_active_increase = 0.3f,
       .wagon_hitch = Vector3{0, 0.6f, -1.6f},  // the anhydrous trailer's drawbar
       .work = ImplementWork::sprayer,
       .field = {.triggers = Sections({-3, 0, 3}, 3, -1.0f, 1.0f),
                 .toolbar_discs = {{-3.75f, 0.3f, -1.2f}, {-2.25f, 0.3f, -1.2f}, {-0.75f, 0.3f, -1.2f},
                                   {0.75f, 0.3f, -1.2f}, {2.25f, 0.3f, -1.2f}, {3.75f, 0.3f, -1.2f}},
                 .use_anhydrous_trailer = true},
       .main_colors = kFieldMain,
       .secondary_colors = kFieldTrim},

      // The nurse tank on a running gear that follows the toolbar.
      {.path = "Implements/Anhydrous_Trailer",
       .display_name = "Anhydrous Trailer",
       .price = 9000,
       .capacity = 6000,
       .mass = 1900,
       .body_size = {1.8f, 1.8f, 5.0f},
       .body_center = {0, 1.5f, 0},
       .equipment_type = EquipmentType::anhydrous_trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 3.4f},
       .mass_storage_increase = 3300,
       .axles = {CartAxle(-1.2f, 0.9f, 0.6f, 0.45f)},
       .jack = Vector3{0, 0.2f, 2.9f},
       .work = ImplementWork::tank,
       .main_colors = {{0.92f, 0.92f, 0.9f}}},
  };
}

}  // namespace game
