// The curve of a plotting run: sample angles, the accept rule, negative radii, the sinks.
#include "plotting/curvesampling.h"

#include "formula/compiledformula.h"
#include "formula/fktint.h"
#include "numbers/pi.h"
#include "plot/xygraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Only radii up to MaxRadius are drawn (and above 0 unless negative ones are mirrored).
constexpr double MaxRadius = 10.0;
constexpr double HalfTurn = 180.0;

// A value that compares false with everything (not a number) is never accepted.
bool Accepted(double r, NegativeRadii negative)
{
    if (negative == NegativeRadii::Mirror)
        return std::fabs(r) <= MaxRadius;
    return r > 0 && std::fabs(r) <= MaxRadius;
}

} // namespace

std::int32_t SamplesPerDegree(double step)
{
    if (!(step > 0))
        return 1;
    const long double perDegree = std::nearbyint(1.0L / step);
    return static_cast<std::int32_t>(std::clamp(perDegree, 1.0L, static_cast<long double>(MaxSamplesPerDegree)));
}

std::int64_t SampleIndex(double bound, std::int32_t perDegree)
{
    if (std::isnan(bound))
        throw ArithmeticFault("Invalid floating point operation");
    constexpr auto lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // The product is rounded to a double, so that a bound typed as a half step (0.05 at 0.1,
    // 0.3 at 0.2) is one, although its binary value lies a hair off it.
    const double scaled = std::clamp(bound, lowest, highest) * perDegree;
    return static_cast<std::int64_t>(std::nearbyint(scaled));
}

long double SampleDegrees(std::int64_t index, std::int32_t perDegree)
{
    return static_cast<long double>(index) / perDegree;
}

SampleSinks::SampleSinks(std::initializer_list<SampleSink*> sinks)
{
    for (SampleSink* sink : sinks) {
        if (!sink)
            continue;
        // A sink left out would miss its samples without a word.
        if (count_ == MaxSinks)
            throw std::length_error("more sample sinks than SampleSinks holds");
        sinks_[count_++] = sink;
    }
}

void SampleSinks::Take(const SampleSeries& series)
{
    for (std::size_t i = 0; i < count_; ++i)
        sinks_[i]->Take(series);
}

void CurvePicture::Take(const SampleSeries& series)
{
    for (std::size_t i = 0; i < series.count; ++i) {
        if (!series.drawn[i]) {
            up_ = true;
            continue;
        }
        const double r = series.radii[i];
        const bool opposite = r < 0;
        const double radius = opposite ? -r : r;
        const double angle = opposite ? series.degrees[i] + HalfTurn : series.degrees[i];
        if (up_) {
            PlotMoveTo(radius, angle);
        } else {
            if ((last_ < 0 && r > 0) || (last_ > 0 && r < 0))
                PlotLineTo(0.0, angle);
            PlotLineTo(radius, angle);
        }
        up_ = false;
        last_ = r;
    }
}

SampleKeeper::SampleKeeper(CurveSamples& kept, const SampleRange& range) : kept_(kept)
{
    kept_.firstIndex = range.first;
    kept_.perDegree = range.perDegree;
    kept_.radii.clear(); // keeps its memory for the next picture
    if (range.last >= range.first)
        kept_.radii.reserve(
            static_cast<std::size_t>(std::min<std::int64_t>(range.last - range.first + 1, MaxKeptSamples)));
}

void SampleKeeper::Take(const SampleSeries& series)
{
    const std::size_t count = std::min(series.count, MaxKeptSamples - std::min(kept_.radii.size(), MaxKeptSamples));
    for (std::size_t i = 0; i < count; ++i)
        kept_.radii.push_back(series.drawn[i] ? series.radii[i] : std::numeric_limits<double>::quiet_NaN());
}

void CurveTally::Take(const SampleSeries& series)
{
    for (std::size_t i = 0; i < series.count; ++i) {
        if (series.drawn[i]) {
            const double size = std::fabs(series.radii[i]);
            if (drawn == 0 || size < smallestDrawn)
                smallestDrawn = size;
            ++drawn;
            if (IsSubstituteCode(series.codes[i])) {
                if (drawnFaulted++ == 0) {
                    drawnFaultCode = series.codes[i];
                    drawnFaultIndex = series.start + std::int64_t(i);
                    drawnFaultFirst = series.degrees[i];
                }
                drawnFaultLast = series.degrees[i];
            }
        } else if (rejectCode == 0 && series.codes[i] != 0) {
            rejectCode = series.codes[i];
            rejectDegrees = series.degrees[i];
            rejectIndex = series.start + std::int64_t(i);
        }
    }
}

void LargestDrawn::Take(const SampleSeries& series)
{
    for (std::size_t i = 0; i < series.count; ++i) {
        if (series.drawn[i])
            radius = std::max(radius, std::fabs(series.radii[i]));
    }
}

void DrawCurve(const SamplingFormula& formula, const SampleRange& range, SampleSink& sink, const CurveReport& report,
               const FormulaNoting* noting)
{
    const std::int64_t first = range.first;
    const std::int64_t last = range.last;
    const std::int64_t total = std::max<std::int64_t>(last - first + 1, 0);
    // The samples between two reports are evaluated as one series, then handed on.
    std::array<double, CurveReportSamples> xs;
    std::array<double, CurveReportSamples> degrees;
    std::array<double, CurveReportSamples> radii;
    std::array<std::uint8_t, CurveReportSamples> codes;
    std::array<bool, CurveReportSamples> drawn;
    // Hands on the first `count` samples of the series from index `start`.
    const auto handOn = [&](std::int64_t start, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            drawn[i] = Accepted(radii[i], range.negative) && !(range.skipFaulted && IsSubstituteCode(codes[i]));
        sink.Take({start, count, degrees.data(), radii.data(), codes.data(), drawn.data()});
    };
    for (std::int64_t start = first; start <= last;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(last - start + 1, CurveReportSamples));
        for (std::size_t i = 0; i < count; ++i) {
            const long double w = SampleDegrees(start + std::int64_t(i), range.perDegree);
            xs[i] = static_cast<double>(w * Pi / 180);
            degrees[i] = static_cast<double>(w);
        }
        std::size_t done = 0;
        // Samples evaluated one at a time ahead of the series: the series counts only its own.
        std::size_t noted = 0;
        try {
            // Every sample reads the text alike: the first one's notes hold for all.
            if (noting && noting->notes && start == first) {
                radii[0] = EvalFormulaNoted(formula.text, xs[0], *noting->notes, noting->typed);
                codes[0] = FormulaError;
                noted = 1;
            }
            formula.compiled.EvaluateSeries(xs.data() + noted, count - noted, radii.data() + noted,
                                            codes.data() + noted, done);
        } catch (const ArithmeticFault&) {
            handOn(start, noted + done); // the samples before the fault, as they were evaluated
            throw;
        }
        handOn(start, count);
        start += std::int64_t(count);
        if (report && (start - first) % CurveReportSamples == 0)
            report(start - first, total);
    }
}
