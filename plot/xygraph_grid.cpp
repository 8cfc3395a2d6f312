// xygraph grid: turns the current graph polar and draws its grid of rings, radial lines and labels.
#include "plot/xygraph.h"

#include "plot/fixedpoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float FullTurn = 360.0f;

// Style keys read by the grid.
constexpr std::int32_t StyleRingSpacing = 60;   // least ring spacing, in label heights
constexpr std::int32_t StyleFineStart = 62;     // factor on a ring's radius for the fine radial lines
constexpr std::int32_t StyleTick15Length = 63;  // 15-degree rim ticks, in label widths
constexpr std::int32_t StyleTick5Fraction = 64; // 5-degree ticks, as a fraction of the 15-degree ones

// Fine radial lines start at the first ring farther out than this many pixels.
constexpr std::int32_t Fine15MinRadius = 15;
constexpr std::int32_t Fine5MinRadius = 40;
// The 15-degree lines carry labels only on circles wider than this many label widths.
constexpr std::int32_t Fine15LabelWidths = 12;

// Working values of one PlotPolarGrid call.
struct GridPass {
    TColor grid;
    TColor light;
    TColor lighter;
    bool distinct;     // the grid colour differs from the background: the grid is drawn
    bool majorCircles; // S3: rings as circles, else short ticks on the upward axis
    bool minorCircles; // S4: the same for the rings between them
    bool fullLines15;  // S1: 15-degree lines from a ring to the rim, else rim ticks
    bool fullLines5;   // S2: the same for the 5-degree lines
    bool pending15 = true;
    bool pending5 = true;
};

// The 15- and 5-degree lines (those not on a 45-degree line), each set once per grid, at the first
// ring far enough out that they do not crowd the centre.
void DrawFineSpokes(GridPass& pass, std::int32_t r)
{
    const std::int32_t rim = RadiusPixels;
    const std::int32_t length15 = RoundPixel(StyleValue(StyleTick15Length) * static_cast<long double>(CharWidth));
    const long double ringReach = StyleValue(StyleFineStart) * static_cast<long double>(r);
    if (Fine15MinRadius * PixelScale < ringReach && pass.pending15) {
        pass.pending15 = false;
        const bool labelled = Fine15LabelWidths * CharWidth < rim;
        for (std::int32_t i = 0; i < 24; ++i) {
            if (i % 3 == 0)
                continue;
            const std::string label = labelled ? std::to_string(15 * i) : std::string();
            if (pass.fullLines15)
                DrawSpoke(pass.light, pass.grid, r, rim, float(15 * i), label);
            else
                DrawSpoke(pass.grid, pass.grid, rim - length15 - 1, rim, float(15 * i), label);
        }
    }
    const std::int32_t length5 = RoundPixel(StyleValue(StyleTick5Fraction) * static_cast<long double>(length15));
    if (Fine5MinRadius * PixelScale < ringReach && pass.pending5) {
        pass.pending5 = false;
        for (std::int32_t i = 0; i < 72; ++i) {
            if (i % 3 == 0)
                continue;
            if (pass.fullLines5)
                DrawSpoke(pass.lighter, pass.grid, r, rim, float(5 * i), std::string());
            else
                DrawSpoke(pass.light, pass.grid, rim - length5 - 1, rim, float(5 * i), std::string());
        }
    }
}

// Step 1: the pole at the centre of the plot rectangle (moved by the pole shift), the rim as far as
// its nearer edge, the angles turned by rotation. False when the rim has no radius.
bool PlacePolarFrame(float rotation)
{
    CenterX = PlotWidth / 2 + PlotLeft + PoleShiftX * PixelScale;
    CenterY = PlotBottom - PlotHeight / 2 + PoleShiftY * PixelScale;
    RadiusPixels = std::min(PlotWidth / 2, PlotHeight / 2);
    AngleOffset = rotation;
    return RadiusPixels != 0;
}

