#pragma once
// The record of one farm animal: plain data that its holder (a livestock building, a livestock
// trailer or the market yard's stock) changes directly. A record belongs to one list at a time
// and is moved, not copied, between lists.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Animal {
 public:
  // Saved as their numbers.
  enum class AnimalType : std::int32_t { pig = 0, beef_cow_angus = 1, beef_cow_hereford = 2, dairy_cow = 3, horse = 4 };
  enum class AnimalSex : std::int32_t { bull = 0, steer = 1, cow = 2, heifer = 3 };

  // Age units: frame seconds × the level's day speed.
  static constexpr float kAgeUnitsPerYear = 86400;
  static constexpr float kAgeUnitsPerMonth = 7200;
  static constexpr std::size_t kIdLength = 4;

  std::string animal_id;  // 4 characters 0-9 and A-F; the key of the animal's saved values
  std::string child_id;   // the unweaned calf's id; a calf is at foot while longer than 1 character
  AnimalType animal_type = AnimalType::pig;
  AnimalSex animal_sex = AnimalSex::bull;
  float health = 100;      // percent; the animal dies at 1 or less
  float hunger = 25;       // percent
  float production = 50;   // live weight in pounds, or a dairy cow's milk yield in percent
  float age = 0;           // age units
  float child_age = 0;     // age units; 0 without a calf
  float pregnancy = 0;     // age units; 0 when open, 2 at conception, the calf comes at 64800
  std::int32_t barn_number = 0;  // pen within the building, from 0

  bool HasCalf() const { return child_id.size() > 1; }
};

std::string_view AnimalTypeName(Animal::AnimalType type);
std::string_view AnimalSexName(Animal::AnimalSex sex);
std::optional<Animal::AnimalType> AnimalTypeFromName(std::string_view name);
std::optional<Animal::AnimalSex> AnimalSexFromName(std::string_view name);

// Whether an id is taken by an animal the game holds.
using AnimalIdInUse = std::function<bool(std::string_view id)>;

// A new id: the first 4 digits of a new random identifier, in upper case. The building and
// trailer files key each animal's values by its id, so an id that `in_use` reports taken is drawn
// again; after a few clashing draws the free ids are searched in order from the last draw. When
// every id is taken the last draw is returned and logged.
std::string NewAnimalId(const AnimalIdInUse& in_use = {});

// An `in_use` test over the ids of `lists`; the lists must outlive it.
AnimalIdInUse IdsOf(std::vector<std::span<const Animal>> lists);

// The record a purchase at the market yard makes of a stock animal: type, sex, hunger, weight or
// yield and age copied, a new id, every other value as a new record has it.
Animal BoughtAnimal(const Animal& stock, const AnimalIdInUse& in_use = {});

}  // namespace game
