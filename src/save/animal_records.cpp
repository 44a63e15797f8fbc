/*
 * Writes and reads animals as tagged records, both driven by one table that pairs a tag's suffix
 * with a member of Animal. Visiting the member pointer gives each value its own type, which
 * selects the writer's or reader's handling and the checks after loading. The id list is written
 * here, but ReadAnimal() takes one id at a time, so its caller supplies the ids.
 */
#include "save/animal_records.h"

#include <string>
#include <variant>

#include "platform/core/log.h"
#include "save/saved_values.h"

namespace game {
namespace {

using AnimalMember = std::variant<std::string Animal::*, float Animal::*, std::int32_t Animal::*,
                                  Animal::AnimalType Animal::*, Animal::AnimalSex Animal::*>;

// A new saved field needs a row in the table below, and a new alternative in AnimalMember if its
// type is not there yet.
struct AnimalField {
  std::string_view suffix;
  AnimalMember member;
};

// Saved and loaded alike, in writing order.
const AnimalField kAnimalFields[] = {
    {"_child_id", &Animal::child_id},     {"_animal_type", &Animal::animal_type},
    {"_animal_sex", &Animal::animal_sex}, {"_health", &Animal::health},
    {"_hunger", &Animal::hunger},         {"_production", &Animal::production},
    {"_age", &Animal::age},               {"_child_age", &Animal::child_age},
    {"_pregnancy", &Animal::pregnancy},   {"_barn_number", &Animal::barn_number},
};

// Prefix "T1_", id "7" and suffix "_health" give "T1_7_health". Animals sharing an id under one
// prefix would share their tags.
std::string Tag(std::string_view prefix, std::string_view id, std::string_view suffix) {
  std::string tag;
  tag.reserve(prefix.size() + id.size() + suffix.size());
  return tag.append(prefix).append(id).append(suffix);
}

// A range test on the enumerators' order: a kind placed before pig or after horse is refused on
// loading until the bounds are moved.
bool Known(Animal::AnimalType t) {
  return t >= Animal::AnimalType::pig && t <= Animal::AnimalType::horse;
}
// The same range test, with bull and heifer as the bounds.
bool Known(Animal::AnimalSex s) {
  return s >= Animal::AnimalSex::bull && s <= Animal::AnimalSex::heifer;
}

}  // namespace

void WriteAnimals(TaggedFileWriter& writer, std::string_view list_tag, std::string_view prefix,
                  std::span<const Animal> animals) {
  // The ids are copied out because the list is written as one span of strings. With no animals an
  // empty list is still written.
  std::vector<std::string> ids;
  ids.reserve(animals.size());
  for (const Animal& a : animals) ids.push_back(a.animal_id);
  writer.Write(list_tag, std::span<const std::string>(ids));
  for (const Animal& a : animals)
    for (const AnimalField& f : kAnimalFields)
      std::visit([&](auto member) { writer.Write(Tag(prefix, a.animal_id, f.suffix), a.*member); }, f.member);
}

std::optional<Animal> ReadAnimal(TaggedFileReader& reader, std::string_view prefix, std::string_view id) {
  // Keeps the defaults at hand, since a loaded float has already overwritten the one in `a`.
  const Animal fresh;
  Animal a;
  a.animal_id = std::string(id);
  for (const AnimalField& f : kAnimalFields) {
    const std::string tag = Tag(prefix, id, f.suffix);
    const bool ok = std::visit(
        [&](auto member) {
          // Only a damaged record fails here; an absent one leaves the member at its default and
          // goes on to the checks.
          if (ReadSaved(reader, tag, a.*member) == SavedRead::kBad) return false;
          using Value = std::remove_reference_t<decltype(a.*member)>;
          if constexpr (std::is_same_v<Value, float>) a.*member = CheckedFinite(a.*member, fresh.*member, tag);
          // Runs for the enum members only, and also on a default kept because the record was
          // absent.
          if constexpr (std::is_enum_v<Value>)
            if (!Known(a.*member)) {
              engine::log::Error("{}: {} names no kind of animal", tag, static_cast<std::int32_t>(a.*member));
              return false;
            }
          return true;
        },
        f.member);
    // The first bad field ends the reading, and the partly filled animal is dropped.
    if (!ok) {
      engine::log::Error("Corrupt Animal!");
      return std::nullopt;
    }
  }
  return a;
}

}  // namespace game
