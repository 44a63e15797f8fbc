#pragma once
// Base of a level-of-detail object under the LodManager: the manager hands it its distance to
// the main camera each frame, and the object picks its level from it. Subclasses say what their
// levels are and what a change of level does. An object taken out of the manager's control keeps
// whatever level it is given (SetCurrentLevel) until handed back.
#include <limits>

#include "platform/core/component.h"

namespace engine {

class LodObject : public Component {
 public:
  static constexpr int kNoLevel = -1;  // nothing drawn

  // The level shown; kNoLevel for none. Setting another level than the current one runs
  // OnLodLevelChanged; setting the same one does nothing.
  int current_level() const { return current_level_; }
  void SetCurrentLevel(int level);

  // The camera distance divided by the manager's distance multiplier (+infinity until measured),
  // and the plain distance in metres.
  float relative_distance() const { return relative_distance_; }
  float absolute_distance() const { return absolute_distance_; }
  void set_absolute_distance(float metres) { absolute_distance_ = metres; }

  // Out of the manager's control: it no longer measures the object or changes its level.
  bool excluded_from_manager() const { return excluded_; }
  void SetExcludedFromManager(bool excluded) { excluded_ = excluded; }

  // Called by the manager with the new relative distance; the base only keeps it.
  virtual void SetNewRelativeDistance(float relative_distance) { relative_distance_ = relative_distance; }
  virtual void AutoAssignLodLevels() {}
  virtual void RecalculateDistances() {}
  virtual float GetLargestLodDistance() const { return 0; }
  virtual int GetLodAmount() const { return 0; }
  // Runs OnLodLevelChanged for the current level, changed or not.
  virtual void ForceUpdateAllLods() { OnLodLevelChanged(); }
  virtual void OnLodLevelChanged() {}

  // Joins and leaves the engine's LodManager.
  void OnEnable() override;
  void OnDisable() override;

 private:
  int current_level_ = 0;
  float relative_distance_ = std::numeric_limits<float>::infinity();
  float absolute_distance_ = std::numeric_limits<float>::infinity();
  bool excluded_ = false;
};

}  // namespace engine
