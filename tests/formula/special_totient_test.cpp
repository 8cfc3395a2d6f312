// Euler's totient: rounding of the argument (ties to even), the range 1..10000 and Gcd.
#include "formula/fktint.h"
#include "formula/specialfunctions.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct TotientCase {
    const char* behaviour;
    double x;
    double expected;
};

TEST(EulerPhi, Values)
{
    const TotientCase cases[] = {
        {"one counts itself", 1, 1},
        {"two", 2, 1},
        {"ten", 10, 4},
        {"twelve", 12, 4},
        {"a prime", 97, 96},
        {"the upper limit", 10000, 4000},
        {"2.5 rounds to the even 2", 2.5, 1},
        {"1.5 rounds to the even 2", 1.5, 1},
        {"10000.5 rounds to the even 10000", 10000.5, 4000},
    };
    for (const auto& c : cases) {
        FormulaError = 2;
        EXPECT_EQ(EulerPhi(c.x), c.expected) << c.behaviour;
        EXPECT_EQ(FormulaError, 2) << c.behaviour; // untouched in range
    }
}

TEST(EulerPhi, OutOfRangeGivesZeroWithCode1)
{
    for (const double x : {0.5, 0.0, -3.0, 10000.6, 10001.0, 1e300, -1e300}) {
        FormulaError = 0;
        EXPECT_EQ(EulerPhi(x), 0.0) << x;
        EXPECT_EQ(FormulaError, 1) << x;
    }
}

struct GcdCase {
    int a;
    int b;
    int expected;
};

TEST(Gcd, Values)
{
    const GcdCase cases[] = {
        {12, 18, 6},           {18, 12, 6}, {17, 5, 1}, {7, 7, 7}, {7, 0, 1}, {0, 5, 1}, // a zero argument gives 1
        {INT_MIN, -1, -1},                                                               // no overflow in the remainder
        {65536, 65536, 65536},                                                           // no overflow in the zero test
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gcd(c.a, c.b), c.expected) << c.a << " " << c.b;
}

} // namespace
