// R over W: the Cartesian graph of a run's samples. The curves are evaluated twice, once for the
// extent of R and once to draw, so that no run has to keep its samples.
#include "plotting/cartesian.h"

#include "formula/fktint.h"
#include "plot/bitmap.h"
#include "plot/canvas_pdf.h"
#include "plot/canvas_svg.h"
#include "plot/xycommon.h"
#include "plot/xygraph.h"
#include "plotting/anglereading.h"
#include "plotting/extracurves.h"
#include "plotting/legend.h"
#include "plotting/palette.h"
#include "plotting/runsurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The accept rule's bound (curvesampling.cpp): only radii up to it are drawn.
constexpr double AcceptedRadius = 10.0;
// The graph reaches this share of its span beyond the samples' extent.
constexpr double Padding = 0.05;
// A graph whose samples lie on one value spans this much.
constexpr double FlatSpan = 1.0;
// Half the span of W around a range of one sample.
constexpr double LoneSampleSpan = 0.5;
// Weights of the curve colour against the background: rejected samples, the accepted band and
// its upper edge; of the grid colour against the background: the tick lines.
constexpr std::int32_t PaleWeight = 2;
constexpr std::int32_t BandWeight = 11;
constexpr std::int32_t BandEdgeWeight = 4;
constexpr std::int32_t TickLineWeight = 5;
// Margins in label characters, the length of a fault mark in pixels before the pixel scale.
constexpr std::int32_t LeftMarginChars = 8;
constexpr std::int32_t RightMarginChars = 3;
constexpr std::int32_t TickSpacingChars = 8;
constexpr std::int32_t FaultMark = 6;
constexpr const char* DegreeSign = "\xB0";

double EvalField(const std::string& text, std::vector<FormulaNote>* notes)
{
    return notes ? EvalFormulaNoted(text, 0, *notes) : EvalFormula(text, 0);
}

// The smallest and largest finite R of the samples, cut to CartesianLargestShown.
struct RadiusExtent final : SampleSink {
    double low = 0;
    double high = 0;
    bool any = false;
    void Take(const SampleSeries& series) override
    {
        for (std::size_t i = 0; i < series.count; ++i) {
            if (!std::isfinite(series.radii[i]))
                continue;
            const double r = std::clamp(series.radii[i], -CartesianLargestShown, CartesianLargestShown);
            low = any ? std::min(low, r) : r;
            high = any ? std::max(high, r) : r;
            any = true;
        }
    }
};

// A curve of the graph: a line between neighbouring samples with a finite R, in the curve's
// colour where both are accepted and pale where either is rejected; a faulted sample (an
// outcome code or no finite R) gets a mark rising from the lower edge when marks are asked for.
class CartesianCurve final : public SampleSink {
public:
    CartesianCurve(const CartesianFrame& frame, TColor colour, TColor pale, TColor fault, bool marks)
        : frame_(frame), colour_(colour), pale_(pale), fault_(fault), marks_(marks)
    {
    }

    void Take(const SampleSeries& series) override
    {
        for (std::size_t i = 0; i < series.count; ++i) {
            const double r = series.radii[i];
            const bool finite = std::isfinite(r);
            const std::int32_t x = CartesianX(frame_, series.degrees[i]);
            if (marks_ && !series.drawn[i] && (series.codes[i] != 0 || !finite))
                Mark(x);
            if (!finite) {
                down_ = false;
                continue;
            }
            const std::int32_t y = CartesianY(frame_, r);
            if (down_) {
                FlushPendingPixel();
                PlotPen->color = series.drawn[i] && lastDrawn_ ? colour_ : pale_;
                PenX = lastX_;
                PenY = lastY_;
                ClipSegment(x, y);
            }
            down_ = true;
            lastDrawn_ = series.drawn[i];
            lastX_ = x;
            lastY_ = y;
        }
    }

private:
    void Mark(std::int32_t x)
    {
        if (x < frame_.left || x > frame_.left + frame_.width)
            return;
        const std::int32_t bottom = frame_.top + frame_.height;
        const std::int32_t width = PlotPen->width;
        const TColor colour = PlotPen->color;
        PlotPen->width = PixelScale;
        DrawLine(fault_, x, bottom, x, bottom - FaultMark * PixelScale);
        PlotPen->width = width;
        PlotPen->color = colour;
    }

