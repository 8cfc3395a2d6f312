// The widget-free plotting run at the window's 759 x 690 against the floor of any picture: filling
// a 32-bit bitmap of that size white and copying it once to another. The run is timed up to the
// same copy of its picture onto a box (the window's paint box), as the run's last step draws it.
// Google Benchmark's report goes to stderr; stdout gets one summary row per picture with its median
// time as a multiple of the floor.
#include "bench_summary.h"
#include "bitmap.h"
#include "curvelibrary.h"
#include "plotrun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int Width = 759;
constexpr int Height = 690;
constexpr std::uint32_t WhitePixel = 0xFFFFFFFFu;
constexpr const char* FloorName = "Floor";
constexpr const char* HeaviestCurve = "Guilloche-Kurve";

struct Picture {
    const char* name;
    PlotRunInput input;
    double target; // largest multiple of the floor, 0 for none
};

// The floor works on the same kinds of memory as the runs: a bitmap's pixel memory and the box.
void Floor(benchmark::State& state)
{
    PixelVector bitmap(std::size_t(Width) * Height);
    PixelVector box(std::size_t(Width) * Height);
    for (auto _ : state) {
        std::fill(bitmap.begin(), bitmap.end(), WhitePixel);
        std::copy(bitmap.begin(), bitmap.end(), box.begin());
        benchmark::DoNotOptimize(box.data());
        benchmark::ClobberMemory();
    }
}

void PlotRun(benchmark::State& state, const PlotRunInput& input)
{
    PixelVector box(std::size_t(Width) * Height);
    for (auto _ : state) {
        Bitmap picture;
        RunPlotInto(picture, input);
        std::copy(picture.Scanline(0), picture.Scanline(0) + std::size_t(Width) * Height, box.begin());
        benchmark::DoNotOptimize(box.data());
        benchmark::ClobberMemory();
    }
}

std::vector<Picture> Pictures()
{
    PlotRunInput start;
    start.formula = "W";
    PlotRunInput clover;
    clover.formula = "2*SIN(2*W)";
    clover.rotateGrid = true;
    clover.showGrid = false;
    PlotRunInput heaviest;
    const std::optional<std::string> formula = CurveFormula(HeaviestCurve);
    if (!formula) {
        std::cerr << "curve library has no " << HeaviestCurve << "\n";
        std::exit(1);
    }
    heaviest.formula = *formula;
    return {
        {"Start picture \"W\", grid", start, 3},
        {"\"2*SIN(2*W)\" rotated, grid off", clover, 0},
        {HeaviestCurve, heaviest, 5},
    };
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Picture> pictures = Pictures();
    benchmark::RegisterBenchmark(FloorName, Floor);
    for (const Picture& picture : pictures)
        benchmark::RegisterBenchmark(picture.name, PlotRun, picture.input);

    MedianReporter reporter;
    RunBenchmarks(argc, argv,
                  {"--benchmark_repetitions=30", "--benchmark_enable_random_interleaving=true",
                   "--benchmark_min_time=0.05"},
                  reporter);

    const double floor = reporter.MedianNs(FloorName);
    if (floor == 0)
        return 1;
    PrintRow("Floor: fill 759 × 690 white, copy once", Fixed(floor / 1e6, 3) + " ms", "1 ×");
    for (const Picture& picture : pictures) {
        const double ratio = reporter.MedianNs(picture.name) / floor;
        PrintRow("Plotting run: " + std::string(picture.name), Fixed(reporter.MedianNs(picture.name) / 1e6, 3) + " ms",
                 Fixed(ratio, 2) + " × floor", picture.target > 0 ? "≤ " + Fixed(picture.target, 0) + " ×" : "",
                 picture.target > 0 ? Verdict(ratio <= picture.target) : "");
    }
    return 0;
}
