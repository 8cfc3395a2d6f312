// Fuzzes CompiledFormula against EvalFormula. The input's lines are the formula and, after it, the
// texts of F1..F5; its first byte picks Q and the P of a series. Each input is compared at every X
// and P of two small tables of ordinary and extreme values, and once as a series over the X: value
// bits, FormulaError, P afterwards and the fault must agree. The number of comparisons is printed
// when the run ends.
#include "cp1252/cp1252.h"
#include "tests/formula/differential.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr std::size_t MaxInputBytes = 4096;
constexpr double Xs[] = {0.0,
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
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
constexpr double Ps[] = {0.0, 1.0, -1.0, 0.5, 2.0, 3.0, 1e10, -2.5};
constexpr double Qs[] = {1.0, 0.5};

std::atomic<std::uint64_t> Comparisons{0};

void PrintComparisons()
{
    std::fprintf(stderr, "compiled_fuzzer: %llu comparisons without a mismatch\n",
                 static_cast<unsigned long long>(Comparisons.load()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit(PrintComparisons);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > MaxInputBytes + 1)
        return -1;
    const double q = Qs[data[0] & 1];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::array<std::string, 5> userTexts;
    std::size_t end = input.find('\n');
    const std::string formula = input.substr(0, end);
    for (std::string& text : userTexts) {
        if (end == std::string::npos)
            break;
        const std::size_t start = end + 1;
        end = input.find('\n', start);
        text = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // Texts of F1..F5 that call F1..F5 more than once between them nest into exponentially many
    // evaluations (each way alike); such inputs run without them.
    std::size_t calls = 0;
    for (const std::string& text : userTexts)
        calls += std::size_t(std::count(text.begin(), text.end(), 'F'));
    if (calls > 1)
        userTexts = {};
    std::vector<DifferentialSample> samples;
    for (const double p : Ps) {
        for (const double x : Xs)
            samples.push_back({formula, x, p, q});
    }
    std::string mismatch = DifferentialMismatch(samples, userTexts);
    // The same X in turn as one series, from one P.
    if (mismatch.empty())
        mismatch = DifferentialSeriesMismatch(formula, {std::begin(Xs), std::end(Xs)}, Ps[data[0] >> 5], q, userTexts);
    if (!mismatch.empty()) {
        std::fprintf(stderr, "%s\n", Cp1252ToUtf8(mismatch).c_str());
        std::abort();
    }
    Comparisons += samples.size() + std::size(Xs);
    return 0;
}
