// The widget-free plotting run at the window's 759 x 690 against the floor of any picture: filling
// a 32-bit bitmap of that size white and copying it once to another. The run is timed up to the
// same copy of its picture onto a box (the window's paint box), as the run's last step draws it.
// Warm is the run as the animation sees it, every picture after the first; cold is the first
// picture of a fresh process (new pixel memory, glyph tables and caches not yet touched), each
// sample a process of its own started as `plotrun_bench --cold K`, which prints its run's time.
// A family is one curve at 50 values of P drawn into one picture at 0.1 degree: the first through the
// plotting run (grid and curve), the other 49 through the run's curve drawing onto the same bitmap.
// Google Benchmark's report goes to stderr; stdout gets the summary rows: each picture's median warm
// time as a multiple of the floor, its median cold time, the family's warm time and the spread of
// the floor over its repetitions.
#include "bench_summary.h"
#include "curves/curvelibrary.h"
#include "formula/fktint.h"
#include "plot/bitmap.h"
#include "plotting/anglereading.h"
#include "plotting/curvesampling.h"
#include "plotting/plotrun.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int Width = 759;
constexpr int Height = 690;
constexpr std::uint32_t WhitePixel = 0xFFFFFFFFu;
constexpr const char* FloorName = "Floor";
constexpr const char* HeaviestCurve = "Guilloche-Kurve";
constexpr const char* ColdOption = "--cold";
constexpr int ColdProcesses = 21;
constexpr const char* FamilyName = "Family of 50 curves at 0.1 degree";
constexpr const char* FamilyCurve = "Dreibl\xE4ttriges Kleeblatt mit Parameter"; // 3*SIN(3*W+P)
constexpr int FamilyCurves = 50;
constexpr double FamilyFirstP = 0.1;
constexpr double FamilyPStep = 0.1;
constexpr double FamilyTargetMs = 20;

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

