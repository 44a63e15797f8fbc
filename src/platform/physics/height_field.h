#pragma once
// Height of a height field between its samples, on the same two triangles per cell that the
// collider uses, so a sampled height is where a body rests.
#include "platform/physics/physics_types.h"

namespace engine {

// Height at (x, z) in the field's own frame (metres from its (0, 0) sample); positions outside
// the grid take the nearest edge. 0 for a field without samples.
float SampleHeightField(const HeightFieldData& field, float x, float z);

}  // namespace engine
