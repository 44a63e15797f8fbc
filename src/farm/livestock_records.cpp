/*
 * Keeps ids unique within a list and records in step with their scene objects: AppendAnimal
 * settles the id before storing, and RemoveAnimalAndObject takes away both sides under it.
 */
#include "farm/livestock_records.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace game {

bool AddToStore(std::int32_t& store, std::int32_t capacity, std::int32_t amount) {
  if (amount <= 0 || store >= capacity) return false;
  // Summed in 64 bits because 2147483000 + 1000 would overflow 32; the next line then holds the
  // result at 2147483647.
  const std::int64_t sum = std::int64_t{store} + amount;
  store = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  return true;
}

const Animal* FindAnimal(const std::vector<Animal>& animals, std::string_view id) {
  // The pointer leads into the vector, so adding or removing an animal can invalidate it.
  for (const Animal& a : animals)
    if (a.animal_id == id) return &a;
  return nullptr;
}

std::string AppendAnimal(std::vector<Animal>& animals, Animal animal, std::string_view building) {
  if (animal.animal_id.empty() || FindAnimal(animals, animal.animal_id)) {
    const std::string old = animal.animal_id;
    animal.animal_id = NewAnimalId(IdsOf({animals}));
    engine::log::Warning("{}: an animal with id \"{}\" is already here; the new one is kept as {}", building, old,
                         animal.animal_id);
  }
  // Copied first, because the record is moved into the list on the next line.
  std::string id = animal.animal_id;
  animals.push_back(std::move(animal));
  return id;
}

bool RemoveAnimalAndObject(engine::Scene& scene, std::vector<Animal>& animals, AnimalObjects& objects,
                           std::string_view id) {
  const auto it = std::find_if(animals.begin(), animals.end(), [&](const Animal& a) { return a.animal_id == id; });
  if (it == animals.end()) return false;
  // `id` is last read here, so it may view the key or the record's own animal_id that is erased
  // below.
  if (const auto o = objects.find(id); o != objects.end()) {
    scene.Destroy(o->second.get());
    objects.erase(o);
  }
  animals.erase(it);
  return true;
}

}  // namespace game
