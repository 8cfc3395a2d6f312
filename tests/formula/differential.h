// Evaluates formula texts twice, through EvalFormula and through CompiledFormula, and compares
// everything an evaluation leaves: the value's bits, FormulaError, P afterwards and the arithmetic
// fault. Each way runs its samples in order on a fresh thread of its own, so both start from the same
// globals and the same MCARLO generator and draw alike as long as they agree.
#pragma once

#include "formula/compiledformula.h"
#include "formula/fktint.h"

#include <algorithm>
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
        text << "\"" << samples[i].text << "\" at X = " << samples[i].x << ", P = " << samples[i].p
             << ", Q = " << samples[i].q << " (sample " << i << "): EvalFormula " << describe(interpreted[i])
             << "; compiled " << describe(replayed[i]);
        return text.str();
    }
    return {};
}

// Empty when CompiledFormula::EvaluateSeries over xs gives what EvalFormula gives at each of xs in
// turn from the same P and Q (P carried from one to the next), up to the same fault; else the first
// difference.
inline std::string DifferentialSeriesMismatch(const std::string& text, const std::vector<double>& xs, double p,
                                              double q, const std::array<std::string, 5>& userTexts = {})
{
    struct Series {
        std::vector<DifferentialOutcome> outcomes; // the evaluations finished, then the one that faulted
    };
    const auto run = [&](bool compiled) {
        Series series;
        std::thread([&] {
            UserFunctionTexts = userTexts;
            ParamP = p;
            ParamQ = q;
            FormulaError = 9;
            std::vector<double> values(xs.size());
            std::vector<std::uint8_t> codes(xs.size());
            std::size_t done = 0;
            std::string fault;
            try {
                if (compiled) {
                    CompiledFormula(text).EvaluateSeries(xs.data(), xs.size(), values.data(), codes.data(), done);
                } else {
                    for (; done < xs.size(); ++done) {
                        values[done] = EvalFormula(text, xs[done]);
                        codes[done] = FormulaError;
                    }
                }
            } catch (const ArithmeticFault& caught) {
                fault = caught.what();
            }
            for (std::size_t i = 0; i < done; ++i)
                series.outcomes.push_back({DifferentialBits(values[i]), codes[i], 0, ""});
            series.outcomes.push_back({0, FormulaError, DifferentialBits(ParamP), fault});
        }).join();
        return series;
    };
    const Series interpreted = run(false);
    const Series replayed = run(true);
    if (interpreted.outcomes == replayed.outcomes)
        return {};
    std::ostringstream out;
    out << "series of \"" << text << "\" from P = " << p << ": " << interpreted.outcomes.size()
        << " outcomes interpreted, " << replayed.outcomes.size() << " compiled";
    for (std::size_t i = 0; i < std::min(interpreted.outcomes.size(), replayed.outcomes.size()); ++i) {
        if (!(interpreted.outcomes[i] == replayed.outcomes[i])) {
            out << "; first difference at " << i << ": value bits " << std::hex << interpreted.outcomes[i].value
                << " / " << replayed.outcomes[i].value << std::dec << ", code " << interpreted.outcomes[i].code << " / "
                << replayed.outcomes[i].code << ", fault \"" << interpreted.outcomes[i].fault << "\" / \""
                << replayed.outcomes[i].fault << "\"";
            break;
        }
    }
    return out.str();
}
