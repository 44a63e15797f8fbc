#include "world/farm_loading_triggers.h"

#include <array>
#include <functional>
#include <string>

#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/grain_elevator.h"
#include "farm/grain_platform.h"
#include "farm/grain_triggers.h"
#include "farm/hog_barn_controller.h"
#include "level/level_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "vehicles/auger_lineup.h"
#include "vehicles/feeder_hinge.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "world/bale_templates.h"
#include "world/field_tiles.h"
#include "world/log_templates.h"

namespace game {
namespace {

using engine::Vector3;

// The layer's number when the game names it here.
constexpr int kLoadingTriggersLayerNumber = 10;

// Drying: a store of 1,000 units at 20 % loses 0.005 points a second.
constexpr float kPlatformDryingSpeed = 5;

// A building's volume: centred this high over the ground, this big.
struct Volume {
  float lift;
  Vector3 size;
};
constexpr Volume kDriveOverVolume{2.5f, {5, 5, 9}};   // a pit or store a trailer stands over or under
constexpr Volume kFeedSpoutVolume{3.0f, {4, 6, 6}};
constexpr Volume kStoreVolume{1.5f, {5, 3, 5}};       // a bin or tank a wagon stands at
constexpr Volume kMoundVolume{0.75f, {5, 1.5f, 4}};
constexpr Volume kFeederVolume{1.0f, {4, 2, 4}};
constexpr Volume kDropOffVolume{1.5f, {6, 3, 6}};

// A combine's unloading auger: its pivot on the machine's left, the arm out to the left (0°) or
// folded back along the machine (-90° about y), and the spout at its end.
constexpr Vector3 kAugerPivot{-1.3f, 3.2f, -0.5f};
constexpr Vector3 kAugerFolded{0, -90, 0}, kAugerOut{0, 0, 0};
constexpr float kAugerSwingRate = 1.2f;
constexpr Vector3 kAugerSpoutAt{-6.0f, 0, 0};
constexpr Vector3 kAugerSpoutSize{2.5f, 4.0f, 2.5f};
// The volume on the combine's left that notices a trailer and swings the auger out.
constexpr Vector3 kDetectAt{-6.0f, 1.5f, -0.5f};
constexpr Vector3 kDetectSize{7.0f, 5.0f, 12.0f};

// What a body's load volumes carry, and so the flags they get.
enum class LoadUse {
  grain,        // grain and feed: a truck, a grain cart
  mixer,        // the mixer wagon's ration: in at its top, out at its discharge door onto a mound
  feed_wagon,   // feed in at its top, out through its swinging auger into a bin
  milk,         // milk in from the dairy's tank, out into the elevator's milk intake
  silo_filler,  // silage blown into the dairy's silo, while the filler is hitched
};

// A feed wagon's swinging auger: its turning base, and how long the tube is from its base to the
// outlet (at rest along the wagon, pointing forward).
struct AugerArm {
  Vector3 base_at;
  float length;
};

// A body's load volumes: the one that takes the load in, and the one it gives out through (none
// when its size is zero).
struct LoadVolumes {
  std::string_view path;
  LoadUse use;
  Vector3 top_at, top_size;
  Vector3 spout_at, spout_size;
  AugerArm auger{};
  // The crop its load is of from the start, kept when it runs empty (a mixer's or feed wagon's feed).
  CropType crop = CropType::none;
};
constexpr std::array<LoadVolumes, 6> kLoadVolumes{{
    {"Vehicles/Truck", LoadUse::grain, {0, 2.7f, -0.8f}, {2.2f, 1.0f, 4.5f}, {0, 0.7f, -0.8f}, {1.4f, 0.8f, 4.0f}},
    {"Implements/Grain_Cart", LoadUse::grain, {0, 3.0f, 0}, {2.6f, 1.0f, 4.6f}, {0, 0.8f, 0}, {1.4f, 0.8f, 3.0f}},
    // The mixer's whole tub takes bales, silage and feed; its discharge door is on its right.
    {"Implements/Feed_Mixer", LoadUse::mixer, {0, 1.8f, 0}, {3.0f, 3.0f, 5.2f}, {2.5f, 0.8f, 1.0f},
     {2.0f, 1.6f, 2.4f}, {}, CropType::feed},
    // The feed wagon's auger reaches out on its right, over a bin beside the wagon.
    {"Implements/Feed_Wagon", LoadUse::feed_wagon, {0, 3.0f, 0}, {2.4f, 1.0f, 4.4f}, {3.2f, 2.0f, 0},
     {4.0f, 4.0f, 6.0f}, {{1.0f, 2.9f, 1.8f}, 4.0f}, CropType::feed},
    // The milk tanker fills and empties at its rear.
    {"Implements/Milk_Tanker", LoadUse::milk, {0, 1.6f, -3.2f}, {2.0f, 2.0f, 1.2f}, {0, 0.6f, -3.2f},
     {1.6f, 1.0f, 1.2f}},
    {"Implements/Silo_Filler", LoadUse::silo_filler, {0, 1.5f, -0.8f}, {2.6f, 3.0f, 2.4f}, {}, {}},
}};

GrainTriggers* AddVolume(engine::Scene& scene, engine::Transform& parent, const std::string& name, const Vector3& local,
                         const Vector3& size, bool world_position = false) {
  engine::SceneObject* o = scene.CreateObject(name, &parent);
  if (world_position) o->transform().SetPosition(local);
  else o->transform().SetLocalPosition(local);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(true);
  return o->AddComponent<GrainTriggers>();
}

GrainTriggers* AddBuildingVolume(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                 const FarmMap& map, MapPoint at, const Volume& v) {
  return AddVolume(scene, parent, name, MapGround(map, at.x, at.z) + Vector3(0, v.lift, 0), v.size, true);
}

// A volume on a named child of a building's object, where the building placed that part.
// A bin a feed wagon fills: its auger aims at the bin's top, this high over the volume's middle.
constexpr float kBinTopOverVolume = 3.0f;
void MarkFeedBin(engine::Scene& scene, GrainTriggers* bin) {
  if (!bin) return;
  bin->is_feedbin = true;
  engine::SceneObject* top = scene.CreateObject("BinTop", &bin->transform());
  top->transform().SetLocalPosition({0, kBinTopOverVolume, 0});
  bin->bin_top = top->transform();
}

GrainTriggers* AddOnPart(engine::Scene& scene, engine::Component& building, std::string_view part,
                         const std::string& name, const Volume& v) {
  engine::Transform* at = building.transform().Find(part);
  if (!at) {
    engine::log::Error("The loading volume \"{}\" has no part \"{}\" to stand on", name, part);
    return nullptr;
  }
  return AddVolume(scene, *at, name, {0, v.lift, 0}, v.size);
}

void AddGrainPlatform(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  engine::SceneObject* o = scene.CreateObject("GrainPlatform");
  o->transform().SetPosition(MapGround(map, kGrainPlatformIntake.x, kGrainPlatformIntake.z));
  auto* platform = o->AddComponent<GrainPlatform>();
  platform->LC = level;
  platform->drying_speed = kPlatformDryingSpeed;
  level.grain_platform = platform;
  AddBuildingVolume(scene, o->transform(), "GrainPlatformIntake", map, kGrainPlatformIntake, kDriveOverVolume)->GP =
      platform;
  GrainTriggers* out =
      AddBuildingVolume(scene, o->transform(), "GrainPlatformUnload", map, kGrainPlatformUnload, kDriveOverVolume);
  out->GP = platform;
  out->unloads_grain = true;
}

void AddElevatorVolumes(engine::Scene& scene, GrainElevator& elevator, const FarmMap& map) {
  engine::Transform& parent = elevator.transform();
  AddBuildingVolume(scene, parent, "GrainPit", map, kElevatorGrainPit, kDriveOverVolume)->GE = elevator;
  GrainTriggers* milk = AddBuildingVolume(scene, parent, "MilkIntake", map, kElevatorMilkIntake, kDriveOverVolume);
  milk->GE = elevator;
  milk->is_milk = true;
  GrainTriggers* feed = AddBuildingVolume(scene, parent, "FeedSpout", map, kElevatorFeedSpout, kFeedSpoutVolume);
  feed->GE = elevator;
  feed->unloads_grain = true;
}

void AddDairyVolumes(engine::Scene& scene, DairyFarmController& dairy) {
  if (GrainTriggers* silo = AddOnPart(scene, dairy, "DairySilo", "SiloUnload", kStoreVolume)) {
    silo->DFC = dairy;
    silo->is_silo = silo->unloads_grain = true;
  }
  if (GrainTriggers* bins = AddOnPart(scene, dairy, "DairyFeedBins", "FeedBinsUnload", kStoreVolume)) {
    bins->DFC = dairy;
    bins->is_feedbin = bins->unloads_grain = true;
  }
  if (GrainTriggers* intake = AddOnPart(scene, dairy, "DairyFeedBins", "FeedBinsIntake", kStoreVolume)) {
    intake->DFC = dairy;
    MarkFeedBin(scene, intake);
  }
  if (GrainTriggers* tank = AddOnPart(scene, dairy, "DairyMilkTank", "MilkTankUnload", kStoreVolume)) {
    tank->DFC = dairy;
    tank->is_milk = tank->unloads_grain = true;
  }
  // Each mound's volume carries the mound's name, which the dairy's ration rule looks up.
  if (engine::Transform* bunk = dairy.feed_mound_root.get())
    for (engine::Transform* mound : bunk->children()) {
      GrainTriggers* v = AddVolume(scene, *mound, mound->object().name(), {0, kMoundVolume.lift, 0}, kMoundVolume.size);
      v->DFC = dairy;
      v->is_feedmound = true;
    }
}

void AddFeedlotVolumes(engine::Scene& scene, FeedLotController& feedlot) {
  if (GrainTriggers* bins = AddOnPart(scene, feedlot, "FeedLotFeedBins", "FeedBinsUnload", kStoreVolume)) {
    bins->FLC = feedlot;
    bins->is_feedbin = bins->unloads_grain = true;
  }
  if (GrainTriggers* intake = AddOnPart(scene, feedlot, "FeedLotFeedBins", "FeedBinsIntake", kStoreVolume)) {
    intake->FLC = feedlot;
    MarkFeedBin(scene, intake);
  }
  for (std::size_t pen = 0; pen < FeedLotController::kPens; ++pen)
    if (engine::Transform* bunk = feedlot.feed_mound_root[pen].get())
      for (engine::Transform* mound : bunk->children()) {
        GrainTriggers* v =
            AddVolume(scene, *mound, mound->object().name(), {0, kMoundVolume.lift, 0}, kMoundVolume.size);
        v->FLC = feedlot;
        v->is_feedmound = true;
        v->barn_number = static_cast<int>(pen);
      }
}

void AddHogBarnVolumes(engine::Scene& scene, HogBarnController& barns) {
  for (int b = 0; b < HogBarnController::kBarns; ++b)
    if (GrainTriggers* bin = AddOnPart(scene, barns, "HogBarn_" + std::to_string(b + 1), "FeedBin", kStoreVolume)) {
      bin->HBC = barns;
      bin->barn_number = b;
      MarkFeedBin(scene, bin);
    }
}

void AddPastureVolumes(engine::Scene& scene, BarnController& pastures) {
  for (int pen = 0; pen < BarnController::kPastures; ++pen)
    if (GrainTriggers* feeder =
            AddOnPart(scene, pastures, "HayFeeder_" + std::to_string(pen), "FeederVolume", kFeederVolume)) {
      feeder->BC = pastures;
      feeder->barn_number = pen;
    }
}

// The combine's auger on the machine's hydraulics (the auger button and the detect volume swing
// it), its spout at the end, and the detect volume on its left.
void AddCombineVolumes(engine::Scene& scene, engine::SceneObject& root) {
  auto* vc = root.GetComponent<VehicleController>();
  auto* hitches = root.GetComponent<VehicleHitches>();
  if (!vc || !hitches) return;
  engine::SceneObject* arm = scene.CreateObject("UnloadingAuger", &root.transform());
  arm->transform().SetLocalPosition(kAugerPivot);
  arm->transform().SetLocalEulerAngles(kAugerFolded);
  auto* hc = arm->AddComponent<HydraulicController>();
  hc->Description = "unloading auger";
  hc->transforms = {arm->transform()};
  hc->in_angles = {kAugerFolded};
  hc->out_angles = {kAugerOut};
  hc->speed = {kAugerSwingRate};
  hc->go_in = true;
  hitches->HydraulicA = hc;
  if (auto* feeder = root.GetComponent<FeederHinge>()) feeder->HydraulicA = hc;
  GrainTriggers* spout = AddVolume(scene, arm->transform(), "AugerSpout", kAugerSpoutAt, kAugerSpoutSize);
  spout->VC = vc;
  spout->unloads_grain = true;
  spout->augers = {arm->transform()};
  GrainTriggers* detect = AddVolume(scene, root.transform(), "DetectTrailer", kDetectAt, kDetectSize);
  detect->VC = vc;
  detect->is_combine_detect_trailer_trigger = true;
}

// The feed wagon's auger: base, tube and outlet, lined up by its AugerLineup.
AugerLineup* AddAuger(engine::Scene& scene, engine::SceneObject& root, const AugerArm& arm) {
  engine::SceneObject* base = scene.CreateObject("AugerBase", &root.transform());
  base->transform().SetLocalPosition(arm.base_at);
  engine::SceneObject* tube = scene.CreateObject("AugerTube", &base->transform());
  engine::SceneObject* end = scene.CreateObject("AugerEnd", &tube->transform());
  end->transform().SetLocalPosition({0, 0, arm.length});
  auto* auger = root.AddComponent<AugerLineup>();
  auger->auger_base = base->transform();
  auger->auger_tube = tube->transform();
  auger->auger_end = end->transform();
  return auger;
}

void AddLoadVolumes(engine::Scene& scene, engine::SceneObject& root, const LoadVolumes& v) {
  auto* vc = root.GetComponent<VehicleController>();
  auto* ic = root.GetComponent<ImplementController>();
  if (ic && v.crop != CropType::none) ic->crop_type = static_cast<int>(v.crop);
  AugerLineup* auger = v.use == LoadUse::feed_wagon ? AddAuger(scene, root, v.auger) : nullptr;
  auto link = [&](GrainTriggers* t) {
    t->VC = vc;
    t->IC = ic;
    t->is_mixer_wagon = v.use == LoadUse::mixer;
    t->is_feedwagon = v.use == LoadUse::feed_wagon;
    t->is_milk = v.use == LoadUse::milk;
    if (auger) t->AL = auger;
    return t;
  };
  GrainTriggers* top = link(AddVolume(scene, root.transform(), "LoadTop", v.top_at, v.top_size));
  if (v.use == LoadUse::silo_filler) {
    // It blows into the dairy's silo, when it is built in the farm's scene.
    top->requires_pto = true;
    if (engine::SceneObject* lc = scene.FindWithTag(kLevelControllerTag))
      if (const auto* level = lc->GetComponent<LevelController>()) top->DFC = level->DFC;
  }
  if (v.spout_size.x <= 0) return;
  GrainTriggers* spout = link(AddVolume(scene, root.transform(), "LoadSpout", v.spout_at, v.spout_size));
  spout->unloads_grain = true;
}

}  // namespace

void NameLoadingTriggersLayer(engine::Engine& engine) {
  engine::LayerTable& layers = engine.layers();
  int layer = layers.NameToLayer(kLoadingTriggersLayer);
  if (layer < 0) {
    if (!layers.LayerToName(kLoadingTriggersLayerNumber).empty() ||
        !layers.SetName(kLoadingTriggersLayerNumber, kLoadingTriggersLayer))
      return;
    layer = kLoadingTriggersLayerNumber;
  }
  // Loading volumes meet only each other: nothing else need be tested against them.
  engine::Physics& physics = engine::Physics::Of(engine);
  for (int other = 0; other < engine::kLayerCount; ++other)
    physics.IgnoreLayerCollision(layer, other, other != layer);
}

void AddFarmLoadingTriggers(engine::Scene& scene, LevelController& level, const FarmMap& map) {
  AddGrainPlatform(scene, level, map);
  if (GrainElevator* elevator = level.GrainElevator.get()) AddElevatorVolumes(scene, *elevator, map);
  if (DairyFarmController* dairy = level.DFC.get()) AddDairyVolumes(scene, *dairy);
  if (FeedLotController* feedlot = level.FLC.get()) AddFeedlotVolumes(scene, *feedlot);
  if (HogBarnController* barns = level.HBC.get()) AddHogBarnVolumes(scene, *barns);
  if (BarnController* pastures = level.BC.get()) AddPastureVolumes(scene, *pastures);
  engine::SceneObject* drop_offs = scene.CreateObject("DropOffs");
  AddBuildingVolume(scene, drop_offs->transform(), "HaySale", map, kHaySaleDropOff, kDropOffVolume)->is_hay_sale = true;
  AddBuildingVolume(scene, drop_offs->transform(), "Sawmill", map, kSawmillDropOff, kDropOffVolume)->is_sawmill = true;
}

void AddTemplateLoadingTriggers(engine::Scene& scene, engine::SceneObject& root, std::string_view path) {
  if (path == "Vehicles/Combine") AddCombineVolumes(scene, root);
  for (const LoadVolumes& v : kLoadVolumes)
    if (v.path == path) AddLoadVolumes(scene, root, v);
  for (const BaleTemplate& bale : BaleTemplates())
    if (bale.path == path) {
      // A little larger than the bale, so that it meets a volume it rests on.
      GrainTriggers* t = AddVolume(scene, root.transform(), "BaleVolume", bale.center, bale.size * 1.1f);
      t->unloads_grain = true;
      t->is_haybale = !bale.straw;
      t->is_strawbale = bale.straw;
    }
  for (const LogTemplate& log : LogTemplates())
    if (log.path == path) {
      const float d = 2 * log.radius * 1.1f;
      GrainTriggers* t = AddVolume(scene, root.transform(), std::string(log.volume_name), {}, {d, log.length * 1.05f, d});
      t->unloads_grain = true;
      t->is_log = true;
    }
}

}  // namespace game
