// The curve of a plotting run: which angles W are sampled (every multiple of the step between the
// rounded bounds), the accept rule, negative radii dropped or drawn opposite, and the record of the
// drawn samples that lets a picture be read back. Draws through PlotMoveTo/PlotLineTo only.
#pragma once

#include "formula/formulanotes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a negative radius does: Skip breaks the line (R <= 0 is dropped); Mirror draws R < 0 at
// -R on the opposite side, W + 180 degrees, and R = 0 at the pole.
enum class NegativeRadii { Skip, Mirror };

// The sampling steps and negative-radii modes a picture may be drawn with, by the names the
// command line takes; the first of each is what the window always did.
struct SamplingStepChoice {
    const char* name;
    double degrees;
};
inline constexpr SamplingStepChoice SamplingStepChoices[] = {{"1", 1.0}, {"0.5", 0.5}, {"0.2", 0.2}, {"0.1", 0.1}};
struct NegativeRadiiChoice {
    const char* name;
    NegativeRadii mode;
};
inline constexpr NegativeRadiiChoice NegativeRadiiChoices[] = {{"skip", NegativeRadii::Skip},
                                                               {"mirror", NegativeRadii::Mirror}};

// At most this many samples a degree (a step of 0.1 degree).
constexpr std::int32_t MaxSamplesPerDegree = 10;
// A run keeps the radii of at most this many samples for reading its picture back.
constexpr std::size_t MaxKeptSamples = std::size_t(1) << 20;

// The samples of one run: sample k lies at W = k / perDegree degrees, k from firstIndex on.
struct CurveSamples {
    std::int64_t firstIndex = 0;
    std::int32_t perDegree = 1;
    // R of each sample from firstIndex on, NaN where nothing was drawn; the first MaxKeptSamples.
    std::vector<double> radii;
};

// An empty range (upper bound below the lower or not a number) gets this many degrees past its
// lower bound.
constexpr double ReversedRangeSpan = 180.0;

// Samples a degree for a step in degrees: the step is taken as the nearest whole fraction 1/n of a
// degree, n from 1 to MaxSamplesPerDegree (1, 0.5, 0.2, 0.1 give 1, 2, 5, 10).
std::int32_t SamplesPerDegree(double step);

// An angle bound in degrees as a sample index: rounded to the step, a half step to the even
// index. Bounds beyond the 32-bit degree range are clamped to it; a bound that is not a number
// cannot be rounded (throws ArithmeticFault, an invalid operation).
std::int64_t SampleIndex(double bound, std::int32_t perDegree);

// W of sample index in degrees: index / perDegree, the nearest extended value to index x step.
long double SampleDegrees(std::int64_t index, std::int32_t perDegree);

// What DrawCurve drew: the samples accepted, and FormulaError and W of the first sample rejected
// with a code other than 0 (else 0).
struct CurveTally {
    std::int64_t drawn = 0;
    std::uint8_t rejectCode = 0;
    double rejectDegrees = 0;
    double smallestDrawn = 0; // the smallest |R| drawn (0 when none was)
    double largestDrawn = 0;  // the largest |R| drawn (0 when none was)
};
// Called by DrawCurve after every CurveReportSamples samples with the samples done and the
// samples in all; it ends the curve by throwing.
using CurveReport = std::function<void(std::int64_t done, std::int64_t total)>;
constexpr std::int64_t CurveReportSamples = 256;

class CurveMeasurer;

// Evaluates formula (W already turned into X) at every sample index first..last and draws the
// accepted radii as polylines, a rejected sample breaking the line. kept, when not null, receives
// the samples, tally what was drawn, report the progress, notes the notes on the formula met while
// the first sample is evaluated (quoting typed, the formula as typed), measurer every sample.
// Throws as EvalFormula and report; an arithmetic fault leaves tally with what was drawn before it.
void DrawCurve(const std::string& formula, std::int64_t first, std::int64_t last, std::int32_t perDegree,
               NegativeRadii negative, CurveSamples* kept, CurveTally* tally = nullptr, const CurveReport& report = {},
               std::vector<FormulaNote>* notes = nullptr, const std::string* typed = nullptr,
               CurveMeasurer* measurer = nullptr);
