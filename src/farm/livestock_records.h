#pragma once
// The keeping of a livestock building's stores, and of its animal records with the objects it
// shows them as, by id.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "farm/animal.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace game {

// `store` + `amount` while `store` is below `capacity` (false, unchanged, at or above it or for an
// amount that is not positive), held within the 32-bit range of the saved value.
bool AddToStore(std::int32_t& store, std::int32_t capacity, std::int32_t amount);

// A building's objects of its animals, by animal id.
using AnimalObjects = std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>>;

const Animal* FindAnimal(const std::vector<Animal>& animals, std::string_view id);
// Appends `animal` to `animals`; an id that is empty or that another animal of the list has is
// drawn again (logged with `building`), so no record is dropped. Returns the id it is kept under.
std::string AppendAnimal(std::vector<Animal>& animals, Animal animal, std::string_view building);
// Removes the animal with this id and destroys its object; false when absent.
bool RemoveAnimalAndObject(engine::Scene& scene, std::vector<Animal>& animals, AnimalObjects& objects,
                           std::string_view id);

}  // namespace game
