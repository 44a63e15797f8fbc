#pragma once
// The level's lists of bales, logs and machines, for tests without the game scene. Put it on the
// object tagged "LevelController" (beside the TestImplementHost).
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "vehicles/load_host.h"

namespace game::test {

class TestLoadHost final : public engine::Component, public LoadHost {
 public:
  std::array<std::vector<engine::Ref<engine::Transform>>, harvest::kBaleKinds> bale_lists;
  std::array<std::vector<engine::Ref<engine::Transform>>, kLogSizes> log_lists;
  std::vector<engine::Ref<engine::SceneObject>> vehicle_list;

  const std::vector<engine::Ref<engine::Transform>>& bales(harvest::BaleKind kind) const override {
    return bale_lists[static_cast<std::size_t>(kind)];
  }
  const std::vector<engine::Ref<engine::Transform>>& logs(LogSize size) const override {
    return log_lists[static_cast<std::size_t>(size)];
  }
  const std::vector<engine::Ref<engine::SceneObject>>& vehicles() const override { return vehicle_list; }

  void ListBale(harvest::BaleKind kind, engine::SceneObject& bale) {
    bale_lists[static_cast<std::size_t>(kind)].emplace_back(bale.transform());
  }
};

}  // namespace game::test
