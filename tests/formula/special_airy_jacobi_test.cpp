// Airy and Jacobi elliptic functions: the system's values at the points it documents, the
// branch limits of the Airy routine, and true values from 20-digit arithmetic.
#include "formula/sonderfunktionen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks AiryFunctions, which writes Ai and Bi for one x into two output references, and
// JacobiElliptic, which writes sn, cn and dn for an argument u and the parameter mc. The Airy
// tests compare ratios to reference values with relative tolerances, which suits values ranging
// from 1e-8 to 1e37. Other checks cover the exact series start values at 0, the fixed pair
// returned above the overflow limit, and agreement on both sides of the branch limits. The Jacobi
// tests use absolute tolerances on tabulated values and check the identities that tie the three
// outputs together.
struct AiryCase {
    const char* behaviour;
    double x;
    double ai;
    double bi;
    // Compared with the ratio computed/expected, so 1e-9 means agreement to about nine significant
    // digits.
    double tolerance; // relative
};

TEST(AiryFunctions, SystemValues)
{
    // Each case's name says which branch the system uses at that x.
    const AiryCase cases[] = {
        {"one: power series", 1, 0.1352924163, 1.2074235949, 1e-9},
        {"minus three: oscillating asymptotic form", -3, -0.3788142937, -0.1982896264, 1e-9},
        {"minus ten", -10, 0.0402412385, -0.3146798296, 1e-9},
        {"three: Ai asymptotic, Bi by the series", 3, 0.0065911394, 14.0373289529, 1e-8},
        {"8.4: both asymptotic", 8.4, 1.4749355e-8, 3724111.25, 1e-8},
    };
    for (const auto& c : cases) {
        double ai = 0;
        double bi = 0;
        AiryFunctions(c.x, ai, bi);
        EXPECT_NEAR(ai / c.ai, 1.0, c.tolerance) << c.behaviour;
        EXPECT_NEAR(bi / c.bi, 1.0, c.tolerance) << c.behaviour;
    }
}

TEST(AiryFunctions, ZeroGivesTheSeriesStartValues)
{
    double ai = 0;
    double bi = 0;
    AiryFunctions(0, ai, bi);
    EXPECT_EQ(ai, 0.3550280538878172);
    EXPECT_EQ(bi, 0.6149266274460007);
}

TEST(AiryFunctions, AboveTheOverflowLimitTheFixedPair)
{
    // Both outputs start at -1 so that the test can see each of them is written.
    double ai = -1;
    double bi = -1;
    AiryFunctions(26, ai, bi);
    EXPECT_EQ(ai, 0.0);
    EXPECT_EQ(bi, 1e10);
    AiryFunctions(25.77, ai, bi);
    EXPECT_NEAR(bi / 1.88384e37, 1.0, 1e-5); // just below the limit Bi is computed
}

TEST(AiryFunctions, BranchesAgreeAtTheirLimits)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // These are the points where the Airy routine switches branches, so the two values nearest
    // each one come from different formulas and must still agree to 2e-8.
    for (const double limit : {-2.09, 2.09, 8.3203353}) {
        // Two steps to each side lie on different sides of the extended-precision limit.
        const double below = std::nextafter(std::nextafter(limit, -Infinity), -Infinity);
        const double above = std::nextafter(std::nextafter(limit, Infinity), Infinity);
        double aiBelow = 0;
        double biBelow = 0;
        double aiAbove = 0;
        double biAbove = 0;
        AiryFunctions(below, aiBelow, biBelow);
        AiryFunctions(above, aiAbove, biAbove);
        EXPECT_NEAR(aiAbove / aiBelow, 1.0, 2e-8) << limit;
        EXPECT_NEAR(biAbove / biBelow, 1.0, 2e-8) << limit;
    }
}

