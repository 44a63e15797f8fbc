#pragma once
// The networked player marker "PlayerCapsule": a capsule-shaped model where a player stands, with
// that player's name tag floating above it as its first child. The multiplayer controller makes
// one per player in a room; it has no body or collider, so it never pushes anything.
#include "platform/core/core_types.h"

namespace game {

// Registers it with `engine`, of kind "player".
void RegisterPlayerCapsuleTemplate(engine::Engine& engine);

}  // namespace game
