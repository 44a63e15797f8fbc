/*
 * Keeps the table of three log sizes and registers one template per row with the engine. When a
 * template is made, its factory passes the row to BuildLog, which assembles the networked body,
 * capsule, size flags and loading triggers from it. The same rows serve lookups by size, so the
 * numbers live in one place.
 */
#include "world/log_templates.h"

#include <string>

#include "level/template_kind.h"
#include "multiplayer/bale_log_mp.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/network_view.h"
#include "platform/net/observed_transform.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "world/farm_loading_triggers.h"

namespace game {
namespace {

engine::SceneObject* BuildLog(engine::Scene& scene, const LogTemplate& t) {
  engine::SceneObject* o = scene.CreateObject(std::string(t.path));
  o->AddComponent<engine::NetworkView>();
  auto* body = o->AddComponent<engine::RigidBody>();
  body->SetMass(t.mass);
  auto* capsule = o->AddComponent<engine::CapsuleCollider>();
  capsule->SetDirection(1);
  capsule->SetRadius(t.radius);
  capsule->SetHeight(t.length);
  o->AddComponent<engine::ObservedTransform>();
  auto* mp = o->AddComponent<BaleLogMP>();
  // One flag is true for each table row; a medium log gets false, true, false.
  mp->is_s_log = t.size == LogSize::small;
  mp->is_m_log = t.size == LogSize::medium;
  mp->is_l_log = t.size == LogSize::large;
  AddTemplateLoadingTriggers(scene, *o, t.path);
  return o;
}

}  // namespace

// The rows must stay in LogSize order, because LogTemplateOf uses the enum's value as the index
// without a range check.
const std::array<LogTemplate, 3>& LogTemplates() {
  static const std::array<LogTemplate, 3> templates = {{
      {.path = "HVXA_Small_Log", .display_name = "Small Log", .volume_name = "Small", .size = LogSize::small,
       .radius = 0.15f, .length = 3.0f, .mass = 120},
      {.path = "HVXA_Medium_Log", .display_name = "Medium Log", .volume_name = "Medium", .size = LogSize::medium,
       .radius = 0.22f, .length = 4.0f, .mass = 300},
      {.path = "HVXA_Large_Log", .display_name = "Large Log", .volume_name = "Large", .size = LogSize::large,
       .radius = 0.3f, .length = 5.0f, .mass = 600},
  }};
  return templates;
}

const LogTemplate& LogTemplateOf(LogSize size) { return LogTemplates()[static_cast<std::size_t>(size)]; }

void RegisterLogTemplates(engine::Engine& engine) {
  // The factory captures its own copy of the row; the row's string views point at literals, so
  // they outlive every log made from it.
  for (const LogTemplate& t : LogTemplates())
    engine.templates().Register({.path = std::string(t.path),
                                 .kind = std::string(template_kind::kLog),
                                 .display_name = std::string(t.display_name),
                                 .mass = t.mass,
                                 .factory = [t](engine::Scene& scene) { return BuildLog(scene, t); }});
}

}  // namespace game
