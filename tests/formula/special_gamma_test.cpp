// Gamma family and the code dispatcher. Expected values are the system's own (6.1.36 polynomial,
// six-term Lanczos series, digamma series); the true-function checks use std::tgamma,
// std::lgamma and closed forms of digamma, with the approximation's error as tolerance.
#include "formula/fktint.h"
#include "formula/specialfunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 0 turns EXPECT_NEAR into an exact comparison, which the whole-number rows rely
// on.
struct ValueCase {
    const char* behaviour;
    double x;
    double expected;
    double tolerance;
};

// Used only for the closed form psi(1/2) = -gamma - 2 ln 2.
constexpr double EulerGamma = 0.57721566490153286;

TEST(GammaFunction, SystemValues)
{
    const ValueCase cases[] = {
        {"whole argument: the polynomial is exactly 1 at t = 1", 5, 24, 0},
        {"two", 2, 1, 0},
        {"one", 1, 1, 0},
        {"half: the polynomial's error, not sqrt(pi) = 1.77245385", 0.5, 1.77245399, 5e-9},
        {"negative half by one upward step", -0.5, -3.5449080, 5e-8},
        {"43 is accepted", 43, 1.4050e51, 1e47},
    };
    for (const auto& c : cases) {
        // FormulaError is reset before each case so that a 0 afterwards proves GammaFunction wrote
        // no code inside its domain.
        FormulaError = 0;
        EXPECT_NEAR(GammaFunction(c.x), c.expected, c.tolerance) << c.behaviour;
        EXPECT_EQ(FormulaError, 0) << c.behaviour;
    }
}

TEST(GammaFunction, DomainErrorsGiveZeroWithCode4)
{
    // These cover the poles 0, -1 and -2, the first rejected value above 43 (43.5, while 43 itself
    // is accepted), and both huge magnitudes. Each gives 0.0 with code 4.
    for (const double x : {0.0, -1.0, -2.0, 43.5, 1e300, -1e300}) {
        FormulaError = 0;
        EXPECT_EQ(GammaFunction(x), 0.0) << x;
        EXPECT_EQ(FormulaError, 4) << x;
    }
}

TEST(GammaFunction, FollowsTrueGamma)
{
    // The ratio bound of 3e-7 also covers negative non-integers, which are reached by stepping the
    // argument upward.
    for (const double x : {0.3, 1.7, 2.5, 6.2, 12.5, 30.0, -2.5, -7.3})
        EXPECT_NEAR(GammaFunction(x) / std::tgamma(x), 1.0, 3e-7) << x;
}

TEST(GammaFunction, LargeNegativeArgumentsUnderflowToSignedZero)
{
    // Gamma alternates its sign between consecutive negative integers.
    EXPECT_EQ(GammaFunction(-200.5), 0.0);
    // On (-201, -200) Gamma has the sign (-1)^201, which is negative, and on (-202, -201) it is
    // positive. The underflowed product keeps that sign, which signbit sees even though EXPECT_EQ
    // treats -0.0 and +0.0 as equal.
    EXPECT_TRUE(std::signbit(GammaFunction(-200.5)));
    EXPECT_EQ(GammaFunction(-201.5), 0.0);
    EXPECT_FALSE(std::signbit(GammaFunction(-201.5)));
    // The argument -3e15 - 0.5 lies just inside -4e15, the far-left case that the faults test
    // requires to end quickly.
    EXPECT_EQ(GammaFunction(-1e15 - 0.5), 0.0);
    EXPECT_EQ(GammaFunction(-3e15 - 0.5), 0.0);
}

TEST(LnGamma, SystemValues)
{
    const ValueCase cases[] = {
        {"one: the series' error, not exactly 0", 1, -3.4e-11, 1e-12},
        {"ten", 10, 12.80182748, 5e-9},
        {"20.5 is the last accepted argument", 20.5, 40.83150097, 5e-9},
    };
    for (const auto& c : cases) {
        // The flag is fresh for each case, so a failure in one row cannot mask a success in
        // another.
        bool failed = false;
        EXPECT_NEAR(LnGamma(c.x, failed), c.expected, c.tolerance) << c.behaviour;
        EXPECT_FALSE(failed) << c.behaviour;
    }
}

