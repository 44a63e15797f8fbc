/*
 * Makes record keys by cutting a new random identifier to eight characters and upper-casing them.
 */
#include "vehicles/equipment_identity.h"

#include <cctype>

#include "platform/random/guid.h"

namespace game {

std::string EquipmentIdentity::NewUID() {
  std::string id = engine::NewGuid().substr(0, 8);
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

}  // namespace game