// The picture's run once, timed up to the copy of its picture onto the box; nanoseconds.
double TimedRunNs(const PlotRunInput& input, PixelVector& box)
{
    const auto start = std::chrono::steady_clock::now();
    Bitmap picture;
    RunPlotInto(picture, input);
    std::copy(picture.Scanline(0), picture.Scanline(0) + std::size_t(Width) * Height, box.begin());
    benchmark::DoNotOptimize(box.data());
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void PlotRun(benchmark::State& state, const PlotRunInput& input)
{
    PixelVector box(std::size_t(Width) * Height);
    for (auto _ : state) {
        TimedRunNs(input, box);
        benchmark::ClobberMemory();
    }
}

// The family's picture: the run draws grid and first curve, the curve drawing adds the others.
// Returns the evaluations made.
std::int64_t DrawFamily(Bitmap& picture, const PlotRunInput& input)
{
    PlotRunInput first = input;
    first.paramValue = FamilyFirstP;
    RunPlotInto(picture, first);
    // Translated once, as the run translates its family's formula.
    const SamplingFormula formula(AngleToX(input.formula));
    const std::int32_t perDegree = SamplesPerDegree(input.step);
    const std::int64_t firstIndex = SampleIndex(EvalFormula(input.lower, 0), perDegree);
    const std::int64_t lastIndex = SampleIndex(EvalFormula(input.upper, 0), perDegree);
    for (int k = 1; k < FamilyCurves; ++k) {
        ParamP = FamilyFirstP + k * FamilyPStep;
        ParamQ = 1.0;
        CurvePicture curve;
        DrawCurve(formula, {firstIndex, lastIndex, perDegree, input.negative}, curve);
    }
    return FamilyCurves * (lastIndex - firstIndex + 1);
}

void Family(benchmark::State& state, const PlotRunInput& input)
{
    PixelVector box(std::size_t(Width) * Height);
    Bitmap picture;
    for (auto _ : state) {
        DrawFamily(picture, input);
        std::copy(picture.Scanline(0), picture.Scanline(0) + std::size_t(Width) * Height, box.begin());
        benchmark::DoNotOptimize(box.data());
        benchmark::ClobberMemory();
    }
}

PlotRunInput FamilyInput()
{
    PlotRunInput family;
    const std::optional<std::string> formula = CurveFormula(FamilyCurve);
    if (!formula) {
        std::cerr << "curve library has no " << FamilyCurve << "\n";
        std::exit(1);
    }
    family.formula = *formula;
    family.step = 0.1;
    return family;
}

// Median over fresh processes of the first run of picture `index`; 0 when a process failed.
double ColdMedianNs(std::size_t index)
{
    const std::string command =
        std::filesystem::read_symlink("/proc/self/exe").string() + " " + ColdOption + " " + std::to_string(index);
    std::vector<double> times;
    for (int i = 0; i < ColdProcesses; ++i) {
        FILE* process = popen(command.c_str(), "r");
        double ns = 0;
        if (process == nullptr || std::fscanf(process, "%lf", &ns) != 1 || pclose(process) != 0)
            return 0;
        times.push_back(ns);
    }
    std::nth_element(times.begin(), times.begin() + ColdProcesses / 2, times.end());
    return times[ColdProcesses / 2];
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
        {"Start picture \"W\", grid", start, 2},
        {"\"2*SIN(2*W)\" rotated, grid off", clover, 0},
        {HeaviestCurve, heaviest, 3},
    };
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Picture> pictures = Pictures();
    if (argc == 3 && std::string(argv[1]) == ColdOption) {
        const std::size_t index = std::strtoul(argv[2], nullptr, 10);
        if (index >= pictures.size())
            return 1;
        PixelVector box(std::size_t(Width) * Height, WhitePixel);
        std::printf("%.0f\n", TimedRunNs(pictures[index].input, box));
        return 0;
    }
    // The cold processes run first, while nothing else of this one competes for the caches.
    std::vector<double> cold;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        cold.push_back(ColdMedianNs(i));
    benchmark::RegisterBenchmark(FloorName, Floor);
    for (const Picture& picture : pictures)
        benchmark::RegisterBenchmark(picture.name, PlotRun, picture.input);
    const PlotRunInput family = FamilyInput();
    benchmark::RegisterBenchmark(FamilyName, Family, family);

    MedianReporter reporter;
    RunBenchmarks(argc, argv,
                  {"--benchmark_repetitions=30", "--benchmark_enable_random_interleaving=true",
                   "--benchmark_min_time=0.05"},
                  reporter);

    const double floor = reporter.MedianNs(FloorName);
    if (floor == 0)
        return 1;
    // The floor moves between runs of this program: its spread over the repetitions goes with it.
    PrintRow("Floor: fill 759 × 690 white, copy once (fastest to slowest repetition)",
             Fixed(floor / 1e6, 3) + " ms (" + Fixed(reporter.MinNs(FloorName) / 1e6, 3) + " to " +
                 Fixed(reporter.MaxNs(FloorName) / 1e6, 3) + ")",
             "1 ×");
    for (const Picture& picture : pictures) {
        const double ratio = reporter.MedianNs(picture.name) / floor;
        PrintRow("Plotting run, warm: " + std::string(picture.name),
                 Fixed(reporter.MedianNs(picture.name) / 1e6, 3) + " ms", Fixed(ratio, 2) + " × floor",
                 picture.target > 0 ? "≤ " + Fixed(picture.target, 0) + " ×" : "",
                 picture.target > 0 ? Verdict(ratio <= picture.target) : "");
    }
    Bitmap familyPicture;
    const double familyMs = reporter.MedianNs(FamilyName) / 1e6;
    PrintRow(std::string(FamilyName) + " (" + std::to_string(DrawFamily(familyPicture, family)) + " evaluations), warm",
             Fixed(familyMs, 2) + " ms", "", "≤ " + Fixed(FamilyTargetMs, 0) + " ms",
             Verdict(familyMs <= FamilyTargetMs));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        PrintRow("Plotting run, cold (first picture of a process): " + std::string(pictures[i].name),
                 Fixed(cold[i] / 1e6, 3) + " ms", Fixed(cold[i] / reporter.MedianNs(pictures[i].name), 1) + " × warm");
    return 0;
}