TEST(LnGamma, FailuresSetTheFlagAndGiveZero)
{
    // Beyond 20.5 and down to -4.5, at the poles and where the series sum is not positive.
    for (const double x : {21.0, -4.5, 0.0, -1.0, -4.0, -0.5}) {
        bool failed = false;
        EXPECT_EQ(LnGamma(x, failed), 0.0) << x;
        EXPECT_TRUE(failed) << x;
    }
}

TEST(LnGamma, FollowsTrueLnGamma)
{
    for (const double x : {0.3, 2.5, 12.5, 20.0}) {
        bool failed = false;
        // An absolute bound of 3e-10 is used because the logarithms stay moderate (below 40) on
        // these points.
        EXPECT_NEAR(LnGamma(x, failed), std::lgamma(x), 3e-10) << x;
    }
}

TEST(BetaByLnGamma, ValuesAndFailures)
{
    bool failed = false;
    // B(2, 3) = Gamma(2) Gamma(3) / Gamma(5) = 1 · 2 / 24 = 1/12.
    EXPECT_NEAR(BetaByLnGamma(2, 3, failed), 1.0 / 12, 1e-10);
    EXPECT_FALSE(failed);
    // ln Gamma(40) fails and leaves 2 ln Gamma(20), about 79: beyond the exponent limit 50.
    EXPECT_EQ(BetaByLnGamma(20, 20, failed), 0.0);
    // The flag was false after the first call, so true here comes from the ln Gamma(40) failure
    // alone.
    EXPECT_TRUE(failed);
}

TEST(Digamma, SystemValues)
{
    const ValueCase cases[] = {
        {"one: the double constant itself", 1, -0.5772156649015329, 0},
        {"two", 2, 0.4227843351, 5e-11},
        {"half", 0.5, -1.9635100260, 5e-11},
        {"negative half by reflection", -0.5, 0.0364899740, 5e-11},
        {"next to the pole: -gamma - 1/x", 1e-6, -1000000.5772156649, 5e-10},
        {"1e-6 above -2: only the fraction of |x| is tested", -1.999999, -999999.08, 0.01},
    };
    for (const auto& c : cases) {
        bool failed = false;
        // The flag is fresh for each case, so each row is shown to succeed on its own.
        EXPECT_NEAR(Digamma(c.x, failed), c.expected, c.tolerance) << c.behaviour;
        EXPECT_FALSE(failed) << c.behaviour;
    }
}

TEST(Digamma, FailsAtZeroAndNextToNegativeIntegers)
{
    // The value -2.000001 fails, while -1.999999 in the previous table returns a value, so the
    // rejection near -2 is not symmetric about the pole.
    for (const double x : {0.0, -3.0, -2.0, -2.000001, -1e300}) {
        bool failed = false;
        EXPECT_EQ(Digamma(x, failed), 0.0) << x;
        EXPECT_TRUE(failed) << x;
    }
}

TEST(Digamma, FollowsTrueDigamma)
{
    bool failed = false;
    // psi(1/2) = -gamma - 2 ln 2 and psi(x + 1) = psi(x) + 1/x.
    EXPECT_NEAR(Digamma(0.5, failed), -EulerGamma - 2 * std::log(2.0), 1e-14);
    // The recurrence ties the series to itself across x and x + 1, up to 26, to 1e-13. The shared
    // flag must stay false through all eight calls.
    for (const double x : {0.3, 3.5, 19.5, 25.0})
        EXPECT_NEAR(Digamma(x + 1, failed), Digamma(x, failed) + 1 / x, 1e-13) << x;
    EXPECT_FALSE(failed);
}

