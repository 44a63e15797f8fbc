#pragma once
// What the bale spear and the hauling trailers read of the level: its lists of loose loads (bales
// by kind, cut logs by size) and of machines. src/world/ puts one on the level controller's object,
// so the vehicles module does not depend on the level module. The implements' list is the
// ImplementHost's.
#include <vector>

#include "platform/core/core_types.h"
#include "platform/core/ref.h"
#include "vehicles/harvest_rules.h"

namespace game {

enum class LogSize { small = 0, medium = 1, large = 2 };
inline constexpr int kLogSizes = 3;

class LoadHost {
 public:
  // Entries may be null (a bale or log destroyed since it was listed).
  virtual const std::vector<engine::Ref<engine::Transform>>& bales(harvest::BaleKind kind) const = 0;
  virtual const std::vector<engine::Ref<engine::Transform>>& logs(LogSize size) const = 0;
  // The level's vehicles (their root objects), in list order; entries may be null.
  virtual const std::vector<engine::Ref<engine::SceneObject>>& vehicles() const = 0;

  // The host on the level object of `scene` (tag "LevelController"); null when none.
  static LoadHost* Find(engine::Scene& scene);

 protected:
  ~LoadHost() = default;
};

}  // namespace game
