// Adversarial texts and operands: whatever it is given, EvalFormula ends with a number and a code
// from 0 to 4, or with ArithmeticFault, never with another exception, a crash or a hang. Where the
// rules fix the outcome, the rows give it; the sweeps check what holds for every outcome.
#include "formula_case.h"

#include "formula/functiontable.h"

#include <limits>
#include <optional>

namespace {

constexpr int Deep = 100000;
constexpr std::size_t Megabyte = 1 << 20;
constexpr double Limits = std::numeric_limits<double>::max();
constexpr double Tiny = std::numeric_limits<double>::denorm_min();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double TwoTo31 = 2147483648.0;
constexpr double TwoTo53 = 9007199254740992.0;

// Operands at the edges: zeros, the smallest and largest doubles, the 32-bit and 53-bit limits,
// FormulaLimit, and the non-finite values a caller could pass as X.
const double Extremes[] = {
    0.0,
    -0.0,
    Tiny,
    -Tiny,
    std::numeric_limits<double>::min(),
    1e-300,
    0.5,
    1.0,
    -1.0,
    TwoTo31 - 2,
    TwoTo31 - 1,
    TwoTo31,
    -TwoTo31,
    TwoTo53 - 1,
    TwoTo53,
    TwoTo53 + 2,
    -TwoTo53,
    9223372036854775808.0,
    FormulaLimit,
    1e154,
    1e308,
    Limits,
    -Limits,
    Inf,
    -Inf,
    std::numeric_limits<double>::quiet_NaN(),
};

// The fourteen operator characters and the middle dot.
const std::string Operators[] = {"+", "-", "&", "#", "<", ">", ";", "*", "/", "%", "~", "^", "\\", "\xB7"};

std::string Repeat(const std::string& part, std::size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// The 72 names of the function table.
std::vector<std::string> FunctionNameList()
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < FunctionNames.size();) {
        const std::size_t end = std::min(FunctionNames.find(' ', start), FunctionNames.size());
        names.emplace_back(FunctionNames.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The value, or nothing after ArithmeticFault. Any other exception fails the test.
std::optional<double> Evaluate(const std::string& formula, double x, double p, double q)
{
    ParamP = p;
    ParamQ = q;
    try {
        return EvalFormula(formula, x);
    } catch (const ArithmeticFault&) {
        return std::nullopt;
    }
}

// What holds for every outcome: a code from 0 to 4 and a value never above FormulaLimit; with
// finite operands the value is a finite number (a non-finite step is a fault).
void ExpectSound(const std::string& formula, double x, double p, double q)
{
    const std::optional<double> value = Evaluate(formula, x, p, q);
    const std::string shown = formula.substr(0, 40);
    EXPECT_LE(FormulaError, 4) << shown << " x=" << x << " p=" << p;
    if (!value)
        return;
    EXPECT_FALSE(*value > FormulaLimit) << shown << " x=" << x << " p=" << p;
    if (std::isfinite(x) && std::isfinite(p) && std::isfinite(q)) {
        EXPECT_TRUE(std::isfinite(*value)) << shown << " x=" << x << " p=" << p << " gave " << *value;
    }
}

struct FaultRow {
    const char* behaviour;
    std::string formula;
    double x;
};

TEST(Adversarial, DeepNestingOfEachKindEndsAtTheBound)
{
    ExpectCases(
        {
            {"round brackets", Repeat("(", Deep) + "1" + Repeat(")", Deep), 0, 1},
            {"floor brackets", Repeat("[", Deep) + "1" + Repeat("]", Deep), 0, 1},
            {"bars", Repeat("|", Deep) + "1" + Repeat("|", Deep), 0, 1},
            {"all three mixed", Repeat("([|", Deep) + "1" + Repeat(")]|", Deep), 0, 1},
            {"user functions", Repeat("F1(", Deep) + "X" + Repeat(")", Deep), 0, 1},
            {"a few user functions", "F1(F1(F1(X)))", 0, 1},
            {"elementary functions", Repeat("SIN(", Deep) + "X" + Repeat(")", Deep), 0, 1},
        },
        3, 1);
}

// The first minus is a leading sign (0 is put in front); after that the signs alternate between
// operator and unary minus, with a faulty operand wherever a minus stands as the operand.
TEST(Adversarial, RunsOfMinusSigns)
{
    ExpectCases(
        {
            {"an even run: 0 minus minus 1", Repeat("-", Deep) + "1", 1, 1},
            {"an odd run: 0 minus 1", Repeat("-", Deep - 1) + "1", -1, 1},
            {"in a bracket: unary minus, then operator", "(" + Repeat("-", Deep) + "1)", -1, 1},
            {"two: no faulty operand", "--1", 1, 0},
        },
        3, 1);
}

TEST(Adversarial, MegabyteFormulas)
{
    ExpectCases(
        {
            {"sums of X", Repeat("X+", Megabyte / 2) + "X", 3.0 * (Megabyte / 2 + 1), 0},
            {"function calls", Repeat("ABS(X)+", Megabyte / 7) + "0", 3.0 * (Megabyte / 7), 0},
            {"blanks and a decimal comma", Repeat(" ", Megabyte) + "1,5", 1.5, 0},
            {"one number", Repeat("0", Megabyte) + "7", 7, 0},
            {"one name without a bracket", Repeat("W", Megabyte), 0, 1},
            {"one stray byte ends it", "X" + Repeat("\x01", Megabyte), 3, 1},
        },
        3, 1);
}

TEST(Adversarial, NumbersOfFourHundredDigits)
{
    ExpectCases({
        {"400 decimals", "0." + Repeat("3", 398), 1.0 / 3, 0, 1e-16},
        {"leading zeros", Repeat("0", 399) + "1", 1, 0},
        {"200 digits and 200 decimals: 1e199, below the clamp", "0-1" + Repeat("0", 199) + "." + Repeat("0", 200),
         -1e199, 0},
        {"the same above the clamp", "1" + Repeat("0", 199) + "." + Repeat("0", 200), FormulaLimit, 4},
        {"an é ends the digits read", "3\xE9" + Repeat("9", 400), 3, 0},
        {"400 decimals below the smallest double", "." + Repeat("0", 399) + "1", 0, 0},
    });
    const FaultRow faults[] = {
        {"400 nines overflow", Repeat("9", 400), 0},
        {"400 nines and a second point overflow", Repeat("9", 400) + "..1", 0},
    };
    for (const FaultRow& row : faults)
        EXPECT_THROW(EvalFormula(row.formula, row.x), ArithmeticFault) << row.behaviour;
}

// "^" multiplies for whole exponents below 2^31 - 1 and uses the logarithm above; "~" runs one
// factor per unit of its right operand; "\\" takes the root 1/R.
TEST(Adversarial, PowersProductsAndRootsNearTwoTo31AndTwoTo53)
{
    ExpectCases({
        {"1 to a whole power just below 2^31", "1^2147483646", 1, 0},
        {"-1 to an odd whole power", "(0-1)^2147483645", -1, 0},
        {"-1 to an even whole power", "(0-1)^2147483646", 1, 0},
        {"2 to a whole power passes the limit", "2^2147483646", FormulaLimit, 4},
        {"0.5 to a whole power reaches 0", "0.5^2147483646", 0, 0},
        {"just above 1 passes the limit late", "1.0000001^2147483646", FormulaLimit, 4},
        {"just below 1 shrinks without settling", "0.9999999^2147483646", std::pow(0.9999999, 2147483646.0), 0, 1e-99},
        {"2^31 - 1 is taken by the logarithm: bound 16", "2^2147483647", 0, 2},
        {"1 by the logarithm", "1^2147483647", 1, 0},
        {"-1 by the logarithm: odd", "(0-1)^2147483647", -1, 0},
        {"-1 to 2^53: even", "(0-1)^9007199254740992", 1, 0},
        {"-1 to 2^53 - 1: odd", "(0-1)^9007199254740991", -1, 0},
        {"2^53 + 1 reads as 2^53", "(0-1)^9007199254740993", 1, 0},
        {"a negative exponent near -2^31", "2^(0-2147483648)", 0, 2},
        {"product with a zero factor", "1~2147483647", 0, 0},
        {"product of equal factors", "2147483647~2147483647", 1, 0},
        {"product of 2^53 equal factors", "9007199254740992~9007199254740992", 1, 0},
        {"product with a zero factor over 2^53 units", "3~9007199254740992", 0, 0},
        {"product beyond 2^53: the count no longer falls", "2~9007199254740994", 0, 0},
        {"product that underflows", "0.5~9007199254740992", 0, 0},
        {"product that passes the limit", "9007199254740992~2147483647", FormulaLimit, 2},
        {"product of a large quotient", "2147483647~1.5", FormulaLimit, 2},
        {"root of 2^31", "2\\2147483648", std::exp2(1 / 2147483648.0), 0, 1e-15},
        {"odd root of a negative base is refused", "(0-2)\\2147483647", 0, 2},
        {"root 1/(1/(2^31 - 1)) by the logarithm", "2\\(1/2147483647)", 0, 2},
        {"remainder of the smallest 64-bit integer by -1", "(0-9223372036854775808)%(0-1)", 0, 0},
        {"product at the limit", "10000000000*2", FormulaLimit, 2},
    });
}

// Rows the rules of the names fix for arguments at the edges; the sweep below covers the rest.
TEST(Adversarial, FunctionsAtTheEdges)
{
    const double big = 1e308;
    const struct {
        const char* behaviour;
        std::string formula;
        double x;
        double expected;
        int code;
        double tolerance;
    } rows[] = {
        {"SQR clamps", "SQR(X)", big, FormulaLimit, 0, 0},
        {"SQRT of a negative", "SQRT(X)", -big, 0, 2, 0},
        {"EXP clamps its argument, the result is clamped", "EXP(X)", big, FormulaLimit, 4, 0},
        {"EXP of a very negative argument", "EXP(X)", -big, std::exp(-100.0), 0, 1e-58},
        {"LN of the smallest double", "LN(X)", Tiny, std::log(Tiny), 0, 1e-12},
        {"LG of a large value", "LG(X)", big, 308, 0, 1e-9},
        {"SINH", "SINH(X)", -big, FormulaLimit, 0, 0},
        {"COSH", "COSH(X)", big, FormulaLimit, 2, 0},
        {"TANH", "TANH(X)", big, FormulaLimit, 1, 0},
        {"COTH", "COTH(X)", -big, FormulaLimit, 1, 0},
        {"INT is clamped", "INT(X)", big, FormulaLimit, 4, 0},
        {"INT of a very negative value", "INT(X)", -big, -big, 3, 0},
        {"SGN of the smallest negative", "SGN(X)", -Tiny, -1, 0, 0},
        {"HEAVISIDE of the smallest double", "HEAVISIDE(X)", Tiny, 1, 3, 0},
        {"ARCCOS out of range", "ARCCOS(X)", big, 0, 2, 0},
        {"ARCOSH in extended precision", "ARCOSH(X)", big, static_cast<double>(std::log(2e308L)), 0, 1e-12},
        {"ARTANH out of range", "ARTANH(X)", -big, 0, 2, 0},
        {"GAUSS clamps its argument", "GAUSS(X)", big, 0, 4, 0},
        {"FRAC refuses", "FRAC(X)", big, 0, 2, 0},
        {"TIME of a huge argument", "TIME(X)", big, std::fmod(big, 24.0), 0, 0},
        {"W3 of a very negative value is not clamped", "W3(X)", -big, -std::cbrt(big), 0, 1e90},
        {"W5 is clamped", "W5(X)", big, FormulaLimit, 4, 0},
        {"ARCCOT of the smallest double", "ARCCOT(X)", Tiny, std::acos(0.0), 0, 1e-15},
        {"EULERPHI outside its range", "EULERPHI(X)", big, 0, 1, 0},
        {"LOG to a tiny base", "LOG(X;0.0000001)", big, std::log(big) / std::log(1e-7), 0, 1e-12},
        {"WP with a huge exponent", "WP(X;0.0000001)", big, 0, 2, 0},
        {"EXPP of a huge negative exponent", "EXPP(X;2)", -big, 0, 0, 0},
        {"EXPP of a huge exponent", "EXPP(X;2)", big, 0, 2, 0},
    };
    for (const auto& row : rows) {
        ParamP = 1;
        ParamQ = 1;
        const double value = EvalFormula(row.formula, row.x);
        EXPECT_NEAR(value, row.expected, row.tolerance) << row.behaviour;
        EXPECT_EQ(FormulaError, row.code) << row.behaviour;
    }
    const FaultRow faults[] = {
        {"ARSINH of a huge argument", "ARSINH(X)", big},
        {"ARSINH of a very negative argument", "ARSINH(X)", -big},
        {"ARCSEC of a huge argument", "ARCSEC(X)", big},
        {"MCARLO beyond the 64-bit range", "MCARLO(X)", big},
        {"COTH of the smallest double: 1/tanh overflows", "COTH(X)", Tiny},
    };
    for (const FaultRow& row : faults)
        EXPECT_THROW(EvalFormula(row.formula, row.x), ArithmeticFault) << row.behaviour;
}

TEST(Adversarial, EveryOperatorWithExtremeOperands)
{
    for (const std::string& op : Operators) {
        for (const double left : Extremes) {
            for (const double right : Extremes)
                ExpectSound("X" + op + "P", left, right, 1);
        }
    }
}

// Every name with every extreme argument, and with every extreme second input in P and Q.
TEST(Adversarial, EveryFunctionWithExtremeArguments)
{
    for (const std::string& name : FunctionNameList()) {
        for (const double x : Extremes) {
            for (const double second : Extremes)
                ExpectSound(name + "(X)", x, second, second);
        }
    }
}

// Alone, a byte is an operand or nothing: digits, variables, constants and the function letters
// whose first occurrence in the name table starts a name (not M: GAMMA comes before MCARLO);
// every other byte is a faulty operand.
TEST(Adversarial, EveryByteAlone)
{
    std::vector<FormulaCase> cases;
    for (int byte = 0; byte < 256; ++byte)
        cases.push_back({"faulty operand", std::string(1, static_cast<char>(byte)), 0, 1});
    const auto set = [&cases](unsigned char byte, const char* behaviour, double value, int code) {
        cases[byte] = {behaviour, std::string(1, static_cast<char>(byte)), value, code};
    };
    for (char digit = '0'; digit <= '9'; ++digit)
        set(digit, "digit", digit - '0', 0);
    set('.', "point alone", 0, 0);
    set(',', "decimal comma alone", 0, 0);
    set('-', "leading minus: 0-", 0, 0);
    set('+', "leading plus: 0+", 0, 0);
    set('X', "X", 3, 0);
    set('P', "P", 2, 0);
    set('Q', "Q", 1, 0);
    set('R', "R", 0, 0);
    set('K', "K alone is K0", KConstants[0], 0);
    set(0xC9, "É", std::exp(1.0), 0);
    set('A', "A is ABS of a missing argument", 0, 1);
    set('C', "C is COS of a missing argument", 1, 1);
    set('E', "E is EXP of a missing argument", 1, 1);
    set('L', "L is LN of a missing argument: domain error", 0, 2);
    set('S', "S is SQR of a missing argument", 0, 1);
    set('V', "V is VORZEICHEN, which writes code 0", 0, 0);
    set('W', "W is WURZEL of a missing argument", 0, 1);
    set('F', "F is F1 of the empty text", 0, 1);
    ExpectCases(cases, 3, 2);
}

TEST(Adversarial, EveryPairOfBytes)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second)
            ExpectSound({static_cast<char>(first), static_cast<char>(second)}, 3, 2, 1);
    }
}

} // namespace
