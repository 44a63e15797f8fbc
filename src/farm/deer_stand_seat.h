#pragma once
// The player's side of a hunting stand: the level's `EnterStand` and `ExitStand`, and the rifle's
// `ShootDeer`, `ZoomGun` and `HarvestDeer`, which wait for the hunt itself (the stands bring out no
// deer yet).
namespace game {

class LevelController;

// Entering reaches a stand whose entrance lies less than this from the player, in metres.
inline constexpr float kStandEntranceReach = 1;

// Refused (false) while a stand is active. The first of the level's stands whose entrance lies
// within kStandEntranceReach of the player becomes the active one (none: false, nothing changes);
// the player goes to its interior, its `in_stand` is set and the rifle shows.
bool EnterStand(LevelController& level);
// Only while in a stand (false otherwise): the player goes back to the stand's entrance, the
// camera's field of view back to 60 degrees, the rifle hides and the level forgets the stand.
bool ExitStand(LevelController& level);

// The rifle: fire it, look through the scope or back, collect a shot deer lying near. The hunt's
// deer are not built, so each logs that and changes nothing (false).
bool ShootDeer(LevelController& level);
bool ZoomGun(LevelController& level);
bool HarvestDeer(LevelController& level);

}  // namespace game
