#pragma once
// The hauling rules of a trailer whose `can_haul_bales` switch is set (flatbed bale wagons, log
// trailers, the lowboy): the deck test over the level's bales, logs, vehicles and implements; tying
// down what stands on the deck, each kind on its own joint, and letting it all go (the button
// toggles); the release of the whole load once an object of it is gone; and the untying of one
// machine sent home or sold.
//
// The deck never takes the trailer itself, the vehicle towing it, the implement it hangs behind, or
// a machine already tied onto another trailer.
#include <string_view>

#include "platform/core/core_types.h"

namespace game {

class ImplementHost;
class TrailerController;

namespace hauling {

// The call repeating a press on the other devices, through the trailer's view: (int detach), 0 tie
// down, 1 release.
inline constexpr std::string_view kTrailerCall = "SyncAttachObjectsTrailer";
// The bale's spring joint: slack up to this far (m), then this stiff.
inline constexpr float kBaleSlack = 0.025f;
inline constexpr float kBaleSpring = 2000;
inline constexpr float kBaleDamper = 1;
// A tied-down machine may move this far (m) each way before its joint holds it.
inline constexpr float kMachineSlack = 0.1f;

// Whether a candidate of the level's lists lies on the deck now.
bool AnyOnDeck(const TrailerController& trailer);
// Releases the load when `detach` is non-zero or the trailer holds one, else ties down everything on
// the deck. `is_rpc`: a replay of another device's press, so nothing is sent back; a replayed tie on
// a trailer that holds a load already is dropped (both devices hold).
void AttachDetach(TrailerController& trailer, int detach, bool is_rpc);
// Each frame: the attach button (hitched to a vehicle: loaded, or something on the deck) and the
// release of everything once an object of the load is gone.
void FrameRules(TrailerController& trailer);
// Unties `object` from whichever hauling trailer of `host`'s implements holds it: its joint goes,
// it leaves the trailer's lists and its tied-down flag is cleared; the rest of the load stays.
// False when no trailer held it.
bool Untie(const ImplementHost& host, engine::SceneObject& object);

}  // namespace hauling
}  // namespace game
