// Arithmetic faults: an unguarded invalid operation, division by zero or overflow ends the
// evaluation where it happens with ArithmeticFault; FormulaError and P keep what they held.
// Non-finite operands that cause no fault pass quietly.
#include "formula_case.h"

#include <cfenv>
#include <limits>

namespace {

// Runs formulas whose arithmetic overflows, divides by zero or is invalid, and checks that
// EvalFormula throws ArithmeticFault with the matching message. It also checks that FormulaError
// and ParamP keep what the evaluation wrote before the fault. The operands are built from zeros
// because formula numbers have no exponent notation. Each FaultCase row pairs a formula and X with
// the expected message, code and P. Further tests check that a fault inside a user function
// reaches the caller, that flags raised before the call cause no fault, and that NaN passes every
// name and operator quietly.
const std::string Big308 = "1" + std::string(308, '0'); // 1e308
const std::string Big200 = "1" + std::string(200, '0'); // 1e200
const std::string Big155 = "1" + std::string(155, '0'); // 1e155, its square overflows
// 1e20 is above the largest signed 64-bit integer, about 9.22e18, so the remainder and MCARLO rows
// that use it expect an invalid operation rather than an overflow.
const std::string Big20 = "1" + std::string(20, '0');   // beyond the 64-bit integers

// These strings are compared with what() as text, so they must match the thrown messages character
// for character.
constexpr const char* Invalid = "Invalid floating point operation";
constexpr const char* DivisionByZero = "Floating point division by zero";
constexpr const char* Overflow = "Floating point overflow";

// behaviour names the row in every failure message, and message is the text expected from what().
struct FaultCase {
    const char* behaviour;
    std::string formula;
    double x;
    const char* message;
    int code;      // FormulaError when the fault ends the evaluation
    double paramP; // P afterwards; it starts at 1
};

TEST(ArithmeticFaults, EndTheEvaluationWhereTheyHappen)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Worked numbers: 1e308+1e308 = 2e308 passes the largest double, about 1.8e308. Big155^3 =
    // 1e465 and (-1e200)^7 = -1e1400 overflow in the same way. Code 0 in a row means the
    // evaluation itself wrote 0 before the fault, since the loop starts every row from 9.
    const FaultCase cases[] = {
        {"sum near the largest double", Big308 + "+" + Big308, 0, Overflow, 0, 1},
        {"difference", "0-" + Big308 + "-" + Big308, 0, Overflow, 0, 1},
        {"mean: the sum is stored first", Big308 + "&" + Big308, 0, Overflow, 0, 1},
        {"geometric mean: the product is stored first", Big308 + "#10", 0, Overflow, 0, 1},
        {"quotient", Big308 + "/0.1", 0, Overflow, 0, 1},
        {"cube near the largest double", Big155 + "^3", 0, Overflow, 0, 1},
        {"number token of 309 digits and more", "1" + std::string(400, '0'), 0, Overflow, 0, 1},
        {"whole-number token of too many digits", std::string(400, '9') + "..1", 0, Overflow, 0, 1},
        {"remainder beyond the 64-bit integers", Big20 + "%3", 0, Invalid, 0, 1},
        {"MCARLO beyond the 64-bit integers", "MCARLO(" + Big20 + ")", 0, Invalid, 0, 1},
        {"ARSINH of a very negative argument", "ARSINH(0-10000000000)", 0, DivisionByZero, 0, 1},
        {"ARSINH beyond 1e154", "ARSINH(" + Big155 + ")", 0, Overflow, 0, 1},
        {"ARCSEC beyond 1e154", "ARCSEC(" + Big155 + ")", 0, Overflow, 0, 1},
        {"SIN of infinity", "SIN(X)", inf, Invalid, 0, 1},
        {"infinity minus infinity", "X-X", inf, Invalid, 0, 1},
        {"the code written before the fault stays", "LN(0)+ARSINH(0-10000000000)", 0, DivisionByZero, 2, 1},
        {"P assigned before the fault stays", "(1;7)+ARSINH(0-10000000000)", 0, DivisionByZero, 0, 7},
        {"a later semicolon does not run", "ARSINH(0-10000000000);9", 0, DivisionByZero, 0, 1},
        {"a later code is not written", Big308 + "+" + Big308 + "+LN(0)", 0, Overflow, 0, 1},
        {"inside a power loop", "(0-" + Big200 + ")^7", 0, Overflow, 0, 1},
    };
    for (const FaultCase& c : cases) {
        // Both values are reset before each row. The sentinel 9 differs from every expected code,
        // so a row passes only if the evaluation wrote the code itself.
        ParamP = 1;
        FormulaError = 9;
        try {
            EvalFormula(c.formula, c.x);
            // This is reached only when EvalFormula returned normally. The checks of code and P
            // below run on both paths.
            ADD_FAILURE() << c.behaviour << ": no fault";
        } catch (const ArithmeticFault& fault) {
            EXPECT_STREQ(fault.what(), c.message) << c.behaviour;
        }
        EXPECT_EQ(FormulaError, c.code) << c.behaviour;
        EXPECT_EQ(ParamP, c.paramP) << c.behaviour;
    }
}

