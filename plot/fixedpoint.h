// fixedpoint: the text of a real in fixed point, the one rounding rule of every number the
// program writes (the ring labels of the polar grid and the parameter field).
#pragma once

#include <cstdint>
#include <string>

// value in fixed point with decimals digits after a "." (any locale), rounded to the nearest unit
// of the last digit with an exact half away from zero.
std::string FixedPointText(double value, std::int32_t decimals);
// Drops the trailing zeros of a fixed-point text with decimals > 0, then a trailing point,
// and turns "-0" into "0".
std::string TrimFixedPointText(std::string text, std::int32_t decimals);
