#include "vehicles/field_work.h"

#include <algorithm>
#include <cmath>

#include "fields/field_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/net/call_table.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "vehicles/hydraulic_controller.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_identity.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"

namespace game::field_work {

void Drive(HydraulicController& hc, bool in) {
  const bool was_in = hc.go_in, was_out = !hc.go_in && hc.go_out;
  hc.go_in = in;
  hc.go_out = !in;
  // The parts' progress is measured toward the last target and is only brought up to date when
  // they next move; read as it stands, a part that just turned back would count as arrived at
  // the end it is leaving. Toward the other end it is the remainder of the way.
  if ((in && was_out) || (!in && was_in))
    for (float& p : hc.progress) p = 1.0f - std::clamp(p, 0.0f, 1.0f);
}

void MoveAndRead(HydraulicController& hc, bool in, bool& at_in, bool& at_out) {
  Drive(hc, in);
  at_in = in && hc.Reached();
  at_out = !in && hc.Reached();
}

bool ReachedIn(const HydraulicController& hc) { return hc.go_in && hc.Reached(); }
bool ReachedOut(const HydraulicController& hc) { return !hc.go_in && hc.go_out && hc.Reached(); }

int RunTriggers(FieldController& tile, FieldActionType action, CropType crop,
                const std::vector<engine::Ref<engine::Collider>>& triggers) {
  int sum = 0;
  for (const engine::Ref<engine::Collider>& t : triggers)
    if (const engine::Collider* c = t.get())
      sum += static_cast<int>(std::trunc(tile.FieldAction(action, crop, *c).x));
  return sum;
}

VehicleParent* PullingBody(const ImplementController& implement) {
  const VehicleHitches* v = implement.connected_vehicle.get();
  return v ? v->GetComponent<VehicleParent>() : nullptr;
}

void AddDirt(ImplementController& implement, float own, float vehicle) {
  implement.dirt_level() = std::clamp(implement.dirt_level() + own, 0.0f, 1.0f);
  const VehicleHitches* v = implement.connected_vehicle.get();
  if (VehicleIdentity* id = v ? v->GetComponent<VehicleIdentity>() : nullptr)
    id->dirt_level() = std::clamp(id->dirt_level() + vehicle, 0.0f, 1.0f);
}

bool FromOwner(const ImplementController& implement, const engine::CallInfo& info) {
  // The owner's own values are the ones sent: it never takes them back.
  if (implement.PV && info.sender.actor == implement.PV->Owner() && !implement.PV->IsMine()) return true;
  engine::log::Warning("{} of implement {} from player {} ignored: the implement is player {}'s",
                       ImplementController::kSyncCall, implement.object().name(), info.sender.actor,
                       implement.PV ? implement.PV->Owner() : engine::kNoActor);
  return false;
}

float Received(float value, float lo, float hi, float fallback) {
  return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

}  // namespace game::field_work
