#pragma once
// Gears of a gearbox and the rules that only look at the gear list: speed ranges, the first
// forward gear, neighbours, manual steps and the automatic shift decision.
#include <span>

namespace game {

struct Gear {
  float ratio = 0;   // negative for reverse, 0 for neutral
  float minRPM = 0;  // wheel-side speed range of the gear
  float maxRPM = 0;
};

// Sets each gear's minRPM and maxRPM from the engine's top speed (thousands of rpm).
void CalculateGearRpmRanges(std::span<Gear> gears, float engine_max_rpm_thousands);

// The gear after the first neutral one (0 when there is no neutral).
int FirstGearAfterNeutral(std::span<const Gear> gears);

// The gear one step in `direction` (+1 or -1) from `current`, passing over neutral gears when
// `skip_neutral`, held at the ends.
int NeighbourGear(std::span<const Gear> gears, int current, int direction, bool skip_neutral);

// What the automatic gearbox reads in one physics step.
struct AutoShiftInput {
  float v = 0;  // the body's forward speed (localVelocity.z)
  float accelInput = 0;
  float brakeInput = 0;
  float burnout = 0;
  bool brakeIsReverse = false;
  bool reversing = false;
  bool skidSteerDrive = false;
  float c = 0;  // feedback speed through the current gear: feedbackRPM / |ratio|
  float shiftThreshold = 0;
  int currentGear = 0;
  int firstGear = 0;
  int maxGear = 0;
  int upperGear = 0;
  int lowerGear = 0;
};

enum class AutoShift { None, ToFirstGear, Up, Down };

// The automatic shift rule (to be applied only while not shifting and with a wheel grounded).
AutoShift DecideAutoShift(std::span<const Gear> gears, const AutoShiftInput& in);

}  // namespace game