    const CartesianFrame& frame_;
    TColor colour_;
    TColor pale_;
    TColor fault_;
    bool marks_;
    bool down_ = false;
    bool lastDrawn_ = false;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
};

// The pins and family, with the sinks handed to each in turn; a curve that faults ends there.
template <class MakeSink>
void ForEachExtra(const std::vector<ExtraCurve>& curves, PlotRunWatch* watch, MakeSink makeSink)
{
    for (const ExtraCurve& curve : curves) {
        ParamP = curve.param;
        ParamQ = curve.paramQ;
        auto&& sink = makeSink(curve);
        try {
            DrawCurve(*curve.formula, {curve.first, curve.last, curve.perDegree, curve.negative, curve.skipFaulted},
                      sink);
        } catch (const ArithmeticFault& fault) {
            if (watch && watch->extraFaults++ == 0)
                watch->extraFault = fault.what();
        }
    }
}

// The values of the graph's edges: the range's W across, R from its samples' extent (0 always
// inside), a little room beyond.
void FrameValues(CartesianFrame& frame, const SampleRange& range, const RadiusExtent& extent)
{
    const auto first = static_cast<double>(SampleDegrees(range.first, range.perDegree));
    const auto last = static_cast<double>(SampleDegrees(std::max(range.last, range.first), range.perDegree));
    frame.degreesLeft = first < last ? first : first - LoneSampleSpan;
    frame.degreesRight = first < last ? last : first + LoneSampleSpan;
    double low = extent.any ? std::min(extent.low, 0.0) : 0.0;
    double high = extent.any ? std::max(extent.high, 0.0) : 0.0;
    if (!(high > low))
        high = low + FlatSpan;
    const double room = (high - low) * Padding;
    frame.radiusBottom = low - room;
    frame.radiusTop = high + room;
}

// Tick values: the multiples of a 1-2-5 step over low..high at least spacing pixels apart.
template <class Tick>
void ForEachTick(double low, double high, std::int32_t pixels, std::int32_t spacing, Tick tick)
{
    if (!(high > low) || pixels < 1)
        return;
    const AxisScale scale = NiceScale(low, high, pixels, std::max(spacing, 1));
    const double step = scale.step;
    if (!(step > 0))
        return;
    const auto decimals = std::max<std::int32_t>(scale.exponent, 0);
    for (double k = std::ceil(low / step); k * step <= high; ++k)
        tick(k * step, FormatTickValue(k * step, decimals));
}

