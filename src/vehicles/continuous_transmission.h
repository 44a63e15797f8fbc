#pragma once
// A stepless transmission: the ratio slides between minRatio and maxRatio with the engine's
// feedback speed (automatic) or the shift inputs (manual). The road range keeps the bottom ratio
// and cuts the top; the field range raises the bottom.
#include "vehicles/transmission.h"

namespace game {

struct RatioRange {
  float min = 0;
  float max = 0;
};
// The ratio range of a range choice, from the scene's range; reversing lowers the bottom to
// half a unit below the top.
RatioRange ContinuousRatioRange(float start_min, float start_max, bool highrange, float low_range_amount,
                                bool reversing_ratio);

class ContinuousTransmission : public Transmission {
 public:
  float targetRatio = 0;  // 0..1
  float minRatio = 0;
  float maxRatio = 0;
  float startminratio = 0;
  float startmaxratio = 0;
  float low_range_amount = 0.5f;
  float currentRatio = 0;
  bool canReverse = false;
  bool reversing = false;
  float manualShiftRate = 0.5f;
  float topSpeed = 0;

  void StartTransmission() override;
  void PhysicsStep() override;
};

}  // namespace game
