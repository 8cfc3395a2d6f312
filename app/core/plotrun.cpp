// The plotting run: bitmap, polar grid and curve, rebuilt from the field texts every time.
// Owns the run's bitmap for the length of one run; reads and writes only ParamP and ParamQ of the
// interpreter and the plotting library's pen. Picture files are written through OutputFile.
#include "plotrun.h"

#include "canvas_svg.h"
#include "fktint.h"
#include "outputfile.h"
#include "png.h"
#include "xygraph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

constexpr TColor White = 16777215;
constexpr TColor Black = 0;
constexpr TColor GridRed = 255;
constexpr TColor CurveBlue = 16711680;
constexpr std::int32_t GraphMargin = 40;
constexpr long double RimRadius = 2.4L;
constexpr float TurnedGrid = 90.0f;
constexpr std::int32_t CurvePenWidth = 2;
constexpr long double ZoomStep = 1.1L;
// An empty range gets this many degrees past its lower bound.
constexpr double ReversedRangeSpan = 180.0;

std::int32_t PictureScale(const PlotRunInput& input)
{
    return std::clamp(input.scale, 1, MaxPixelScale);
}

// A side of the picture in pixels at the input's scale; the canvas cuts what it cannot hold.
std::int32_t ScaledSide(int side, const PlotRunInput& input)
{
    const std::int64_t scaled = std::int64_t(side) * PictureScale(input);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, 0, std::numeric_limits<std::int32_t>::max()));
}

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

} // namespace

void ReplaceChar(std::string& text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
}

double DrawPlotRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input,
                   PlotReadBack* readBack, PlotRunWatch* watch)
{
    const std::uint64_t run = ++RunsBegun;
    PlotSetPixelScale(input.scale);
    PlotBeginOnCanvas(canvas, width, height, White, Black, 1.0f);
    // Half the width as the right extent in percent: clamped to 100 from 200 pixels on, so a picture
    // that wide or wider has the graph across its whole width, a narrower one in its left part.
    PlotAddGraph(0, width / 2, 0, 100, GraphMargin, GraphMargin, GraphMargin, GraphMargin);
    const float rotation = input.rotateGrid ? TurnedGrid : 0.0f;
    PlotPolarGrid(GridRed, 0, input.showGrid, 0.0f, static_cast<float>(RimRadius * input.zoomFactor), rotation);
    PlotPen->color = CurveBlue;
    PlotSetLineWidth(CurvePenWidth);

    std::string formula = input.formula;
    ReplaceChar(formula, 'W', 'X');
    ParamP = input.paramValue ? *input.paramValue : EvalFormula(input.param, 0);
    const double paramUsed = ParamP;
    ParamQ = 1.0;
    const double lower = EvalFormula(input.lower, 0);
    double upper = EvalFormula(input.upper, 0);
    if (!(upper >= lower))
        upper = lower + ReversedRangeSpan;
    const std::int32_t perDegree = SamplesPerDegree(input.step);
    const std::int64_t first = SampleIndex(lower, perDegree);
    const std::int64_t last = SampleIndex(upper, perDegree);
    if (readBack) {
        readBack->frame = CurrentPolarFrame();
        readBack->scale = PixelScale;
    }
    CurveTally tally;
    const CurveReport report = watch && watch->progress ? ReportTo(*watch, run) : CurveReport();
    DrawCurve(formula, first, last, perDegree, input.negative, readBack ? &readBack->samples : nullptr, &tally, report);
    if (watch) {
        watch->drawnPoints = tally.drawn;
        watch->rejectCode = tally.rejectCode;
    }
    return paramUsed;
}

double RunPlotInto(Bitmap& bitmap, const PlotRunInput& input, PlotReadBack* readBack, PlotRunWatch* watch)
{
    bitmap.SetSize(ScaledSide(input.width, input), ScaledSide(input.height, input));
    const std::int32_t scale = PictureScale(input);
    return DrawPlotRun(bitmap.GetCanvas(), bitmap.Width() / scale, bitmap.Height() / scale, input, readBack, watch);
}

std::string RunPlotSvg(const PlotRunInput& input, PlotRunWatch* watch)
{
    // The formula operator ";" may write P during the run; the caller's P and Q come back whatever happens.
    struct KeptParams {
        double p = ParamP;
        double q = ParamQ;
        ~KeptParams()
        {
            ParamP = p;
            ParamQ = q;
        }
    } kept;
    SvgCanvas canvas(ScaledSide(input.width, input), ScaledSide(input.height, input));
    const std::int32_t scale = PictureScale(input);
    DrawPlotRun(canvas, canvas.Width() / scale, canvas.Height() / scale, input, nullptr, watch);
    return canvas.Document();
}

bool IsSvgPath(const std::string& path)
{
    constexpr std::string_view ending = ".svg";
    if (path.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string WritePng(const std::string& path, const Bitmap& picture)
{
    const std::string png = EncodePng(ViewOf(picture));
    if (png.empty())
        return "The picture could not be encoded as PNG";
    return WriteOutputFile(path, png, SyncToDisk::WhenReplacing);
}

std::string WriteSvg(const std::string& path, const std::string& document)
{
    return WriteOutputFile(path, document, SyncToDisk::WhenReplacing);
}

double ZoomInStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor / ZoomStep);
}

double ZoomOutStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor * ZoomStep);
}
