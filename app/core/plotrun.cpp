// The plotting run: bitmap, polar grid and curve, rebuilt from the field texts every time.
// Owns the run's bitmap for the length of one run; reads and writes only ParamP and ParamQ of the
// interpreter and the plotting library's pen. Picture files are written through OutputFile.
#include "plotrun.h"

#include "canvas_svg.h"
#include "fktint.h"
#include "outputfile.h"
#include "xygraph.h"

#include <QBuffer>
#include <QImageWriter>
#include <QList>
#include <algorithm>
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
constexpr long double Pi = 3.141592653589793238462643383279502884L;
// Only radii in (0, MaxRadius] are drawn; anything else breaks the line.
constexpr double MaxRadius = 10.0;
// An empty range gets this many degrees past its lower bound.
constexpr double ReversedRangeSpan = 180.0;

// An angle bound as a whole degree, an exact half to the even one. Bounds beyond the 32-bit range
// are clamped to it; a bound that is not a number cannot be rounded (an invalid operation).
std::int64_t WholeDegree(double bound)
{
    if (std::isnan(bound))
        throw ArithmeticFault("Invalid floating point operation");
    constexpr auto lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int64_t>(std::clamp(std::nearbyint(bound), lowest, highest));
}

// Qt's PNG writer maps the qualities 80 to 89 to zlib's fastest level: a picture of large plain
// areas is written several times faster for a file a little larger.
constexpr int PngQuality = 89;
constexpr int MaxPaletteColours = 256;

// The picture as an 8-bit palette image when it has at most 256 colours (a plotting run draws a
// handful): the same pixels in a quarter of the bytes to compress. Any other picture as it is.
QImage PaletteImage(const QImage& picture)
{
    if (picture.format() != QImage::Format_RGB32)
        return picture;
    QImage indexed(picture.size(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* indices = indexed.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Runs of one colour are the rule: the index of the pixel before is tried first.
            if (x > 0 && row[x] == row[x - 1]) {
                indices[x] = indices[x - 1];
                continue;
            }
            qsizetype index = colours.indexOf(row[x]);
            if (index < 0) {
                if (colours.size() == MaxPaletteColours)
                    return picture;
                index = colours.size();
                colours.append(row[x]);
            }
            indices[x] = uchar(index);
        }
    }
    indexed.setColorTable(colours);
    return indexed;
}

// Counts the runs begun on this thread: a run that finds the count changed after its progress
// report knows that another run has bound the plotting library meanwhile.
thread_local std::uint64_t RunsBegun = 0;

// Reports progress to the watch, keeping the run's P and Q; throws when the run is to end.
void ReportProgress(PlotRunWatch& watch, std::int64_t done, std::int64_t total, std::uint64_t run)
{
    const double p = ParamP;
    const double q = ParamQ;
    const bool goOn = watch.progress(done, total);
    ParamP = p;
    ParamQ = q;
    if (!goOn || RunsBegun != run)
        throw PlotRunAbandoned();
}

} // namespace

void ReplaceChar(std::string& text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
}

double DrawPlotRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input,
                   PlotRunWatch* watch)
{
    const std::uint64_t run = ++RunsBegun;
    PlotBeginOnCanvas(canvas, width, height, White, Black, 1.0f);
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
    const std::int64_t first = WholeDegree(lower);
    const std::int64_t last = WholeDegree(upper);

    const std::int64_t total = std::max<std::int64_t>(last - first + 1, 0);
    std::int64_t drawn = 0;
    std::uint8_t rejectCode = 0;
    bool penUp = true;
    for (std::int64_t w = first; w <= last; ++w) {
        const auto x = static_cast<double>(w * Pi / 180);
        const double r = EvalFormula(formula, x);
        if (r > 0 && std::fabs(r) <= MaxRadius) {
            if (penUp)
                PlotMoveTo(r, static_cast<double>(w));
            else
                PlotLineTo(r, static_cast<double>(w));
            penUp = false;
            ++drawn;
        } else {
            penUp = true;
            if (rejectCode == 0)
                rejectCode = FormulaError;
        }
        const std::int64_t done = w - first + 1;
        if (watch && watch->progress && done % PlotRunProgressSamples == 0)
            ReportProgress(*watch, done, total, run);
    }
    if (watch) {
        watch->drawnPoints = drawn;
        watch->rejectCode = rejectCode;
    }
    return paramUsed;
}

QImage RunPlot(const PlotRunInput& input, double* paramUsed, PlotRunWatch* watch)
{
    Bitmap bitmap;
    bitmap.SetSize(input.width, input.height);
    const double used = DrawPlotRun(bitmap.GetCanvas(), bitmap.Width(), bitmap.Height(), input, watch);
    if (paramUsed)
        *paramUsed = used;
    // The bitmap is released here; its pixels go on as the picture, without a copy.
    return bitmap.TakeImage();
}

std::string RunPlotSvg(const PlotRunInput& input)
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
    SvgCanvas canvas(input.width, input.height);
    DrawPlotRun(canvas, canvas.Width(), canvas.Height(), input);
    return canvas.Document();
}

bool IsSvgPath(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

QString WritePng(const QString& path, const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(PngQuality);
    if (!writer.write(PaletteImage(picture)))
        return writer.errorString();
    return QString::fromStdString(WriteOutputFile(path.toStdString(), std::string_view(bytes.constData(), bytes.size())));
}

QString WriteSvg(const QString& path, const std::string& document)
{
    return QString::fromStdString(WriteOutputFile(path.toStdString(), document));
}

double ZoomInStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor / ZoomStep);
}

double ZoomOutStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor * ZoomStep);
}
