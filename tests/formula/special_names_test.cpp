// The fifteen special-function names: the routine behind each position of FunctionNames, the
// second inputs P (BETA) and Q (SN, CN, DN), the codes they leave, and the same behaviour
// through whole formulas, where results above FormulaLimit are clamped with code 4.
#include "formula/fktint.h"
#include "formula/sonderfunktionen.h"
#include "formula/specialfunctions.h"
#include "formula/specialnames.h"
#include "formula_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct PositionCase {
    const char* name;
    int position;
    double x;
    double expected;
};

TEST(SpecialFunctionName, PositionsCallTheirRoutines)
{
    // The globals must be set before the positions are evaluated, since BETA reads P and SN, CN
    // and DN read Q.
    ParamP = 3;
    ParamQ = 0.5;
    bool failed = false;
    double sn = 0;
    double cn = 0;
    double dn = 0;
    // JacobiElliptic receives 0.75 = 1 - Q² for Q = 0.5, which matches what positions 302 to 308
    // compute from ParamQ.
    JacobiElliptic(0.7, 0.75, sn, cn, dn);
    double ai = 0;
    double bi = 0;
    // A single Airy call yields both AI and BI.
    AiryFunctions(1.3, ai, bi);
    const PositionCase cases[] = {
        {"SI", 21, 1.3, SineIntegral(1.3)},
        {"GAMMA", 127, 1.3, GammaFunction(1.3)},
        {"CI", 146, 1.3, CosineIntegral(1.3)},
        {"EI", 149, 1.3, ExponentialIntegral(1.3)},
        {"BESSJ0", 157, 1.3, BesselJ0(1.3)},
        {"BESSJ1", 164, 1.3, BesselJ1(1.3)},
        {"GAMMALN", 241, 1.3, LnGamma(1.3, failed)},
        {"SN with Q = 0.5", 302, 0.7, sn},
        {"CN", 305, 0.7, cn},
        {"DN", 308, 0.7, dn},
        {"EULERPHI", 311, 12, 4},
        {"AI", 320, 1.3, ai},
        {"BI", 323, 1.3, bi},
        {"DIGAMMA", 340, 1.3, Digamma(1.3, failed)},
        {"SIN is no special name", 24, 1.3, 0},
    };
    for (const auto& c : cases) {
        FormulaError = 0;
        EXPECT_EQ(SpecialFunctionName(c.position, c.x), c.expected) << c.name;
        EXPECT_EQ(FormulaError, 0) << c.name;
    }
}

TEST(SpecialFunctionName, BetaTakesItsSecondArgumentFromP)
{
    ParamP = 1;
    for (const double x : {0.5, 2.0, 7.5})
        EXPECT_NEAR(SpecialFunctionName(152, x) * x, 1.0, 1e-6) << x;
    ParamP = 3;
    EXPECT_NEAR(SpecialFunctionName(152, 2), 1.0 / 12, 1e-7);
}

struct BetaFailureCase {
    const char* behaviour;
    double x;
    double p;
};

TEST(SpecialFunctionName, BetaFailuresGiveZeroWithCode4)
{
    // The last row gives Gamma(x + P) = Gamma(-200.75), which underflows to zero; it is reported
    // like a failed Gamma rather than dividing by it.
    const BetaFailureCase cases[] = {
        {"Gamma(x + P) fails", -1, 1},
        {"Gamma(x) fails", -1, 0.5},
        {"Gamma(P) fails", 1, 43.5},
        {"Gamma(x + P) underflows to zero", -0.5, -200.25},
    };
    for (const auto& c : cases) {
        // P must be set per case, since every BETA row reads its second argument from the global.
        ParamP = c.p;
        FormulaError = 0;
        EXPECT_EQ(SpecialFunctionName(152, c.x), 0.0) << c.behaviour;
        EXPECT_EQ(FormulaError, 4) << c.behaviour;
    }
}

