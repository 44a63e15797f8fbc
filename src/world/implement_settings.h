#pragma once
// What a player sets on an implement by hand: the seed in a planter's tank and its kind, the
// product in a sprayer's, spreader's or anhydrous trailer's tank, a trailer's load and its kind. One operation for the console
// and for tests.
#include <string>
#include <string_view>

namespace game {

class ImplementController;

// `field`: "seed" or "fertiliser" (an amount from 0 to the tank's size, whole units), "load" (a
// trailer's, the same way) or "crop" (the name of a seed the planter takes, or of a trailer's
// load). Empty when done; otherwise why it was refused, with
// the implement unchanged.
std::string SetImplementValue(ImplementController& implement, std::string_view field, std::string_view value);

}  // namespace game
