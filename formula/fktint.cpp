// EvalFormula and the interpreter's globals: normalises a private copy of the text, has the
// evaluator compute it and clamps the result from above. Nothing is cached between calls: every
// call copies, normalises and parses its text anew (an ordinary text in a buffer on the stack).
#include "formula/fktint.h"

#include "formula/evaluator.h"
#include "formula/formulanotes.h"
#include "formula/fpfault.h"

#include <algorithm>
#include <cstring>
#include <string_view>

thread_local std::array<std::string, 5> UserFunctionTexts;

namespace {

constexpr double XRangeLimit = 1000000;
// The part of the text kept after a rewritten "(-X^".
constexpr std::size_t RewriteTailLength = 255;
// Texts up to this length are copied and normalised on the stack.
constexpr std::size_t StackTextLength = 256;

// Room that the normalised copy of a text of n characters may take: a "0" in front of a leading
// sign, one "0" per rewritten "(-X^" (each needs four characters of the text), the end markers.
constexpr std::size_t NormalisedCapacity(std::size_t n)
{
    return 1 + n + n / 4 + EndPadding;
}

// Position of the "(" of the first "(-X^" at or after `from` in text[0, n), n if there is none.
std::size_t FindMinusPower(const char* text, std::size_t n, std::size_t from)
{
    for (std::size_t p = from + 3; p < n; ++p) {
        const auto* power = static_cast<const char*>(std::memchr(text + p, '^', n - p));
        if (!power)
            break;
        p = std::size_t(power - text);
        if (text[p - 3] == '(' && text[p - 2] == '-' && text[p - 1] == 'X')
            return p - 3;
    }
    return n;
}

// The normalised copy of `text`, written into `buffer` of NormalisedCapacity(text.size())
// characters and followed by EndPadding end markers. In this order: commas become points; blanks
// go (a text of blanks becomes one blank); a leading "-" or "+" gets a "0" in front; each "(-X^"
// becomes "(0-X^", so that the minus applies to the power, not to X, after what follows its
// parenthesis has been cut to RewriteTailLength characters. Inlined into its callers: it
// runs once per evaluation.
[[gnu::always_inline]] inline std::string_view Normalise(const std::string& text, char* buffer)
{
    // One place in front for the "0" of a leading sign.
    char* start = buffer + 1;
    std::size_t n = text.size();
    std::memcpy(start, text.data(), n);
    if (std::memchr(start, ',', n))
        std::replace(start, start + n, ',', '.');
    if (std::memchr(start, ' ', n)) {
        n = std::size_t(std::remove(start, start + n, ' ') - start);
        if (n == 0)
            start[n++] = ' ';
    }
    if (*start == '-' || *start == '+') {
        *--start = '0';
        ++n;
    }
    // Each pass turns one "(-X^" into "(0-X^", which no later pass matches again.
    for (std::size_t p = FindMinusPower(start, n, 0); p < n; p = FindMinusPower(start, n, p + 1)) {
        n = std::min(n, p + 1 + RewriteTailLength);
        std::memmove(start + p + 2, start + p + 1, n - p - 1);
        start[p + 1] = '0';
        ++n;
    }
    std::memset(start + n, EndMarker, EndPadding);
    return {start, n};
}

// Evaluates a normalised text that is followed by EndPadding end markers.
double Evaluate(std::string_view text, double x, NoteSink* notes = nullptr)
{
    FormulaError = 0;
    ClearStaleFaults();
    EvalState state{text.data(), text.size(), 1, 1, x, 0, 0, 0, 0, notes};
    double r = notes ? ParseExpressionWatched(state) : ParseExpression(state);
    if (notes)
        NoteEnd(state);
    if (std::isgreater(r, FormulaLimit)) {
        const std::uint8_t before = FormulaError;
        const double value = r;
        r = FormulaLimit;
        FormulaError = 4;
        if (notes)
            notes->WatchFault(before, {FaultOperation::Result, 0, 0, 0, value, 0, 0, r});
    }
    return r;
}

} // namespace

std::string NormalisedFormula(const std::string& text)
{
    if (text.empty())
        return text;
    std::string buffer(NormalisedCapacity(text.size()), '\0');
    return std::string(Normalise(text, buffer.data()));
}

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
        char buffer[NormalisedCapacity(StackTextLength)];
        return Evaluate(Normalise(text, buffer), x);
    }
    std::string buffer(NormalisedCapacity(text.size()), '\0');
    return Evaluate(Normalise(text, buffer.data()), x);
}

double EvalFormulaNoted(const std::string& text, double x, std::vector<FormulaNote>& notes, const std::string* typed,
                        EvaluationFault* fault)
{
    if (fault)
        *fault = {};
    const bool typedFits = typed && typed->size() == text.size();
    NoteSink sink(typedFits ? *typed : text, notes);
    if (CheckXRange && (std::isless(x, -XRangeLimit) || std::isgreater(x, XRangeLimit)))
        return EvalFormula(text, x);
    if (text.empty() || text.find_first_not_of(' ') == std::string::npos)
        sink.Add({NoteKind::Empty, 0, 0, {}, {}});
    if (text.empty()) {
        FormulaError = 1;
        return 0;
    }
    std::string buffer(NormalisedCapacity(text.size()), '\0');
    const std::string_view normalised = Normalise(text, buffer.data());
    sink.MapPositions(normalised);
    sink.NoteBlanksInNumbers();
    const double value = Evaluate(normalised, x, &sink);
    if (fault)
        *fault = FormulaError == 2 || FormulaError == 4 ? sink.fault : EvaluationFault{};
    return value;
}
