// The operators: values, guards, substitute values and codes; the loops of "~" and of whole
// powers, compared with the plain loops they stand for.
#include "formula_case.h"

#include <charconv>

namespace {

// Checks the formula interpreter's binary operators through EvalFormula, comparing each result
// with an expected value and with the code left in the global FormulaError. Most tests list fixed
// cases. Two tests instead compare the "~" loop and the whole-power loop bit for bit, including
// the sign of a zero result, with PlainProduct and PlainPower. Those two functions repeat the same
// loops without a bound, and Operand turns each double into formula text for them. Because the
// reference loops and the interpreter both write FormulaError, each of these tests reads the
// expected code before it evaluates the formula.
TEST(Operators, LevelOneOperators)
{
    // Each row gives a name, the formula text, the expected value and the expected code, and some
    // rows add a tolerance.
    ExpectCases({
        {"mean", "4&8", 6, 0},
        {"geometric mean", "4#9", 6, 0},
        {"geometric mean of a negative product", "(0-4)#9", 0, 2},
        {"smaller", "3<2", 2, 0},
        {"larger", "3>2", 3, 0},
        {"semicolon yields the left operand", "2;5", 2, 0},
    });
}

TEST(Operators, MultiplicationAndDivision)
{
    ExpectCases({
        {"product", "2*3.5", 7, 0},
        {"factor at the limit", "10000000000*0.5", FormulaLimit, 2},
        {"negative factor at the limit", "0.5*(0-10000000000)", FormulaLimit, 2},
        {"quotient", "7/2", 3.5, 0},
        {"division by zero", "7/0", FormulaLimit, 2},
    });
}

TEST(Operators, Remainder)
{
    // Both operands are rounded to whole numbers, with halves going to even: 7.5 becomes 8 and 8%2
    // is 0, while 6.5 becomes 6 and 6%4 is 2. The result takes the sign of the dividend, and a
    // divisor that rounds to 0, as 0.4 and 0.5 do, gives code 2.
    ExpectCases({
        {"whole numbers", "7%3", 1, 0},
        {"sign of the dividend", "(0-7)%3", -1, 0},
        {"negative divisor", "7%(0-3)", 1, 0},
        {"7.5 rounds to 8", "7.5%2", 0, 0},
        {"6.5 rounds to 6", "6.5%4", 2, 0},
        {"divisor 0", "7%0", FormulaLimit, 2},
        {"divisor rounding to 0", "7%0.4", FormulaLimit, 2},
        {"divisor 0.5 rounds to 0", "7%0.5", FormulaLimit, 2},
        {"divisor -1", "(0-7)%(0-1)", 0, 0},
    });
}

TEST(Operators, Product)
{
    // Traced through PlainProduct, 5~2 runs 1·5/2 = 2.5, then 2.5·4/1 = 10, and stops once R
    // reaches 0. A fractional R such as 1.5 takes one step at 1.5 and one at 0.5, which gives the
    // written-out 2.5/1.5·1.5/0.5.
    ExpectCases({
        {"binomial coefficient", "5~2", 10, 0},
        {"larger binomial coefficient", "20~10", 184756, 0},
        {"k greater than n", "2~5", 0, 0},
        {"right operand 0", "5~0", FormulaLimit, 2},
        {"too large", "100~50", FormulaLimit, 2},
        {"an earlier code ends the loop after one factor", "INT(1)*0+5~2", FormulaLimit, 3},
        {"fractional", "2.5~1.5", 2.5 / 1.5 * 1.5 / 0.5, 0, 1e-15},
    });
}

TEST(Operators, Power)
{
    // Only a power above the limit ends the loop with code 4, so a negative power keeps growing,
    // and (0-10)^11 reaches -1e11 with code 0.
    ExpectCases({
        {"square root through a fractional exponent", "4^0.5", 2, 0, 1e-15},
        {"zero to the zero", "0^0", 1, 0},
        {"zero to a negative power", "0^(0-1)", 0, 0},
        {"exponent 1", "(0-7)^1", -7, 0},
        {"exponent 4", "3^4", 81, 0},
        {"whole power by multiplication", "2^10", 1024, 0},
        {"at the limit", "10^10", 1e10, 0},
        {"above the limit", "10^11", FormulaLimit, 4},
        {"a negative product does not stop the loop", "(0-10)^11", -1e11, 0},
        {"exponent bound 16", "10^12.5", 0, 2},
        {"negative base, odd exponent", "(0-2)^3", -8, 0},
        {"negative base, odd power by multiplication", "(0-2)^5", -32, 0},
        {"negative base, negative whole exponent", "(0-2)^(0-3)", -0.125, 0, 1e-16},
        {"negative base, even negative exponent", "(0-2)^(0-2)", 0.25, 0, 1e-16},
        {"negative base, fractional exponent", "(0-2)^0.5", 0, 2},
        {"positive base, exponent bound 16", "2^22.5", std::pow(2.0, 22.5), 0, 1e-8},
        {"negative base, exponent bound 15", "(0-2)^(0-22)", 0, 2},
        {"after code 2 every power is 0", "LN(0)+2^2", 0, 2},
        {"after code 3 every power is 0", "INT(2.5)^2", 0, 2},
        {"code 1 does not stop the power", "2*+3^2", 9, 1},
    });
}

TEST(Operators, Root)
{
    ExpectCases({
        {"cube root", "8\\3", 2, 0, 1e-15},
        {"negative base, odd root", "(0-8)\\3", 0, 2},
        {"negative base, reciprocal of a whole root", "(0-2)\\(1/3)", -8, 0},
        {"root 0", "8\\0", 0, 2},
        {"exponent bound 15", "2\\(1/22.5)", 0, 2},
        {"after an error", "LN(0)+8\\3", 0, 2},
    });
}

// The loop of "~" as it reads step by step, without a bound.
double PlainProduct(double L, double R)
{
    // Every step multiplies by L/R and then lowers both L and R by 1. The loop runs while R stays
    // above 0, so R = 2.5 takes three steps.
    double r = 1;
    FormulaError = 0;
    do {
        // With R = 0 the first step sets code 2 without multiplying, so 5~0 ends at once with
        // FormulaLimit.
        if (R == 0) {
            FormulaError = 2;
        } else {
            // The test compares the results with EXPECT_EQ, so r·L/R is formed in long double and
            // rounded to double only once per step. Once r reaches 0 it stays 0, but its sign
            // flips with each negative L. For 2~5 the steps give 0.4, 0.1, 0, -0 and then +0.
            r = static_cast<double>(static_cast<long double>(r) * L / R);
            if (r > FormulaLimit)
                FormulaError = 2;
        }
        L -= 1;
        R -= 1;
    } while (R > 0 && FormulaError == 0);
    // On any error only FormulaLimit is returned, whatever r reached.
    return FormulaError != 0 ? FormulaLimit : r;
}

// The multiplication loop of a whole power, without a bound.
double PlainPower(double base, long n)
{
    // n − 1 multiplications follow the start value, so n = 1 returns base unchanged and 2^10 takes
    // nine multiplications to reach 1024.
    double acc = base;
    FormulaError = 0;
    for (long i = 2; i <= n && FormulaError != 4; ++i) {
        acc = static_cast<double>(static_cast<long double>(acc) * base);
        // Only a positive excess stops the loop. A negative base can pass minus the limit and keep
        // going.
        if (acc > FormulaLimit)
            FormulaError = 4;
    }
    return FormulaError == 4 ? FormulaLimit : acc;
}

// A double as formula text: fixed notation, exact, negative values as (0-v).
std::string Operand(double value)
{
    char text[400];
    // Writes the magnitude in fixed notation so that no exponent letter reaches the formula.
    // Values as small as 1e-200 need about two hundred digits, which the 400-character buffer
    // holds.
    const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed).ptr;
    const std::string digits(text, static_cast<std::size_t>(end - text));
    // The formulas have no leading minus sign, so negatives become a subtraction from 0. signbit
    // also turns -0.0 into "(0-0)".
    return std::signbit(value) ? "(0-" + digits + ")" : digits;
}

