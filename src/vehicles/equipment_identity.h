#pragma once
// What every vehicle and implement controller keeps that the equipment options and the small
// scripts write: the key of its save records and its dirt. The implement controller implements
// it; the vehicle controller does the same, so that neither of them needs to know the other.
#include <string>

namespace game {

class EquipmentIdentity {
 public:
  // 8 upper-case hexadecimal characters; the key of the equipment's records in the save file.
  virtual std::string& uid() = 0;
  // 0 clean to 1 dirty; the owner clamps it each frame.
  virtual float& dirt_level() = 0;

  // The first 8 characters, upper case, of the hexadecimal form of a new random 128-bit identifier.
  static std::string NewUID();

 protected:
  ~EquipmentIdentity() = default;
};

}  // namespace game
