// Evaluates formula texts twice, through EvalFormula and through CompiledFormula, and compares
// everything an evaluation leaves: the value's bits, FormulaError, P afterwards and the arithmetic
// fault. Each way runs its samples in order on a fresh thread of its own, so both start from the same
// globals and the same MCARLO generator and draw alike as long as they agree.
#pragma once

#include "compiledformula.h"
#include "fktint.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

struct DifferentialSample {
    std::string text;
    double x = 0;
    double p = 0;
    double q = 1;
};

struct DifferentialOutcome {
    std::uint64_t value = 0; // bits; 0 after a fault
    int code = -1;
    std::uint64_t p = 0; // bits of ParamP afterwards
    std::string fault;   // the fault's message, "" when none

    bool operator==(const DifferentialOutcome& other) const
    {
        return value == other.value && code == other.code && p == other.p && fault == other.fault;
    }
};

inline std::uint64_t DifferentialBits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The outcomes of the samples on a fresh thread, evaluated by `evaluate` (text, x).
template <class Evaluate>
std::vector<DifferentialOutcome> DifferentialRun(const std::vector<DifferentialSample>& samples,
                                                 const std::array<std::string, 5>& userTexts, Evaluate evaluate)
{
    std::vector<DifferentialOutcome> outcomes(samples.size());
    std::thread([&] {
        UserFunctionTexts = userTexts;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const DifferentialSample& sample = samples[i];
            ParamP = sample.p;
            ParamQ = sample.q;
            FormulaError = 9;
            DifferentialOutcome& outcome = outcomes[i];
            try {
                outcome.value = DifferentialBits(evaluate(i, sample.x));
            } catch (const ArithmeticFault& fault) {
                outcome.fault = fault.what();
            }
            outcome.code = FormulaError;
            outcome.p = DifferentialBits(ParamP);
        }
    }).join();
    return outcomes;
}

// Empty when both ways agree on every sample, else the first difference.
inline std::string DifferentialMismatch(const std::vector<DifferentialSample>& samples,
                                        const std::array<std::string, 5>& userTexts = {})
{
    const std::vector<DifferentialOutcome> interpreted =
        DifferentialRun(samples, userTexts, [&](std::size_t i, double x) { return EvalFormula(samples[i].text, x); });
    std::map<std::string, CompiledFormula> compiled;
    const std::vector<DifferentialOutcome> replayed = DifferentialRun(samples, userTexts, [&](std::size_t i, double x) {
        auto found = compiled.find(samples[i].text);
        if (found == compiled.end())
            found = compiled.emplace(samples[i].text, CompiledFormula(samples[i].text)).first;
        return found->second.Evaluate(x);
    });
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (interpreted[i] == replayed[i])
            continue;
        const auto describe = [](const DifferentialOutcome& o) {
            std::ostringstream text;
            text << "value bits " << std::hex << o.value << std::dec << ", code " << o.code << ", P bits " << std::hex
                 << o.p << std::dec << ", fault \"" << o.fault << "\"";
            return text.str();
        };
        std::ostringstream text;
        text.precision(17);
        text << "\"" << samples[i].text << "\" at X = " << samples[i].x << ", P = " << samples[i].p << ", Q = " << samples[i].q
             << " (sample " << i << "): EvalFormula " << describe(interpreted[i]) << "; compiled "
             << describe(replayed[i]);
        return text.str();
    }
    return {};
}
