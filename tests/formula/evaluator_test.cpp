// The evaluator: precedence, the unary minus, closers, syntax errors, number tokens and the
// operands of one character.
#include "formula_case.h"

namespace {

TEST(Evaluator, PrecedenceAndAssociativity)
{
    // Cases are name, text, expected value and code. Powers go left to right: 2^3^2 is (2^3)^2 =
    // 64. Likewise 1+2*3^2*2-1 is 1 + 2·9·2 - 1 = 36.
    ExpectCases({
        {"level 2 before level 1", "1+2*3", 7, 0},
        {"left-associative minus", "8-3-2", 3, 0},
        {"left-associative power", "2^3^2", 64, 0},
        {"level 3 before level 2", "2*3^2", 18, 0},
        {"level 2 after level 3 after level 1", "1+2*3^2*2-1", 36, 0},
        {"middle dot multiplies",
         "2\xB7"
         "3+1",
         7, 0},
        {"brackets", "(1+2)*3", 9, 0},
        {"any closer ends any opener", "(1+2]*[3+1)", 12, 0},
    });
}

TEST(Evaluator, UnaryMinusBindsToTheNextOperand)
{
    // Inside brackets the minus negates before the power, so (-2^2) = 4. A leading minus at the
    // top level is 0 minus the power, giving -4.
    ExpectCases({
        {"negative exponent", "2^-1", 0.5, 0},
        {"after an operator", "2*-3", -6, 0},
        {"minus minus", "2--3", 5, 0},
        {"inside a bracket before a power", "(-2^2)", 4, 0},
        {"a leading minus is 0 minus the power", "-2^2", -4, 0},
        {"a second minus is a faulty operand read as an operator", "2*--3", -3, 1},
    });
}

TEST(Evaluator, ClosersAndStrayCharacters)
{
    // The trailing 3 is X, so "X+" gives 3. In "2X" the X is the last character, which is never
    // read, so the value is 2.
    ExpectCases(
        {
            {"missing closer at the end", "(1+2", 3, 0},
            {"closer at the top level ends the evaluation", "1+2)*3", 3, 0},
            {"trailing operator is never read", "X+", 3, 0},
            {"last character is never read as an operator", "2X", 2, 0},
            {"stray character ends the evaluation", "2X+1", 2, 1},
            {"lower-case letter", "x", 0, 1},
            {"plus as an operand is 0 and then the operator", "2*+3", 3, 1},
            {"letter without meaning ends the evaluation", "U+1", 0, 1},
            {"unknown character inside a bracket closes it", "(2$3)+1", 2, 1},
            {"absolute value bar", "|0-3|", 3, 0},
            {"floor of a positive value", "[2.5]", 2, 0},
            {"floor of a negative value", "[0-2.5]", -3, 0},
            {"floor of a negative whole number is one lower", "[0-2]", -3, 0},
        },
        3);
}

TEST(Evaluator, NumberTokens)
{
    // A capital E is no part of a number. "1E5" reads 1 and then fails at E as an operator, giving
    // code 1.
    ExpectCases({
        {"decimal", "12.25", 12.25, 0},
        {"trailing point", "5.", 5, 0},
        {"leading point", ".5", 0.5, 0},
        {"point alone", ".+1", 1, 0},
        {"second point: the digits before it", "1.2.3", 12, 0},
        {"e acute ends the digits", "3.5\xE9", 35, 0},
        {"e acute inside",
         "1\xE9"
         "5",
         1, 0},
        {"a letter E is an operator error", "1E5", 1, 1},
        {"15 digits", "0-123456789012345", -123456789012345.0, 0},
        {"one tenth, rounded once", "0.1", 0.1, 0},
        {"22 decimals", "0.0000000000000000000001", 1e-22, 0},
        {"23 decimals", "0.00000000000000000000001", 1e-23, 0},
        {"beyond 2^53 ties to even", "0-9007199254740993", -9007199254740992.0, 0},
        {"many digits", "3.14159265358979323846264338327950288", 3.141592653589793, 0},
        {"far below the smallest double", "." + std::string(400, '0') + "1", 0, 0},
        {"below the smallest normal double", "." + std::string(315, '0') + "1", 1e-316, 0, 1e-323},
        {"just below the largest double", "0-17976931348623157" + std::string(292, '0'), -1.7976931348623157e308, 0},
    });
}

TEST(Evaluator, VariablesAndConstants)
{
    // X is -1.5 and P is 2, as the X and P cases show. K entries past those shown read as 0.
    ExpectCases(
        {
            {"K2 is pi squared", "K2", 9.869604401089358, 0},
            {"K0", "K0", 2.506628274631, 0},
            {"K6", "K6", 1.6487212707, 0},
            {"K7 is not the limit", "K7", 0, 0},
            {"K9", "K9", 0, 0},
            {"K alone is entry 0", "K", 2.506628274631, 0},
            {"K consumes the next character", "KX+1", 2.506628274631 + 1, 0},
            {"PI", "PI", 3.141592653589793, 0},
            {"PHI", "PHI", 1.618033988749895, 0},
            {"P", "P", 2, 0},
            {"P last", "1+P", 3, 0},
            {"PH: P, and the last character is never read", "PH", 2, 0},
            {"Q", "Q", 1, 0},
            {"R", "R", 0, 0},
            {"X", "X", -1.5, 0},
            {"capital E acute is e", "\xC9", 2.718281828459045, 0},
        },
        -1.5, 2);
}

TEST(Evaluator, SemicolonAssignsP)
{
    // Reset first so that P left by an earlier test cannot change the results.
    ParamP = 0;
    EXPECT_EQ(EvalFormula("2;5", 0), 2);
    EXPECT_EQ(ParamP, 5);
    // (P+1) is computed from the P of 5, so the value is 5 and P becomes 6.
    EXPECT_EQ(EvalFormula("P;(P+1)", 0), 5);
    EXPECT_EQ(ParamP, 6);
    // ";" binds before "+", so this is (P;P)+1: P is assigned 6 again and the value is 6 + 1 = 7.
    EXPECT_EQ(EvalFormula("P;P+1", 0), 7);
    EXPECT_EQ(ParamP, 6);
}

} // namespace
