/*
 * Converts animal types and sexes to and from their names, and makes the ids and records of new
 * animals. A purchase runs from BoughtAnimal through NewAnimalId to DrawId, with the caller's
 * `in_use` test deciding whether an id may be kept. IdsOf builds such a test from the lists of
 * animals the caller holds. Nothing is remembered between calls, so a new id counts as taken only
 * once its record is in a tested list.
 */
#include "farm/animal.h"

#include <array>
#include <cctype>
#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/random/guid.h"

namespace game {
namespace {

// Indexed by the enum's number, so the order here and in `kSexNames` must follow AnimalType and
// AnimalSex.
constexpr std::array<std::string_view, 5> kTypeNames = {"pig", "beef_cow_angus", "beef_cow_hereford", "dairy_cow",
                                                         "horse"};
constexpr std::array<std::string_view, 4> kSexNames = {"bull", "steer", "cow", "heifer"};
constexpr int kIdCount = 1 << 16;  // 4 hexadecimal digits
// Random draws before the search: with a few hundred animals a clash is rare and a second draw
// almost always free, so the search only runs when nearly every id is taken.
constexpr int kRandomDraws = 8;

std::string DrawId() {
  std::string id = engine::NewGuid().substr(0, Animal::kIdLength);
  // Upper case matters because ids are compared exactly and the search below formats its
  // candidates in upper case. The cast to unsigned char is needed as toupper is undefined for
  // negative values.
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

}  // namespace

std::string_view AnimalTypeName(Animal::AnimalType type) {
  // A negative number becomes a huge index here, so the one comparison below catches bad values at
  // both ends.
  const auto i = static_cast<std::size_t>(type);
  return i < kTypeNames.size() ? kTypeNames[i] : std::string_view("unknown");
}

std::string_view AnimalSexName(Animal::AnimalSex sex) {
  const auto i = static_cast<std::size_t>(sex);
  return i < kSexNames.size() ? kSexNames[i] : std::string_view("unknown");
}

std::optional<Animal::AnimalType> AnimalTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<Animal::AnimalType>(i);
  return std::nullopt;
}

std::optional<Animal::AnimalSex> AnimalSexFromName(std::string_view name) {
  for (std::size_t i = 0; i < kSexNames.size(); ++i)
    if (kSexNames[i] == name) return static_cast<Animal::AnimalSex>(i);
  return std::nullopt;
}

std::string NewAnimalId(const AnimalIdInUse& in_use) {
  std::string id = DrawId();
  // Calling an empty std::function would throw, so without a test the first draw is taken as it
  // is.
  if (!in_use) return id;
  // The draw above counts as the first, so at most 8 are made. The loop can also end on its count,
  // which is why the last id is tested again.
  for (int draw = 1; draw < kRandomDraws && in_use(id); ++draw) id = DrawId();
  if (!in_use(id)) return id;
  const int start = std::stoi(id, nullptr, 16);
  // Steps through the other 65535 ids and wraps at the end: after FFFF, (65535 + 1) % 65536 gives
  // 0, formatted as 0000 with its leading zeros.
  for (int k = 1; k < kIdCount; ++k) {
    const std::string next = fmt::format("{:04X}", (start + k) % kIdCount);
    if (!in_use(next)) return next;
  }
  engine::log::Error("Every animal id is in use; the new animal shares id {}", id);
  return id;
}

AnimalIdInUse IdsOf(std::vector<std::span<const Animal>> lists) {
  // The test keeps its own copy of the spans, not of the animals. It sees later changes to a
  // record, but a vector that reallocates leaves its span dangling.
  return [lists = std::move(lists)](std::string_view id) {
    for (const auto& list : lists)
      for (const Animal& a : list)
        if (a.animal_id == id) return true;
    return false;
  };
}

Animal BoughtAnimal(const Animal& stock, const AnimalIdInUse& in_use) {
  Animal bought;
  bought.animal_id = NewAnimalId(in_use);
  bought.animal_type = stock.animal_type;
  bought.animal_sex = stock.animal_sex;
  bought.hunger = stock.hunger;
  bought.production = stock.production;
  bought.age = stock.age;
  return bought;
}

}  // namespace game