TEST(ArithmeticFaults, NestedUserFunctionFaultReachesTheCaller)
{
    // Slot 0 holds the text of F1. The first call shows the slot is used at all before the
    // faulting call runs through it.
    UserFunctionTexts[0] = "ARSINH(X)";
    EXPECT_NEAR(EvalFormula("F1(1)+1", 0), std::asinh(1.0) + 1, 1e-15);
    EXPECT_THROW(EvalFormula("1+F1(0-10000000000)", 0), ArithmeticFault);
    // The slot is cleared so later tests find F1 empty again. The last call shows the evaluator
    // still works after a fault.
    UserFunctionTexts[0].clear();
    EXPECT_EQ(EvalFormula("2*3", 0), 6);
}

TEST(ArithmeticFaults, FlagsLeftByTheCallerAreNoFault)
{
    // All three flags are set before the call, and the evaluation is expected to ignore them: X
    // only passes -infinity through, and NaN+1 is a quiet operation.
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    EXPECT_EQ(EvalFormula("X", -std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
    std::feraiseexcept(FE_INVALID);
    EXPECT_TRUE(std::isnan(EvalFormula("X+1", NAN)));
}

// Every name and operator passes a not-a-number through without a fault: comparisons are quiet.
TEST(ArithmeticFaults, NotANumberPassesQuietly)
{
    const char* formulas[] = {
        "X+1",       "X-1",     "X&1",        "X#1",        "X<1",       "1>X",          "X*2",       "X/2",
        "X~2",       "2~X",     "X^2",        "X^7",        "X^0.5",     "2^X",          "X\\3",      "2\\X",
        "(0-2)^X",   "|X|",     "[X]",        "SQR(X)",     "SQRT(X)",   "EXP(X)",       "LN(X)",     "ABS(X)",
        "SIN(X)",    "COS(X)",  "TAN(X)",     "ARCCOS(X)",  "LG(X)",     "ARCTAN(X)",    "SINH(X)",   "COSH(X)",
        "TANH(X)",   "INT(X)",  "SGN(X)",     "COT(X)",     "LD(X)",     "ARCSIN(X)",    "ARSINH(X)", "ARCOSH(X)",
        "ARTANH(X)", "SEC(X)",  "GAUSS(X)",   "W3(X)",      "W4(X)",     "LOG(X;2)",     "LOG(2;X)",  "CSC(X)",
        "WP(X;2)",   "WP(2;X)", "FRAC(X)",    "EXPP(X;2)",  "EXPP(2;X)", "HEAVISIDE(X)", "SINW(X)",   "COSW(X)",
        "TANW(X)",   "COTW(X)", "ARCTANW(X)", "ARCSINW(X)", "GSUMME(X)", "ARCCOT(X)",    "ARCSEC(X)", "TIME(X)",
        "ARCCSC(X)", "COTH(X)", "SZ(X)",      "W5(X)",
    };
    // Each formula gets X = NaN. Any ArithmeticFault fails the check, and the message names the
    // formula.
    for (const char* formula : formulas)
        EXPECT_NO_THROW(EvalFormula(formula, NAN)) << formula;
}

} // namespace
