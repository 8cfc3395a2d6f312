// The arithmetic of the fourteen operator characters, with the guards, substitute values and
// codes of each; the loops of "~" and of whole powers are bounded (see the limits below).
#include "formula/operators.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// "~" multiplies one factor per unit of its right operand. A product that has settled (0, or 1
// with L = R) keeps its value to the end; one still moving after this many factors counts as too
// large (FormulaLimit, code 2).
constexpr long ProductFactorLimit = 1L << 12;
// Whole powers multiply n - 1 times. Within this many steps the value settles (passes the limit,
// reaches 0, or repeats) unless |base| lies between about 0.91 and 1.003; then the rest of the
// steps is computed directly.
constexpr long PowerStepLimit = 1L << 13;
// Below 2^53, R - 1 is exact: the loop of "~" ends after ceil(R) more factors.
constexpr double ExactCountLimit = 9007199254740992.0; // 2^53

const Extended LimitLog2 = std::log2(Extended(FormulaLimit));

// "%": both operands rounded to 64-bit integers (ties to even), remainder truncated toward zero.
double Remainder(double left, double right)
{
    const long long a = std::llrint(left);
    const long long b = std::llrint(right);
    CheckFaults(); // an operand beyond the 64-bit range
    if (b == 0)
        return OperatorError(FormulaLimit);
    // a % -1 is 0; computing it could overflow for the smallest a.
    return b == -1 ? 0.0 : static_cast<double>(a % b);
}

bool SameValue(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

// r is 0 and stays 0 for every further factor; only its sign turns with each factor L - i < 0.
// The loop would end after ceil(R) more factors; beyond 2^53 it would not end at all.
double SettledZeroProduct(double r, double L, double R)
{
    if (!std::isless(R, ExactCountLimit))
        return r;
    const double remaining = std::ceil(R);
    const double nonNegative = std::isless(L, 0.0) ? 0.0 : std::min(remaining, std::floor(L) + 1);
    return std::fmod(remaining - nonNegative, 2.0) == 1.0 ? -r : r;
}

// "~": r = product of (L - i)/(R - i) while R - i > 0; the binomial coefficient for whole n ~ k.
// An error code, also one left by an earlier part of the formula, ends the loop.
double Product(double L, double R)
{
    double r = 1;
    for (long factors = 1;; ++factors) {
        if (R == 0) {
            FormulaError = 2;
        } else {
            r = Stored(Extended(r) * L / R);
            if (std::isgreater(r, FormulaLimit))
                FormulaError = 2;
        }
        L = Stored(Extended(L) - 1);
        R = Stored(Extended(R) - 1);
        if (!std::isgreater(R, 0.0) || FormulaError != 0)
            break;
        if (r == 0)
            return SettledZeroProduct(r, L, R);
        if (r == 1 && L == R)
            return r; // every further factor is L/L = 1
        if (factors == ProductFactorLimit)
            return OperatorError(FormulaLimit);
    }
    return FormulaError != 0 ? FormulaLimit : r;
}

// The remaining `steps` multiplications of acc by base, for a base so close to 1 that the
// loop has not settled, in the log domain: the loop's value up to the rounding of its steps.
// Only a positive product above FormulaLimit stops the loop, so a negative one may end it.
double PowerBeyondStepLimit(double acc, double base, long steps)
{
    const bool negative = std::signbit(acc) != (std::signbit(base) && steps % 2 == 1);
    if (acc == 0)
        return negative ? -0.0 : 0.0;
    const Extended baseLog2 = std::log2(std::fabs(Extended(base)));
    const Extended log2 = std::log2(std::fabs(Extended(acc))) + steps * baseLog2;
    if (std::isgreater(log2, LimitLog2) && !(negative && std::islessequal(log2 - baseLog2, LimitLog2))) {
        FormulaError = 4;
        return FormulaLimit;
    }
    const Extended magnitude = std::exp2(log2);
    return Stored(negative ? -magnitude : magnitude);
}

// base^n for whole n > 4 by n - 1 multiplications, each stored; a product above FormulaLimit
// stops with code 4 (a negative one does not).
double IntegralPower(double base, long n)
{
    double acc = base;
    double previous = base;
    for (long i = 2; i <= n; ++i) {
        const double beforePrevious = previous;
        previous = acc;
        acc = Stored(Extended(acc) * base);
        if (std::isgreater(acc, FormulaLimit)) {
            FormulaError = 4;
            return FormulaLimit;
        }
        // A fixed or alternating value repeats to the end; none of its values passed the limit.
        if (SameValue(acc, previous))
            return acc;
        if (SameValue(acc, beforePrevious))
            return (n - i) % 2 == 0 ? acc : previous;
        if (i == PowerStepLimit && i < n)
            return PowerBeyondStepLimit(acc, base, n - i);
    }
    return acc;
}

// "\\": base to the power 1/R.
double Root(double base, double R)
{
    if (R == 0)
        return OperatorError(0);
    const double e = Stored(1 / Extended(R));
    if (FormulaError > 1)
        return OperatorError(0);
    return PowerSteps(base, e, 15);
}

} // namespace

double GeneralPower(double base, double exponent, int bound)
{
    if (std::isgreater(exponent, 4) && std::isless(exponent, 2147483647.0) && exponent == std::trunc(exponent))
        return IntegralPower(base, static_cast<long>(exponent));
    if (base == 0)
        return 0;
    const Extended t = exponent * std::log(std::fabs(Extended(base)));
    if (std::isgreater(std::fabs(t), bound))
        return OperatorError(0);
    if (std::isless(base, 0.0))
        return PowerNegativeBase(base, exponent);
    return Stored(std::exp(t));
}

double PowerNegativeBase(double base, double exponent)
{
    const double n = std::trunc(exponent);
    if (std::isless(std::fabs(n), std::fabs(exponent)))
        return OperatorError(0);
    const Extended t = exponent * std::log(std::fabs(Extended(base)));
    if (std::isgreater(std::fabs(t), 15))
        return OperatorError(0);
    const double v = Stored(std::exp(t));
    return std::fmod(n, 2.0) != 0 ? -v : v;
}

double ApplyOperator(unsigned char op, double left, double right)
{
    switch (op) {
    case '+':
        return OperatorSum(left, right);
    case '-':
        return OperatorDifference(left, right);
    case '&':
        return OperatorMean(left, right);
    case '#': {
        const double product = Stored(Extended(left) * right);
        if (std::isless(product, 0.0))
            return OperatorError(0);
        return Stored(std::sqrt(Extended(product)));
    }
    case '<':
        return std::isgreater(left, right) ? right : left;
    case '>':
        return std::isgreater(left, right) ? left : right;
    case ';':
        ParamP = right;
        return left;
    case '*':
    case MiddleDot:
        return OperatorProduct(left, right);
    case '/':
        return OperatorQuotient(left, right);
    case '%':
        return Remainder(left, right);
    case '~':
        return Product(left, right);
    case '^':
        return OperatorPower(left, right);
    case '\\':
        return Root(left, right);
    default:
        return 0; // ReadOperator hands over operator characters only
    }
}
