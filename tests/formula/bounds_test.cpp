// Bounded work: texts of any shape end without exhausting the stack; nesting beyond the limit
// is a faulty operand; long texts are read in one pass.
#include "formula_case.h"

#include "formula/evaluator.h"

namespace {

// Appends part to an empty string times times; with times zero or below the loop never runs and
// the result is empty.
std::string Repeat(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// Every case nests exactly MaxNesting levels, and each case lists name, text, expected value and
// code. In the mixed case each of the MaxNesting / 2 groups adds 1 around the innermost 2, so its
// value is 2 + MaxNesting / 2.
TEST(Bounds, NestingUpToTheLimitIsEvaluated)
{
    ExpectCases({
        {"brackets", Repeat("(", MaxNesting) + "1+2", 3, 0},
        {"bars", Repeat("|", MaxNesting) + "0-2", 2, 0},
        {"function calls", Repeat("ABS(", MaxNesting) + "0-2", 2, 0},
        {"mixed", Repeat("(1+ABS(", MaxNesting / 2) + "2", 2 + MaxNesting / 2, 0},
    });
}

TEST(Bounds, AnOperandBeyondTheNestingLimitIsFaulty)
{
    // The operand one level too deep counts as 0, so "1+" keeps its 1 with code 1. In the second
    // case SQR( is the level past the limit, which makes the whole value 0.
    ExpectCases({
        {"one bracket more", "1+" + Repeat("(", MaxNesting + 1) + "2", 1, 1},
        {"one call more", Repeat("ABS(", MaxNesting) + "SQR(2", 0, 1},
    });
}

TEST(Bounds, DeepTextsEndWithoutExhaustingTheStack)
{
    // 100000 levels lie far past MaxNesting, so each text must reach the faulty-operand code 1
    // with a finite value rather than recurse that deep.
    const std::string texts[] = {
        Repeat("(", 100000) + "1",       Repeat("|", 100000) + "1",  Repeat("[", 100000) + "1",
        Repeat("SIN(", 100000) + "1",    Repeat("-(", 100000) + "1", Repeat("(1+", 100000) + "1",
        "1" + Repeat("-", 100000) + "1",
    };
    for (const std::string& text : texts) {
        // Only the first 20 characters go into a failure message, so a failing case does not print
        // a 100000-character text.
        EXPECT_TRUE(std::isfinite(EvalFormula(text, 0))) << text.substr(0, 20);
        EXPECT_EQ(FormulaError, 1) << text.substr(0, 20);
    }
}

TEST(Bounds, SelfReferringUserFunctionEnds)
{
    // F1 calls itself, so the evaluation must end with value 0 and code 1.
    UserFunctionTexts[0] = "F1(X)";
    EXPECT_EQ(EvalFormula("F1(1)", 0), 0);
    EXPECT_EQ(FormulaError, 1);
    // Clearing the text keeps F1 undefined for any later test in the same process.
    UserFunctionTexts[0].clear();
}

TEST(Bounds, LongTextsAreReadInOnePass)
{
    // The trailing 2 is the X for these cases. The sum of "+1" repeated 500000 times after "0"
    // gives 500000, and a power chain of 1s stays 1.
    ExpectCases(
        {
            {"a million characters", "0" + Repeat("+1", 500000), 500000, 0},
            {"a long unknown name", Repeat("S", 1000000), 0, 1},
            {"many operators", "1" + Repeat("^1", 100000), 1, 0},
            {"many minus powers: the tail after the first is cut", "(-X^2)" + Repeat("+(-X^2)", 100000), -146, 0},
            {"a long number", Repeat("0", 1000000) + "1.5", 1.5, 0},
        },
        2);
}

} // namespace
