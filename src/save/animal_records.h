#pragma once
// The records of the animals a livestock trailer or building holds: the list of their ids, then
// ten records per animal tagged prefix + id + suffix ("_child_id" ... "_barn_number"). The trailer
// files use the trailer's UID and "_" as the prefix, the buildings none.
#include <optional>
#include <span>
#include <string_view>

#include "farm/animal.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"

namespace game {

// The id list under `list_tag`, then each animal's ten records in list order.
void WriteAnimals(TaggedFileWriter& writer, std::string_view list_tag, std::string_view prefix,
                  std::span<const Animal> animals);

// An animal with id `id` and every value a new record has, each present record taking its field.
// Nothing (logged "Corrupt Animal!" with the reason) when a record is damaged or names no kind or
// sex of animal; a value that is not a number keeps the new record's value (logged).
std::optional<Animal> ReadAnimal(TaggedFileReader& reader, std::string_view prefix, std::string_view id);

}  // namespace game
