// The function table: name lookup by substring, the reading of a call, and the value, guards
// and codes of every name computed by the interpreter itself.
#include "formula_case.h"

namespace {

// Checks the function names the interpreter evaluates: lookup by abbreviation, the value of each
// name, domain errors that give 0 with code 2, and codes some names write on every use. It also
// covers TIME, the ranges of MCARLO, names handed to a dispatcher, and the empty user functions.
// Every table goes through ExpectCases, so each row sets P and Q before the call and checks value
// and FormulaError after it. Rows that expect a large negative result put 0- before the name,
// because the result is clamped from above only.
constexpr double Pi = 3.141592653589793;
// This is an absolute tolerance for results of order 1. Some rows multiply it where the library
// result may differ in its last bits.
constexpr double Precise = 1e-15;

TEST(FunctionLookup, NamesAreFoundAsSubstrings)
{
    // Runs with X = 2. A short name selects the table name in which it occurs first. When that
    // first occurrence is inside a name rather than at its start, as for T in SQRT, the call gives
    // 0 with code 1 and nothing after it is read, so T(1)+5 is still 0. A missing closer lets the
    // argument run to the end, so SIN(X gives sin(2). Any closer ends an argument, so SQR(3]+1 is
    // 9+1 = 10.
    ExpectCases(
        {
            {"S selects SQR", "S(4)", 16, 0},
            {"SQ selects SQR", "SQ(3)", 9, 0},
            {"E selects EXP", "E(1)", 2.718281828459045, 0},
            {"A selects ABS", "A(0-2)", 2, 0},
            {"C selects COS", "C(0)", 1, 0},
            {"ARCT selects ARCTAN", "ARCT(1)", Pi / 4, 0, Precise},
            {"L selects LN", "L(1)", 0, 0},
            {"V selects VORZEICHEN", "V(0-5)", -1, 0},
            {"W selects WURZEL", "W(9)", 3, 0, Precise},
            {"T occurs first inside SQRT", "T(1)", 0, 1},
            {"HE occurs first inside another name", "HE(1)", 0, 1},
            {"name that occurs nowhere", "SINX(1)", 0, 1},
            {"no argument is read after an unknown name", "T(1)+5", 0, 1},
            {"name without a parenthesis reads the end as its argument", "SIN", 0, 1},
            {"missing closing parenthesis", "SIN(X", 0.9092974268256817, 0},
            {"argument ends at any closer", "SQR(3]+1", 10, 0},
        },
        2);
}

TEST(Functions, ElementaryValues)
{
    // Runs with X = 0 and P = 0. EXP clamps its argument to 100 in size, so 0-EXP(1000) is -e^100
    // ≈ -2.688e43 and EXP(0-1000) is e^-100 ≈ 3.72e-44. SINH beyond 50 either way gives
    // FormulaLimit with code 0, while COSH and TANH give it with codes 2 and 1. GAUSS(0) is
    // 1/sqrt(2π). ARCSINW and ARCTANW map negative arguments above π/2, e.g. ARCTANW(0-1) = 3π/4.
    ExpectCases({
        {"SQR", "SQR(0-3)", 9, 0},
        {"SQR at the limit", "SQR(10000000000)", FormulaLimit, 0},
        {"SQRT", "SQRT(2)", 1.4142135623730951, 0},
        {"WURZEL", "WURZEL(9)", 3, 0},
        {"EXP", "EXP(1)", 2.718281828459045, 0},
        {"EHOCH", "EHOCH(2)", 7.38905609893065, 0, Precise * 8},
        {"EXP clamps its argument", "0-EXP(1000)", -2.6881171418161356e43, 0, 1e30},
        {"EXP clamps negative arguments", "EXP(0-1000)", 3.720075976020836e-44, 0, 1e-58},
        {"LN", "LN(10)", 2.302585092994046, 0},
        {"ABS", "ABS(0-2.5)", 2.5, 0},
        {"SIN", "SIN(1)", 0.8414709848078965, 0},
        {"COS", "COS(1)", 0.5403023058681398, 0},
        {"TAN", "TAN(1)", 1.5574077246549023, 0},
        {"ARCCOS", "ARCCOS(0-1)", Pi, 0},
        {"ARCCOS inside", "ARCCOS(0.5)", Pi / 3, 0, Precise},
        {"LG", "LG(100)", 2, 0, 1e-12},
        {"ARCTAN", "ARCTAN(1)", Pi / 4, 0, Precise},
        {"SINH", "SINH(1)", 1.1752011936438014, 0},
        {"SINH beyond 50", "SINH(60)", FormulaLimit, 0},
        {"SINH beyond -50 is positive", "SINH(0-60)", FormulaLimit, 0},
        {"COSH", "COSH(1)", 1.5430806348152437, 0},
        {"COSH beyond 50", "COSH(60)", FormulaLimit, 2},
        {"TANH", "TANH(1)", 0.7615941559557649, 0},
        {"TANH beyond 50", "TANH(60)", FormulaLimit, 1},
        {"SGN", "SGN(0-7)", -1, 0},
        {"SGN of 0", "SGN(0)", 0, 0},
        {"COT", "COT(1)", 0.6420926159343308, 0, Precise},
        {"COT of 0", "COT(0)", 0, 0},
        {"LD", "LD(8)", 3, 0, 1e-12},
        {"ARCSIN", "ARCSIN(0.5)", Pi / 6, 0, Precise},
        {"ARCSIN of 1", "ARCSIN(1)", Pi / 2, 0},
        {"ARCSIN of -1", "ARCSIN(0-1)", -Pi / 2, 0},
        {"ARSINH", "ARSINH(1)", 0.881373587019543, 0, Precise},
        {"ARCOSH", "ARCOSH(2)", 1.3169578969248168, 0, Precise},
        {"ARTANH", "ARTANH(0.5)", 0.5493061443340549, 0, Precise},
        {"SEC", "SEC(1)", 1.8508157176809257, 0, Precise * 2},
        {"GAUSS", "GAUSS(0)", 1 / 2.506628274631, 0, Precise},
        {"GAUSS of 1", "GAUSS(1)", 0.2419707245191434, 0, Precise},
        {"W3", "W3(0-8)", -2, 0, Precise},
        {"WURZEL3", "WURZEL3(27)", 3, 0, Precise},
        {"W3 of 0", "W3(0)", 0, 0},
        {"W4", "W4(16)", 2, 0, Precise},
        {"WURZEL4", "WURZEL4(0)", 0, 0},
        {"W5", "W5(32)", 2, 0, Precise},
        {"W5 of a negative value", "W5(0-32)", -2, 0, Precise},
        {"LOG", "LOG(8;2)", 3, 0, Precise},
        {"CSC", "CSC(1)", 1.1883951057781212, 0, Precise * 2},
        {"WP", "WP(27;3)", 3, 0, Precise * 4},
        {"FRAC", "FRAC(0-2.5)", -0.5, 0},
        {"EXPP", "EXPP(3;2)", 8, 0, Precise * 8},
        {"EXPP: a large negative exponent gives nearly 0", "EXPP(0-100;10)", 1e-100, 0, 1e-110},
        {"SINW", "SINW(30)", 0.5, 0, Precise},
        {"COSW", "COSW(60)", 0.5, 0, Precise},
        {"TANW", "TANW(45)", 1, 0, Precise},
        {"COTW", "COTW(45)", 1, 0, Precise},
        {"COTW of 0", "COTW(0)", 0, 0},
        {"ARCTANW", "ARCTANW(1)", Pi / 4, 0, Precise},
        {"ARCTANW of a negative value", "ARCTANW(0-1)", 3 * Pi / 4, 0, Precise},
        {"ARCSINW", "ARCSINW(0.5)", Pi / 6, 0, Precise},
        {"ARCSINW of -1 is pi/2", "ARCSINW(0-1)", Pi / 2, 0},
        {"ARCSINW of -0.5", "ARCSINW(0-0.5)", 2 * Pi / 3, 0, Precise},
        {"GSUMME of 0 exactly", "GSUMME(0)", 0.5, 0},
        {"GSUMME", "GSUMME(1)", 0.8413638, 0, 1e-7},
        {"GSUMME of a negative value", "GSUMME(0-1)", 0.1586362, 0, 1e-7},
        {"ARCCOT of 0", "ARCCOT(0)", Pi / 2, 0},
        {"ARCCOT", "ARCCOT(1)", Pi / 4, 0, Precise},
        {"ARCCOT jumps at 0", "ARCCOT(0-1)", -Pi / 4, 0, Precise},
        {"ARCSEC", "ARCSEC(2)", Pi / 3, 0, Precise},
        {"ARCSEC of -1", "ARCSEC(0-1)", Pi, 0},
        {"ARCCSC", "ARCCSC(2)", Pi / 6, 0, Precise},
        {"ARCCSC of -1", "ARCCSC(0-1)", -Pi / 2, 0},
        {"COTH", "COTH(1)", 1.3130352854993312, 0, Precise},
        {"COTH of 0", "COTH(0)", FormulaLimit, 1},
        {"COTH beyond 50", "COTH(0-50)", FormulaLimit, 1},
        {"SZ", "SZ(PI/2)", Pi / 2, 0, Precise},
        {"SZ is a triangle wave", "SZ(3*PI/2)", Pi / 2, 0, Precise},
        {"SZ of 0", "SZ(0)", 0, 0, Precise},
    });
}

TEST(Functions, DomainErrors)
{
    // Each row leaves the domain of its name and expects value 0 with code 2. WP(10;0.01) would be
    // 10^100 and EXPP(50;2.8) would be 2.8^50, about 2.3e22, and both are refused. EXPP(0-100;10)
    // = 1e-100 in the table above is accepted.
    ExpectCases({
        {"SQRT", "SQRT(0-4)", 0, 2},
        {"LN", "LN(0)", 0, 2},
        {"ARCCOS", "ARCCOS(1.5)", 0, 2},
        {"LG", "LG(0-1)", 0, 2},
        {"LD", "LD(0)", 0, 2},
        {"ARCSIN", "ARCSIN(0-1.5)", 0, 2},
        {"ARCOSH", "ARCOSH(0.5)", 0, 2},
        {"ARTANH", "ARTANH(1)", 0, 2},
        {"CSC", "CSC(0)", 0, 2},
        {"W4", "W4(0-16)", 0, 2},
        {"LOG of base 1", "LOG(8;1)", 0, 2},
        {"LOG of base 0", "LOG(8;0)", 0, 2},
        {"LOG of 0", "LOG(0;2)", 0, 2},
        {"WP of root 0", "WP(8;0)", 0, 2},
        {"WP beyond the exponent bound", "WP(10;0.01)", 0, 2},
        {"FRAC", "FRAC(10000000000)", 0, 2},
        {"EXPP of base 0", "EXPP(3;0)", 0, 2},
        {"EXPP beyond the exponent bound", "EXPP(50;2.8)", 0, 2},
        {"ARCSINW", "ARCSINW(2)", 0, 2},
        {"ARCSEC", "ARCSEC(0.5)", 0, 2},
        {"ARCCSC", "ARCCSC(0.5)", 0, 2},
    });
}

TEST(Functions, CodesWrittenOnEveryUse)
{
    // Runs with X = 2. INT and HEAVISIDE write code 3 even for regular values: INT(2.7) gives 2,
    // and INT(0-2) gives -3. SGN and VORZEICHEN write 0, clearing the code 2 that LN(0) or
    // SQRT(0-1) left earlier in the same text. TAN(PI/2) meets a cosine that is not exactly 0,
    // giving about 1.63e16, and the leading minus keeps it clear of the clamp from above.
    ExpectCases(
        {
            {"INT of a positive value", "INT(2.7)", 2, 3},
            {"INT of a negative whole number", "INT(0-2)", -3, 3},
            {"HEAVISIDE of 0", "HEAVISIDE(0)", 0.5, 3},
            {"HEAVISIDE of a positive value", "HEAVISIDE(2)", 1, 3},
            {"HEAVISIDE of a negative value", "HEAVISIDE(0-2)", 0, 3},
            {"SGN clears an earlier code", "LN(0)+SGN(1)", 1, 0},
            {"VORZEICHEN clears it too", "SQRT(0-1)+VORZEICHEN(0-3)", -1, 0},
            {"the power after INT is 0", "INT(X)^2", 0, 2},
            {"GAUSS clamps above 50", "0-GAUSS(60)", -std::exp(-1250.0), 4},
            {"TAN where the computed cos is not exactly 0", "0-TAN(PI/2)", -1.633123935319537e16, 0},
        },
        2);
}

TEST(Functions, Time)
{
    // TIME reduces its argument into 0..24 by whole days and keeps 24 itself: 50-48 = 2 and -1+24
    // = 23, while 48 gives 24 and -24 gives 0. For 1e20, which is exact in a double, the result is
    // 16, because every power 10^n with n ≥ 3 leaves 16 modulo 24.
    ExpectCases({
        {"inside the day", "TIME(13.5)", 13.5, 0},
        {"24 stays", "TIME(24)", 24, 0},
        {"above 24", "TIME(50)", 2, 0},
        {"whole days above 24 give 24", "TIME(48)", 24, 0},
        {"below 0", "TIME(0-1)", 23, 0},
        {"whole days below 0 give 0", "TIME(0-24)", 0, 0},
        {"huge argument", "TIME(100000000000000000000)", 16, 0},
    });
}

TEST(Functions, McarloDrawsFromTheRange)
{
    // Below 1 the whole-number range is empty, so MCARLO(0.5) gives 0 with code 0.
    ExpectCases({{"below 1 the range is empty", "MCARLO(0.5)", 0, 0}});
    // Each of the 100 rounds draws once from each range. MCARLO(6) gives a whole number in 0..5,
    // MCARLO(0) a real in [0,1), and MCARLO(0-3) a whole number in -2..0. Comparing with trunc
    // checks that the number is whole.
    for (int i = 0; i < 100; ++i) {
        const double whole = EvalFormula("MCARLO(6)", 0);
        EXPECT_TRUE(whole >= 0 && whole <= 5 && whole == std::trunc(whole)) << whole;
        const double real = EvalFormula("MCARLO(0)", 0);
        EXPECT_TRUE(real >= 0 && real < 1) << real;
        const double negative = EvalFormula("MCARLO(0-3)", 0);
        EXPECT_TRUE(negative >= -2 && negative <= 0 && negative == std::trunc(negative)) << negative;
    }
}

TEST(Functions, SpecialNamesAreDispatched)
{
    // SQRT(0-1) gives 0 with code 2, and BESSJ0(0) is 1. The row expects code 0, so the dispatched
    // name writes its own code after its argument was read. GAMMA(0) gives 0 with code 4.
    ExpectCases({
        {"argument read, code of the dispatcher", "BESSJ0(SQRT(0-1))", 1, 0, 1e-8},
        {"GAMMA of 0", "GAMMA(0)", 0, 4},
    });
    // BETA takes its second argument through the semicolon, which sets P. So BETA(2;3) =
    // Γ(2)Γ(3)/Γ(5) = 1·2/24 = 1/12, and P is 3 afterwards.
    ParamP = 0;
    EXPECT_NEAR(EvalFormula("BETA(2;3)", 0), 1.0 / 12, 1e-8);
    EXPECT_EQ(ParamP, 3);
}

TEST(Functions, UserFunctions)
{
    // The user texts are empty here, so F1 to F5 each give 0 with code 1. The tests that assign a
    // text clear it again, so that this holds.
    ExpectCases({
        {"F1", "F1(2)", 0, 1},
        {"F2", "F2(X)", 0, 1},
        {"F3", "F3(1)", 0, 1},
        {"F4", "F4(1)", 0, 1},
        {"F5", "F5(1)", 0, 1},
    });
}

} // namespace
