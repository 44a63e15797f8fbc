// `farm run --state`: `grain_platform` holds each store's units and moisture and the fill buttons
// raised in the last frame; `loading` the load of every machine and implement with loading volumes
// (`loads`, with a feed wagon's `auger`) and the volumes that gave in the last physics step
// (`moving`), each with what it gave to which volume.
#include <string>

#include "app/farm_lookup.h"
#include "app/state.h"
#include "farm/grain_platform.h"
#include "farm/grain_triggers.h"
#include "fields/field_types.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "vehicles/auger_lineup.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_parent.h"
#include "world/vehicle_spawn.h"

namespace app {
namespace {

nlohmann::json Store(std::int32_t units, float moisture) { return {{"storage", units}, {"moisture", moisture}}; }

// A volume by its own name and the name of the object that owns it.
bool HasVolumes(const engine::Component& owner) { return owner.GetComponentInChildren<game::GrainTriggers>() != nullptr; }

nlohmann::json Load(const char* kind, std::size_t index, int storage, int capacity, game::CropType crop, float moisture) {
  return {{kind, index},
          {"storage", storage},
          {"max_storage", capacity},
          {"crop", std::string(game::CropTypeName(crop))},
          {"moisture", moisture}};
}

nlohmann::json Loads(engine::Engine& engine) {
  nlohmann::json out = nlohmann::json::array();
  const auto vehicles = game::SceneVehicles(engine.scene());
  for (std::size_t i = 0; i < vehicles.size(); ++i)
    if (const auto* vc = vehicles[i]->GetComponent<game::VehicleController>(); vc && HasVolumes(*vc))
      out.push_back(Load("vehicle", i, vc->storage, vc->max_storage, vc->crop_type, vc->moisture_level));
  const auto implements = game::SceneImplements(engine.scene());
  for (std::size_t i = 0; i < implements.size(); ++i)
    if (const game::ImplementController* ic = implements[i]; HasVolumes(*ic)) {
      nlohmann::json load = Load("implement", i, ic->storage, ic->max_storage,
                                 static_cast<game::CropType>(ic->crop_type), ic->moisture_level);
      // A feed wagon's auger: whether it aims at a bin, and its outlet's distance from it.
      if (const auto* auger = ic->GetComponent<game::AugerLineup>())
        load["auger"] = {{"aiming", static_cast<bool>(auger->bin_top)}, {"distance", auger->distance},
                         {"can_unload", auger->CanUnload()}};
      out.push_back(std::move(load));
    }
  return out;
}

nlohmann::json VolumeName(const game::GrainTriggers& t) {
  return {{"volume", t.object().name()}, {"owner", t.object().root().name()}};
}

const bool kLoadingState = RegisterStateWriter("loading", [](const RunContext&, engine::Engine& engine,
                                                             nlohmann::json& state) {
  const game::LevelController* level = FindLevel(engine);
  const game::GrainPlatform* p = level ? level->grain_platform.get() : nullptr;
  state["grain_platform"] =
      p ? nlohmann::json{{"corn", Store(p->storage_corn, p->moisture_corn)},
                         {"wheat", Store(p->storage_wheat, p->moisture_wheat)},
                         {"soybeans", Store(p->storage_soybeans, p->moisture_soybeans)},
                         {"barley", Store(p->storage_barley, p->moisture_barley)},
                         {"drying_speed", p->drying_speed},
                         {"buttons",
                          {{"corn", p->show_load_corn},
                           {"wheat", p->show_load_wheat},
                           {"soybeans", p->show_load_soybeans},
                           {"barley", p->show_load_barley},
                           {"feed", p->show_load_feed}}}}
        : nlohmann::json();
  nlohmann::json moving = nlohmann::json::array();
  for (const game::GrainTriggers* t : engine.scene().FindObjectsOfType<game::GrainTriggers>()) {
    if (!t->GivingNow()) continue;
    nlohmann::json m = VolumeName(*t);
    m["units"] = t->last_given;
    m["crop"] = std::string(game::CropTypeName(t->GetCropType()));
    if (const game::GrainTriggers* to = t->last_receiver.get()) m["to"] = VolumeName(*to);
    moving.push_back(std::move(m));
  }
  state["loading"] = {{"loads", Loads(engine)}, {"moving", std::move(moving)}};
});

}  // namespace
}  // namespace app
