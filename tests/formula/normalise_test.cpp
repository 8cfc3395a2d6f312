// EvalFormula: early returns, normalisation of the text, the clamp of the result and the
// range test of X.
#include "formula_case.h"

namespace {

// Checks what EvalFormula does around the parse. Empty or blank text gives 0 with code 1, blanks
// are removed, and a decimal comma reads as a point. A leading minus, or a parenthesised minus
// before a power of X, becomes 0 minus the power, so with X = 3 the text (-X^2)+(-X^2)*(-X^3) is
// -9+(-9)(-27) = 234. Results above FormulaLimit are clamped with code 4, while large negative
// results and NaN pass unchanged. X is range-tested only while CheckXRange is set, F3 reads slot 2
// of UserFunctionTexts with the caller's P, and the caller's string stays as it was.
TEST(EvalFormula, NormalisesTheText)
{
    ExpectCases(
        {
            {"empty text", "", 0, 1},
            {"one blank stays and is no operand", " ", 0, 1},
            {"only blanks become one blank", "   ", 0, 1},
            {"decimal comma", "2,5", 2.5, 0},
            {"blanks removed", "1 000", 1000, 0},
            {"blanks around operators", " 2 * ( 3 + 4 ) ", 14, 0},
            {"leading minus becomes 0 minus the power", "-X^2", -9, 0},
            {"leading plus", "+X", 3, 0},
            {"parenthesised minus before a power of X", "(-X^2)", -9, 0},
            {"only X is rewritten", "(-3^2)", 9, 0},
            {"every parenthesised minus power", "(-X^2)+(-X^2)*(-X^3)", 234, 0},
            {"a minus before P is left alone", "(-P^2)", 4, 0},
        },
        3, 2);
}

TEST(EvalFormula, TailBeyond255CharactersAfterARewrittenMinusPowerIsCutOff)
{
    // 255 characters stay after "(": "-X^2)" and 250 of the "+1" pairs' characters.
    std::string formula = "(-X^2)";
    for (int i = 0; i < 200; ++i)
        formula += "+1";
    // With X = 3 the kept text is (-X^2) and 125 additions of 1, so the result is -9+125 = 116.
    ExpectCases({{"the cut leaves 125 additions", formula, -9 + 125, 0}}, 3);
}

TEST(EvalFormula, ClampsTheResultFromAboveOnly)
{
    ExpectCases({
        {"above the limit", "200000*100000", FormulaLimit, 4},
        {"below minus the limit", "0-200000*100000", -2e10, 0},
        {"exactly the limit", "100000*100000", 1e10, 0},
        {"a value before the clamp (EXP clamps its argument to 100)", "0-EXP(1000)", -std::exp(100.0), 0, 1e30},
    });
}

TEST(EvalFormula, NotANumberPassesTheClampUnchanged)
{
    ExpectCases({{"X is not a number", "X", NAN, 0}}, NAN);
}

TEST(EvalFormula, RangeOfXIsTestedOnlyWhenSwitchedOn)
{
    CheckXRange = true;
    ExpectCases({{"upper bound itself", "X", 1000000, 0}}, 1000000);
    ExpectCases({{"above", "X", 0, 3}}, 1000000.5);
    ExpectCases({{"below", "X", 0, 1}}, -1000001);
    CheckXRange = false;
    ExpectCases({{"any X when off", "X", -1000001, 0}}, -1000001);
}

TEST(EvalFormula, UserFunctionsEvaluateTheirTexts)
{
    ExpectCases({
        {"empty user text", "F1(2)", 0, 1},
        {"nested call leaves its code", "1+F2(X)", 1, 1},
    });
    UserFunctionTexts[2] = "X*X+P";
    ExpectCases({{"assigned text, shared P", "F3(4)+1", 19, 0}}, 0, 2);
    UserFunctionTexts[2].clear();
}

TEST(EvalFormula, KeepsTheCallersText)
{
    const std::string text = "-X*2, 5";
    // With X = 1 the text reads as -X*2.5 once blanks are removed and the comma becomes a point.
    EXPECT_EQ(EvalFormula(text, 1), -2.5);
    EXPECT_EQ(text, "-X*2, 5");
}

} // namespace
