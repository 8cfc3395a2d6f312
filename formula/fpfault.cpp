// Turns the raised fault flags into the ArithmeticFault that leaves EvalFormula.
#include "formula/fpfault.h"

#include "formula/fktint.h"

void RaiseArithmeticFault(int flags)
{
    std::feclearexcept(FaultFlags);
    // An overflow or a division by zero leaves an infinity that can make a later part of the same
    // step invalid, never the other way round: the earlier fault names the exception.
    if (flags & FE_OVERFLOW)
        throw ArithmeticFault("Floating point overflow");
    if (flags & FE_DIVBYZERO)
        throw ArithmeticFault("Floating point division by zero");
    throw ArithmeticFault("Invalid floating point operation");
}

void ClearStaleFaults()
{
    if (std::fetestexcept(FaultFlags))
        std::feclearexcept(FaultFlags);
}
