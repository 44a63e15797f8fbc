#pragma once
// The field files "field_" + tile number + ".txt": per tile its ownership and its saved cell
// layers (growth time and snow on every tile; fertiliser, row angle, yield and the crop grid on a
// tile with farmland). Stage and percentage are rebuilt by the tile on loading.
#include <string>

#include "save/save_routines.h"

namespace game {

class FieldController;

std::string FieldFileName(int tile);

// Every tile's file, each on its own: a tile that fails logs "Failed Saving Field N", is named to
// the context and keeps its old file. A tile whose cells were never created is not saved.
bool SaveFields(SaveStepContext& context);
// Every tile with a file. A tile's file is read and checked whole before anything reaches the
// tile: a damaged file, or a grid of another size than 256 x 256 or with an unknown crop, fails
// that tile with "Field N Loading Error!" and the tile keeps what it had. With beta_reset only the
// ownership is taken. An owned tile's for-sale sign is hidden.
bool LoadFields(SaveStepContext& context);

bool SaveFieldTile(const FieldController& tile, const std::string& file);
bool LoadFieldTile(FieldController& tile, const std::string& file, bool ownership_only);

}  // namespace game
