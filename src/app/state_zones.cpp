// `farm run --state`'s `zones`: what the zone culling decided this frame.
#include <nlohmann/json.hpp>

#include "app/state.h"
#include "level/zone_controller.h"
#include "platform/core/scene.h"

namespace app {
namespace {

// Each box is written as its two opposite corners; no boxes gives an empty array.
nlohmann::json Boxes(const std::vector<engine::Bounds>& boxes) {
  nlohmann::json out = nlohmann::json::array();
  for (const engine::Bounds& b : boxes) {
    const engine::Vector3 lo = b.Min(), hi = b.Max();
    out.push_back({{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
  }
  return out;
}

// Works for any zone record that has `shown` and `boxes`. The object is passed separately because
// each record type reaches it through a different member; a null object gives a null name, and the
// rest is still written.
template <class Zone>
nlohmann::json ZoneEntry(const engine::SceneObject* object, const Zone& zone) {
  return {{"name", object ? nlohmann::json(object->name()) : nlohmann::json()},
          {"shown", zone.shown},
          {"boxes", Boxes(zone.boxes)}};
}

const bool kZonesState = RegisterStateWriter("zones", [](const RunContext&, engine::Engine& engine, nlohmann::json& state) {
  const auto* zones = engine.scene().FindObjectOfType<game::ZoneController>();
  if (!zones) {
    // Null tells a scene without zone culling from one whose zone lists are empty.
    state["zones"] = nullptr;
    return;
  }
  nlohmann::json out;
  // A negative first number means the camera is in no zone, written as null. Otherwise the braces
  // make a two-element array: 3 and 4 give [3,4].
  out["camera_zone"] = zones->camera_zone_a < 0 ? nlohmann::json() : nlohmann::json{zones->camera_zone_a, zones->camera_zone_b};
  out["unload_timer"] = zones->unload_timer;
  out["unloads"] = zones->unloads;
  out["show_all"] = zones->show_all;
  nlohmann::json groups = nlohmann::json::array();
  // The reference is tested before its object is taken, so a record whose group is gone still gets
  // an entry.
  for (const auto& g : zones->mesh_array) groups.push_back(ZoneEntry(g.group ? &g.group->object() : nullptr, g));
  out["groups"] = std::move(groups);
  nlohmann::json objects = nlohmann::json::array();
  // Looping over the two addresses avoids copying the lists. Their records end up in one array,
  // the `mesh_array_losm` ones first, with no mark of the list they came from.
  for (const auto* list : {&zones->mesh_array_losm, &zones->terrain_boundary_mesh_array_lob})
    for (const auto& o : *list) {
      nlohmann::json entry = ZoneEntry(o.object ? &o.object->object() : nullptr, o);
      entry["lod_level"] = o.object ? nlohmann::json(o.object->current_level()) : nlohmann::json();
      objects.push_back(std::move(entry));
    }
  out["lod_objects"] = std::move(objects);
  nlohmann::json fields = nlohmann::json::array();
  for (const auto& f : zones->field_mesh_array) fields.push_back(ZoneEntry(f.renderer ? &f.renderer->object() : nullptr, f));
  out["field_meshes"] = std::move(fields);
  nlohmann::json lines = nlohmann::json::array();
  // Power lines have no boxes here, and `shown` is the object's own active flag. An empty
  // reference is listed with a null name and as not shown.
  for (const auto& c : zones->powerline_boundaries)
    lines.push_back({{"name", c ? nlohmann::json(c->object().name()) : nlohmann::json()},
                     {"shown", c && c->object().active_self()}});
  out["power_lines"] = std::move(lines);
  nlohmann::json foliage = nlohmann::json::array();
  // `entry` is the index that `foliage_stopped` and `Foliage` share; `builder` tells only whether
  // the reference at that index is set.
  for (std::size_t n = 0; n < zones->foliage_stopped.size(); ++n)
    foliage.push_back({{"entry", n}, {"stop_update", zones->foliage_stopped[n]}, {"builder", static_cast<bool>(zones->Foliage[n])}});
  out["foliage"] = std::move(foliage);
  state["zones"] = std::move(out);
});

}  // namespace
}  // namespace app
