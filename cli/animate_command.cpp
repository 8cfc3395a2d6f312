// rosettarium-cli animate: one pass of the parameter animation written as an animated GIF or WebP
// (by the name or --format; "--out -" with --format is standard output), or as PNG frames into a
// folder. The P values are those the window's ticks would show with the
// same range, step width and loop mode; each frame is the picture render draws for its P.
#include "cli/commands.h"

#include "animation/animation.h"
#include "animation/animationexport.h"
#include "animation/animationfile.h"
#include "animation/trace.h"
#include "cli/plot_options.h"
#include "cli/progress.h"
#include "curves/curvestore.h"
#include "formula/fktint.h"
#include "formula/notetext.h"
#include "plotting/formatreal.h"
#include "plotting/zoom.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* Command = "animate";
constexpr int ProgressBarWidth = 40;
constexpr double FinestParamStep = 0.01;

// A step as typed back: the shortest text that reads as the same number.
std::string FormatNumber(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

struct AnimateOptions {
    PlotOptions plot;
    double pFrom = AnimationSettings().pFrom;
    double pTo = AnimationSettings().pTo;
    double step = DefaultStepWidth;
    bool stepGiven = false; // else an own curve brings its step width
    AnimationMode mode = AnimationMode::Bounce;
    int delayMs = AnimationSettings().intervalMs;
    std::optional<std::string> out;
    std::optional<AnimationFormat> format;

    // --trace: W traced over the whole range in traceSeconds instead of the animation of P, which
    // the option named in pOption (if any) belongs to.
    bool trace = false;
    bool durationGiven = false;
    double traceSeconds = DefaultTraceSeconds;
    std::string pOption;
};

constexpr std::pair<const char*, AnimationFormat> Formats[] = {
    {"gif", AnimationFormat::Gif},
    {"webp", AnimationFormat::Webp},
};

constexpr std::pair<const char*, AnimationMode> Modes[] = {
    {"bounce", AnimationMode::Bounce},
    {"restart", AnimationMode::Restart},
    {"once", AnimationMode::Once},
};

// Reads the value of one of animate's own options; "" when read, else the reason it is bad.
std::string ReadOwnOption(const std::string& name, const std::string& value, AnimateOptions& options)
{
    if (name == "--p-from" || name == "--p-to" || name == "--p-step") {
        const std::optional<double> number = ParseReal(value);
        if (!number)
            return name + " takes a number";
        (name == "--p-from" ? options.pFrom : name == "--p-to" ? options.pTo : options.step) = *number;
        options.stepGiven |= name == "--p-step";
    } else if (name == "--mode") {
        const auto mode =
            std::find_if(std::begin(Modes), std::end(Modes), [&](const auto& m) { return value == m.first; });
        if (mode == std::end(Modes))
            return "--mode takes bounce, restart or once";
        options.mode = mode->second;
    } else if (name == "--delay") {
        const std::optional<int> delay = ParseInt(value);
        if (!delay || *delay < MinAnimationIntervalMs || *delay > MaxAnimationIntervalMs)
            return "--delay takes milliseconds from " + std::to_string(MinAnimationIntervalMs) + " to " +
                   std::to_string(MaxAnimationIntervalMs);
        options.delayMs = *delay;
    } else if (name == "--duration") {
        const std::optional<double> seconds = ParseReal(value);
        if (!seconds || *seconds < MinTraceSeconds || *seconds > MaxTraceSeconds)
            return "--duration takes seconds from " + FormatNumber(MinTraceSeconds) + " to " +
                   FormatNumber(MaxTraceSeconds);
        options.traceSeconds = *seconds;
        options.durationGiven = true;
    } else if (name == "--format") {
        const auto format =
            std::find_if(std::begin(Formats), std::end(Formats), [&](const auto& f) { return value == f.first; });
        if (format == std::end(Formats))
            return "--format takes gif or webp";
        options.format = format->second;
    } else {
        if (!IsUtf8(value))
            return "--out takes a file name in UTF-8";
        options.out = value;
    }
    return {};
}

// The options of --trace together; an exit status when they are bad.
std::optional<int> FinishTraceOptions(AnimateOptions& options)
{
    if (!options.trace)
        return BadOptions(Command, "--duration belongs to --trace");
    if (!options.pOption.empty())
        return BadOptions(Command, options.pOption +
                                       " belongs to the animation of P; --trace draws the one P of --p and takes "
                                       "--duration");
    const std::string failure = FinishPlotOptions(options.plot);
    if (!failure.empty())
        return BadOptions(Command, failure);
    return std::nullopt;
}

// Reads the options into options; returns an exit status when they are bad.
std::optional<int> ParseOptions(const Arguments& args, AnimateOptions& options)
{
    static const std::string OwnOptions[] = {"--p-from", "--p-to",   "--p-step", "--mode",
                                             "--delay",  "--format", "--out",    "--duration"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--trace") {
            options.trace = true;
            continue;
        }
        if (options.pOption.empty() && name != "--format" && name != "--out" && name != "--duration" &&
            std::find(std::begin(OwnOptions), std::end(OwnOptions), name) != std::end(OwnOptions))
            options.pOption = name;
        if (const std::optional<std::string> failure = ReadPlotOption(args, i, options.plot)) {
            if (!failure->empty())
                return BadOptions(Command, *failure);
            continue;
        }
        if (std::find(std::begin(OwnOptions), std::end(OwnOptions), name) == std::end(OwnOptions))
            return BadOptions(Command, "unknown option " + name);
        const std::optional<std::string> value = OptionValue(args, i);
        if (!value)
            return BadOptions(Command, "missing value for " + name);
        const std::string failure = ReadOwnOption(name, *value, options);
        if (!failure.empty())
            return BadOptions(Command, failure);
    }
    if (!options.out)
        return BadOptions(Command, "--out is required");
    if (!options.format && AnimationFormatOf(*options.out) == AnimationFormat::Unknown)
        return BadOptions(Command,
                          "--out takes a name ending in .gif or .webp, or a folder ending in /, or - with --format");
    if (options.trace || options.durationGiven)
        return FinishTraceOptions(options);
    if (options.pFrom == options.pTo)
        return BadOptions(Command, "--p-from and --p-to must differ");
    const std::string failure = FinishPlotOptions(options.plot);
    if (!failure.empty())
        return BadOptions(Command, failure);
    if (!options.stepGiven && options.plot.curveStep)
        options.step = *options.plot.curveStep;
    if (options.step == 0)
        return BadOptions(Command, "--p-step must not be 0");
    // Each frame's P is rounded to hundredths, as the parameter field shows it: a finer step would
    // leave P where it is or move it by a hundredth all the same.
    if (std::fabs(options.step) < FinestParamStep) {
        const std::string step = FormatNumber(options.step);
        return BadOptions(
            Command,
            (options.stepGiven ? "--p-step " + step : "the curve's step width " + step + " (take --p-step)") +
                " is finer than the hundredths P is rounded to in every frame; the step must be at least 0.01");
    }
    return std::nullopt;
}

