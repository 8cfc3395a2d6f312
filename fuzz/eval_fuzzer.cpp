// Fuzzes EvalFormula with arbitrary bytes. The first byte picks X and P from a small table of
// ordinary and extreme values; the rest is the formula text. ArithmeticFault is an expected
// outcome; anything else that escapes, a sanitizer report or a time-out is a finding. The same
// bytes also go through the UTF-8 conversions that the window and the command line apply.
#include "cp1252/cp1252.h"
#include "formula/fktint.h"
#include "formula/formulanotes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxFormulaBytes = 4096;
// One evaluation of a text this short must be far quicker; a slower one is a finding. Measured in
// processor time, so that a preempted evaluation does not count.
constexpr std::clock_t TimeLimit = CLOCKS_PER_SEC / 10;
constexpr double Operands[] = {0.0,
                               1.0,
                               -1.0,
                               0.5,
                               3.0,
                               1e6,
                               -1e300,
                               1e308,
                               std::numeric_limits<double>::denorm_min(),
                               2147483647.0,
                               9007199254740993.0,
                               -0.0,
                               1e-300,
                               6.283185307179586,
                               10.0,
                               -10.0};

// Processor time of one evaluation from the given X and P; ArithmeticFault is an outcome.
std::clock_t EvaluationTime(const std::string& formula, double x, double p)
{
    ParamP = p;
    ParamQ = 1.0;
    ParamR = 0.0;
    const std::clock_t start = std::clock();
    try {
        EvalFormula(formula, x);
    } catch (const ArithmeticFault&) {
    }
    return std::clock() - start;
}

// Asking for notes changes neither value, code nor P, and every note lies inside the text.
void CheckNotes(const std::string& formula, double x, double p)
{
    ParamP = p;
    ParamQ = 1.0;
    double plain = 0;
    std::uint8_t plainCode = 0;
    try {
        plain = EvalFormula(formula, x);
        plainCode = FormulaError;
    } catch (const ArithmeticFault&) {
        return;
    }
    const double plainP = ParamP;
    ParamP = p;
    std::vector<FormulaNote> notes;
    const double noted = EvalFormulaNoted(formula, x, notes);
    const bool same = plain == noted || (plain != plain && noted != noted);
    if (!same || plainCode != FormulaError || !(plainP == ParamP || (plainP != plainP && ParamP != ParamP)))
        std::abort();
    for (const FormulaNote& note : notes) {
        if (note.position > formula.size() + 1 || note.position + note.length > formula.size() + 1)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > MaxFormulaBytes + 1)
        return -1;
    const double x = Operands[data[0] & 15];
    const double p = Operands[(data[0] >> 4) & 15];
    const std::string formula(reinterpret_cast<const char*>(data + 1), size - 1);
    Utf8ToCp1252(formula);
    // Every Windows-1252 text comes back unchanged from UTF-8.
    if (Utf8ToCp1252(Cp1252ToUtf8(formula)) != formula)
        std::abort();
    // A slow evaluation counts when it is slow again: a busy machine can stretch one of them.
    if (EvaluationTime(formula, x, p) > TimeLimit && EvaluationTime(formula, x, p) > TimeLimit) {
        std::fprintf(stderr, "evaluation took longer than %ld ms of processor time, twice\n",
                     static_cast<long>(TimeLimit * 1000 / CLOCKS_PER_SEC));
        std::abort();
    }
    // MCARLO draws from the generator: both evaluations must draw alike, so skip texts with it.
    if (formula.find("MC") == std::string::npos)
        CheckNotes(formula, x, p);
    return 0;
}
