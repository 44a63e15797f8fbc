#pragma once
// "vehicles.txt" and "implements.txt": every machine of the level's Vehicles and every implement
// and trailer of its Implements, each keyed by its UID ("uidsList", then UID + "_PATH",
// "_TRANSFORM", its load, wear and options; a mixer's shares and a livestock trailer's animals).
//
// Loading creates each saved piece anew through the network layer from its template path, only
// when the path names a template of the catalogue of the right kind ("vehicle" or "implement"),
// sets its UID and values before its Start runs, and puts it where it was saved (at a free home
// lot space when it was saved at the origin or its pose is not a number), unhitched: RestoreHitches
// hitches the saved implements again once every piece has started. Stored values
// that make no sense (a negative or overfull load, a crop or animal kind that does not exist, a
// number that is not one) are logged and mended; nothing crashes and one bad entry never stops
// the next.
#include "save/save_world.h"

namespace game {

class LevelController;

// Writes the file, merged over its old records. When the old file does not hold readable save
// data, the merge cannot run: "Corrupt Vehicle File!" ("Corrupt Implement File!") is logged, the
// damaged file is copied to "vehicles_corrupted.txt" ("implements_corrupted.txt") and then
// replaced by the new records alone, atomically; nothing is removed before both are stored. False
// (logged) when the records could not be stored; a readable old file is then left as it was.
bool SaveVehicles(const LevelController& level);
bool SaveImplements(const LevelController& level);

// Loads the file into the level's lists; without it logs "No Vehicles" ("No Implements") and does
// nothing. False (logged) when the file does not read to its end; what lies before the damage is
// loaded.
bool LoadVehicles(LevelController& level, SaveWorld& world);
bool LoadImplements(LevelController& level, SaveWorld& world);

// Hitches each loaded vehicle's saved implement (its UID_IMPLEMENT) again, as the hitch button
// does (VehicleHitches::ConnectImplement), in the order of Vehicles. Needs every loaded piece
// started (the hitches take the implements' bodies), so the load runs it a frame later. An id that
// names no implement, an implement that already hangs on a vehicle (two vehicles saved with one
// implement: the first gets it), one the vehicle has no free hitch of its type for, or whose hitch
// point lies beyond the hitch button's reach of that hitch, is logged and stays where it was saved.
// Returns how many were hitched.
int RestoreHitches(LevelController& level);

}  // namespace game
