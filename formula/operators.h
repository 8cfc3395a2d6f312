// The arithmetic of the operator characters that formulas use most, inline for the interpreter's
// ApplyOperator and for the compiled formula alike, so that both compute every step the same way.
// The loops of "~" and of whole powers and the rarer operators live in operators.cpp.
#pragma once

#include "formula/evaluator.h"
#include "formula/fpfault.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A step whose exact result has at most the 64 significant bits of the extended format is exact
// there, and its one rounding to double is the rounding of the same step in double: such steps
// run in double, which spares the round trip through the floating-point stack.
inline std::uint64_t BitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The biased exponent; 0 for zero and subnormals, whose bits lie at or below those of exponent 1.
inline int ExponentField(double value)
{
    return int((BitsOf(value) >> 52) & 0x7FF);
}

// a + b and a - b span at most 53 + 10 bits and a carry when the exponents lie at most 10 apart.
inline bool ExactInExtendedSum(double a, double b)
{
    return std::abs(ExponentField(a) - ExponentField(b)) <= 10;
}

// Bits from the leading to the lowest set bit of the significand (leading bit included).
inline int SignificantBits(double value)
{
    constexpr std::uint64_t LeadingBit = std::uint64_t(1) << 52;
    std::uint64_t significand = BitsOf(value) & (LeadingBit - 1);
    if (ExponentField(value) != 0)
        significand |= LeadingBit;
    if (significand == 0)
        return 0;
    // Both ends through exact conversions to double: of the whole and of its lowest set bit alone.
    const std::uint64_t lowest = significand & (~significand + 1);
    return ExponentField(static_cast<double>(significand)) - ExponentField(static_cast<double>(lowest)) + 1;
}

// a * b has at most as many significant bits as a and b together; a / b for a power of two b has
// those of a.
inline bool ExactInExtendedProduct(double a, double b)
{
    return SignificantBits(a) + SignificantBits(b) <= 64;
}

inline double OperatorError(double value)
{
    FormulaError = 2;
    return value;
}

// The stored result of a step on left and right. A step on a quiet not-a-number gives a
// not-a-number, and of two such operands the machine passes on the one that the compiler happened to
// place first: the left one is taken here, so that every caller of a step gets the same bits.
template <class Result>
inline double StoredStep(Result result, double left, double right)
{
    const double stored = static_cast<double>(result);
    if (!std::isfinite(stored)) {
        CheckFaults();
        if (std::isnan(stored))
            return std::isnan(left) ? left : right;
    }
    return stored;
}

// "+", "-" and "&" (whose sum is stored before it is halved: it overflows near the largest double).
inline double OperatorSum(double left, double right)
{
    return ExactInExtendedSum(left, right) ? StoredStep(left + right, left, right)
                                           : StoredStep(Extended(left) + right, left, right);
}

inline double OperatorDifference(double left, double right)
{
    return ExactInExtendedSum(left, right) ? StoredStep(left - right, left, right)
                                           : StoredStep(Extended(left) - right, left, right);
}

inline double OperatorMean(double left, double right)
{
    return Stored(OperatorSum(left, right) / 2);
}

// "*" and the middle dot.
inline bool ProductOutOfRange(double left, double right)
{
    return std::isgreaterequal(std::fabs(left), FormulaLimit) || std::isgreaterequal(std::fabs(right), FormulaLimit);
}

inline double OperatorProduct(double left, double right)
{
    if (ProductOutOfRange(left, right))
        return OperatorError(FormulaLimit);
    return ExactInExtendedProduct(left, right) ? StoredStep(left * right, left, right)
                                               : StoredStep(Extended(left) * right, left, right);
}

// "*" where one operand is known to have at most 11 significant bits: the product is exact in the
// extended format (ExactInExtendedProduct holds), so it is computed in double.
inline double OperatorShortProduct(double left, double right)
{
    if (ProductOutOfRange(left, right))
        return OperatorError(FormulaLimit);
    return StoredStep(left * right, left, right);
}

inline double OperatorQuotient(double left, double right)
{
    if (right == 0)
        return OperatorError(FormulaLimit);
    return SignificantBits(right) == 1 ? StoredStep(left / right, left, right)
                                       : StoredStep(Extended(left) / right, left, right);
}

// Powers beyond the fourth and of fractional exponents: steps 3 and 4 of "^".
double GeneralPower(double base, double exponent, int bound);

// Steps 2 to 4 of "^" (and of "\\" with 1/R), with `bound` on |exponent * ln|base||.
inline double PowerSteps(double base, double exponent, int bound)
{
    const Extended b = base;
    if (exponent == 0)
        return 1;
    if (exponent == 1)
        return base;
    if (exponent == 2)
        return Stored(b * b);
    if (exponent == 3)
        return Stored(b * b * b);
    if (exponent == 4)
        return Stored((b * b) * (b * b));
    return GeneralPower(base, exponent, bound);
}

// "^": refuses to work after an error code above 1 in the same evaluation.
inline double OperatorPower(double base, double exponent)
{
    if (FormulaError > 1)
        return OperatorError(0);
    return PowerSteps(base, exponent, 16);
}