TEST(SpecialFunctionName, JacobiNamesTakeTheModulusFromQ)
{
    // With Q = 1 the functions are tanh(1) for SN and sech(1) for both CN and DN. With Q = 0 they
    // are sin(1) and cos(1), and DN is exactly 1.
    ParamQ = 1;
    EXPECT_NEAR(SpecialFunctionName(302, 1), 0.7615941559557649, 1e-15);
    EXPECT_NEAR(SpecialFunctionName(305, 1), 0.6480542736638853, 1e-15);
    EXPECT_NEAR(SpecialFunctionName(308, 1), 0.6480542736638853, 1e-15);
    ParamQ = 0;
    EXPECT_NEAR(SpecialFunctionName(302, 1), 0.8414709848078965, 1e-15);
    EXPECT_NEAR(SpecialFunctionName(305, 1), 0.5403023058681398, 1e-15);
    EXPECT_EQ(SpecialFunctionName(308, 1), 1.0);
    // Only Q^2 enters.
    for (const int position : {302, 305, 308}) {
        ParamQ = 0.5;
        const double positive = SpecialFunctionName(position, 0.9);
        ParamQ = -0.5;
        // Flipping the sign of Q must give bit-identical results at every Jacobi position.
        EXPECT_EQ(SpecialFunctionName(position, 0.9), positive) << position;
    }
}

// This CodeCase is separate from the one in the gamma tests; each lives in its own anonymous
// namespace.
struct CodeCase {
    const char* name;
    int position;
    double x;
    double expected;
    int code;
};

TEST(SpecialFunctionName, DispatcherNamesClearTheCodeAndReportFailuresAs4)
{
    const CodeCase cases[] = {
        {"BESSJ0 clears", 157, 0, 1.0000000028, 0},  {"BESSJ1 clears", 164, 0, 0, 0},
        {"GAMMALN clears", 241, 10, 12.80182748, 0}, {"DIGAMMA clears", 340, 1, -0.5772156649015329, 0},
        {"GAMMALN(21) fails", 241, 21, 0, 4},        {"DIGAMMA(0) fails", 340, 0, 0, 4},
        {"DIGAMMA(-3) fails", 340, -3, 0, 4},
    };
    for (const auto& c : cases) {
        // The preset 2 must be overwritten: these names go through the dispatcher, which clears
        // the code, and a set failure flag becomes code 4.
        FormulaError = 2;
        EXPECT_NEAR(SpecialFunctionName(c.position, c.x), c.expected, 5e-9) << c.name;
        EXPECT_EQ(FormulaError, c.code) << c.name;
    }
}

TEST(SpecialFunctionName, CodesOfTheOtherNames)
{
    ParamQ = 0.5;
    const CodeCase cases[] = {
        {"GAMMA(0)", 127, 0, 0, 4},
        {"SI(0)", 21, 0, 0, 2},
        {"CI(-1)", 146, -1, 0, 2},
        {"EI(40)", 149, 40, 0, 2},
        {"EULERPHI(0)", 311, 0, 0, 1},
        {"AI writes no code", 320, 30, 0, 3},
        {"BI above 25.77 is 1e10 without a code", 323, 30, 1e10, 3},
        {"SN writes no code", 302, 0, 0, 3},
        {"GAMMA leaves the code in its domain", 127, 5, 24, 3},
    };
    for (const auto& c : cases) {
        // The preset 3 shows which names leave the code untouched. GAMMA, SI, CI, EI and EULERPHI
        // overwrite it only with their own error code, and AI, BI and SN never write it.
        FormulaError = 3;
        EXPECT_EQ(SpecialFunctionName(c.position, c.x), c.expected) << c.name;
        EXPECT_EQ(FormulaError, c.code) << c.name;
    }
}