// The order is a double because the dispatcher takes it that way and rounds it.
struct CodeCase {
    std::uint8_t code;
    double order;
    double x;
    double expected;
};

TEST(SpecialFunctionByCode, CodesReachTheirRoutines)
{
    bool flag = false;
    // Expected values come from calling each routine directly with the same arguments, and
    // EXPECT_EQ means the dispatcher must forward them unchanged. Code 1 is exp of LnGamma, not
    // GammaFunction. Codes 0, 17 and 255 give 0 without failing.
    const CodeCase cases[] = {
        {1, 0, 5, std::exp(LnGamma(5, flag))},
        {2, 0, 10, LnGamma(10, flag)},
        {3, 2, 3, BetaByLnGamma(2, 3, flag)},
        {4, 0, 1, BesselJ0(1)},
        {5, 0, 1, BesselJ1(1)},
        {6, 0, 1, BesselY0(1, flag)},
        {7, 0, 1, BesselY1(1, flag)},
        {8, 3, 5, BesselJn(3, 5, flag)},
        {9, 3, 5, BesselYn(3, 5, flag)},
        {10, 0, 1, BesselI0(1)},
        {11, 0, 1, BesselI1(1)},
        {12, 0, 1, BesselK0(1, flag)},
        {13, 0, 1, BesselK1(1, flag)},
        {14, 3, 5, BesselIn(3, 5, flag)},
        {15, 3, 5, BesselKn(3, 5, flag)},
        {16, 0, 0.5, Digamma(0.5, flag)},
        {0, 0, 1, 0},
        {17, 0, 1, 0},
        {255, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // The flag starts true, so EXPECT_FALSE shows that the dispatcher clears it on success
        // rather than only setting it on failure.
        bool failed = true;
        EXPECT_EQ(SpecialFunctionByCode(c.code, failed, c.order, c.x), c.expected) << int(c.code);
        EXPECT_FALSE(failed) << int(c.code);
    }
}

TEST(SpecialFunctionByCode, ClearsFormulaErrorOnEntry)
{
    // A stale code 2 from earlier work must be overwritten by the dispatcher, even on a call that
    // succeeds.
    FormulaError = 2;
    bool failed = false;
    SpecialFunctionByCode(4, failed, 0, 1);
    EXPECT_EQ(FormulaError, 0);
}

TEST(SpecialFunctionByCode, FailuresSetTheFlag)
{
    // Codes 8, 14 and 15 fail on the order alone, both above MaxBesselOrder and hugely negative,
    // with x = 1 well inside every domain.
    const CodeCase cases[] = {
        {1, 0, 20, 0}, // ln Gamma(20) = 39.3 is too large to exponentiate
        {2, 0, 21, 0},      {16, 0, 0, 0},
        {9, 1, 5, 0}, // order below 2
        {8, 1e300, 1, 0},   {14, MaxBesselOrder + 1.0, 1, 0},
        {15, -1e300, 1, 0},
    };
    for (const auto& c : cases) {
        bool failed = false;
        EXPECT_EQ(SpecialFunctionByCode(c.code, failed, c.order, c.x), c.expected) << int(c.code);
        EXPECT_TRUE(failed) << int(c.code);
    }
}

TEST(SpecialFunctionByCode, RoundsTheOrderTiesToEven)
{
    bool failed = false;
    // The order is rounded with ties to even: 2.5 becomes 2 and 3.5 becomes 4, while 2.6 rounds
    // normally to 3.
    EXPECT_EQ(SpecialFunctionByCode(8, failed, 2.5, 1), BesselJn(2, 1, failed));
    EXPECT_EQ(SpecialFunctionByCode(8, failed, 3.5, 1), BesselJn(4, 1, failed));
    EXPECT_EQ(SpecialFunctionByCode(14, failed, 2.6, 1), BesselIn(3, 1, failed));
    EXPECT_FALSE(failed);
}

} // namespace