TEST(Operators, ProductLoopKeepsTheSignOfASettledZero)
{
    for (const double L : {-3.5, -1.0, 0.0, 1.0, 2.0, 2.5, 7.0})
        for (const double R : {1.0, 2.5, 5.0, 8.0, 9.5, 40.0}) {
            // The expected code is read right after PlainProduct and before EvalFormula, which
            // overwrites the same global FormulaError.
            const double expected = PlainProduct(L, R);
            const int expectedCode = FormulaError;
            const double value = EvalFormula(Operand(L) + "~" + Operand(R), 0);
            EXPECT_EQ(value, expected) << L << "~" << R;
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << L << "~" << R;
            EXPECT_EQ(FormulaError, expectedCode) << L << "~" << R;
        }
}

TEST(Operators, WholePowersMatchTheMultiplicationLoop)
{
    for (const double base : {0.5, -0.5, 0.999, -0.999, 1.0001, -1.0001, 1.5, -1.5, 1.0, -1.0, 0.0, 1e-200})
        for (const long n : {5L, 6L, 99L, 1000L, 8192L}) {
            // As in the product test, the code is taken before the formula is evaluated. The
            // exponents up to 8192 make bases near 1 drift far from their start value.
            const double expected = PlainPower(base, n);
            const int expectedCode = FormulaError;
            const double value = EvalFormula(Operand(base) + "^" + std::to_string(n), 0);
            EXPECT_EQ(value, expected) << base << "^" << n;
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << base << "^" << n;
            EXPECT_EQ(FormulaError, expectedCode) << base << "^" << n;
        }
}

TEST(Operators, HugeRightOperandsOfTheLoops)
{
    // These expectations are written out directly, not taken from PlainPower or PlainProduct. A
    // base of 1 or -1 keeps its magnitude, 0.5 settles at 0, and a binomial with k = n multiplies
    // by 1 at every step.
    ExpectCases({
        {"base 1", "1^2147483646", 1, 0},
        {"base -1, even", "(0-1)^2147483646", 1, 0},
        {"base -1, odd", "(0-1)^2147483645", -1, 0},
        {"small base settles at 0", "0.5^2147483646", 0, 0},
        {"base near 1 beyond the step limit", "0.9999999^100000000", std::pow(0.9999999, 1e8), 0, 1e-12},
        {"base near 1 passing the limit", "1.00001^2000000000", FormulaLimit, 4},
        {"negative base near 1 ending below minus the limit", "(0-1.00001)^2302597", -std::pow(1.00001, 2302597), 0,
         1e3},
        {"binomial with k = n", "1000000000~1000000000", 1, 0},
        {"binomial of a smaller n", "3~1000000000", 0, 0},
        {"beyond the factor limit without settling", "1000001~1000000", FormulaLimit, 2},
        {"right operand beyond 2^53", "0~100000000000000000000", 0, 0},
    });
}

} // namespace
