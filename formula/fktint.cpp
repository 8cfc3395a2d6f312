// EvalFormula and the interpreter's globals: normalises a private copy of the text, has the
// evaluator compute it and clamps the result from above. Nothing is cached between calls.
#include "fktint.h"

#include "evaluator.h"
#include "fpfault.h"

#include <algorithm>

std::uint8_t FormulaError = 0;
bool CheckXRange = false;
std::array<std::string, 5> UserFunctionTexts;
double ParamP = 0;
double ParamQ = 0;
double ParamR = 0;

namespace {

constexpr double XRangeLimit = 1000000;
// The part of the text kept after a rewritten "(-X^".
constexpr std::size_t RewriteTailLength = 255;

// Position of the first "(-X^" at or after `from`, npos if there is none.
std::size_t FindMinusPower(const std::string& text, std::size_t from)
{
    for (std::size_t p = from; p + 3 < text.size(); ++p) {
        if (text[p] == '(' && text[p + 1] == '-' && text[p + 2] == 'X' && text[p + 3] == '^')
            return p;
    }
    return std::string::npos;
}

// Decimal comma, blanks, a leading sign, and "(-X^" read as "(0-X^" so that the minus
// applies to the power, not to X.
void NormaliseFormula(std::string& text)
{
    if (std::any_of(text.begin(), text.end(), [](char c) { return c == ',' || c == ' '; })) {
        std::replace(text.begin(), text.end(), ',', '.');
        // Blanks go until one character is left: a text of blanks becomes one blank.
        const auto end = std::remove(text.begin(), text.end(), ' ');
        if (end == text.begin())
            text.assign(1, ' ');
        else
            text.erase(end, text.end());
    }
    if (text.front() == '-')
        text.insert(text.begin(), '0');
    if (text.front() == '+')
        text.insert(text.begin(), '0');
    // Each pass turns one "(-X^" into "(0-X^", which no later pass matches again.
    for (std::size_t p = FindMinusPower(text, 0); p != std::string::npos; p = FindMinusPower(text, p + 1)) {
        text.resize(std::min(text.size(), p + 1 + RewriteTailLength));
        text.insert(p + 1, 1, '0');
    }
}

} // namespace

double EvalFormula(std::string text, double x)
{
    if (CheckXRange && (std::isless(x, -XRangeLimit) || std::isgreater(x, XRangeLimit))) {
        FormulaError = std::isgreater(x, XRangeLimit) ? 3 : 1;
        return 0;
    }
    if (text.empty()) {
        FormulaError = 1;
        return 0;
    }
    NormaliseFormula(text);
    FormulaError = 0;
    ClearStaleFaults();
    EvalState state{text.data(), text.size(), 1, 1, x, 0, 0, 0, 0};
    double r = ParseExpression(state);
    if (std::isgreater(r, FormulaLimit)) {
        r = FormulaLimit;
        FormulaError = 4;
    }
    return r;
}
