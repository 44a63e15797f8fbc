#pragma once
// What a combine header reads and fills of the machine carrying it: the grain tank, the point its
// straw falls at, dirt and the chaff burst of a harvesting tick. The machine's controller
// implements it on the machine's root object; a header on a machine without one cuts nothing.
#include "fields/crop_type.h"
#include "platform/math/vector3.h"

namespace game {

class HeaderCarrier {
 public:
  virtual CropType& tank_crop() = 0;
  virtual int& tank_storage() = 0;
  virtual int tank_capacity() const = 0;
  virtual float& tank_moisture() = 0;  // percent
  virtual float& carrier_dirt() = 0;   // 0..1
  // Where the straw of a grain harvest is laid (world).
  virtual engine::Vector3 straw_output() const = 0;
  // A tick cut something: the straw and chaff show for a second.
  virtual void ShowChaff() = 0;

 protected:
  ~HeaderCarrier() = default;
};

}  // namespace game