// The range between the two ends, whichever comes first: P starts at --p-from either way.
AnimationSettings SettingsOf(const AnimateOptions& options)
{
    AnimationSettings settings;
    settings.pFrom = std::min(options.pFrom, options.pTo);
    settings.pTo = std::max(options.pFrom, options.pTo);
    settings.intervalMs = options.delayMs;
    settings.mode = options.mode;
    return settings;
}

// A bar on standard error, redrawn when it grows; only for a terminal. A frame that takes a while
// adds its share of samples done, so that a long frame is not a silent one.
class ProgressBar {
public:
    explicit ProgressBar(std::size_t frames)
        : shown_(StandardErrorIsTerminal()), frames_(frames), frameStart_(std::chrono::steady_clock::now())
    {
    }

    bool Update(std::size_t done, std::size_t total)
    {
        framesDone_ = done;
        frames_ = total;
        frameStart_ = std::chrono::steady_clock::now();
        framePercent_ = -1;
        if (!shown_)
            return true;
        const int filled = int(done * ProgressBarWidth / total);
        if (filled != filled_ || done == total || tailLength_ > 0) {
            filled_ = filled;
            Draw("");
            if (done == total)
                std::fputc('\n', stderr);
            std::fflush(stderr);
        }
        return true;
    }

    bool Samples(std::int64_t done, std::int64_t total)
    {
        if (!shown_ || total <= 0 || std::chrono::steady_clock::now() - frameStart_ < SampleDelay)
            return true;
        const int percent = static_cast<int>(done * 100 / total);
        if (percent != framePercent_) {
            framePercent_ = percent;
            Draw(" frame " + std::to_string(framesDone_ + 1) + ": " + std::to_string(percent) + " % of " +
                 std::to_string(total) + " samples");
            std::fflush(stderr);
        }
        return true;
    }

private:
    static constexpr std::chrono::milliseconds SampleDelay{500};

    void Draw(const std::string& tail)
    {
        const int filled = frames_ > 0 ? int(framesDone_ * ProgressBarWidth / frames_) : 0;
        const int clear = std::max(0, tailLength_ - int(tail.size()));
        std::fprintf(stderr, "\r[%s%s] %zu/%zu%s%*s", std::string(filled, '#').c_str(),
                     std::string(ProgressBarWidth - filled, ' ').c_str(), framesDone_, frames_, tail.c_str(), clear,
                     "");
        tailLength_ = int(tail.size());
    }

    bool shown_;
    std::size_t frames_;
    std::size_t framesDone_ = 0;
    int filled_ = -1;
    int framePercent_ = -1;
    int tailLength_ = 0;
    std::chrono::steady_clock::time_point frameStart_;
};

