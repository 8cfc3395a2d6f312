// The plotting run: bitmap, polar grid and curve, rebuilt from the field texts every time.
// Owns the run's bitmap for the length of one run; reads and writes only ParamP and ParamQ of the
// interpreter and the plotting library's pen.
#include "plotting/plotrun.h"

#include "formula/evalfault.h"
#include "formula/fktint.h"
#include "numbers/pi.h"
#include "plot/bitmap.h"
#include "plot/canvas_pdf.h"
#include "plot/canvas_svg.h"
#include "plot/xycommon.h"
#include "plot/xygraph.h"
#include "plotting/legend.h"
#include "plotting/measure.h"
#include "plotting/runsurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace {

constexpr std::int32_t GraphMargin = 40;
constexpr float TurnedGrid = 90.0f;
// A curve is measured for fitting on a picture this wide and high: its radii do not depend on it.
constexpr int MeasureSide = 200;

// Counts the runs begun on this thread: a run that finds the count changed after its progress
// report knows that another run has bound the plotting library meanwhile.
thread_local std::uint64_t RunsBegun = 0;

// The curve's report to a watch: keeps the run's P and Q, and throws when the run is to end.
CurveReport ReportTo(PlotRunWatch& watch, std::uint64_t run)
{
    return [&watch, run](std::int64_t done, std::int64_t total) {
        const double p = ParamP;
        const double q = ParamQ;
        const bool goOn = watch.progress(done, total);
        ParamP = p;
        ParamQ = q;
        if (!goOn || RunsBegun != run)
            throw PlotRunAbandoned();
    };
}

// A field's value, with its notes when a watch wants them.
double EvalField(const std::string& text, std::vector<FormulaNote>* notes)
{
    return notes ? EvalFormulaNoted(text, 0, *notes) : EvalFormula(text, 0);
}

void ClearNotes(PlotRunWatch& watch)
{
    watch.notes.clear();
    watch.lowerNotes.clear();
    watch.upperNotes.clear();
    watch.paramNotes.clear();
    watch.extraFaults = 0;
    watch.extraFault.clear();
    watch.drawnFaulted = 0;
}

// What the run drew instead of a range that runs backwards, for the watch's reasons.
void NoteReplacedRange(RunReasons& reasons, const PlotRunInput& input, const SampleRange& range)
{
    reasons.rangeReplaced = true;
    reasons.typedLower = input.lower;
    reasons.typedUpper = input.upper;
    reasons.drawnFrom = static_cast<double>(SampleDegrees(range.first, range.perDegree));
    reasons.drawnTo = static_cast<double>(SampleDegrees(range.last, range.perDegree));
}

// The bounds of W, read with P set, as sample indices; a range that runs backwards spans a turn.
SampleRange ReadRange(const PlotRunInput& input, PlotRunWatch* watch)
{
    const double lower = EvalField(input.lower, watch ? &watch->lowerNotes : nullptr);
    double upper = EvalField(input.upper, watch ? &watch->upperNotes : nullptr);
    const bool replaced = !(upper >= lower);
    if (replaced)
        upper = lower + ReversedRangeSpan;
    const std::int32_t perDegree = SamplesPerDegree(input.step);
    const SampleRange range{SampleIndex(lower, perDegree), SampleIndex(upper, perDegree), perDegree, input.negative,
                            input.skipFaulted};
    if (watch && replaced)
        NoteReplacedRange(watch->reasons, input, range);
    return range;
}

// Half a pixel of the current polar frame as a radius: a point nearer the pole is drawn in it.
double PoleRadius()
{
    const PolarFrame frame = CurrentPolarFrame();
    return frame.radiusPixels > 0 ? std::fabs(frame.radiusAtRim - frame.radiusAtCenter) / frame.radiusPixels / 2 : 0.0;
}

// What the live curve's sinks learnt besides its picture.
struct LiveCurve {
    CurveTally tally;
    double largest = 0;
};