TEST(SpecialFormulas, ValuesAndCodes)
{
    // The semicolon separates arguments and the comma is a decimal point, so EULERPHI(2,5) becomes
    // 2.5, rounds to 2, and gives phi(2) = 1. EULERPHI(10000) = 10000 · 1/2 · 4/5 = 4000. The
    // negated GAMMA(43) and EI(39.9) are not clamped, so only results above FormulaLimit are
    // clamped.
    ExpectCases({
        {"the dispatcher clears the argument's domain error", "BESSJ0(SQRT(0-1))", 1.0000000028, 0, 5e-11},
        {"and an earlier one", "SQRT(0-1)+BESSJ1(1)", 0.4400505857, 0, 5e-11},
        {"a later error stays", "BESSJ0(0)+SQRT(0-1)", 1.0000000028, 2, 5e-11},
        {"BETA passes P with ;", "BETA(2;3)", 1.0 / 12, 0, 1e-7},
        {"SN with Q = 1 is tanh", "SN(1)", 0.7615941560, 0, 5e-11},
        {"CN with Q = 1 is 1/cosh", "CN(1)", 0.6480542737, 0, 5e-11},
        {"DN with Q = 1 is 1/cosh", "DN(1)", 0.6480542737, 0, 5e-11},
        {"GAMMALN beyond 20.5", "GAMMALN(21)", 0, 4},
        {"DIGAMMA at its pole", "DIGAMMA(0)", 0, 4},
        {"GAMMA at its pole", "GAMMA(0)", 0, 4},
        {"GAMMA of a whole number", "GAMMA(5)", 24, 0},
        {"GAMMA(0.5) is not sqrt(pi)", "GAMMA(0.5)", 1.77245399, 0, 5e-9},
        {"GAMMA(43) is clamped", "GAMMA(43)", 1e10, 4},
        {"its negative is not", "0-GAMMA(43)", -1.4050e51, 0, 1e47},
        {"GAMMA far left ends quickly", "GAMMA(0-1000000000000000.5)", 0, 0},
        {"AI above 25.77", "AI(30)", 0, 0},
        {"BI above 25.77 is 1e10 without a code", "BI(30)", 1e10, 0},
        {"SI", "SI(1)", 0.94608277, 0, 5e-9},
        {"SI outside its domain", "SI(0)", 0, 2},
        {"CI", "CI(1)", 0.33740829, 0, 5e-9},
        {"EI", "EI(1)", 1.8951144, 0, 5e-8},
        {"EI(39.9) is clamped", "EI(39.9)", 1e10, 4},
        {"its negative is not", "0-EI(39.9)", -5.479e15, 0, 1e12},
        {"EULERPHI", "EULERPHI(10000)", 4000, 0},
        {"EULERPHI rounds ties to even", "EULERPHI(2,5)", 1, 0},
        {"EULERPHI outside its range", "EULERPHI(0)", 0, 1},
        {"DIGAMMA", "DIGAMMA(0.5)", -1.9635100260, 0, 5e-11},
    });
    ExpectCases({{"GAMMALN of X", "GAMMALN(X)", 12.80182748, 0, 5e-9}}, 10);
    // BETA(X) at X = 4, with P = 1 as the case name says, gives 1/4 = 0.25.
    ExpectCases({{"BETA(X) with P = 1 is 1/X", "BETA(X)", 0.25, 0, 1e-6}}, 4, 1);
    // With P = 1, BETA(-1) needs Gamma(-1 + 1) = Gamma(0), a pole, so the result is code 4.
    ExpectCases({{"BETA at a pole of Gamma(x + P)", "BETA(0-1)", 0, 4}}, 0, 1);
}

TEST(SpecialFormulas, JacobiNamesReadQ)
{
    ParamQ = 0.5;
    EXPECT_NEAR(EvalFormula("SN(0.5)", 0), 0.4750829360, 5e-11);
    // Q = 2 makes the parameter 1 - 4 = -3, which is outside [0, 1], and DN(1) comes out negative
    // without a code.
    ParamQ = 2;
    EXPECT_NEAR(EvalFormula("DN(1)", 0), -0.2698649655, 5e-11);
    EXPECT_EQ(FormulaError, 0);
}

TEST(SpecialFormulas, BetaLeavesTheSecondArgumentInP)
{
    ParamP = 0;
    // Evaluating BETA(2;3) stores its second argument in the global, so later formulas and
    // routines that read ParamP see 3.
    EvalFormula("BETA(2;3)", 0);
    EXPECT_EQ(ParamP, 3.0);
}

// The message of the fault that ends EvalFormula, or "" when it returns.
std::string FaultMessage(const std::string& formula)
{
    // Only ArithmeticFault is caught, so any other exception propagates and fails the test.
    try {
        EvalFormula(formula, 0);
    } catch (const ArithmeticFault& fault) {
        return fault.what();
    }
    return "";
}

TEST(SpecialFormulas, ArithmeticFaultsEndTheEvaluation)
{
    // 1 - Q*Q beyond the double range.
    ParamQ = 1e200;
    EXPECT_EQ(FaultMessage("SN(1)"), "Floating point overflow");
    // 1e-310 by repeated division: Gamma's 1/x overflows.
    std::string tiny = "GAMMA(1";
    // The 31 divisions by 1e10 reach 1e-310, a subnormal. 1 / 1e-310 = 1e310 is beyond the double
    // range, so Gamma's 1/x overflows.
    for (int i = 0; i < 31; ++i)
        tiny += "/10000000000";
    tiny += ")";
    ParamQ = 1;
    EXPECT_EQ(FaultMessage(tiny), "Floating point overflow");
    // An ordinary argument returns normally, so the message is empty.
    EXPECT_EQ(FaultMessage("GAMMA(0.5)"), "");
}

} // namespace