// The largest radius any frame draws; a frame whose run faults counts for nothing.
double LargestRadiusOfFrames(PlotRunInput input, const std::vector<double>& params)
{
    SampleProgress progress(Command);
    double largest = 0;
    for (std::size_t frame = 0; frame < params.size(); ++frame) {
        input.paramValue = params[frame];
        try {
            largest = std::max(largest, LargestDrawnRadius(input, progress.Callback(frame, params.size())));
        } catch (const ArithmeticFault&) {
        }
    }
    return largest;
}

// The first note a run of input would give, to standard error; checked on a thread of its own, so
// the frames are drawn exactly as without.
void TellFirstNote(const PlotRunInput& input)
{
    const PlotRunCheck check = [&] {
        SampleProgress progress(Command);
        return CheckPlotRun(input, progress.Callback());
    }();
    if (!check.watch.notes.empty())
        std::fprintf(stderr, "rosettarium-cli animate: %s\n",
                     EscapeControls(NoteLine(check.watch.notes.front(), NoteLanguage::English)).c_str());
}

// animate --trace: the frames of W traced over the range; the exit status.
int RunTrace(AnimateOptions& options)
{
    PlotRunInput& input = options.plot.input;
    TellFirstNote(input);
    TracePlan plan;
    try {
        if (options.plot.fit) {
            SampleProgress fitting(Command);
            if (const std::optional<double> zoom = FitZoomFactor(LargestDrawnRadius(input, fitting.Callback())))
                input.zoomFactor = *zoom;
        }
        plan = PlanTrace(input, TraceFrameCount(options.traceSeconds));
    } catch (const ArithmeticFault& fault) {
        std::fprintf(stderr, "rosettarium-cli animate: %s; nothing written\n", EscapeControls(fault.what()).c_str());
        return 3;
    }
    ProgressBar bar(plan.frames);
    const TraceExportReport report = ExportTrace(
        plan, *options.out, [&bar](std::size_t done, std::size_t total) { return bar.Update(done, total); },
        options.format, [&bar](std::int64_t done, std::int64_t total) { return bar.Samples(done, total); });
    if (report.faulted > 0) {
        std::fprintf(stderr, "rosettarium-cli animate: %zu of %zu frames faulted, the first at W = %s (%s)%s\n",
                     report.faulted, plan.frames, FormatNumber(report.firstFaultDegrees).c_str(),
                     EscapeControls(report.firstFault).c_str(),
                     report.AllFaulted(plan.frames) ? "; nothing written" : "; each repeats the frame before it");
    }
    if (report.AllFaulted(plan.frames))
        return 3;
    if (!report.failure.empty()) {
        std::fprintf(stderr, "rosettarium-cli animate: cannot write %s: %s\n", TargetName(*options.out).c_str(),
                     EscapeControls(report.failure).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int RunAnimateCommand(const Arguments& args)
{
    AnimateOptions options;
    if (const std::optional<int> status = ParseOptions(args, options))
        return *status;
    if (options.trace)
        return RunTrace(options);
    const AnimationPass pass =
        AnimationPassParams(options.pFrom, true, options.step, SettingsOf(options), MaxAnimationFrames);
    if (pass.problem == AnimationPassProblem::TooManyFrames)
        return BadOptions(Command,
                          "the animation would have more than " + std::to_string(MaxAnimationFrames) + " frames");

    // The first frame's notes on the formula.
    PlotRunInput first = options.plot.input;
    if (!pass.params.empty())
        first.paramValue = pass.params.front();
    TellFirstNote(first);

    if (options.plot.fit) {
        if (const std::optional<double> zoom = FitZoomFactor(LargestRadiusOfFrames(first, pass.params)))
            options.plot.input.zoomFactor = *zoom;
    }

    ProgressBar bar(pass.params.size());
    const AnimationExportReport report = ExportAnimation(
        options.plot.input, pass.params, *options.out, options.delayMs,
        [&bar](std::size_t done, std::size_t total) { return bar.Update(done, total); }, options.format,
        [&bar](std::int64_t done, std::int64_t total) { return bar.Samples(done, total); });
    if (report.faulted > 0) {
        std::fprintf(stderr, "rosettarium-cli animate: %zu of %zu frames faulted, the first at P = %s (%s)%s\n",
                     report.faulted, pass.params.size(),
                     FormatReal(AnimationParamWidth, AnimationParamDecimals, report.firstFaultP).c_str(),
                     EscapeControls(report.firstFault).c_str(),
                     report.AllFaulted(pass.params.size()) ? "; nothing written"
                                                           : "; each repeats the frame before it");
    }
    if (report.AllFaulted(pass.params.size()))
        return 3;
    if (!report.failure.empty()) {
        std::fprintf(stderr, "rosettarium-cli animate: cannot write %s: %s\n", TargetName(*options.out).c_str(),
                     EscapeControls(report.failure).c_str());
        return 1;
    }
    return 0;
}