// The live curve into the picture, its samples into readBack and its numbers into the watch's
// measures when they are asked for; the numbers are kept also when a fault ends the curve.
LiveCurve DrawLiveCurve(const SamplingFormula& formula, const SampleRange& range, double paramUsed,
                        const PlotRunInput& input, PlotReadBack* readBack, PlotRunWatch* watch,
                        const CurveReport& report)
{
    CurvePicture picture;
    LiveCurve live;
    LargestDrawn fit;
    std::optional<SampleKeeper> keeper;
    if (readBack)
        keeper.emplace(readBack->samples, range);
    std::optional<CurveMeasurer> measurer;
    if (watch && watch->measures)
        measurer.emplace(range.perDegree);
    std::optional<ReasonTally> reasons;
    if (watch)
        reasons.emplace(watch->reasons, range.negative, PoleRadius(), RimRadius * input.zoomFactor);
    // Nested, so that the reasons take no room of their own among the sinks.
    SampleSinks tallies{&live.tally, reasons ? &*reasons : nullptr};
    SampleSinks sinks{&picture, &tallies, &fit, keeper ? &*keeper : nullptr, measurer ? &*measurer : nullptr};
    const auto finishMeasures = [&] {
        if (!measurer)
            return;
        const PolarFrame frame = CurrentPolarFrame();
        const double pixel =
            frame.radiusPixels > 0 ? std::fabs(frame.radiusAtRim - frame.radiusAtCenter) / frame.radiusPixels : 0.0;
        *watch->measures = measurer->Finish(pixel);
        watch->measures->param = paramUsed;
        watch->measures->firstIndex = range.first;
        watch->measures->lastIndex = range.last;
    };
    const FormulaNoting noting{watch ? &watch->notes : nullptr, &input.formula};
    try {
        DrawCurve(formula, range, sinks, report, &noting);
    } catch (const ArithmeticFault&) {
        finishMeasures();
        throw;
    }
    finishMeasures();
    live.largest = fit.radius;
    return live;
}

// The first faulted sample as a note (none for code 3, which INT and HEAVISIDE leave at every
// use, nor for code 1 when the formula has notes of its own that explain it).
void AddSampleFaultNote(PlotRunWatch& watch)
{
    const int code = watch.rejectCode;
    if (code == 0 || code == 3 || (code == 1 && !watch.notes.empty()))
        return;
    FormulaNote note;
    note.kind = NoteKind::SampleFault;
    note.value = watch.rejectDegrees;
    note.code = code;
    watch.notes.push_back(std::move(note));
}

// What the run drew, for its watch.
void Report(PlotRunWatch& watch, const LiveCurve& live, double extrasLargest, const PlotRunInput& input)
{
    watch.drawnPoints = live.tally.drawn;
    watch.drawnInside = live.tally.drawn > 0 && live.tally.smallestDrawn <= RimRadius * input.zoomFactor;
    watch.largestDrawn = std::max(live.largest, extrasLargest);
    watch.rejectCode = live.tally.rejectCode;
    watch.rejectDegrees = live.tally.rejectDegrees;
    DropNotesInsideTurnedWords(watch.notes);
    AddSampleFaultNote(watch);
}

// The operation that left the code of sample index, evaluated once more with the run's P and Q.
EvaluationFault FaultOfSample(const SamplingFormula& formula, std::int64_t index, std::int32_t perDegree, double param)
{
    const KeptParams kept;
    ParamP = param;
    ParamQ = 1.0;
    const double x = static_cast<double>(SampleDegrees(index, perDegree) * Pi / 180);
    return FaultOfEvaluation(formula.text, x);
}

// The faulted samples' notes with the operation that left the code: the first sample not drawn,
// then the samples drawn with a substitute value.
void AddFaultDetails(PlotRunWatch& watch, const LiveCurve& live, const SamplingFormula& formula,
                     const SampleRange& range, double param)
{
    const CurveTally& tally = live.tally;
    watch.drawnFaulted = tally.drawnFaulted;
    for (FormulaNote& note : watch.notes) {
        if (note.kind == NoteKind::SampleFault && IsSubstituteCode(tally.rejectCode))
            note.fault = FaultOfSample(formula, tally.rejectIndex, range.perDegree, param);
    }
    if (tally.drawnFaulted == 0)
        return;
    FormulaNote note;
    note.kind = NoteKind::DrawnDespiteFault;
    note.value = tally.drawnFaultFirst;
    note.lastValue = tally.drawnFaultLast;
    note.count = tally.drawnFaulted;
    note.code = tally.drawnFaultCode;
    note.fault = FaultOfSample(formula, tally.drawnFaultIndex, range.perDegree, param);
    watch.notes.push_back(std::move(note));
}

} // namespace

double DrawPlotRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input,
                   PlotReadBack* readBack, PlotRunWatch* watch)
{
    const std::uint64_t run = ++RunsBegun;
    PlotSetPixelScale(input.scale);
    const SchemeColours colours = ColoursOf(input.scheme);
    PlotBeginOnCanvas(canvas, width, height, colours.background, colours.foreground, 1.0f);
    // Half the width as the right extent in percent: clamped to 100 from 200 pixels on, so a picture
    // that wide or wider has the graph across its whole width, a narrower one in its left part.
    PlotAddGraph(0, width / 2, 0, 100, GraphMargin, GraphMargin, GraphMargin, GraphMargin);
    PlotShiftPole(input.poleShiftX, input.poleShiftY);
    const float rotation = input.rotateGrid ? TurnedGrid : 0.0f;
    PlotPolarGrid(colours.grid, 0, input.showGrid, 0.0f, static_cast<float>(RimRadius * input.zoomFactor), rotation);

    if (watch) {
        ClearNotes(*watch);
        watch->reasons = RunReasons();
    }
    // Translated once: the family draws it too.
    const auto formula =
        std::make_shared<const SamplingFormula>(AngleToX(input.formula, watch ? &watch->notes : nullptr));
    ParamP = input.paramValue ? *input.paramValue : EvalField(input.param, watch ? &watch->paramNotes : nullptr);
    const double paramUsed = ParamP;
    ParamQ = input.paramQ;
    SampleRange range = ReadRange(input, watch);
    if (input.liveLastIndex)
        range.last = std::min(range.last, *input.liveLastIndex);
    if (readBack) {
        readBack->frame = CurrentPolarFrame();
        readBack->scale = PixelScale;
    }
    const CurveReport report = watch && watch->progress ? ReportTo(*watch, run) : CurveReport();
    CurveReport liveReport = report;
    const bool extras = !input.pins.empty() || input.family.count > 0;
    double extrasLargest = 0;
    if (extras) {
        // The fields are read first, as without pins, so that a text naming P sees the same P.
        const double p = ParamP;
        const std::vector<ExtraCurve> curves = PlanExtraCurves(input, formula, watch);
        std::int64_t before = 0;
        for (const ExtraCurve& curve : curves)
            before += curve.Samples();
        const std::int64_t total = before + std::max<std::int64_t>(range.last - range.first + 1, 0);
        extrasLargest = DrawExtraCurves(curves, total, watch, report);
        if (report)
            liveReport = [report, before, total](std::int64_t done, std::int64_t) { report(before + done, total); };
        ParamP = p;
        ParamQ = input.paramQ;
    }
    PlotPen->color = colours.curve;
    PlotSetLineWidth(CurvePenWidth);
    const LiveCurve live = DrawLiveCurve(*formula, range, paramUsed, input, readBack, watch, liveReport);
    if (extras)
        DrawLegend(input, paramUsed, colours);
    if (watch) {
        Report(*watch, live, extrasLargest, input);
        AddFaultDetails(*watch, live, *formula, range, paramUsed);
    }
    return paramUsed;
}

double RunPlotInto(Bitmap& bitmap, const PlotRunInput& input, PlotReadBack* readBack, PlotRunWatch* watch)
{
    bitmap.SetSize(ScaledSide(input.width, input), ScaledSide(input.height, input));
    const std::int32_t scale = PictureScale(input);
    return DrawPlotRun(bitmap.GetCanvas(), bitmap.Width() / scale, bitmap.Height() / scale, input, readBack, watch);
}

std::int32_t PictureScale(const PlotRunInput& input)
{
    return std::clamp(input.scale, 1, MaxPixelScale);
}

std::int32_t ScaledSide(int side, const PlotRunInput& input)
{
    const std::int64_t scaled = std::int64_t(side) * PictureScale(input);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, 0, std::numeric_limits<std::int32_t>::max()));
}

std::string RunPlotSvg(const PlotRunInput& input, PlotRunWatch* watch)
{
    return VectorDocument<SvgCanvas>(input, [&](Canvas& canvas, std::int32_t width, std::int32_t height) {
        DrawPlotRun(canvas, width, height, input, nullptr, watch);
    });
}

std::string RunPlotPdf(const PlotRunInput& input, PlotRunWatch* watch)
{
    return VectorDocument<PdfCanvas>(input, [&](Canvas& canvas, std::int32_t width, std::int32_t height) {
        DrawPlotRun(canvas, width, height, input, nullptr, watch);
    });
}

PlotRunCheck CheckPlotRun(const PlotRunInput& input,
                          const std::function<bool(std::int64_t done, std::int64_t total)>& progress)
{
    PlotRunCheck check;
    check.watch.progress = progress;
    std::thread worker([&] {
        try {
            RunPlotSvg(input, &check.watch);
        } catch (const std::exception& fault) {
            check.fault = fault.what();
        }
    });
    worker.join();
    return check;
}

double LargestDrawnRadius(const PlotRunInput& input,
                          const std::function<bool(std::int64_t done, std::int64_t total)>& progress)
{
    const KeptParams kept;
    PlotRunInput measured = input;
    measured.width = MeasureSide;
    measured.height = MeasureSide;
    measured.scale = 1;
    // The radii drawn do not depend on where the pole is.
    measured.poleShiftX = 0;
    measured.poleShiftY = 0;
    Bitmap bitmap;
    PlotRunWatch watch;
    watch.progress = progress;
    RunPlotInto(bitmap, measured, nullptr, &watch);
    return watch.largestDrawn;
}
