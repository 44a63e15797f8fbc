// The farm's trailers, as rows of the implement table: grain carts and wagons, the seed tender,
// the feed mixer and feed wagon, the milk tanker, the silo filler, the header trailer, livestock
// and hauling trailers and the lowboy.
#include <vector>

#include "world/implement_templates.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector3;

const std::vector<Color> kTrailerMain{{0.1f, 0.45f, 0.15f}, {0.75f, 0.1f, 0.08f}};
const std::vector<Color> kTrailerTrim{{0.95f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.1f}};

// An unloading auger swung in along the body for the road (in) and out to the left to unload.
WingDefinition SideAuger(float half_width, float height, float z) {
  return {.pivot = {-half_width, height, z}, .in_angles = {0, 0, 0}, .out_angles = {0, -80, 0}, .speed = 0.8f};
}

}  // namespace

std::vector<ImplementTemplate> TrailerImplementTable() {
  return {
      // A single-axle drawbar grain cart of 15,000 units (about 11 t of grain), on a jack when
      // parked, with an unloading auger folded along its front for the road.
      {.path = "Implements/Grain_Cart",
       .display_name = "Grain Cart",
       .price = 28000,
       .capacity = 15000,
       .mass = 4200,
       .body_size = {2.8f, 1.8f, 5.0f},
       .body_center = {0, 1.9f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.75f, 4.2f},
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 11000,
       .axles = {CartAxle(-0.4f, 1.2f, 1.0f, 0.85f)},
       .jack = Vector3{0, 0.2f, 3.6f},
       .jack_lift = 0.45f,
       .wagon_hitch = Vector3{0, 0.75f, -2.8f},
       .has_lights = true,
       .work = ImplementWork::trailer,
       .trailer = {.hydraulic = SideAuger(1.4f, 2.6f, 2.3f), .folded = true},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A two-axle gravity wagon of 9,000 units (about 6.5 t of grain) that may follow a cart or
      // another wagon; its tank option carries seed and fertiliser for a planter in the field.
      {.path = "Implements/Grain_Wagon",
       .display_name = "Gravity Wagon",
       .price = 12000,
       .capacity = 9000,
       .mass = 2600,
       .body_size = {2.4f, 1.6f, 4.4f},
       .body_center = {0, 1.7f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 3.6f},
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 6500,
       .axles = {CartAxle(1.4f, 1.0f, 0.5f, 0.5f), CartAxle(-1.4f, 1.0f, 0.5f, 0.5f)},
       .wagon_hitch = Vector3{0, 0.7f, -2.5f},
       .has_lights = true,
       .work = ImplementWork::trailer,
       .trailer = {.seedfert_option = true},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A seed tender of 4,000 units with a conveyor that swings out to a planter's tank.
      {.path = "Implements/Seed_Tender",
       .display_name = "Seed Tender",
       .price = 16000,
       .capacity = 4000,
       .mass = 2200,
       .body_size = {2.2f, 1.8f, 4.2f},
       .body_center = {0, 1.6f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 3.4f},
       .mass_storage_increase = 3000,
       .axles = {CartAxle(1.2f, 0.95f, 0.45f, 0.45f), CartAxle(-1.2f, 0.95f, 0.45f, 0.45f)},
       .has_lights = true,
       .work = ImplementWork::trailer,
       .trailer = {.seed_tender = true,
                   .hydraulic = WingDefinition{.pivot = {1.1f, 2.4f, -1.8f}, .in_angles = {0, 0, 0},
                                               .out_angles = {0, 100, 0}, .speed = 0.6f},
                   .folded = true},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A vertical feed mixer of 6,000 units: its auger mixes while it is pulled and started, and
      // its side door opens to discharge meanwhile.
      {.path = "Implements/Feed_Mixer",
       .display_name = "Feed Mixer Wagon",
       .price = 32000,
       .capacity = 6000,
       .mass = 5200,
       .body_size = {2.5f, 2.4f, 4.8f},
       .body_center = {0, 1.8f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 3.8f},
       .drag_active_increase = 0.2f,
       .mass_storage_increase = 5000,
       .axles = {CartAxle(-0.6f, 1.1f, 0.55f, 0.55f)},
       .jack = Vector3{0, 0.2f, 3.2f},
       .work = ImplementWork::trailer,
       .trailer = {.mixer = true,
                   .hydraulic = WingDefinition{.pivot = {1.25f, 1.2f, 1.0f}, .in_angles = {0, 0, 0},
                                               .out_angles = {0, 0, -60}, .speed = 1},
                   .mixer_auger = Vector3{0, 1.4f, 0},
                   .folded = true},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A feed wagon of 8,000 units of feed, filled at the elevator's feed spout or the grain
      // platform; its auger swings out on its right to a feed bin and unloads once it reaches it.
      {.path = "Implements/Feed_Wagon",
       .display_name = "Feed Wagon",
       .price = 21000,
       .capacity = 8000,
       .mass = 3400,
       .body_size = {2.4f, 2.2f, 5.0f},
       .body_center = {0, 1.7f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.75f, 4.2f},
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 6000,
       .axles = {CartAxle(-0.4f, 1.1f, 0.6f, 0.55f)},
       .jack = Vector3{0, 0.2f, 3.6f},
       .jack_lift = 0.45f,
       .has_lights = true,
       .work = ImplementWork::trailer,
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A milk tanker of 10,000 units that takes the dairy's milk at its rear and empties it at
      // the elevator's milk intake.
      {.path = "Implements/Milk_Tanker",
       .display_name = "Milk Tanker",
       .price = 26000,
       .capacity = 10000,
       .mass = 3600,
       .body_size = {2.4f, 2.2f, 6.0f},
       .body_center = {0, 1.8f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.75f, 4.4f},
       .drag_active_increase = 0.1f,
       .mass_storage_increase = 10300,
       .axles = {CartAxle(-0.8f, 1.1f, 0.6f, 0.55f)},
       .jack = Vector3{0, 0.2f, 3.8f},
       .jack_lift = 0.45f,
       .has_lights = true,
       .work = ImplementWork::trailer,
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A silo filler: a blower on its own axle, driven by the tractor it hangs on, that blows the
      // silage tipped into its hopper up into the dairy's silo.
      {.path = "Implements/Silo_Filler",
       .display_name = "Silo Filler",
       .price = 9000,
       .mass = 1400,
       .body_size = {2.2f, 2.0f, 2.4f},
       .body_center = {0, 1.2f, -0.8f},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.6f, 1.8f},
       .axles = {CartAxle(-0.9f, 1.0f, 0.45f, 0.4f)},
       .jack = Vector3{0, 0.2f, 1.3f},
       .work = ImplementWork::tank,
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A header trailer that carries a combine header lengthwise on the road.
      {.path = "Implements/Header_Trailer",
       .display_name = "Header Transport Trailer",
       .price = 7500,
       .mass = 1800,
       .body_size = {1.6f, 0.5f, 9.0f},
       .body_center = {0, 0.6f, -0.5f},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 4.6f},
       .axles = {CartAxle(2.5f, 1.0f, 0.4f, 0.4f), CartAxle(-3.5f, 1.0f, 0.4f, 0.4f)},
       .work = ImplementWork::trailer,
       .trailer = {.header_trailer = true, .header_seat = Vector3{0, 1.2f, -0.5f}},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A livestock trailer for 8 head of cattle (24 pigs), its rear ramp up for the road; a
      // trailer rolled over on its own is stood up again.
      {.path = "Implements/Livestock_Trailer",
       .display_name = "Livestock Trailer",
       .price = 14000,
       .mass = 2400,
       .body_size = {2.3f, 2.1f, 6.0f},
       .body_center = {0, 1.5f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 3.8f},
       .axles = {CartAxle(0.5f, 1.0f, 0.4f, 0.4f), CartAxle(-0.5f, 1.0f, 0.4f, 0.4f)},
       .jack = Vector3{0, 0.2f, 3.3f},
       .has_lights = true,
       .work = ImplementWork::trailer,
       .trailer = {.keep_upright = true,
                   .hinge = HingeDefinition{.pivot = {0, 0.6f, -3.0f}, .axis = {1, 0, 0},
                                            .part = {.center = {0, 0.6f, -4.0f}, .size = {2.0f, 0.1f, 2.0f}},
                                            .mass = 120, .max_angle = -80},
                   .max_animals = 8,
                   .folded = true},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // A flatbed bale wagon: eight round bales or a stack of squares tied down on its deck.
      {.path = "Implements/Bale_Wagon",
       .display_name = "Flatbed Bale Wagon",
       .price = 9500,
       .mass = 2000,
       .body_size = {2.5f, 0.4f, 7.5f},
       .body_center = {0, 1.0f, -0.5f},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::tongue,
       .hitch = {0, 0.7f, 4.2f},
       .axles = {CartAxle(2.2f, 1.0f, 0.45f, 0.45f), CartAxle(-3.0f, 1.0f, 0.45f, 0.45f)},
       .work = ImplementWork::trailer,
       .trailer = {.haul = true, .load_area = BoxDefinition{.center = {0, 1.2f, -0.5f}, .size = {2.5f, 2.0f, 7.5f}}},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // The lowboy's detachable gooseneck, on a truck's gooseneck ball: the deck behind it
      // hitches at its rear. Parked, it rests on its frame.
      {.path = "Implements/Lowboy_Gooseneck_RGN",
       .display_name = "Lowboy Gooseneck",
       .price = 11000,
       .mass = 1800,
       .body_size = {2.6f, 1.4f, 3.0f},
       .body_center = {0, 0.75f, -1.6f},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::semi,
       .hitch = {0, 1.2f, 0},
       .wagon_hitch = Vector3{0, 0.74f, -3.2f},
       .work = ImplementWork::trailer,
       .trailer = {.lowboy_hitch = true},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},

      // The lowboy deck that carries a tractor or a combine: its outriggers swing wide for a
      // wide machine and narrow for the road. A dolly axle under its front carries it parked.
      {.path = "Implements/Lowboy_Deck",
       .display_name = "Lowboy Deck",
       .price = 26000,
       .mass = 6000,
       .body_size = {2.6f, 0.5f, 9.0f},
       .body_center = {0, 0.45f, 0},
       .equipment_type = EquipmentType::trailer,
       .hitch_type = HitchType::trailer_RGN,
       .hitch = {0, 0.9f, 4.8f},
       .axles = {CartAxle(3.0f, 1.0f, 0.4f, 0.4f), CartAxle(-3.0f, 1.0f, 0.4f, 0.4f)},
       .jack = Vector3{0, 0.2f, 4.2f},
       .jack_lift = 0.5f,
       .work = ImplementWork::trailer,
       .trailer = {.haul = true,
                   .outriggers = Vector3{0.923f, 0.6f, 0},
                   .load_area = BoxDefinition{.center = {0, 1.5f, -0.5f}, .size = {3.2f, 2.4f, 8.0f}},
                   .folded = true},
       .main_colors = kTrailerMain,
       .secondary_colors = kTrailerTrim},
  };
}

}  // namespace game
