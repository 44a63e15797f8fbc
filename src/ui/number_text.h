#pragma once
// The interface's number texts. Every rounding here is half away from zero, as the interface's
// formats round; no locale is read.
#include <string>

namespace game {

// Format "0": a whole number.
std::string FormatWhole(double value);
// Format "0.0": one decimal.
std::string FormatOneDecimal(double value);
// Format "N0": a whole number with "," between groups of three digits.
std::string FormatWholeWithSeparators(double value);

// A quantity in at most four significant characters: below 1000 as a whole number; then in
// thousands ("K"), millions ("M") or billions ("B") with two, one or no decimals as the value
// has one, two or three digits before the point, trailing zeros and a bare point dropped, no
// leading zero. Half a unit of the last digit is taken off first, so the text is the value cut
// down rather than rounded up: 1999 gives "1.99K", 1,500,000 "1.5M". A value that is no finite
// number gives "0".
std::string FormatNumber(float n);

}  // namespace game
