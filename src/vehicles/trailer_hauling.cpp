#include "vehicles/trailer_hauling.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/net/network_scene.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spring_joint.h"
#include "vehicles/implement_host.h"
#include "vehicles/load_area.h"
#include "vehicles/load_host.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game::hauling {
namespace {

enum class Kind { bale, log, machine };

bool InMultiplayer(const TrailerController& t) { return t.LC && t.LC->playing_multiplayer(); }

// A machine's tied-down flag: on its hitches (the vehicle controller copies it from there each
// frame), else on the controller itself, and on an implement.
void SetTied(engine::SceneObject& o, engine::SceneObject* trailer) {
  const bool tied = trailer != nullptr;
  if (auto* h = o.GetComponent<VehicleHitches>()) {
    h->is_attached_trailer = tied;
    h->attached_to_trailer = trailer;
  }
  if (auto* vc = o.GetComponent<VehicleController>()) vc->is_attached_trailer = tied;
  if (auto* ic = o.GetComponent<ImplementController>()) ic->is_attached_trailer = tied;
}

bool IsTied(const engine::SceneObject& o) {
  const auto* h = o.GetComponent<VehicleHitches>();
  const auto* vc = o.GetComponent<VehicleController>();
  const auto* ic = o.GetComponent<ImplementController>();
  return (h && h->is_attached_trailer) || (vc && vc->is_attached_trailer) || (ic && ic->is_attached_trailer);
}

// What the deck never takes: the trailer, what tows it, what it hangs behind, and a machine tied
// onto a trailer already.
bool Excluded(const TrailerController& t, const engine::SceneObject& o, Kind kind) {
  if (&o == &t.object()) return true;
  if (const VehicleHitches* towing = t.connected_vehicle.get(); towing && &o == &towing->object()) return true;
  if (kind != Kind::machine) return false;
  if (const auto* ahead = o.GetComponent<ImplementController>(); ahead && ahead->connected_trailer.get() == &t)
    return true;
  return IsTied(o);
}

// Calls visit(object, kind) for every candidate on the deck, list by list in the level's order:
// bales by kind, logs by size, vehicles, implements; stops when visit returns false.
template <class Visit>
void ForEachOnDeck(const TrailerController& t, Visit&& visit) {
  const engine::BoxCollider* deck = t.trailer_object_bounds.get();
  if (!deck) return;
  const auto take = [&](engine::SceneObject& o, Kind kind) {
    if (Excluded(t, o, kind) || !load_area::Contains(t.transform(), *deck, o.transform().position())) return true;
    return visit(o, kind);
  };
  if (const LoadHost* loads = LoadHost::Find(t.scene())) {
    for (int k = 0; k < harvest::kBaleKinds; ++k)
      for (const auto& ref : loads->bales(static_cast<harvest::BaleKind>(k)))
        if (ref && !take(ref->object(), Kind::bale)) return;
    for (int k = 0; k < kLogSizes; ++k)
      for (const auto& ref : loads->logs(static_cast<LogSize>(k)))
        if (ref && !take(ref->object(), Kind::log)) return;
    for (const auto& ref : loads->vehicles())
      if (ref && !take(*ref, Kind::machine)) return;
  }
  if (const ImplementHost* host = t.LC.get())
    for (const auto& ref : host->implements())
      if (ref && !take(*ref, Kind::machine)) return;
}

engine::Joint* TieJoint(TrailerController& t, engine::SceneObject& o, Kind kind, engine::RigidBody& body) {
  engine::SceneObject& own = t.object();
  switch (kind) {
    case Kind::bale: {
      // Held where it stands, free to shift by the slack before the spring takes it.
      auto* j = own.AddComponent<engine::SpringJoint>();
      j->SetAnchor(t.transform().InverseTransformPoint(o.transform().position()));
      j->SetMaxDistance(kBaleSlack);
      j->SetSpring(kBaleSpring);
      j->SetDamper(kBaleDamper);
      j->SetEnableCollision(true);
      j->SetAutoConfigureConnectedAnchor(true);
      j->SetConnectedBody(&body);
      return j;
    }
    case Kind::log: {
      auto* j = own.AddComponent<engine::FixedJoint>();
      j->SetConnectedBody(&body);
      return j;
    }
    case Kind::machine: {
      auto* j = own.AddComponent<engine::ConfigurableJoint>();
      j->SetLinearMotion(engine::JointMotion::Limited, engine::JointMotion::Limited, engine::JointMotion::Limited);
      j->SetAngularMotion(engine::JointMotion::Limited, engine::JointMotion::Limited, engine::JointMotion::Limited);
      j->SetLinearLimit(kMachineSlack);
      j->SetConnectedBody(&body);
      return j;
    }
  }
  return nullptr;
}

void Send(TrailerController& t, int detach) {
  if (InMultiplayer(t) && t.PV) t.PV->Call(kTrailerCall, engine::Target::Others, detach);
}

// A released machine: its flag cleared and, on the master, its view back with the master when
// another player held it.
void ReleaseMachine(const TrailerController& t, engine::SceneObject& o) {
  if (!IsTied(o)) return;
  SetTied(o, nullptr);
  if (!InMultiplayer(t)) return;
  const engine::NetworkScene* net = engine::NetworkScene::Of(t.engine());
  auto* view = o.GetComponent<engine::NetworkView>();
  if (net && view && net->client().IsMasterClient() && !view->IsMine()) view->TransferToMaster();
}

}  // namespace

