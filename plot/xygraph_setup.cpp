// xygraph set-up: binding the library to a canvas, the label font and the eight graph slots.
#include "plot/xygraph.h"

#include "plot/bitmap.h"

#include <algorithm>
#include <utility>

namespace {

// The label size before scaling: SetupPlotFont multiplies it by FontScale and PixelScale, so 8
// points at FontScale 1.5 and PixelScale 2 gives a font size of 24.
constexpr float LabelFontPoints = 8.0f;
constexpr const char* LabelFontName = "Verdana";

// One extent of a graph: percent pair put in order and clamped, then turned into pixels.
std::pair<std::int32_t, std::int32_t> PercentExtent(std::int32_t low, std::int32_t high, std::int32_t areaStart,
                                                    std::int32_t areaSize)
{
    // Percents given high-to-low are swapped first, so (80, 20) and (20, 80) give the same extent.
    // The clamps then keep the low end at or above 0 and the high end at or below 100.
    if (low > high)
        std::swap(low, high);
    low = std::max(low, 0);
    high = std::min(high, 100);
    const auto pixel = [&](std::int32_t percent) {
        // Example: 25 percent of an area 801 pixels wide starting at 10 is 200.25, which
        // RoundPixel makes 200, plus 10 gives 210.
        return RoundPixel(static_cast<long double>(percent) / 100 * areaSize) + areaStart;
    };
    return {pixel(low), pixel(high)};
}

} // namespace

void PlotBeginOnBitmap(Bitmap& bitmap, TColor backColor, TColor foreColor, float fontScale)
{
    // The bitmap's own width and height are passed in unscaled pixels; PlotBeginOnCanvas
    // multiplies them by PixelScale.
    PlotBeginOnCanvas(bitmap.GetCanvas(), bitmap.Width(), bitmap.Height(), backColor, foreColor, fontScale);
}

void PlotBeginOnCanvas(Canvas& canvas, std::int32_t width, std::int32_t height, TColor backColor, TColor foreColor,
                       float fontScale)
{
    // The one-time defaults run before PixelScale is used for AreaWidth and AreaHeight below.
    // Later calls leave PixelScale, AreaLeft and AreaTop as they are.
    if (FirstUse)
        PlotFirstUseInit();
    PlotCanvas = &canvas;
    // The pole shift is cleared on every begin, while the zoom is reset only on first use.
    PoleShiftX = 0;
    PoleShiftY = 0;
    AreaWidth = width * PixelScale;
    AreaHeight = height * PixelScale;
    // Runs last, because it draws the frame from the area fields and scales pen and font by
    // PixelScale, which must all be set by then.
    PlotInitCanvas(backColor, foreColor, true, fontScale);
}

void PlotFirstUseInit()
{
    ResetGraphZoom();
    // Clearing the flag here makes every later PlotBeginOnCanvas skip these defaults.
    FirstUse = false;
    PixelScale = 1;
    AreaLeft = 0;
    AreaTop = 0;
    StyleSetup();
}

void ResetGraphZoom()
{
    // Every slot, used or not, goes back to the full zoom range 0..1.
    for (GraphSettings& graph : Graphs) {
        graph.ZoomLow = 0.0;
        graph.ZoomHigh = 1.0;
    }
}