// Step 2: the values at the pole and at the rim, lo..hi narrowed to the graph's zoom range.
void SetFrameRadii(float lo, float hi, const GraphSettings& graph)
{
    RadiusAtCenter = static_cast<double>(lo + (static_cast<long double>(hi) - lo) * graph.ZoomLow);
    RadiusAtRim = static_cast<double>(lo + (static_cast<long double>(hi) - lo) * graph.ZoomHigh);
}

// Step 3: which grid elements are drawn, and in which colours. A grid colour equal to the
// background draws no grid; the pen then takes the foreground colour.
GridPass ChooseGridStyle(TColor gridColor, bool showGrid, const GraphSettings& graph)
{
    GridPass pass;
    pass.fullLines5 = graph.GridSwitch[1] >= 0 && showGrid;
    pass.fullLines15 = (graph.GridSwitch[0] >= 0 && showGrid) || pass.fullLines5;
    pass.minorCircles = graph.GridSwitch[3] >= 0 && showGrid;
    pass.majorCircles = (graph.GridSwitch[2] >= 0 && showGrid) || pass.minorCircles;
    pass.distinct = ColorToRGB(gridColor) != ColorToRGB(PlotBackColor);
    pass.grid = pass.distinct ? gridColor : PlotForeColor;
    pass.light = BlendColor(pass.grid, PlotBackColor, 1, 1);
    pass.lighter = BlendColor(pass.grid, PlotBackColor, 1, 3);
    return pass;
}

// Step 4: the ring step, with at least two rings and label heights between them.
AxisScale RingScale()
{
    const std::int32_t minSpacing = RoundPixel(StyleValue(StyleRingSpacing) * static_cast<long double>(CharHeight));
    return NiceScale(RadiusAtCenter, RadiusAtRim, RadiusPixels, minSpacing);
}

// Step 5: each ring as a circle or a tick, the rings between them, and the fine radial lines from
// the first ring far enough out.
void DrawRings(GridPass& pass, const AxisScale& scale)
{
    const std::int32_t rim = RadiusPixels;
    const std::int32_t subCount = RoundPixel(static_cast<long double>(scale.step) / scale.subStep);
    if (!pass.majorCircles)
        DrawLine(pass.light, CenterX, CenterY, CenterX, CenterY - rim - 1);
    ForEachRing(RadiusAtCenter, RadiusAtRim, rim, scale.step, [&](float v, std::int32_t r) {
        if (r > 0) {
            if (pass.majorCircles)
                DrawCircle(pass.grid, -1, CenterX, CenterY, r);
            else
                DrawLine(pass.grid, CenterX - CharWidth, CenterY - r, CenterX + CharWidth + 1, CenterY - r);
            DrawFineSpokes(pass, r);
        }
        for (std::int32_t k = 1; k < subCount; ++k) {
            const std::int32_t rk = RadiusToPixel(static_cast<float>(k * static_cast<long double>(scale.subStep) + v));
            if (rk <= 0 || rk > rim)
                continue;
            if (pass.minorCircles)
                DrawCircle(pass.lighter, -1, CenterX, CenterY, rk);
            else
                DrawLine(pass.light, CenterX - CharWidth / 2, CenterY - rk, CenterX + CharWidth / 2 + 1, CenterY - rk);
            DrawFineSpokes(pass, rk);
        }
    });
}

// Step 6: the rim and the labelled 45-degree lines.
void DrawRimAndMainSpokes(TColor grid)
{
    DrawCircle(grid, -1, CenterX, CenterY, RadiusPixels);
    for (std::int32_t i = 0; i < 8; ++i)
        DrawSpoke(grid, grid, 0, RadiusPixels, float(45 * i), std::to_string(45 * i));
}

// Step 7: the value of each ring on the upward axis, last so that the label boxes cover the lines
// beneath them; sign turns the values back for a grid whose values fall outward.
void DrawRingLabels(TColor grid, const AxisScale& scale, std::int32_t sign, std::int32_t labelAlign)
{
    const std::int32_t decimals = std::max(scale.exponent, 0);
    ForEachRing(RadiusAtCenter, RadiusAtRim, RadiusPixels, scale.step, [&](float v, std::int32_t r) {
        if (r >= 0) {
            // The lines were drawn with a clear brush; the box must be filled to hide them.
            PlotBrush->style = BrushStyle::Solid;
            DrawTextBox(grid, FormatTickValue(static_cast<double>(sign) * v, decimals), CenterX + 1, CenterY - r,
                        labelAlign);
        }
    });
}

