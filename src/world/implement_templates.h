#pragma once
// The implements and trailers of the farm as templates under "Implements/...", one table entry
// each: body, hitch, wheels of a towed one, jack, folding wings, load, work tick and colours.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core_types.h"
#include "platform/math/color.h"
#include "fields/crop_type.h"
#include "platform/math/vector3.h"
#include "vehicles/implement_types.h"
#include "vehicles/vehicle_definition.h"
#include "world/manure_parts.h"
#include "world/vehicle_visibility.h"

namespace engine {
class MeshRenderer;
class RigidBody;
}  // namespace engine

namespace game {

class ImplementController;

// A wing folded up about its pivot (a hinge along the implement, z).
struct WingDefinition {
  engine::Vector3 pivot;     // in the implement's frame
  engine::Vector3 in_angles;  // folded, local Euler degrees
  engine::Vector3 out_angles;  // unfolded
  float speed = 1;             // blend rate per second
};

// A box in the implement's frame: a work volume.
struct BoxDefinition {
  engine::Vector3 center;
  engine::Vector3 size;
};

// The controller an implement gets, and so what its work is.
enum class ImplementWork {
  lift,     // hydraulic buttons only (HydraulicImplement)
  tank,     // a load and nothing else, as the anhydrous trailer (ImplementController)
  plow,     // PlowController: cultivates
  planter,  // PlanterController: plants and draws marker lines
  sprayer,  // SprayerController: sprays or spreads
  trailer,  // TrailerController: a load, its folds and the kind switches of TrailerDefinition
  bucket,   // a loader's bucket (BucketController beside the ImplementController)
};

// The field-work parts of a plow, planter or sprayer.
struct FieldWorkDefinition {
  // Work volumes; their span across (x) is the working width.
  std::vector<BoxDefinition> triggers;
  // A towed implement's wheel lift (in: working position) and the wheel legs it moves between
  // two heights.
  std::optional<WingDefinition> wheel_lift;
  float suspension_down = 0, suspension_up = 0;
  // A planter's marker arms, left then right (in: up for the road), and how far the disc at the
  // end of each reaches from its pivot.
  std::vector<WingDefinition> marker_arms;
  float marker_reach = 0;
  bool is_drill = false;
  CropType seed = CropType::none;  // the crop it starts with
  float seed_particles = 0;        // the planter's particle rate at 5 m/s
  // A sprayer's fold set (in: folded), spinning beaters and the rolling discs of a toolbar.
  std::optional<WingDefinition> boom_fold;
  std::vector<engine::Vector3> beaters;
  std::vector<engine::Vector3> toolbar_discs;
  bool use_anhydrous_trailer = false;
};

// A trailer's hinged part: a body of its own on a spring hinge to the trailer, standing at 0
// degrees as built (open, working) and folded at `max_angle`.
struct HingeDefinition {
  engine::Vector3 pivot;  // in the trailer's frame
  engine::Vector3 axis{1, 0, 0};
  BoxDefinition part;     // the part's box, in the trailer's frame
  float mass = 50;        // kg
  float max_angle = -80;  // degrees, negative
  float spring = 4000, damper = 200;
};

// What a trailer template adds: its kind switches and the parts they need.
struct TrailerDefinition {
  bool seed_tender = false, mixer = false, header_trailer = false, haul = false, keep_upright = false;
  std::optional<WingDefinition> hydraulic;  // conveyor, discharge or auger (in: folded)
  std::optional<HingeDefinition> hinge;
  // The rear hitch (the template's wagon_hitch) is named for the lowboy deck it takes.
  bool lowboy_hitch = false;
  // A lowboy deck's outriggers: element 0's local position (x is mirrored for element 1 and set
  // by the fold).
  std::optional<engine::Vector3> outriggers;
  std::optional<engine::Vector3> mixer_auger;
  std::optional<engine::Vector3> header_seat;
  std::optional<BoxDefinition> load_area;  // the deck a hauling trailer ties loads down on
  int max_animals = 0;
  bool seedfert_option = false;  // offers the seed-and-fertiliser tank
  bool folded = false;           // starts folded (extension_status)
};

struct ImplementTemplate {
  std::string path;  // "Implements/..."
  std::string display_name;
  int price = 0;
  int capacity = 0;  // max_storage: units of load; 0 for none
  float mass = 0;    // kg, empty
  engine::Vector3 body_size;
  engine::Vector3 body_center;
  EquipmentType equipment_type = EquipmentType::cultivator;
  HitchType hitch_type = HitchType::tongue;
  engine::Vector3 hitch;  // its hitch point, in its frame
  std::optional<engine::Vector3> threept_top;
  float working_width = 0;  // metres, unfolded
  float work_tick = 0.1f;   // s
  float drag_active_increase = 0;
  float mass_storage_increase = 0;  // kg at a full load
  std::vector<AxleDefinition> axles;  // a towed implement's wheels; none for a carried one
  std::optional<engine::Vector3> jack;  // the jack's foot, lowered
  float jack_lift = 0.4f;               // how far the jack rises when hitched
  std::optional<engine::Vector3> wagon_hitch;  // its rear hitch for a second implement
  std::vector<WingDefinition> wings;
  bool has_lights = false;
  ImplementWork work = ImplementWork::lift;
  FieldWorkDefinition field;
  ManureWork manure = ManureWork::none;  // the manure trigger it carries
  TrailerDefinition trailer;
  std::vector<engine::Color> main_colors;
  std::vector<engine::Color> secondary_colors;
};

const std::vector<ImplementTemplate>& ImplementTemplates();
// The field-working implements among them (plows, planters, sprayers and the anhydrous trailer).
std::vector<ImplementTemplate> FieldImplementTable();
// The trailers among them: carts, wagons, the seed tender, the mixer, the header, livestock and
// hauling trailers and the lowboy.
std::vector<ImplementTemplate> TrailerImplementTable();

// A drawbar implement's axle of two wheels.
AxleDefinition CartAxle(float z, float half_track, float height, float tire_radius);
// The span across the implement (x) that its work volumes cover, metres; 0 without any.
float TriggerSpan(const std::vector<BoxDefinition>& triggers);

// What every implement template builds first: its root (tag "Implement", named after its path)
// with its body, box and renderer, and the wheels of a towed one.
struct ImplementBody {
  engine::SceneObject* root;
  engine::RigidBody* rb;
  engine::MeshRenderer* renderer;
};
ImplementBody BuildImplementBody(engine::Scene& scene, const std::string& path, float mass, const engine::Vector3& size,
                                 const engine::Vector3& center, const std::vector<AxleDefinition>& axles);
// And last: its catalogue identity and colours, linked with its controller, its levels of detail
// and its network views.
void FinishImplement(engine::SceneObject& root, ImplementController& ic, const std::string& path,
                     const std::string& display_name, int price, const std::vector<engine::Color>& main_colors,
                     const std::vector<engine::Color>& secondary_colors, const MachineShape& shape);

// Empty when the template can be built; otherwise what is wrong with it.
std::string CheckImplementTemplate(const ImplementTemplate& t);

// Registers one implement as a template of kind "implement"; refused (logged, false) when the
// check finds a fault.
bool RegisterImplementTemplate(engine::TemplateRegistry& templates, const ImplementTemplate& t);
void RegisterImplementTemplates(engine::Engine& engine);

}  // namespace game
