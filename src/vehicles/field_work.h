#pragma once
// What the field-working implements (planters, plows, sprayers) share: commanding a hydraulic part
// set, running one field action per trigger volume, and the device and vehicle questions their
// work ticks ask.
#include <vector>

#include "fields/crop_type.h"
#include "fields/field_types.h"
#include "platform/core/ref.h"

namespace engine {
class Collider;
struct CallInfo;
}

namespace game {

class FieldController;
class HydraulicController;
class ImplementController;
class VehicleParent;

namespace field_work {

// Sends the part set in (`in`) or out. On a change of direction the progress is turned to the
// new target at once, so Reached never reports the end being left.
void Drive(HydraulicController& hc, bool in);
// Drives the part set in (`in`) or out and reads where it stands: `at_in` once it has got in,
// `at_out` once it has got out (both false on the way).
void MoveAndRead(HydraulicController& hc, bool in, bool& at_in, bool& at_out);
// The part set is moving in (out) and has got there.
bool ReachedIn(const HydraulicController& hc);
bool ReachedOut(const HydraulicController& hc);

// Runs `action` of `tile` once for each trigger in order and sums the first components of the
// results, each truncated to an integer. Missing (destroyed) triggers are skipped.
int RunTriggers(FieldController& tile, FieldActionType action, CropType crop,
                const std::vector<engine::Ref<engine::Collider>>& triggers);

// The physics body of the vehicle `implement` hangs on; null when unhitched or bodiless.
VehicleParent* PullingBody(const ImplementController& implement);

// Grows the implement's dirt and that of its vehicle by the given amounts (each kept to 0..1).
void AddDirt(ImplementController& implement, float own, float vehicle);

// A state message for `implement` counts only from the owner of its view, and only on the other
// devices; others are logged and dropped.
bool FromOwner(const ImplementController& implement, const engine::CallInfo& info);
// A received float: finite values kept to [lo, hi], anything else `fallback`.
float Received(float value, float lo, float hi, float fallback);

}  // namespace field_work
}  // namespace game
