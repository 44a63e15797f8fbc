#pragma once
// The player's own save files: "PlayerPosition" (the player object's transform) and "PlayerMoney"
// (a float), each one record under the empty tag, with the money backup preference as the
// fallback of a money file that is missing or cannot be read.
#include "platform/math/vector3.h"
#include "save/save_routines.h"

namespace game {

bool SavePlayerPosition(SaveStepContext& context);
// The stored transform onto the player object; without a file (or with one that cannot be read,
// a failure) the player goes to `home`.
bool LoadPlayerPosition(SaveStepContext& context, const engine::Vector3& home);
bool SavePlayerMoney(SaveStepContext& context);
// The stored money; without a file the backup preference when it is above 1, or a new game's
// `new_game_money` added when there is no backup. A file that cannot be read, or holds no finite amount, is a
// failure and takes the backup above 1.
bool LoadPlayerMoney(SaveStepContext& context, float new_game_money);

}  // namespace game
