// FormatReal: the text of a real number in the parameter field, shared by the window's animation
// and every other writer of P texts (the animation model, rosettarium-cli); GroupedDigits: a count
// with its thousands apart, for messages and the window's texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// value in fixed point with decimals digits after a "." (any locale), padded on the left with
// blanks to width; with decimals > 0 trailing zeros and then a bare point are dropped; "-0"
// becomes "0".
std::string FormatReal(int width, int decimals, double value);
// value in decimal digits with separator (UTF-8) between each group of three from the right, the
// sign kept in front: "-1 234 567". A point or comma there would read as a decimal separator.
std::string GroupedDigits(std::int64_t value, std::string_view separator);
