// Fuzzes EvalFormula with arbitrary bytes. The first byte picks X and P from a small table of
// ordinary and extreme values; the rest is the formula text. ArithmeticFault is an expected
// outcome; anything else that escapes, a sanitizer report or a time-out is a finding.
#include "fktint.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

constexpr std::size_t MaxFormulaBytes = 4096;
// One evaluation of a text this short must be far quicker; a slower one is a finding. Measured in
// processor time, so that a busy machine does not make a finding of a preempted evaluation.
constexpr std::clock_t TimeLimit = CLOCKS_PER_SEC / 10;
constexpr double Operands[] = {0.0, 1.0, -1.0, 0.5, 3.0, 1e6, -1e300, 1e308,
                               std::numeric_limits<double>::denorm_min(), 2147483647.0,
                               9007199254740993.0, -0.0, 1e-300, 6.283185307179586, 10.0, -10.0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > MaxFormulaBytes + 1)
        return -1;
    const double x = Operands[data[0] & 15];
    ParamP = Operands[(data[0] >> 4) & 15];
    ParamQ = 1.0;
    ParamR = 0.0;
    const std::string formula(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::clock_t start = std::clock();
    try {
        EvalFormula(formula, x);
    } catch (const ArithmeticFault&) {
    }
    if (std::clock() - start > TimeLimit) {
        std::fprintf(stderr, "evaluation took longer than %ld ms of processor time\n",
                     static_cast<long>(TimeLimit * 1000 / CLOCKS_PER_SEC));
        std::abort();
    }
    return 0;
}
