/*
 * Turns a field name and a text value into a change on one implement, with dynamic_cast and the
 * equipment type deciding which fields it accepts. The three amounts share SetAmount and land in
 * the same storage member, while a crop name goes through ParseCropType into the controller's
 * crop_type. Each branch tests before it writes, and the refusal text is its return value.
 */
#include "world/implement_settings.h"

#include <charconv>

#include <fmt/format.h>

#include "fields/field_types.h"
#include "vehicles/implement_controller.h"
#include "vehicles/planter_controller.h"
#include "vehicles/sprayer_controller.h"
#include "vehicles/trailer_controller.h"

namespace game {

namespace {

std::string SetAmount(ImplementController& implement, std::string_view what, std::string_view value) {
  int amount = 0;
  // from_chars skips no spaces and stops at the first character that is no digit, so "12.5" parses
  // as 12 and the end test refuses it. A number too large for int sets ec.
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), amount);
  if (ec != std::errc() || end != value.data() + value.size())
    return fmt::format("{} \"{}\" is no whole number", what, value);
  if (implement.max_storage <= 0) return fmt::format("it has no {} tank", what);
  if (amount < 0 || amount > implement.max_storage)
    return fmt::format("{} {} is outside 0 to its tank's {}", what, amount, implement.max_storage);
  implement.storage = amount;
  return {};
}

}  // namespace

std::string SetImplementValue(ImplementController& implement, std::string_view field, std::string_view value) {
  auto* planter = dynamic_cast<PlanterController*>(&implement);
  if (field == "seed") {
    if (!planter) return "only a planter or drill takes seed";
    return SetAmount(implement, "seed", value);
  }
  if (field == "fertiliser") {
    // The anhydrous trailer runs on a plain ImplementController, so no cast can tell it apart and
    // its equipment_type has to.
    if (!dynamic_cast<SprayerController*>(&implement) && implement.equipment_type != EquipmentType::anhydrous_trailer)
      return "only a sprayer, spreader or anhydrous trailer takes fertiliser";
    return SetAmount(implement, "fertiliser", value);
  }
  auto* trailer = dynamic_cast<TrailerController*>(&implement);
  if (field == "load") {
    if (!trailer) return "only a trailer takes a load";
    return SetAmount(implement, "load", value);
  }
  // A trailer takes any crop name that parses; a planter, further down, must also pass TakesSeed.
  if (field == "crop" && trailer) {
    const std::optional<CropType> crop = ParseCropType(value);
    if (!crop) return fmt::format("\"{}\" is no crop", value);
    trailer->crop_type = static_cast<int>(*crop);
    return {};
  }
  if (field == "crop") {
    if (!planter) return "only a planter, drill or trailer has a crop";
    const std::optional<CropType> crop = ParseCropType(value);
    if (!crop || !planter->TakesSeed(*crop))
      return fmt::format("\"{}\" is no seed a {} takes", value, planter->is_drill ? "drill" : "planter");
    planter->crop_type = static_cast<int>(*crop);
    return {};
  }
  return fmt::format("\"{}\" is not seed, fertiliser, load or crop", field);
}

}  // namespace game
