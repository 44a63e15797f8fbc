#include "world/farm_livestock.h"

#include <array>
#include <string>
#include <string_view>

#include "farm/animal_ai.h"
#include "farm/barn_controller.h"
#include "level/level_controller.h"
#include "level/template_kind.h"
#include "platform/physics/rigid_body.h"
#include "world/field_tiles.h"

namespace game {
namespace {

// The pastures' rates, per age unit: a hay bale (8000) keeps ten head a game day, a weaned calf
// grows to a finished steer in about a year of age.
struct PastureTuning {
  float max_feed_level = 4 * BarnController::kFeederFill;
  float feed_rate = 0.2f;
  float weight_gain_rate = 0.01f;
  float health_rate = 0.02f;
  float minimum_weight = 400, maximum_weight = 1800;
};
constexpr PastureTuning kPastureTuning{};

// Each pasture's hay feeder, by its fence.
constexpr std::array<MapPoint, BarnController::kPastures> kFeeders{MapPoint{165, 560}, {438, 440}, {395, 300}};
constexpr MapPoint kBarn{204, 583};  // the barn yard beside pasture 1

// The cattle objects: kinematic bodies the pens place and their wander component moves, never
// pushed about by physics. Walking pace stays under 1.5 m/s: an animal beside its target turns to
// it at about 1.5 rad/s, so a faster one could circle a target it stops 1 m short of.
struct CattleTemplate {
  std::string_view path;
  std::string_view display_name;
  float mass;        // kilograms
  float walk_speed;  // metres per second
};
// By breed (Angus, Hereford), then kind in the slots of BarnController::templates.
constexpr std::array<std::array<CattleTemplate, 4>, 2> kCattleTemplates{{
    {{{.path = "Cattle/Angus_Cow", .display_name = "Angus Cow", .mass = 600, .walk_speed = 1.0f},
      {.path = "Cattle/Angus_Steer", .display_name = "Angus Steer", .mass = 550, .walk_speed = 1.0f},
      {.path = "Cattle/Angus_Bull", .display_name = "Angus Bull", .mass = 900, .walk_speed = 0.9f},
      {.path = "Cattle/Angus_Calf", .display_name = "Angus Calf", .mass = 90, .walk_speed = 1.1f}}},
    {{{.path = "Cattle/Hereford_Cow", .display_name = "Hereford Cow", .mass = 600, .walk_speed = 1.0f},
      {.path = "Cattle/Hereford_Steer", .display_name = "Hereford Steer", .mass = 550, .walk_speed = 1.0f},
      {.path = "Cattle/Hereford_Bull", .display_name = "Hereford Bull", .mass = 900, .walk_speed = 0.9f},
      {.path = "Cattle/Hereford_Calf", .display_name = "Hereford Calf", .mass = 90, .walk_speed = 1.1f}}},
}};

constexpr CattleTemplate kDairyCow{.path = kDairyCowTemplate, .display_name = "Dairy Cow", .mass = 650, .walk_speed = 0.9f};

engine::SceneObject* BuildCattle(engine::Scene& scene, const CattleTemplate& t) {
  engine::SceneObject* o = scene.CreateObject(std::string(t.path.substr(t.path.find('/') + 1)));
  auto* body = o->AddComponent<engine::RigidBody>();
  body->SetMass(t.mass);
  body->SetKinematic(true);
  o->AddComponent<AnimalAI>()->walk_speed = t.walk_speed;
  return o;
}

void RegisterCattle(engine::Engine& engine, const CattleTemplate& t) {
  engine.templates().Register({.path = std::string(t.path),
                               .kind = std::string(template_kind::kAnimal),
                               .display_name = std::string(t.display_name),
                               .mass = t.mass,
                               .factory = [t](engine::Scene& scene) { return BuildCattle(scene, t); }});
}

}  // namespace

std::string_view CattleTemplatePath(std::size_t breed, std::size_t kind) {
  return breed < kCattleTemplates.size() && kind < kCattleTemplates[breed].size() ? kCattleTemplates[breed][kind].path
                                                                                   : std::string_view();
}

void RegisterLivestockTemplates(engine::Engine& engine) {
  for (const auto& breed : kCattleTemplates)
    for (const CattleTemplate& t : breed) RegisterCattle(engine, t);
  RegisterCattle(engine, kDairyCow);
}

void AddFarmLivestock(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  engine::SceneObject* o = scene.CreateObject("Pastures");
  o->transform().SetPosition(MapGround(map, kBarn.x, kBarn.z));
  auto* barn = o->AddComponent<BarnController>();
  barn->LC = level;
  barn->max_feed_level = kPastureTuning.max_feed_level;
  barn->feed_rate = kPastureTuning.feed_rate;
  barn->weight_gain_rate = kPastureTuning.weight_gain_rate;
  barn->health_rate = kPastureTuning.health_rate;
  barn->minimum_weight = kPastureTuning.minimum_weight;
  barn->maximum_weight = kPastureTuning.maximum_weight;
  barn->FC_01 = level.FieldControllers[1];
  barn->FC_02 = level.FieldControllers[2];
  barn->FC_10 = level.FieldControllers[4];
  barn->FC_11 = level.FieldControllers[5];
  for (std::size_t i = 0; i < kFeeders.size(); ++i) {
    engine::SceneObject* feeder = scene.CreateObject("HayFeeder_" + std::to_string(i), &o->transform());
    feeder->transform().SetPosition(MapGround(map, kFeeders[i].x, kFeeders[i].z));
    barn->feeder_mesh[i] = &scene.CreateObject("Hay", &feeder->transform())->transform();
  }
  for (std::size_t b = 0; b < kCattleTemplates.size(); ++b)
    for (std::size_t k = 0; k < kCattleTemplates[b].size(); ++k) barn->templates[b][k] = kCattleTemplates[b][k].path;
  level.BC = barn;
}

}  // namespace game
