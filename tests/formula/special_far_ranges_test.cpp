// Where the special functions' methods used to give plainly wrong results or faults: Si and Ci
// beyond 25, ln |Gamma| of negative arguments, Jacobi's hyperbolic limit far out and the Airy
// functions far left. Inside those ranges the true values; everywhere else the old values and codes.
#include "formula/sonderfunktionen.h"
#include "formula/specialfunctions.h"
#include "formula_case.h"

#include <cfenv>
#include <cmath>

namespace {

TEST(SineCosineIntegrals, AsymptoticFromTwentyFiveOn)
{
    // True values from mpmath; the series gave 1.2614702, 23275.13, -65.94 and -7330.97 here.
    ExpectCases({{"SI(40)", "SI(X)", 1.5869851193547845068, 0, 3e-12}}, 40);
    ExpectCases({{"SI(49.99)", "SI(X)", 1.5516705169168311226, 0, 3e-12}}, 49.99);
    ExpectCases({{"CI(45)", "CI(X)", 0.018631743703556532103, 0, 4e-12}}, 45);
    ExpectCases({{"CI(49.952)", "CI(X)", -0.0065487948853878208761, 0, 4e-12}}, 49.952);
    // Just below 25 the series' own values, to the last bit.
    ExpectCases({{"SI below the switch", "SI(X)", 1.5314793842167733, 0}}, 24.999999999);
    ExpectCases({{"CI below the switch", "CI(X)", -0.0068530639335429829, 0}}, 24.999999999);
    // The domains stay.
    ExpectCases({{"SI(50)", "SI(X)", 0, 2}, {"CI(50)", "CI(X)", 0, 2}}, 50);
}

TEST(LnGammaOfNegativeArguments, ReflectedWhereTheSeriesAnswers)
{
    ExpectCases({{"ln |Gamma(-3.5)|", "GAMMALN(X)", -1.3090066849930420464, 0, 2e-10}}, -3.5);
    ExpectCases({{"next to the pole -4", "GAMMALN(X)", 10.637458233595753432, 0, 2e-10}}, -3.999999);
    ExpectCases({{"was 4.7 % off", "GAMMALN(X)", 0.029641542235613091468, 0, 2e-10}}, -3.9567);
    ExpectCases({{"ln |Gamma(-1.25)|", "GAMMALN(X)", 1.3664317612369762345, 0, 2e-10}}, -1.25);
    // Where the series fails it still fails: Gamma < 0 there, the poles and the range.
    for (const double x : {-4.25, -2.5, -0.5, -3.0, -1.0, -4.5, -7.5}) {
        ExpectCases({{"fails as before", "GAMMALN(X)", 0, 4}}, x);
    }
}

TEST(JacobiHyperbolicLimit, FarOutTheLimitsWithoutAFault)
{
    // With Q = 1 cosh used to overflow from |x| of about 11357 on.
    for (const double x : {1000.5, 11357.3, 1e300}) {
        ExpectCases(
            {
                {"tanh is 1", "SN(X)", 1, 0},
                {"sech is 0", "CN(X)", 0, 0},
                {"and dn too", "DN(X)", 0, 0},
                {"tanh of the negative is -1", "SN(0-X)", -1, 0},
                {"sech of the negative is 0", "CN(0-X)", 0, 0},
            },
            x);
    }
    // Where 1/cosh still reaches a double it is computed as before.
    ExpectCases({{"CN(700)", "CN(X)", 1.9719353087519542e-304, 0}}, 700);
    // Q = -1 takes the same branch.
    double sn = 0;
    double cn = 1;
    double dn = 1;
    JacobiElliptic(-11357.3, 1 - (-1.0L) * -1.0, sn, cn, dn);
    EXPECT_EQ(sn, -1.0);
    EXPECT_EQ(cn, 0.0);
    EXPECT_EQ(dn, 0.0);
}

TEST(AiryFunctionsFarLeft, FiniteWithinTheirEnvelope)
{
    // zeta = (2/3) |x|^(3/2) leaves the double range below about -4.17e205. The phase is lost
    // long before, but Ai and Bi stay within 1/(sqrt(pi) |x|^(1/4)) and leave no code or fault.
    for (const double x : {-4.2e205, -1e300, -1.7976931348623157e308}) {
        const double envelope = 1 / (std::sqrt(M_PI) * std::pow(-x, 0.25)) * (1 + 1e-9);
        std::feclearexcept(FE_ALL_EXCEPT);
        FormulaError = 0;
        double ai = 0;
        double bi = 0;
        AiryFunctions(x, ai, bi);
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << x;
        EXPECT_TRUE(std::isfinite(ai) && std::isfinite(bi)) << x;
        EXPECT_LE(std::hypot(ai, bi), envelope) << x;
        EXPECT_GT(std::hypot(ai, bi), envelope / 2) << x;
        ExpectCases({{"AI", "AI(X)", ai, 0}, {"BI", "BI(X)", bi, 0}}, x);
    }
    // Just inside the double range the values are the old ones.
    double ai = 0;
    double bi = 0;
    AiryFunctions(-4.1e205, ai, bi);
    EXPECT_EQ(ai, 1.4503795149137813e-52);
    EXPECT_EQ(bi, 1.6933884669160016e-52);
}

} // namespace
