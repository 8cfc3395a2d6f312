// FormatReal: the text of a real number in the parameter field, shared by the window's animation
// and every other writer of P texts (the animation model, rosettarium-cli).
#pragma once

#include <string>

// value in fixed point with decimals digits after a "." (any locale), padded on the left with
// blanks to width; with decimals > 0 trailing zeros and then a bare point are dropped; "-0"
// becomes "0".
std::string FormatReal(int width, int decimals, double value);
