#pragma once
// "vehicles.txt" and "implements.txt": every machine of the level's Vehicles and every implement
// and trailer of its Implements, each keyed by its UID ("uidsList", then UID + "_PATH",
// "_TRANSFORM", its load, wear and options; a mixer's shares and a livestock trailer's animals).
//
// Loading creates each saved piece anew through the network layer from its template path, only
// when the path names a template of the catalogue of the right kind ("vehicle" or "implement"),
// sets its UID and values before its Start runs, and leaves it unhitched where it was saved (at a
// free home lot space when it was saved at the origin or its pose is not a number). Stored values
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

}  // namespace game
