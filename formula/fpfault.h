// Arithmetic faults of the interpreter: an invalid operation, a division by zero or an overflow
// that no guard caught ends the evaluation with ArithmeticFault at the step where it happened.
// Detection reads the <cfenv> flags; a fault always leaves an infinity or a not-a-number in the
// step's stored result, so the flags are read only when a stored value is not finite.
#pragma once

#include <cfenv>
#include <cmath>

// The precision of single arithmetic steps; values are rounded to double when they are stored.
using Extended = long double;

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Clears the flags and throws ArithmeticFault with the message of the fault in `flags`.
[[noreturn]] void RaiseArithmeticFault(int flags);

// Throws when a fault flag is raised. For steps whose fault may leave a finite value
// (conversions to integers, routines of other modules).
inline void CheckFaults()
{
    if (const int flags = std::fetestexcept(FaultFlags))
        RaiseArithmeticFault(flags);
}

// Rounds the result of an extended-precision step to double, as storing it does; a fault of
// the step or of the rounding itself (overflow) ends the evaluation here.
inline double Stored(Extended value)
{
    const double stored = static_cast<double>(value);
    if (!std::isfinite(stored))
        CheckFaults();
    return stored;
}

// Rounds an extended-precision value to double exactly as an assignment to a double does, with
// no fault check: for the inner steps of a routine, whose guards look at the values themselves.
inline double ToDouble(Extended value)
{
    return static_cast<double>(value);
}

// A step computed in double: its result is stored as it is; a fault ends the evaluation here.
inline double Stored(double value)
{
    if (!std::isfinite(value))
        CheckFaults();
    return value;
}

// Forgets flags left by the caller's own arithmetic, so they are not taken for a fault.
void ClearStaleFaults();