// Step 8: the graph stays polar, its radii signed again and its plot rectangle the rim's square.
void KeepPolarFrame(TColor grid, std::int32_t sign)
{
    const std::int32_t rim = RadiusPixels;
    PlotPen->color = grid;
    CoordMode = 1;
    RadiusAtCenter = sign * RadiusAtCenter;
    RadiusAtRim = sign * RadiusAtRim;
    PlotLeft = CenterX - rim;
    PlotWidth = 2 * rim + 1;
    PlotBottom = CenterY + rim;
    PlotHeight = 2 * rim + 1;
}

} // namespace

void PlotPolarGrid(TColor gridColor, std::int32_t labelAlign, bool showGrid, float centerValue, float rimValue,
                   float rotation)
{
    FlushPendingPixel();
    RawPixelMode = false;
    // An infinite span (or not a number) has no ring scale; a tiny one may still have one.
    DrawEnabled = centerValue != rimValue && AreaValid && CurrentGraph > 0 && std::isfinite(rimValue - centerValue);
    if (!DrawEnabled)
        return;
    if (!PlacePolarFrame(rotation)) {
        DrawEnabled = false;
        return;
    }
    // Values that fall outward are walked as rising ones and turned back at the end.
    const std::int32_t sign = centerValue > rimValue ? -1 : 1;
    const GraphSettings& graph = Graphs[std::size_t(CurrentGraph - 1)];
    SetFrameRadii(static_cast<float>(sign) * centerValue, static_cast<float>(sign) * rimValue, graph);
    GridPass pass = ChooseGridStyle(gridColor, showGrid, graph);
    const AxisScale scale = RingScale();
    // A step that underflows to zero has no rings to walk.
    if (!(scale.step > 0)) {
        DrawEnabled = false;
        return;
    }
    PlotBrush->style = BrushStyle::Clear;
    PlotPen->style = PenStyle::Solid;
    if (pass.distinct) {
        DrawRings(pass, scale);
        DrawRimAndMainSpokes(pass.grid);
        DrawRingLabels(pass.grid, scale, sign, labelAlign);
    }
    KeepPolarFrame(pass.grid, sign);
}

void DrawSpoke(TColor lineColor, TColor textColor, std::int32_t inner, std::int32_t outer, float angle,
               const std::string& label)
{
    // fmod first so that no angle, however large, makes the reduction loops long.
    float a = std::fmod(angle + AngleOffset, FullTurn);
    while (a < 0)
        a += FullTurn;
    while (a >= FullTurn)
        a -= FullTurn;
    const DegreeSineCosine direction = SineCosineOfDegrees(a);
    const auto s = static_cast<float>(direction.sine);
    const auto c = static_cast<float>(direction.cosine);
    const auto along = [&](std::int64_t distance) {
        return PixelPoint{RoundPixel(static_cast<long double>(distance) * c) + CenterX,
                          CenterY - RoundPixel(static_cast<long double>(distance) * s)};
    };
    const PixelPoint from = along(std::int64_t(inner) + 1);
    const PixelPoint to = along(std::int64_t(outer) + 1);
    DrawLine(lineColor, from.x, from.y, to.x, to.y);
    if (label.empty())
        return;

    const PixelPoint anchor = along(std::int64_t(outer) + CharWidth);
    std::int32_t hAlign = 0;
    std::int32_t vAlign = 0;
    if (a < 85 || a > 275)
        hAlign = 1;
    else if (a > 95 && a < 265)
        hAlign = -1;
    else
        vAlign = a <= 95 ? -1 : 1;
    DrawTextAt(textColor, label, anchor.x, anchor.y, hAlign, vAlign);
}

std::string FormatTickValue(double x, std::int32_t decimals)
{
    decimals = std::max(decimals, 0);
    return TrimFixedPointText(FixedPointText(x, decimals), decimals);
}
