// The field tiles' keys of `farm run --state`: per tile its crop counts and whether it is owned.
#include "app/field_lookup.h"
#include "app/state.h"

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
    tiles.push_back({{"tile", n}, {"owned", t->is_purchased}, {"no_field", t->no_field},
                     {"created", t->start_finished}, {"crops", std::move(crops)}});
  }
  state["fields"] = std::move(tiles);
});

}  // namespace
}  // namespace app
