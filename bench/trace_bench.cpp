// Tracing W at 1920 x 1080: one frame of the trace (the run up to W, ray, point and label) as the
// window and animate --trace draw it, for the frames halfway and at the end of an 8 s trace of
// 200 frames, with a pin and without; and the R over W graph at that size. Google Benchmark's report
// goes to stderr; stdout gets the summary rows, the frames as pictures a second against the 30 the
// trace needs to keep up with a screen.
#include "animation/trace.h"
#include "bench_summary.h"
#include "plot/bitmap.h"
#include "plotting/cartesian.h"
#include "plotting/extracurves.h"
#include "plotting/palette.h"

#include <string>
#include <vector>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr double TargetPerSecond = 30;

struct Frame {
    std::string name;
    PlotRunInput input;
    std::size_t k;
};

PlotRunInput Input(bool pinned)
{
    PlotRunInput input;
    input.formula = "2*SIN(2*W)";
    input.width = Width;
    input.height = Height;
    if (pinned) {
        PinnedCurve pin;
        pin.formula = "1+COS(W)";
        pin.colour = PinColour(0);
        input.pins.push_back(pin);
    }
    return input;
}

void TraceFrame(benchmark::State& state, const PlotRunInput& input, std::size_t k)
{
    const TracePlan plan = PlanTrace(input, TraceFrameCount(DefaultTraceSeconds));
    Bitmap picture;
    for (auto _ : state) {
        DrawTraceFrame(picture, plan, k);
        benchmark::DoNotOptimize(picture.Scanline(0));
        benchmark::ClobberMemory();
    }
}

void Cartesian(benchmark::State& state, const PlotRunInput& input)
{
    Bitmap picture;
    for (auto _ : state) {
        RunCartesianInto(picture, input);
        benchmark::DoNotOptimize(picture.Scanline(0));
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Frame> frames = {
        {"Trace frame 100 of 200, \"2*SIN(2*W)\", grid", Input(false), 99},
        {"Trace frame 200 of 200, \"2*SIN(2*W)\", grid", Input(false), 199},
        {"Trace frame 100 of 200 with a pin, grid", Input(true), 99},
    };
    const std::string cartesian = "R over W graph, \"2*SIN(2*W)\"";
    for (const Frame& frame : frames)
        benchmark::RegisterBenchmark(frame.name.c_str(), TraceFrame, frame.input, frame.k);
    benchmark::RegisterBenchmark(cartesian.c_str(), Cartesian, Input(false));

    MedianReporter reporter;
    RunBenchmarks(argc, argv,
                  {"--benchmark_repetitions=20", "--benchmark_enable_random_interleaving=true",
                   "--benchmark_min_time=0.05"},
                  reporter);
    for (const Frame& frame : frames) {
        const double ns = reporter.MedianNs(frame.name);
        if (ns == 0)
            return 1;
        const double perSecond = 1e9 / ns;
        PrintRow(frame.name + " at 1920 × 1080", Fixed(ns / 1e6, 2) + " ms, " + Fixed(perSecond, 0) + " pictures/s", "",
                 "≥ " + Fixed(TargetPerSecond, 0) + " pictures/s", Verdict(perSecond >= TargetPerSecond));
    }
    const double ns = reporter.MedianNs(cartesian);
    PrintRow(cartesian + " at 1920 × 1080", Fixed(ns / 1e6, 2) + " ms, " + Fixed(1e9 / ns, 0) + " pictures/s");
    return 0;
}
