// The curve of a plotting run: sample angles, the accept rule, negative radii, the kept samples.
#include "plotting/curvesampling.h"

#include "formula/compiledformula.h"
#include "formula/fktint.h"
#include "numbers/pi.h"
#include "plot/xygraph.h"
#include "plotting/measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Only radii up to MaxRadius are drawn (and above 0 unless negative ones are mirrored).
constexpr double MaxRadius = 10.0;
constexpr double HalfTurn = 180.0;

// The pen of one curve: a rejected sample lifts it, a sign change of drawn neighbours (mirrored
// radii) takes the line through the pole.
class CurvePen {
public:
    explicit CurvePen(NegativeRadii negative) : negative_(negative) {}

    // Draws the sample (r, degrees) if it is accepted; returns whether it was.
    bool Add(double r, double degrees)
    {
        if (!Accepted(r)) {
            up_ = true;
            return false;
        }
        const bool opposite = r < 0;
        const double radius = opposite ? -r : r;
        const double angle = opposite ? degrees + HalfTurn : degrees;
        if (up_) {
            PlotMoveTo(radius, angle);
        } else {
            if ((last_ < 0 && r > 0) || (last_ > 0 && r < 0))
                PlotLineTo(0.0, angle);
            PlotLineTo(radius, angle);
        }
        up_ = false;
        last_ = r;
        return true;
    }

private:
    // A value that compares false with everything (not a number) is never accepted.
    bool Accepted(double r) const
    {
        if (negative_ == NegativeRadii::Mirror)
            return std::fabs(r) <= MaxRadius;
        return r > 0 && std::fabs(r) <= MaxRadius;
    }

    NegativeRadii negative_;
    bool up_ = true;
    double last_ = 0.0;
};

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

void DrawCurve(const std::string& formula, std::int64_t first, std::int64_t last, std::int32_t perDegree,
               NegativeRadii negative, CurveSamples* kept, CurveTally* tally, const CurveReport& report,
               std::vector<FormulaNote>* notes, const std::string* typed, CurveMeasurer* measurer)
{
    const std::int64_t total = std::max<std::int64_t>(last - first + 1, 0);
    CurveTally counted;
    if (kept) {
        kept->firstIndex = first;
        kept->perDegree = perDegree;
        kept->radii.clear(); // keeps its memory for the next picture
        if (last >= first)
            kept->radii.reserve(static_cast<std::size_t>(std::min<std::int64_t>(last - first + 1, MaxKeptSamples)));
    }
    // Translated once; the samples between two reports are evaluated as one series, then drawn.
    const CompiledFormula compiled(formula);
    CurvePen pen(negative);
    std::array<double, CurveReportSamples> xs;
    std::array<double, CurveReportSamples> radii;
    std::array<std::uint8_t, CurveReportSamples> codes;
    // Draws the first `count` samples of the series from index `start`.
    const auto draw = [&](std::int64_t start, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const double r = radii[i];
            const long double degrees = SampleDegrees(start + std::int64_t(i), perDegree);
            const bool drawn = pen.Add(r, static_cast<double>(degrees));
            if (measurer)
                measurer->Add(start + std::int64_t(i), r, drawn, codes[i]);
            if (kept && kept->radii.size() < MaxKeptSamples)
                kept->radii.push_back(drawn ? r : std::numeric_limits<double>::quiet_NaN());
            if (drawn) {
                if (counted.drawn == 0 || std::fabs(r) < counted.smallestDrawn)
                    counted.smallestDrawn = std::fabs(r);
                ++counted.drawn;
            } else if (counted.rejectCode == 0 && codes[i] != 0) {
                counted.rejectCode = codes[i];
                counted.rejectDegrees = static_cast<double>(degrees);
            }
        }
    };
    for (std::int64_t start = first; start <= last;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(last - start + 1, CurveReportSamples));
        for (std::size_t i = 0; i < count; ++i)
            xs[i] = static_cast<double>(SampleDegrees(start + std::int64_t(i), perDegree) * Pi / 180);
        std::size_t done = 0;
        // Samples evaluated one at a time ahead of the series: the series counts only its own.
        std::size_t noted = 0;
        try {
            // Every sample reads the text alike: the first one's notes hold for all.
            if (notes && start == first) {
                radii[0] = EvalFormulaNoted(formula, xs[0], *notes, typed);
                codes[0] = FormulaError;
                noted = 1;
            }
            compiled.EvaluateSeries(xs.data() + noted, count - noted, radii.data() + noted, codes.data() + noted, done);
        } catch (const ArithmeticFault&) {
            draw(start, noted + done); // the samples before the fault are drawn, as they were evaluated
            throw;
        }
        draw(start, count);
        start += std::int64_t(count);
        if (report && (start - first) % CurveReportSamples == 0)
            report(start - first, total);
    }
    if (tally)
        *tally = counted;
}
