// The curve of a plotting run: which angles W are sampled (every multiple of the step between the
// rounded bounds), the accept rule, negative radii dropped or drawn opposite, and the sinks that
// watch the samples: the picture (through PlotMoveTo/PlotLineTo only), the tally, the fit and the
// record of the drawn samples that lets a picture be read back.
#pragma once

#include "formula/compiledformula.h"
#include "formula/formulanotes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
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

// A formula read for sampling (W already turned into X), translated once for every curve drawn
// with it: the curves of a family differ only in P, which the steps read when they run.
struct SamplingFormula {
    explicit SamplingFormula(std::string read) : text(std::move(read)), compiled(text) {}
    std::string text;
    CompiledFormula compiled;
};

// The samples of one curve: indices first..last at perDegree a degree, and what a negative radius
// does.
struct SampleRange {
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int32_t perDegree = 1;
    NegativeRadii negative = NegativeRadii::Skip;
    // Samples whose evaluation left code 2 or 4 are rejected, not drawn with the substitute value.
    bool skipFaulted = false;
};

// Code 2 (domain, division by 0) or 4 (overflow): the interpreter went on with a substitute value.
inline bool IsSubstituteCode(std::uint8_t code)
{
    return code == 2 || code == 4;
}

// Consecutive samples of a curve as DrawCurve hands them on: sample i has index start + i, lies at
// W = degrees[i] and was evaluated to radii[i] with FormulaError codes[i]; drawn[i] says whether
// the accept rule took it.
struct SampleSeries {
    std::int64_t start;
    std::size_t count;
    const double* degrees;
    const double* radii;
    const std::uint8_t* codes;
    const bool* drawn;
};

// What watches a curve's samples: the picture, the tally, the fit, the kept samples, the measures.
// Takes them a series at a time, in rising order, up to the sample before a fault.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void Take(const SampleSeries& series) = 0;
};

// Hands every series to each of its sinks in turn (null ones are left out); more than it holds
// throw std::length_error.
class SampleSinks final : public SampleSink {
public:
    SampleSinks(std::initializer_list<SampleSink*> sinks);
    void Take(const SampleSeries& series) override;

private:
    static constexpr std::size_t MaxSinks = 6;
    std::array<SampleSink*, MaxSinks> sinks_{};
    std::size_t count_ = 0;
};

// The picture: draws the drawn samples as polylines through PlotMoveTo and PlotLineTo; a sample
// not drawn lifts the pen, a sign change of drawn neighbours (mirrored radii) takes the line
// through the pole, and a negative R is drawn at -R opposite.
class CurvePicture final : public SampleSink {
public:
    void Take(const SampleSeries& series) override;

private:
    bool up_ = true;
    double last_ = 0.0;
};

// Keeps the radii of the drawn samples (NaN for the others), the first MaxKeptSamples, for reading
// the picture back; kept is emptied for range (its memory reused).
class SampleKeeper final : public SampleSink {
public:
    SampleKeeper(CurveSamples& kept, const SampleRange& range);
    void Take(const SampleSeries& series) override;

private:
    CurveSamples& kept_;
};

// What DrawCurve drew: the samples accepted, and FormulaError and W of the first sample rejected
// with a code other than 0 (else 0).
struct CurveTally final : SampleSink {
    std::int64_t drawn = 0;
    std::uint8_t rejectCode = 0;
    double rejectDegrees = 0;
    double smallestDrawn = 0;     // the smallest |R| drawn (0 when none was)
    std::int64_t rejectIndex = 0; // sample index of the first rejected with a code

    // Samples drawn although their evaluation left code 2 or 4: how many, the code and W of the
    // first, the index of the first and W of the last.
    std::int64_t drawnFaulted = 0;
    std::uint8_t drawnFaultCode = 0;
    std::int64_t drawnFaultIndex = 0;
    double drawnFaultFirst = 0;
    double drawnFaultLast = 0;

    void Take(const SampleSeries& series) override;
};

// The fit: the largest |R| drawn (0 when none was).
struct LargestDrawn final : SampleSink {
    double radius = 0;
    void Take(const SampleSeries& series) override;
};

// Called by DrawCurve after every CurveReportSamples samples with the samples done and the
// samples in all; it ends the curve by throwing.
using CurveReport = std::function<void(std::int64_t done, std::int64_t total)>;
constexpr std::int64_t CurveReportSamples = 256;

// Where the notes on the formula go that the interpreter meets while the first sample is
// evaluated; typed is the formula as typed, which the notes quote.
struct FormulaNoting {
    std::vector<FormulaNote>* notes;
    const std::string* typed;
};

// Evaluates formula at every sample of range, as series between two reports, and hands them to
// sink. Throws as EvalFormula and report; an arithmetic fault leaves sink with the samples before it.
void DrawCurve(const SamplingFormula& formula, const SampleRange& range, SampleSink& sink,
               const CurveReport& report = {}, const FormulaNoting* noting = nullptr);
