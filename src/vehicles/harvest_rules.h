#pragma once
// The small rules of harvesting that the combine header, the vehicle's action buttons and the
// balers share: how a tank's moisture mixes, which crop a harvest result names, what a header may
// cut into a tank, the feeder hinge's targets and the bale count of a baler's load. Pure functions,
// so each rule is tested on its own.
#include <array>
#include <optional>

#include "fields/crop_type.h"
#include "fields/field_types.h"
#include "platform/math/vector3.h"

namespace game::harvest {

// The tank's moisture after `amount` more crop at `crop_moisture` joins `tank_storage` units at
// `tank_moisture`. Nothing harvested (amount 0 or less) leaves the moisture as it was, so an empty
// tank never divides 0 by 0.
float MixMoisture(float tank_moisture, int tank_storage, float amount, float crop_moisture);

// The crop a grain harvest's result code names: 90 to 180 wheat, 190 to 280 soybeans, 290 and
// above barley; none for any other code (nothing of a known grain was cut).
std::optional<CropType> CropOfHarvestCode(float code);

// The field action a header runs into a tank holding `tank_crop`; none when the header may cut
// nothing into it (a corn head over a grain tank, a grain platform over corn or anything else).
std::optional<FieldActionType> HeaderAction(bool corn_header, CropType tank_crop);

// What one trigger's harvest result does to the tank: the amount it adds (a whole number) and the
// crop the tank holds after it. Counted is false when the result is dropped: less than one unit,
// or a crop the header is not for.
struct TriggerHarvest {
  bool counted = false;
  int amount = 0;
  CropType crop = CropType::none;
};
TriggerHarvest ReadHarvest(bool corn_header, CropType tank_crop, float amount, float code);

// The machines whose feeder hinge or lift the raise button moves.
enum class FeederMachine { tractor, truck, combine, swather, forage_harvester };

// The feeder hinge's new target (degrees, 0 raised) when the raise button is pressed with the
// hinge at `current`: at -1 or below it rises to 0, otherwise it goes down to the machine's low
// target (`header_angle_down` for a combine, -15 for a swather, -4 for a forage harvester).
// Tractors and trucks have no feeder hinge: the target is returned unchanged.
float RaiseLowerTarget(FeederMachine machine, float current, float header_angle_down);

// The combine header's height control: while the header is down (target below 0), the target
// moves by dt × amount × (|speed| + 2) and stays within [header_angle_down, -0.01]. A raised header
// (target 0 or above) is left alone.
float AdjustHeaderTarget(float target, float dt, int amount, float speed, float header_angle_down);
// The same for a forage header: by dt × amount × (|speed| + 0.5), within [-4, -0.05].
float AdjustForageHeaderTarget(float target, float dt, int amount, float speed);

// The header's ground probes: each probe's height above the ground under it, none when its ray
// found no ground. Returns the amount for AdjustHeaderTarget: 2 (raise) when any probe is lower
// than 0.05 m, -1 (lower) when none is and any is higher than 0.1 m, 0 when every probe lies in
// between or any probe missed the ground.
int ClearanceAdjust(const std::array<std::optional<float>, 3>& heights);

// The swinging arm's target on a mower a hired worker drives, so that the arm points to the same
// compass side on every pass. `forward` is the tool's forward direction in world axes: mostly
// along z (|z| > |x|), +z gives -arm_max_angle and -z +arm_max_angle; otherwise +x gives
// +arm_max_angle and -x -arm_max_angle. Within 0.05 of 0 on the axis that decides, the target
// stays `current`.
float ArmSideTarget(const engine::Vector3& forward, float arm_max_angle, float current);

// The bale kinds a baler makes, by its shape and the swath it picked up.
enum class BaleKind { round_hay = 0, round_straw = 1, square_hay = 2, square_straw = 3 };
inline constexpr int kBaleKinds = 4;
BaleKind BaleKindOf(bool round, CropType baled_crop);
// "HVXA_Round_Bale_Hay", ...: the networked template of a bale kind.
const char* BaleTemplateName(BaleKind kind);
// "round_hay", ...: the kind as the console and the state name it.
const char* BaleKindName(BaleKind kind);

}  // namespace game::harvest
