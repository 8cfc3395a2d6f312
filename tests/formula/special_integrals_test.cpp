// Sine, cosine and exponential integrals: the system's series values with their stopping rule,
// the domain errors, and the distance to the true functions (tabulated Si, Ci; std::expint).
#include "formula/fktint.h"
#include "formula/specialfunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The routine pointer has the double(double) shape shared by SineIntegral, CosineIntegral and
// ExponentialIntegral.
struct IntegralCase {
    const char* behaviour;
    double (*routine)(double);
    double x;
    double expected;
    double tolerance;
};

TEST(IntegralFunctions, SystemValues)
{
    const IntegralCase cases[] = {
        {"SI(1) stops once a term is below 1e-4", SineIntegral, 1, 0.94608277, 5e-9},
        {"SI(10)", SineIntegral, 10, 1.6583444, 5e-8},
        {"SI(0.5) is x - x^3/18 + x^5/600", SineIntegral, 0.5, 0.5 - 0.125 / 18 + 0.03125 / 600, 1e-15},
        {"CI(1) with the short Euler constant", CosineIntegral, 1, 0.33740829, 5e-9},
        {"CI(10)", CosineIntegral, 10, -0.0454512, 5e-8},
        {"EI(1)", ExponentialIntegral, 1, 1.8951144, 5e-8},
        {"EI(10)", ExponentialIntegral, 10, 2492.22896, 5e-6},
        {"EI(39.9) is computed above FormulaLimit", ExponentialIntegral, 39.9, 5.479e15, 1e12},
    };
    for (const auto& c : cases) {
        // FormulaError is reset so that 0 afterwards shows no code was written.
        FormulaError = 0;
        EXPECT_NEAR(c.routine(c.x), c.expected, c.tolerance) << c.behaviour;
        EXPECT_EQ(FormulaError, 0) << c.behaviour;
    }
}

TEST(IntegralFunctions, OutsideTheDomainGiveZeroWithCode2)
{
    // The domains are 0 < x < 50 for SI and CI and 0 < x < 40 for EI. Both ends are rejected, each
    // with 0.0 and code 2.
    const IntegralCase cases[] = {
        {"SI(0)", SineIntegral, 0, 0, 0},          {"SI(-1)", SineIntegral, -1, 0, 0},
        {"SI(50)", SineIntegral, 50, 0, 0},        {"CI(0)", CosineIntegral, 0, 0, 0},
        {"CI(50)", CosineIntegral, 50, 0, 0},      {"EI(0)", ExponentialIntegral, 0, 0, 0},
        {"EI(40)", ExponentialIntegral, 40, 0, 0}, {"EI(-1)", ExponentialIntegral, -1, 0, 0},
    };
    for (const auto& c : cases) {
        FormulaError = 0;
        EXPECT_EQ(c.routine(c.x), 0.0) << c.behaviour;
        EXPECT_EQ(FormulaError, 2) << c.behaviour;
    }
}

TEST(IntegralFunctions, InsideTheDomainLeaveTheCode)
{
    for (const auto routine : {SineIntegral, CosineIntegral, ExponentialIntegral}) {
        // A preset code 3 survives a successful call, so these routines, unlike the dispatcher,
        // write FormulaError only on a domain error.
        FormulaError = 3;
        routine(1);
        EXPECT_EQ(FormulaError, 3);
    }
    FormulaError = 0;
    // The value 49.99 is the largest tested point still inside the SI and CI domain, so it must
    // still yield a finite number with no code.
    EXPECT_TRUE(std::isfinite(SineIntegral(49.99))); // dominated by rounding, but computed
    EXPECT_TRUE(std::isfinite(CosineIntegral(49.99)));
    EXPECT_EQ(FormulaError, 0);
}

TEST(IntegralFunctions, CloseToTrueFunctions)
{
    // Tabulated Si and Ci; the stopping rule leaves errors up to about 1e-5 below x = 20.
    const IntegralCase cases[] = {
        {"Si(1)", SineIntegral, 1, 0.94608307, 5e-7},
        {"Si(5)", SineIntegral, 5, 1.5499312449, 1e-6},
        {"Si(10)", SineIntegral, 10, 1.6583475942, 1e-5},
        {"Ci(1)", CosineIntegral, 1, 0.33740392, 1e-5},
        {"Ci(5)", CosineIntegral, 5, -0.1900297497, 1e-5},
        {"Ci(10)", CosineIntegral, 10, -0.0454564330, 1e-5},
        {"Ei(0.2)", ExponentialIntegral, 0.2, std::expint(0.2), 1e-6},
        {"Ei(1)", ExponentialIntegral, 1, std::expint(1.0), 1e-5},
        {"Ei(5)", ExponentialIntegral, 5, std::expint(5.0), 2e-5},
        {"Ei(20)", ExponentialIntegral, 20, std::expint(20.0), 1e-4},
    };
    // The tolerances grow with x, following the series' stopping rule and EI's growth.
    for (const auto& c : cases)
        EXPECT_NEAR(c.routine(c.x), c.expected, c.tolerance) << c.behaviour;
}

} // namespace
