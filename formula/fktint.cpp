// EvalFormula and the interpreter's globals: normalises a private copy of the text, has the
// evaluator compute it and clamps the result from above. Nothing is cached between calls: every
// call copies, normalises and parses its text anew (an ordinary text in a buffer on the stack).
#include "fktint.h"

#include "evaluator.h"
#include "fpfault.h"

#include <algorithm>
#include <cstring>

thread_local std::array<std::string, 5> UserFunctionTexts;

namespace {

constexpr double XRangeLimit = 1000000;
// The part of the text kept after a rewritten "(-X^".
constexpr std::size_t RewriteTailLength = 255;
// Texts up to this length are copied and normalised on the stack.
constexpr std::size_t StackTextLength = 256;
// Returned by CopyNormalised when the text needs the general rewrite.
constexpr std::size_t NeedsRewrite = std::size_t(-1);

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

// The first steps of NormaliseFormula on a copy in `out`: commas become points, blanks go (a text
// of blanks becomes one blank). Returns the length of the copy, or NeedsRewrite when the copy holds
// a "(-X^", which NormaliseFormula rewrites.
std::size_t CopyNormalised(const std::string& text, char* out)
{
    std::size_t n = text.size();
    std::memcpy(out, text.data(), n);
    if (std::memchr(out, ',', n))
        std::replace(out, out + n, ',', '.');
    if (std::memchr(out, ' ', n)) {
        n = std::size_t(std::remove(out, out + n, ' ') - out);
        if (n == 0)
            out[n++] = ' ';
    }
    const char* end = out + n;
    for (const char* power = out; (power = static_cast<const char*>(std::memchr(power, '^', std::size_t(end - power))));
         ++power) {
        if (power - out >= 3 && power[-3] == '(' && power[-2] == '-' && power[-1] == 'X')
            return NeedsRewrite;
    }
    return n;
}

// Evaluates a normalised text of `length` characters that is followed by EndPadding end markers.
double Evaluate(const char* text, std::size_t length, double x)
{
    FormulaError = 0;
    ClearStaleFaults();
    EvalState state{text, length, 1, 1, x, 0, 0, 0, 0};
    double r = ParseExpression(state);
    if (std::isgreater(r, FormulaLimit)) {
        r = FormulaLimit;
        FormulaError = 4;
    }
    return r;
}

} // namespace

double EvalFormula(const std::string& text, double x)
{
    if (CheckXRange && (std::isless(x, -XRangeLimit) || std::isgreater(x, XRangeLimit))) {
        FormulaError = std::isgreater(x, XRangeLimit) ? 3 : 1;
        return 0;
    }
    if (text.empty()) {
        FormulaError = 1;
        return 0;
    }
    if (text.size() <= StackTextLength) {
        // One place in front for the "0" of a leading sign.
        char buffer[1 + StackTextLength + EndPadding];
        char* start = buffer + 1;
        std::size_t length = CopyNormalised(text, start);
        if (length != NeedsRewrite) {
            if (*start == '-' || *start == '+') {
                *--start = '0';
                ++length;
            }
            std::memset(start + length, EndMarker, EndPadding);
            return Evaluate(start, length, x);
        }
    }
    std::string copy = text;
    NormaliseFormula(copy);
    const std::size_t length = copy.size();
    copy.append(EndPadding, char(EndMarker));
    return Evaluate(copy.data(), length, x);
}