void PlotInitCanvas(TColor backColor, TColor foreColor, bool drawFrame, float fontScale)
{
    // The pointers are taken afresh from the current canvas, so they follow a canvas switched in
    // by PlotBeginOnCanvas.
    PlotPen = &PlotCanvas->Pen();
    PlotBrush = &PlotCanvas->Brush();
    PlotFont = &PlotCanvas->Font();

    PlotBackColor = backColor;
    // The defaults are kept apart from the current colours because PlotAddGraph restores the
    // current ones from them for each new graph.
    DefaultBackColor = backColor;
    PlotBrush->color = backColor;
    PlotBrush->style = BrushStyle::Solid;

    PlotForeColor = foreColor;
    DefaultForeColor = foreColor;
    PlotPen->color = foreColor;
    PlotPen->style = PenStyle::Solid;
    PlotPen->width = PixelScale;
    PlotPen->mode = PenMode::Copy;

    // Fills the area and puts the outline outside it: PixelScale pixels out, as far as the pen is
    // wide, so that a bitmap whose area starts at (0, 0) is only cleared at every scale.
    if (drawFrame) {
        const std::int32_t outside = PixelScale;
        PlotCanvas->Rectangle(AreaLeft - outside, AreaTop - outside, AreaLeft + AreaWidth + outside,
                              AreaTop + AreaHeight + outside);
    }

    // A font scale of 0 means the unscaled size 1; any other value is used as given.
    FontScale = fontScale == 0.0f ? 1.0f : fontScale;
    // Must follow the FontScale assignment, because the font size and the measured character cell
    // are derived from it.
    SetupPlotFont();

    for (GraphSettings& graph : Graphs)
        graph.GridSwitch = {4, 7, 4, 7};
    // No graph exists until PlotAddGraph, drawing stays off, and a pending pixel is dropped rather
    // than drawn.
    GraphCount = 0;
    CurrentGraph = 0;
    DrawEnabled = false;
    PendingPixel = false;

    RawPixelMode = true;
    PlotPen->color = PlotForeColor;
}

void SetupPlotFont()
{
    const float points = FontScale * LabelFontPoints;
    const float scaled = static_cast<float>(PixelScale) * points;
    PlotFont->size = RoundPixel(scaled);
    PlotFont->name = LabelFontName;
    // The width and height of the digit 0 in the new font are kept as the character cell.
    CharWidth = PlotCanvas->TextWidth("0");
    CharHeight = PlotCanvas->TextHeight("0");
}

void PlotAddGraph(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t leftMargin,
                  std::int32_t rightMargin, std::int32_t topMargin, std::int32_t bottomMargin)
{
    // With every slot taken, the call only marks the area invalid; CurrentGraph and the previous
    // graph's extent stay unchanged.
    if (GraphCount == MaxGraphs) {
        AreaValid = false;
        return;
    }
    // The previous graph's pending pixel is flushed before the current graph changes.
    FlushPendingPixel();
    ++GraphCount;
    // Graphs are numbered from 1, so the first call makes CurrentGraph 1.
    CurrentGraph = GraphCount;

    auto [x1, x2] = PercentExtent(left, right, AreaLeft, AreaWidth);
    auto [y1, y2] = PercentExtent(top, bottom, AreaTop, AreaHeight);
    // Margins are in unscaled pixels and move each edge inward. Example: 0..50 percent of a
    // 400-wide area at 0 gives 0..200, and margins 10 and 5 at PixelScale 2 leave 20..190, a width
    // of 170.
    x1 += leftMargin * PixelScale;
    x2 -= rightMargin * PixelScale;
    y1 += topMargin * PixelScale;
    y2 -= bottomMargin * PixelScale;
    PlotLeft = x1;
    PlotWidth = x2 - x1;
    // Rows grow downward, so the bottom edge is the larger row y2 and the height runs up from it.
    PlotBottom = y2;
    PlotHeight = y2 - y1;
    // Margins wider than the extent leave a zero or negative width or height, and the graph is
    // then marked unusable rather than clamped.
    AreaValid = PlotWidth > 0 && PlotHeight > 0;
    DrawEnabled = false;

    // Each new graph starts from the same drawing state: line width 1, solid pen and brush, copy
    // raster op, default colours and raw pixel coordinates.
    PlotSetLineWidth(1);
    PlotPen->style = PenStyle::Solid;
    PlotBrush->color = PlotBackColor;
    PlotBrush->style = BrushStyle::Solid;
    CoordMode = 0;
    PlotForeColor = DefaultForeColor;
    PlotBackColor = DefaultBackColor;
    PlotCanvas->SetROP2(RasterOpCopyPen);
    RawPixelMode = true;
}
