// Euler's totient for EULERPHI, counted by brute force with Euclid's algorithm.
// Out-of-range arguments write FormulaError 1.
#include "formula/fktint.h"
#include "formula/specialfunctions.h"

#include <cmath>

namespace {

constexpr double MaxTotientArgument = 10000; // bounds the count to 9999 gcds

} // namespace

// Greatest common divisor by Euclid's remainders; 1 when either argument is 0. Works in 64 bits
// so that no product or remainder of 32-bit values can overflow.
int Gcd(int a, int b)
{
    if (std::int64_t{a} * b == 0)
        return 1;
    std::int64_t dividend = a;
    std::int64_t divisor = b;
    std::int64_t remainder = 0;
    do {
        remainder = dividend % divisor;
        dividend = divisor;
        divisor = remainder;
    } while (remainder != 0);
    return static_cast<int>(dividend);
}

// phi(n) for n = x rounded to the nearest integer (ties to even): the count of 1..n coprime to n,
// with phi(1) = 1. Outside 1..10000 the result is 0 with FormulaError 1.
double EulerPhi(double x)
{
    const double rounded = std::nearbyint(x);
    if (!(rounded >= 1 && rounded <= MaxTotientArgument)) {
        FormulaError = 1;
        return 0.0;
    }
    const int n = static_cast<int>(rounded);
    int count = 0;
    int i = 1;
    do {
        if (Gcd(i, n) == 1)
            ++count;
        ++i;
    } while (i < n);
    return count;
}