TEST(AiryFunctions, FollowTrueFunctions)
{
    const AiryCase cases[] = {
        {"Ai(-20)", -20, -0.17640612707798469, 0, 1e-13},
        {"Bi(-5)", -5, 0, -0.13836913490160058, 1e-13},
        {"Ai(0.5)", 0.5, 0.23169360648083349, 0, 1e-12},
        {"Ai(2), Bi(2)", 2, 0.034924130423274379, 3.2980949999782147, 1e-8},
        {"Ai(5)", 5, 0.00010834442813607442, 0, 1e-13},
        {"Bi(8)", 8, 0, 1199586.0041244599, 2e-9},
        {"Bi(20)", 20, 0, 2.1037650496511038e25, 1e-13},
    };
    for (const auto& c : cases) {
        double ai = 0;
        double bi = 0;
        AiryFunctions(c.x, ai, bi);
        // A 0 in the table means that function is not checked at this x, so a true zero could not
        // be tested this way.
        if (c.ai != 0) {
            EXPECT_NEAR(ai / c.ai, 1.0, c.tolerance) << c.behaviour;
        }
        if (c.bi != 0) {
            EXPECT_NEAR(bi / c.bi, 1.0, c.tolerance) << c.behaviour;
        }
    }
}

struct JacobiCase {
    const char* behaviour;
    double u;
    // The complementary parameter, with m = 1 − mc and k² = m. For k = 0.5, m is 0.25 and mc is
    // 0.75. A negative mc gives k > 1: mc = −3 means m = 4 and k = 2.
    double mc;
    double sn;
    double cn;
    double dn;
};

TEST(JacobiElliptic, Values)
{
    const double t = std::tanh(1.0);
    const double sech = 1 / std::cosh(1.0);
    // mc = 0 means m = 1, where sn becomes tanh and cn and dn both become sech. mc = 1 means m =
    // 0, where sn and cn are the circular sine and cosine and dn is 1.
    const JacobiCase cases[] = {
        {"mc = 0: hyperbolic limit", 1, 0, t, sech, sech},
        {"mc = 0 spelled out", 1, 0, 0.7615941560, 0.6480542737, 0.6480542737},
        {"mc = 1: the circular functions", 0.7, 1, std::sin(0.7), std::cos(0.7), 1},
        {"k = 0.5", 0.5, 0.75, 0.4750829360, 0.8799410230, 0.9713773988},
        {"k = 2: reciprocal modulus, dn negative", 1, -3, 0.4814490888, 0.8764740583, -0.2698649655},
        {"k = 1.5 from 20-digit arithmetic", 0.8, -1.25, 0.59543002981061347, 0.80340716924840293, 0.44976875069239403},
        {"k = 0.9 beyond a quarter period", 3.7, 0.19, 0.70882578552736449, -0.70538358768227283, 0.77008341410195744},
        {"k = 0.6, negative u", -2.2, 0.64, -0.93460418072532604, -0.35568950697306505, 0.82797669600869031},
        {"u = 0 skips the back-substitution", 0, 0.3, 0, 1, 1},
        {"u = 0 with k > 1", 0, -3, 0, 1, 1},
    };
    for (const auto& c : cases) {
        double sn = 0;
        double cn = 0;
        double dn = 0;
        JacobiElliptic(c.u, c.mc, sn, cn, dn);
        EXPECT_NEAR(sn, c.sn, 5e-11) << c.behaviour;
        EXPECT_NEAR(cn, c.cn, 5e-11) << c.behaviour;
        EXPECT_NEAR(dn, c.dn, 5e-11) << c.behaviour;
    }
}

TEST(JacobiElliptic, SatisfyTheBasicIdentities)
{
    // sn^2 + cn^2 = 1 and dn^2 + m sn^2 = 1 with m = 1 - mc.
    for (const double mc : {0.9, 0.5, 0.01, -0.5, -3.0}) {
        for (const double u : {-4.0, -0.3, 0.9, 2.5, 7.0}) {
            double sn = 0;
            double cn = 0;
            double dn = 0;
            JacobiElliptic(u, mc, sn, cn, dn);
            EXPECT_NEAR(sn * sn + cn * cn, 1.0, 1e-12) << mc << " " << u;
            // Tested over all 25 pairs of mc and u, including mc < 0, where m > 1 and dn can turn
            // negative.
            EXPECT_NEAR(dn * dn + (1 - mc) * sn * sn, 1.0, 1e-12) << mc << " " << u;
        }
    }
}

} // namespace
