#pragma once
// Day and night: the sun's direction and colours, the ambient and the sky by the clock's hour,
// and the snow cover by the level's snow level.
#include "platform/render/draw_list.h"

namespace game {

// `hour` 0..24 as the clock keeps it (daylight from 6 to 20, the sun highest at 13); `snow_level`
// 0..1, clamped.
engine::SceneLight SkyLightAt(float hour, float snow_level);

}  // namespace game
