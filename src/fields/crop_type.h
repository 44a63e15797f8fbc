#pragma once
// What stands on a field cell. The numbers are saved and sent, so they never change.
#include <cstdint>

namespace game {

enum class CropType : std::int32_t {
  none = 0,            // bare, cultivated or never planted ground
  harvested = 1,       // stubble, a baled straw swath or a winter-killed crop
  corn = 2,
  soybeans = 3,
  wheat = 4,
  barley = 5,
  hay = 6,             // regrows after mowing
  grass = 7,           // pasture and verges
  hay_mound = 8,       // a mown hay swath
  hay_mound_dry = 9,   // a tedded hay swath
  straw_mound = 10,    // a straw swath left by a grain harvest
  silage = 11,         // kind of load only
  feed = 12,           // kind of load only
  harvested_corn = 13, // corn stubble
};

}  // namespace game
