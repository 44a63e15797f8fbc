#pragma once
// One number for the state of a running game, to tell whether two runs went the same way: equal
// runs give equal hashes on any machine of the same build. It covers the engine's random source and
// clock, every live object's name, activity and world pose, the rigid bodies' velocities, the
// level's money, moisture and calendar, and every cell of every field tile.
#include <cstdint>

#include "platform/core/engine.h"

namespace game {

// FNV-1a (64 bits) over the values above, in the scene's creation order. Main thread; the field
// tiles' worker passes should have ended (Engine::workers().WaitAll()).
std::uint64_t StateHash(engine::Engine& engine);

}  // namespace game