bool AnyOnDeck(const TrailerController& trailer) {
  bool found = false;
  ForEachOnDeck(trailer, [&](engine::SceneObject&, Kind) {
    found = true;
    return false;
  });
  return found;
}

void AttachDetach(TrailerController& t, int detach, bool is_rpc) {
  const bool holds = !t.attached_objects.empty() || !t.attachment_FJs.empty() || !t.attached_PVs.empty();
  if (detach != 0 || holds) {
    // A replayed tie reaching a trailer that holds its load already: both devices hold, and
    // releasing here would turn the two devices' states round.
    if (is_rpc && detach == 0) return;
    if (!holds) return;
    load_area::DropJoints(t.attachment_FJs);
    for (const auto& ref : t.attached_objects)
      if (engine::SceneObject* o = ref.get()) ReleaseMachine(t, *o);
    t.attached_objects.clear();
    t.attached_PVs.clear();
    if (!is_rpc) Send(t, 1);
    return;
  }
  int views = 0;
  ForEachOnDeck(t, [&](engine::SceneObject& o, Kind kind) {
    engine::RigidBody* body = o.GetComponent<engine::RigidBody>();
    if (!body) return true;
    engine::Joint* joint = TieJoint(t, o, kind, *body);
    t.attached_objects.emplace_back(o);
    t.attachment_FJs.emplace_back(joint);
    if (auto* view = o.GetComponent<engine::NetworkView>()) {
      t.attached_PVs.emplace_back(view);
      ++views;
    }
    if (kind == Kind::machine) SetTied(o, &t.object());
    return true;
  });
  if (!is_rpc && views > 0) Send(t, 0);
}

void FrameRules(TrailerController& t) {
  if (!t.can_haul_bales) return;
  // A bale sold or fed, a log sold: the rest of the load goes too.
  if (load_area::AnyGone(t.attached_objects, t.attached_PVs)) AttachDetach(t, 1, false);
  if (t.is_connected && t.connected_vehicle)
    t.show_attach_object = !t.attached_objects.empty() || AnyOnDeck(t);
}

bool Untie(const ImplementHost& host, engine::SceneObject& object) {
  bool untied = false;
  for (const auto& ref : host.implements()) {
    auto* t = ref ? ref->GetComponent<TrailerController>() : nullptr;
    if (!t || !t->can_haul_bales) continue;
    const auto it = std::find_if(t->attached_objects.begin(), t->attached_objects.end(),
                                 [&](const auto& o) { return o.get() == &object; });
    if (it == t->attached_objects.end()) continue;
    const auto i = static_cast<std::size_t>(it - t->attached_objects.begin());
    if (i < t->attachment_FJs.size()) {
      std::vector<engine::Ref<engine::Joint>> one{t->attachment_FJs[i]};
      load_area::DropJoints(one);
      t->attachment_FJs.erase(t->attachment_FJs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    t->attached_objects.erase(it);
    std::erase_if(t->attached_PVs, [&](const auto& v) { return v && &v->object() == &object; });
    untied = true;
  }
  if (untied) SetTied(object, nullptr);
  return untied;
}

}  // namespace game::hauling
