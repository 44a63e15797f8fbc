#pragma once
// Where a baler lists the bales it makes: the level's bale lists by kind. src/world/ puts one on
// the level controller's object, so the vehicles module does not depend on the level module.
#include "platform/core/core_types.h"
#include "vehicles/harvest_rules.h"

namespace game {

class BaleHost {
 public:
  virtual void ListBale(harvest::BaleKind kind, engine::Transform& bale) = 0;

  // The host on the level object of `scene` (tag "LevelController"); null when none.
  static BaleHost* Find(engine::Scene& scene);

 protected:
  ~BaleHost() = default;
};

}  // namespace game
