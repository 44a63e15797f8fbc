/*
 * Builds bales from a fixed table of four. RegisterBaleTemplates gives the engine's template
 * registry one factory per row of BaleTemplates, and calling a factory runs BuildBale, which
 * assembles a new scene object from that row. Registering creates no bale.
 */
#include "world/bale_templates.h"

#include "world/farm_loading_triggers.h"

#include "level/template_kind.h"
#include "multiplayer/bale_log_mp.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/net/network_view.h"
#include "platform/net/observed_transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace game {
namespace {

engine::SceneObject* BuildBale(engine::Scene& scene, const BaleTemplate& t) {
  engine::SceneObject* o = scene.CreateObject(std::string(t.path));
  o->AddComponent<engine::NetworkView>();
  auto* body = o->AddComponent<engine::RigidBody>();
  body->SetMass(t.mass);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(t.size);
  box->SetCenter(t.center);
  o->AddComponent<engine::ObservedTransform>();
  auto* mp = o->AddComponent<BaleLogMP>();
  // The round and straw flags pick exactly one of these four: a round bale that is not straw sets
  // is_rb_hay alone.
  mp->is_rb_hay = t.round && !t.straw;
  mp->is_sb_hay = !t.round && !t.straw;
  mp->is_rb_straw = t.round && t.straw;
  mp->is_sb_straw = !t.round && t.straw;
  AddTemplateLoadingTriggers(scene, *o, t.path);
  return o;
}

}  // namespace

// The centre's height decides where the box sits: 0.45 is half of 0.9, so a square bale's box
// spans 0 to 0.9 above its point, while a round bale's spans -0.6 to 0.6.
const std::vector<BaleTemplate>& BaleTemplates() {
  // Round bales 1.2 m across and wide, their point at the centre; square bales 1.2 × 0.9 × 2.4 m,
  // their point at the base (the yard stacks them 1 m apart).
  static const std::vector<BaleTemplate> templates = {
      {.path = "HVXA_Round_Bale_Hay", .display_name = "Round Hay Bale", .size = {1.2f, 1.2f, 1.2f},
       .center = {0, 0, 0}, .mass = 450, .round = true, .straw = false},
      {.path = "HVXA_Square_Bale_Hay", .display_name = "Square Hay Bale", .size = {1.2f, 0.9f, 2.4f},
       .center = {0, 0.45f, 0}, .mass = 400, .round = false, .straw = false},
      {.path = "HVXA_Round_Bale_Straw", .display_name = "Round Straw Bale", .size = {1.2f, 1.2f, 1.2f},
       .center = {0, 0, 0}, .mass = 250, .round = true, .straw = true},
      {.path = "HVXA_Square_Bale_Straw", .display_name = "Square Straw Bale", .size = {1.2f, 0.9f, 2.4f},
       .center = {0, 0.45f, 0}, .mass = 220, .round = false, .straw = true},
  };
  return templates;
}

void RegisterBaleTemplates(engine::Engine& engine) {
  // The factory captures its own copy of the row, so it does not depend on the loop's reference;
  // the copied string views point at literals, which last as long as the program.
  for (const BaleTemplate& t : BaleTemplates())
    engine.templates().Register({.path = std::string(t.path),
                                 .kind = std::string(template_kind::kBale),
                                 .display_name = std::string(t.display_name),
                                 .mass = t.mass,
                                 .factory = [t](engine::Scene& scene) { return BuildBale(scene, t); }});
}

}  // namespace game
