#pragma once
// A gearbox: a list of gears from reverse through neutral to the highest, shifted by hand or by
// the automatic rule; no drive passes while a shift is under way or in neutral.
#include <vector>

#include "vehicles/gear.h"
#include "vehicles/transmission.h"

namespace game {

class GearboxTransmission : public Transmission {
 public:
  std::vector<Gear> gears;
  int startGear = 0;
  int currentGear = 0;
  int maxGear = 0;  // the highest gear the automatic may use
  int firstGear = 0;
  float curGearRatio = 0;
  bool skipNeutral = false;
  bool autoCalculateRpmRanges = true;
  float shiftDelay = 0;  // hundredths of a second
  float shiftTime = 0;
  int upperGear = 0;
  int lowerGear = 0;
  float upshiftDifference = 0;
  float downshiftDifference = 0;
  float shiftThreshold = 0;

  void Shift(int direction);
  void ShiftToGear(int gear);
  int GetFirstGear() const { return FirstGearAfterNeutral(gears); }
  // Gear speed ranges from the body's engine; warns and changes nothing without one.
  void CalculateRpmRanges();

  void StartTransmission() override;
  void PhysicsStep() override;
  void FrameStep() override;
};

}  // namespace game