void FillBox(TColor colour, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    PlotSetLineWidth(1);
    FillPolygon(colour, colour, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

// The band of accepted radii, the tick lines and their labels, the axis titles, the frame.
void DrawAxes(const CartesianFrame& frame, const PlotRunInput& input, const SchemeColours& colours)
{
    const std::int32_t left = frame.left;
    const std::int32_t right = frame.left + frame.width;
    const std::int32_t top = frame.top;
    const std::int32_t bottom = frame.top + frame.height;
    const double bandLow = input.negative == NegativeRadii::Mirror ? -AcceptedRadius : 0.0;
    const double bandFrom = std::max(bandLow, frame.radiusBottom);
    const double bandTo = std::min(AcceptedRadius, frame.radiusTop);
    if (bandTo > bandFrom) {
        const TColor band = BlendColor(colours.curve, colours.background, 1, BandWeight);
        FillBox(band, left, CartesianY(frame, bandTo), right, CartesianY(frame, bandFrom));
        if (AcceptedRadius <= frame.radiusTop) {
            const TColor edge = BlendColor(colours.curve, colours.background, 1, BandEdgeWeight);
            DrawLine(edge, left, CartesianY(frame, AcceptedRadius), right, CartesianY(frame, AcceptedRadius));
        }
    }
    PlotSetLineWidth(1);
    const TColor tickLine = BlendColor(colours.grid, colours.background, 1, TickLineWeight);
    const std::int32_t gap = CharWidth / 2;
    if (input.showGrid) {
        ForEachTick(frame.radiusBottom, frame.radiusTop, frame.height, 3 * CharHeight,
                    [&](double r, const std::string& label) {
                        const std::int32_t y = CartesianY(frame, r);
                        DrawLine(r == 0 ? colours.grid : tickLine, left, y, right, y);
                        DrawTextAt(colours.grid, label, left - gap, y, -1, 0);
                    });
        ForEachTick(frame.degreesLeft, frame.degreesRight, frame.width, TickSpacingChars * CharWidth,
                    [&](double w, const std::string& label) {
                        const std::int32_t x = CartesianX(frame, w);
                        DrawLine(tickLine, x, top, x, bottom);
                        DrawTextAt(colours.grid, label + DegreeSign, x, bottom + gap, 0, 1);
                    });
    }
    DrawTextAt(colours.grid, "R", left - gap, top - gap, -1, -1);
    DrawTextAt(colours.grid, "W", right, bottom + gap + CharHeight, -1, 1);
    DrawShape(colours.grid, -1, {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

// The legend laid out as the polar picture's, in the graph's top left corner: its drawing area
// is the graph for that while, and no ring of angle labels narrows it.
void DrawCartesianLegend(const CartesianFrame& frame, const PlotRunInput& input, double paramUsed,
                         const SchemeColours& colours)
{
    const std::int32_t area[] = {AreaLeft, AreaTop, AreaWidth, AreaHeight};
    const std::int32_t polar[] = {CenterX, CenterY, RadiusPixels};
    AreaLeft = frame.left;
    AreaTop = frame.top;
    AreaWidth = frame.width;
    AreaHeight = frame.height;
    CenterY = std::numeric_limits<std::int32_t>::max() / 2;
    RadiusPixels = 0;
    DrawLegend(input, paramUsed, colours);
    AreaLeft = area[0];
    AreaTop = area[1];
    AreaWidth = area[2];
    AreaHeight = area[3];
    CenterX = polar[0];
    CenterY = polar[1];
    RadiusPixels = polar[2];
}

CurveReport ReportTo(PlotRunWatch* watch)
{
    if (!watch || !watch->progress)
        return {};
    return [watch](std::int64_t done, std::int64_t total) {
        const double p = ParamP;
        const double q = ParamQ;
        const bool goOn = watch->progress(done, total);
        ParamP = p;
        ParamQ = q;
        if (!goOn)
            throw PlotRunAbandoned();
    };
}

} // namespace

std::int32_t CartesianX(const CartesianFrame& frame, double degrees)
{
    const long double span = static_cast<long double>(frame.degreesRight) - frame.degreesLeft;
    return RoundPixel(frame.left + (degrees - static_cast<long double>(frame.degreesLeft)) / span * frame.width);
}

double CartesianDegrees(const CartesianFrame& frame, double x)
{
    const long double span = static_cast<long double>(frame.degreesRight) - frame.degreesLeft;
    return static_cast<double>(frame.degreesLeft + (x - static_cast<long double>(frame.left)) / frame.width * span);
}

std::int32_t CartesianY(const CartesianFrame& frame, double radius)
{
    const long double span = static_cast<long double>(frame.radiusTop) - frame.radiusBottom;
    return RoundPixel(frame.top + (frame.radiusTop - static_cast<long double>(radius)) / span * frame.height);
}

double CartesianRadius(const CartesianFrame& frame, double y)
{
    const long double span = static_cast<long double>(frame.radiusTop) - frame.radiusBottom;
    return static_cast<double>(frame.radiusTop - (y - static_cast<long double>(frame.top)) / frame.height * span);
}

SampleRange LiveSampleRange(const PlotRunInput& input, PlotRunWatch* watch)
{
    const double lower = EvalField(input.lower, watch ? &watch->lowerNotes : nullptr);
    double upper = EvalField(input.upper, watch ? &watch->upperNotes : nullptr);
    if (!(upper >= lower))
        upper = lower + ReversedRangeSpan;
    const std::int32_t perDegree = SamplesPerDegree(input.step);
    return {SampleIndex(lower, perDegree), SampleIndex(upper, perDegree), perDegree, input.negative, input.skipFaulted};
}

double DrawCartesianRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input,
                        CartesianFrame* frameOut, PlotRunWatch* watch)
{
    PlotSetPixelScale(input.scale);
    const SchemeColours colours = ColoursOf(input.scheme);
    PlotBeginOnCanvas(canvas, width, height, colours.background, colours.foreground, 1.0f);
    PlotAddGraph(0, 100, 0, 100, 0, 0, 0, 0);

    if (watch) {
        watch->notes.clear();
        watch->lowerNotes.clear();
        watch->upperNotes.clear();
        watch->paramNotes.clear();
        watch->extraFaults = 0;
        watch->extraFault.clear();
    }
    const auto formula =
        std::make_shared<const SamplingFormula>(AngleToX(input.formula, watch ? &watch->notes : nullptr));
    ParamP = input.paramValue ? *input.paramValue : EvalField(input.param, watch ? &watch->paramNotes : nullptr);
    const double paramUsed = ParamP;
    ParamQ = input.paramQ;
    const SampleRange range = LiveSampleRange(input, watch);
    const bool extras = !input.pins.empty() || input.family.count > 0;
    const std::vector<ExtraCurve> curves = extras ? PlanExtraCurves(input, formula, watch) : std::vector<ExtraCurve>();
    const CurveReport report = ReportTo(watch);

    // The first pass: how far R reaches, of every curve.
    RadiusExtent extent;
    ForEachExtra(curves, nullptr, [&](const ExtraCurve&) -> SampleSink& { return extent; });
    ParamP = paramUsed;
    ParamQ = input.paramQ;
    try {
        DrawCurve(*formula, range, extent, report);
    } catch (const ArithmeticFault&) {
        // The second pass meets it at the same sample and draws what comes before.
    }

    CartesianFrame frame;
    frame.left = AreaLeft + LeftMarginChars * CharWidth;
    frame.top = AreaTop + 2 * CharHeight;
    frame.width = std::max(AreaWidth - (LeftMarginChars + RightMarginChars) * CharWidth, 1);
    frame.height = std::max(AreaHeight - 5 * CharHeight, 1);
    FrameValues(frame, range, extent);
    // The library's clipping rectangle is the graph.
    PlotLeft = frame.left;
    PlotWidth = frame.width;
    PlotBottom = frame.top + frame.height;
    PlotHeight = frame.height;
    if (frameOut)
        *frameOut = frame;

    DrawAxes(frame, input, colours);
    ForEachExtra(curves, watch, [&](const ExtraCurve& curve) {
        PlotSetLineWidth(curve.penWidth);
        return CartesianCurve(frame, curve.colour, BlendColor(curve.colour, colours.background, 1, PaleWeight),
                              colours.grid, false);
    });
    ParamP = paramUsed;
    ParamQ = input.paramQ;
    PlotSetLineWidth(CurvePenWidth);
    CartesianCurve live(frame, colours.curve, BlendColor(colours.curve, colours.background, 1, PaleWeight),
                        colours.grid, true);
    CurveTally tally;
    SampleSinks sinks{&live, &tally};
    const FormulaNoting noting{watch ? &watch->notes : nullptr, &input.formula};
    const auto finish = [&] {
        FlushPendingPixel();
        if (!watch)
            return;
        DropNotesInsideTurnedWords(watch->notes);
        watch->drawnPoints = tally.drawn;
        watch->drawnInside = tally.drawn > 0;
        watch->rejectCode = tally.rejectCode;
        watch->rejectDegrees = tally.rejectDegrees;
    };
    try {
        DrawCurve(*formula, range, sinks, report, &noting);
    } catch (const ArithmeticFault&) {
        finish();
        throw;
    }
    finish();
    if (extras)
        DrawCartesianLegend(frame, input, paramUsed, colours);
    return paramUsed;
}

double RunCartesianInto(Bitmap& bitmap, const PlotRunInput& input, CartesianFrame* frame, PlotRunWatch* watch)
{
    bitmap.SetSize(ScaledSide(input.width, input), ScaledSide(input.height, input));
    const std::int32_t scale = PictureScale(input);
    return DrawCartesianRun(bitmap.GetCanvas(), bitmap.Width() / scale, bitmap.Height() / scale, input, frame, watch);
}

std::string RunCartesianSvg(const PlotRunInput& input, PlotRunWatch* watch)
{
    return VectorDocument<SvgCanvas>(input, [&](Canvas& canvas, std::int32_t width, std::int32_t height) {
        DrawCartesianRun(canvas, width, height, input, nullptr, watch);
    });
}

std::string RunCartesianPdf(const PlotRunInput& input, PlotRunWatch* watch)
{
    return VectorDocument<PdfCanvas>(input, [&](Canvas& canvas, std::int32_t width, std::int32_t height) {
        DrawCartesianRun(canvas, width, height, input, nullptr, watch);
    });
}
