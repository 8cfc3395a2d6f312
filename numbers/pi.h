// Pi to the full precision of long double (the extended type of the angle conversions): the one
// value the interpreter, the plotting library and the plotting run turn degrees and radians with.
#pragma once

constexpr long double Pi = 3.141592653589793238462643383279502884L;
