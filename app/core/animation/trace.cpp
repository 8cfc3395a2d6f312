// Tracing W: frames of the live curve drawn up to each W, and their export.
#include "animation/trace.h"

#include "formula/fktint.h"
#include "numbers/pi.h"
#include "plot/bitmap.h"
#include "plot/xycommon.h"
#include "plot/xygraph.h"
#include "plotting/anglereading.h"
#include "plotting/cartesian.h"
#include "plotting/formatreal.h"
#include "plotting/palette.h"
#include "plotting/runsurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The point's radius and the corner text's distance from the edges, before the pixel scale.
constexpr std::int32_t PointRadius = 4;
constexpr std::int32_t LabelMargin = 8;
constexpr std::int32_t RadiusDecimals = 4;
// The ray towards a point that is not drawn is this pale against the background.
constexpr std::int32_t PaleRayWeight = 1;
// DegreeSign and NoNumber are single Windows-1252 bytes, matching the encoding TraceLabel returns.
constexpr const char* DegreeSign = "\xB0";
constexpr const char* NoNumber = "\x96";

// R at sample index of the plan's formula, as the run evaluates it; NaN where a fault ends it.
double RadiusAt(const TracePlan& plan, std::int64_t index)
{
    // SampleDegrees gives W in degrees for the sample index; the formula is evaluated in radians.
    const long double w = SampleDegrees(index, plan.range.perDegree);
    const auto x = static_cast<double>(w * Pi / 180);
    // The formula reads P and Q from these globals. DrawTraceFrame holds a KeptParams across this
    // call.
    ParamP = *plan.input.paramValue;
    ParamQ = plan.input.paramQ;
    try {
        return EvalFormula(AngleToX(plan.input.formula), x);
    } catch (const ArithmeticFault&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// NaN fails both comparisons and is never accepted. With Mirror, r = -2 is accepted and later
// drawn opposite; otherwise only 0 < r <= 10 passes, so r = 0 is rejected.
bool Accepted(double r, NegativeRadii negative)
{
    if (negative == NegativeRadii::Mirror)
        return std::fabs(r) <= 10.0;
    return r > 0 && std::fabs(r) <= 10.0;
}

// The ray, the point and the corner text on the picture the run left bound.
void DrawTraceMarks(const TracePoint& point, const PlotRunInput& input, std::int32_t perDegree)
{
    const SchemeColours colours = ColoursOf(input.scheme);
    const PolarFrame frame = CurrentPolarFrame();
    // A negative accepted radius is marked at W + 180 degrees with its absolute value, e.g. R = -2
    // at 30 degrees marks 2 at 210.
    const bool opposite = point.drawn && point.radius < 0;
    const double angle = opposite ? point.degrees + 180.0 : point.degrees;
    // A point that is not drawn still gets its ray, pale and reaching the rim, so the current W
    // stays visible.
    const double reach = point.drawn ? std::fabs(point.radius) : frame.radiusAtRim;
    PlotSetLineWidth(1);
    PlotPen->color =
        point.drawn ? colours.foreground : BlendColor(colours.foreground, colours.background, 1, PaleRayWeight);
    PlotMoveTo(frame.radiusAtCenter, angle);
    PlotLineTo(reach, angle);
    FlushPendingPixel();
    if (point.drawn) {
        const PixelPoint at = MapPolar(static_cast<float>(reach), static_cast<float>(angle));
        const double dx = double(at.x) - frame.centerX;
        const double dy = double(at.y) - frame.centerY;
        PlotBrush->style = BrushStyle::Solid;
        // The dot is drawn only when the mapped point lies inside the plot's circle in pixels, so
        // a point past the rim shows only its ray.
        if (std::sqrt(dx * dx + dy * dy) <= frame.radiusPixels)
            DrawCircle(colours.curve, colours.curve, at.x, at.y, PointRadius * PixelScale);
    }
    PlotBackColor = colours.background;
    // The label is placed from the right edge of the area, LabelMargin scaled in from the top
    // right corner.
    DrawTextBox(colours.foreground, TraceLabel(point, perDegree), AreaLeft + AreaWidth - LabelMargin * PixelScale,
                AreaTop + LabelMargin * PixelScale + CharHeight / 2, -1);
}

} // namespace

std::size_t TraceFrameCount(double seconds)
{
    // NaN takes the default, and anything else, infinities included, is clamped. With 8 s that
    // gives 200 frames, 100 s becomes 30 s and 750 frames, and 0.5 s becomes 2 s and 50 frames.
    const double clamped =
        std::isnan(seconds) ? DefaultTraceSeconds : std::clamp(seconds, MinTraceSeconds, MaxTraceSeconds);
    return static_cast<std::size_t>(std::nearbyint(clamped * TraceFramesPerSecond));
}

TracePlan PlanTrace(const PlotRunInput& input, std::size_t frames)
{
    // PlanTrace sets ParamP and ParamQ below to read the range. The header promises they are as
    // before afterwards.
    const KeptParams kept;
    TracePlan plan;
    plan.input = input;
    // Zero frames is raised to one, so TraceIndex and ExportTrace always have a frame to draw.
    plan.frames = std::max<std::size_t>(frames, 1);
    // Without a given value, P comes from the parameter formula at 0, which may throw
    // ArithmeticFault. Storing it in the plan keeps every frame on the same P.
    ParamP = input.paramValue ? *input.paramValue : EvalFormula(input.param, 0);
    plan.input.paramValue = ParamP;
    ParamQ = input.paramQ;
    plan.range = LiveSampleRange(plan.input);
    return plan;
}

std::int64_t TraceIndex(const TracePlan& plan, std::size_t k)
{
    const std::int64_t first = plan.range.first;
    // A range whose last is below its first collapses to first, so every frame draws the same
    // index.
    const std::int64_t last = std::max(plan.range.last, first);
    if (plan.frames <= 1 || k + 1 >= plan.frames)
        return last;
    const long double share = static_cast<long double>(k) / static_cast<long double>(plan.frames - 1);
    // With first 0, last 360 and 5 frames, the indices are 0, 90, 180, 270 and 360.
    return first + static_cast<std::int64_t>(std::nearbyint(share * static_cast<long double>(last - first)));
}

std::string TraceLabel(const TracePoint& point, std::int32_t perDegree)
{
    // One decimal appears only when there is more than one sample per degree.
    const std::string w = FormatReal(0, perDegree > 1 ? 1 : 0, point.degrees);
    const std::string r = std::isfinite(point.radius) ? FormatReal(0, RadiusDecimals, point.radius) : NoNumber;
    return "W = " + w + DegreeSign + "  R = " + r;
}

TracePoint DrawTraceFrame(Bitmap& bitmap, const TracePlan& plan, std::size_t k, PlotRunWatch* watch)
{
    const KeptParams kept;
    const std::int64_t index = TraceIndex(plan, k);
    PlotRunInput input = plan.input;
    input.liveLastIndex = index;
    // liveLastIndex stops the live curve at this frame's sample. A fault thrown here leaves before
    // the marks, so no point is returned.
    RunPlotInto(bitmap, input, nullptr, watch);
    TracePoint point;
    point.degrees = static_cast<double>(SampleDegrees(index, plan.range.perDegree));
    point.radius = RadiusAt(plan, index);
    point.drawn = Accepted(point.radius, plan.range.negative);
    DrawTraceMarks(point, input, plan.range.perDegree);
    return point;
}

TraceExportReport ExportTrace(const TracePlan& plan, const std::string& path, const AnimationProgress& progress,
                              std::optional<AnimationFormat> format, const FrameSampleProgress& samples)
{
    TraceExportReport report;
    // Two pictures take turns: the one drawn, and the last good one that a faulted frame repeats.
    Bitmap pictures[2];
    Bitmap* drawing = &pictures[0];
    Bitmap* good = nullptr;
    std::size_t waiting = 0; // leading faulted frames, waiting for the first good picture
    std::unique_ptr<AnimationFile> file;
    for (std::size_t k = 0; k < plan.frames; ++k) {
        PlotRunWatch watch;
        watch.progress = samples;
        bool drawn = false;
        try {
            // The sample watch is passed only when a sample callback is given.
            DrawTraceFrame(*drawing, plan, k, samples ? &watch : nullptr);
            drawn = true;
        } catch (const PlotRunAbandoned&) {
            report.cancelled = true;
            return report;
        } catch (const ArithmeticFault& fault) {
            // Only the first fault's P, W and message are kept; faulted counts them all.
            if (report.faulted++ == 0) {
                report.firstFaultP = *plan.input.paramValue;
                report.firstFaultDegrees =
                    static_cast<double>(SampleDegrees(TraceIndex(plan, k), plan.range.perDegree));
                report.firstFault = fault.what();
            }
        }
        // After a good frame the roles swap, so the next frame draws into the other bitmap and a
        // fault there leaves good intact. Frame 0 drawn into pictures[0] makes good pictures[0]
        // and drawing pictures[1].
        if (drawn) {
            good = drawing;
            drawing = good == &pictures[0] ? &pictures[1] : &pictures[0];
        }
        if (!good) {
            ++waiting;
        } else {
            const PixelView view = ViewOf(*good);
            // The file opens lazily at the first good picture's size. If every frame faults,
            // nothing is opened, nothing is written and Finish is never called.
            if (!file) {
                file = OpenAnimationFile(path, view.width, view.height, TraceFrameMs, format);
                if (!file) {
                    report.failure = "unknown file format";
                    return report;
                }
            }
            // The good picture is written once for this frame plus once for each waiting leading
            // fault. With frames 0 and 1 faulting and 2 good, three copies go out; a later fault
            // repeats the last good one once.
            for (std::size_t i = 0; i <= waiting; ++i)
                file->AddFrame(view);
            waiting = 0;
        }
        // Progress is asked after each frame. A false return cancels, and the file is dropped
        // without Finish.
        if (progress && !progress(k + 1, plan.frames)) {
            report.cancelled = true;
            return report;
        }
    }
    // Finish runs only for an opened file, and its message becomes the report's failure.
    if (file)
        report.failure = file->Finish();
    return report;
}
