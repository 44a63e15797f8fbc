// The field tiles' keys of `farm run --state`: per tile whether it is owned, its cells by crop and
// by crop and growth stage, and the mean yield of its crop cells.
#include "app/field_lookup.h"
#include "app/state.h"
#include "fields/growth_summary.h"

namespace app {
namespace {

const bool kRegistered = RegisterStateWriter("fields", [](const RunContext&, engine::Engine& engine,
                                                           nlohmann::json& state) {
  nlohmann::json tiles = nlohmann::json::array();
  for (int n = 0; n < game::kFieldTiles; ++n) {
    const game::FieldController* t = FindFieldTile(engine, n);
    if (!t) continue;
    nlohmann::json crops = nlohmann::json::object();
    const auto counts = t->CropCounts();
    for (int c = 0; c < game::kCropTypeCount; ++c)
      if (counts[c] > 0) crops[std::string(game::CropTypeName(static_cast<game::CropType>(c)))] = counts[c];
    const game::GrowthSummary growth = game::SummarizeGrowth(t->cells);
    nlohmann::json stages = nlohmann::json::object();
    for (int c = 0; c < game::kCropTypeCount; ++c) {
      if (counts[c] == 0) continue;
      nlohmann::json by_stage = nlohmann::json::object();
      for (int stage = 0; stage < game::GrowthSummary::kStages; ++stage)
        if (const int k = growth.cells[c][stage]; k > 0) by_stage[std::to_string(stage)] = k;
      stages[std::string(game::CropTypeName(static_cast<game::CropType>(c)))] = std::move(by_stage);
    }
    nlohmann::json mean_yield = growth.yield_cells > 0 ? nlohmann::json(growth.mean_yield()) : nlohmann::json();
    tiles.push_back({{"tile", n}, {"owned", t->is_purchased}, {"no_field", t->no_field},
                     {"created", t->start_finished}, {"crops", std::move(crops)}, {"stages", std::move(stages)},
                     {"mean_yield", std::move(mean_yield)}});
  }
  state["fields"] = std::move(tiles);
});

}  // namespace
}  // namespace app
