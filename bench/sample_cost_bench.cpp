// The cost of a curve's sample by where its angle lies: "2*SIN(2*W)" over 1440 degrees around
// W = 0 (the kept angles) and around W = 10000 (whole turns removed before the sine), at 1 and at
// 0.1 degree, drawn onto a picture whose frame and grid a plotting run set up. Google Benchmark's
// report goes to stderr; stdout gets rows of nanoseconds per sample and the far to near ratio.
#include "bench_summary.h"
#include "formula/fktint.h"
#include "plot/bitmap.h"
#include "plotting/anglereading.h"
#include "plotting/curvesampling.h"
#include "plotting/plotrun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const char* Formula = "2*SIN(2*W)";
constexpr double TargetRatio = 1.2;

struct Span {
    std::string name;
    const char* lower;
    const char* upper;
    double step;
};

struct Curve {
    SampleRange range;
    std::int64_t samples;
};

Curve CurveOf(const Span& span)
{
    const std::int32_t perDegree = SamplesPerDegree(span.step);
    SampleRange range;
    range.first = SampleIndex(EvalFormula(span.lower, 0), perDegree);
    range.last = SampleIndex(EvalFormula(span.upper, 0), perDegree);
    range.perDegree = perDegree;
    return {range, range.last - range.first + 1};
}

void Samples(benchmark::State& state, const Span& span)
{
    PlotRunInput input;
    input.formula = Formula;
    input.lower = span.lower;
    input.upper = span.upper;
    input.step = span.step;
    Bitmap picture;
    RunPlotInto(picture, input); // the frame and grid the samples are drawn in
    const SamplingFormula formula(AngleToX(input.formula));
    const Curve curve = CurveOf(span);
    for (auto _ : state) {
        CurvePicture sink;
        DrawCurve(formula, curve.range, sink);
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Span> spans = {
        {"around 0 degrees (-720 to 720), step 1", "-720", "720", 1.0},
        {"around 10000 degrees (9280 to 10720), step 1", "9280", "10720", 1.0},
        {"around 0 degrees (-720 to 720), step 0.1", "-720", "720", 0.1},
        {"around 10000 degrees (9280 to 10720), step 0.1", "9280", "10720", 0.1},
    };
    for (const Span& span : spans)
        benchmark::RegisterBenchmark(span.name.c_str(), Samples, span);
    MedianReporter reporter;
    RunBenchmarks(argc, argv,
                  {"--benchmark_repetitions=30", "--benchmark_enable_random_interleaving=true",
                   "--benchmark_min_time=0.05"},
                  reporter);
    for (std::size_t near = 0; near + 1 < spans.size(); near += 2) {
        const std::size_t far = near + 1;
        const double nearNs = reporter.MedianNs(spans[near].name) / double(CurveOf(spans[near]).samples);
        const double farNs = reporter.MedianNs(spans[far].name) / double(CurveOf(spans[far]).samples);
        if (nearNs == 0 || farNs == 0)
            return 1;
        PrintRow("Curve sample \"" + std::string(Formula) + "\", " + spans[near].name, Fixed(nearNs, 1) + " ns", "1 ×");
        const double ratio = farNs / nearNs;
        PrintRow("Curve sample \"" + std::string(Formula) + "\", " + spans[far].name, Fixed(farNs, 1) + " ns",
                 Fixed(ratio, 2) + " × near", "≤ " + Fixed(TargetRatio, 1) + " ×", Verdict(ratio <= TargetRatio));
    }
    return 0;
}
