// xygraph: the entry of the plotting library. Binds the drawing context (xycommon) to a bitmap,
// carves up to eight graphs out of it, maps world points into a graph's polar frame, draws clipped
// polylines and the polar grid. Owns the graph and frame state below; draws only through the
// xycommon primitives and the bound canvas, never creates or releases one.
#pragma once

#include "plot/xycommon.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

// Settings of one graph slot. Only the defaults are ever used.
struct GraphSettings {
    double ZoomLow = 0.0;                               // fraction of the radius range where the shown range begins
    double ZoomHigh = 1.0;                              // ... and where it ends
    std::array<std::int32_t, 4> GridSwitch{4, 7, 4, 7}; // a negative entry turns a grid element off
};

constexpr std::int32_t MaxGraphs = 8;

// Graph set-up state.
inline thread_local bool FirstUse = true;                        // PlotFirstUseInit has not run yet
inline thread_local float FontScale = 0.0f;                      // factor on the 8-point label font
inline thread_local std::int32_t GraphCount = 0;                 // graphs defined on the current canvas, 0..8
inline thread_local std::int32_t CurrentGraph = 0;               // 1..8, 0 before the first PlotAddGraph on a canvas
inline thread_local std::array<GraphSettings, MaxGraphs> Graphs; // slot n is Graphs[n - 1]
// The current graph's plot rectangle: x from PlotLeft to PlotLeft + PlotWidth, y from
// PlotBottom - PlotHeight to PlotBottom (y grows downwards).
inline thread_local std::int32_t PlotLeft = 0;
inline thread_local std::int32_t PlotBottom = 0;
inline thread_local std::int32_t PlotWidth = 0;
inline thread_local std::int32_t PlotHeight = 0;
inline thread_local bool AreaValid = false;      // the plot rectangle is not empty
inline thread_local bool DrawEnabled = false;    // the current graph has a polar frame
inline thread_local bool RawPixelMode = false;   // PlotMoveTo/PlotLineTo take pixel offsets from the area origin
inline thread_local std::int32_t CoordMode = 0;  // 0 after PlotAddGraph, 1 once the graph is polar
inline thread_local TColor DefaultForeColor = 0; // colours last given to PlotInitCanvas
inline thread_local TColor DefaultBackColor = 0;

// The polar frame of the current graph, set by PlotPolarGrid.
inline thread_local std::int32_t CenterX = 0; // pixel of the pole
inline thread_local std::int32_t CenterY = 0;
inline thread_local std::int32_t RadiusPixels = 0; // radius of the rim circle
inline thread_local double RadiusAtCenter = 0.0;   // world radius at the pole
inline thread_local double RadiusAtRim = 0.0;      // world radius at the rim (may be below RadiusAtCenter)
inline thread_local float AngleOffset = 0.0f;      // degrees added to every angle (the grid's rotation)
// The pole moved from the plot rectangle's centre by PlotShiftPole, in pixels before the scale.
inline thread_local std::int32_t PoleShiftX = 0;
inline thread_local std::int32_t PoleShiftY = 0;

// Line drawing state: the current point (unclipped) and the end pixel waiting to be set.
inline thread_local std::int32_t PenX = 0;
inline thread_local std::int32_t PenY = 0;
inline thread_local bool PendingPixel = false;
inline thread_local std::int32_t PendingX = 0;
inline thread_local std::int32_t PendingY = 0;
inline thread_local TColor PendingColor = 0;

// rnd of the library: nearest integer, an exact half to the even one. Results beyond the int32
// range are cut to it and a value that is not a number gives 0, so that far points cannot fail.
std::int32_t RoundPixel(long double value);

// Graph set-up.
// Binds the library to the bitmap's canvas, clears the bitmap and forgets earlier graphs.
void PlotBeginOnBitmap(Bitmap& bitmap, TColor backColor, TColor foreColor, float fontScale);
// The same on any canvas of the given size (for surfaces other than a bitmap).
void PlotBeginOnCanvas(Canvas& canvas, std::int32_t width, std::int32_t height, TColor backColor, TColor foreColor,
                       float fontScale);
void PlotFirstUseInit();
void ResetGraphZoom();
void PlotInitCanvas(TColor backColor, TColor foreColor, bool drawFrame, float fontScale);
void SetupPlotFont();
// Extents in percent of the drawing area (pairs put in order, clamped to 0..100), margins in pixels.
void PlotAddGraph(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t leftMargin,
                  std::int32_t rightMargin, std::int32_t topMargin, std::int32_t bottomMargin);

// Coordinate mapping.
struct PixelPoint {
    std::int32_t x;
    std::int32_t y;
};
// sin and cos, in extended precision, of the angle degrees x pi / 180.
struct DegreeSineCosine {
    long double sine;
    long double cosine;
};
DegreeSineCosine SineCosineOfDegrees(float degrees);
// The pixels (rounded cos, sin times distance) of a direction, far angles at the cost of near ones.
PixelPoint DirectionOffset(float degrees, float distance);
// Pixel offsets from the area origin, times PixelScale.
PixelPoint MapRaw(double x, double y);
// (radius, angle in degrees) in the current polar frame; radii on the far side of the pole map to it.
PixelPoint MapPolar(float radius, float angle);
// Signed pixel distance from the pole of the radius v; not clamped to the rim.
std::int32_t RadiusToPixel(float v);

struct AxisScale {
    float step;            // 1, 2 or 5 times a power of ten
    float subStep;         // step / 5, step / 4 or step / 5
    std::int32_t exponent; // decimals that the tick values need, when positive
};
// The ring step for the values lo..hi over pixels: at least two ticks on the axis and, as far as
// that allows, minSpacing pixels between ticks. Needs lo < hi and pixels >= 1.
AxisScale NiceScale(double lo, double hi, std::int32_t pixels, std::int32_t minSpacing);
// Calls ring(value, pixel) for the multiples of step over lo..hi mapped onto 0..pixels: from one
// step inside the first multiple at or below lo, outward while the pixel is at most `pixels`.
// Rings inside the pole have negative pixels.
template <typename Ring>
void ForEachRing(double lo, double hi, std::int32_t pixels, float step, Ring ring)
{
    const auto pixelOf = [&](float value) {
        return RoundPixel((static_cast<long double>(value) - lo) / (static_cast<long double>(hi) - lo) * pixels);
    };
    auto value = static_cast<float>(std::trunc(lo / static_cast<long double>(step) - 1) * step);
    for (std::int32_t pixel = pixelOf(value); pixel <= pixels; pixel = pixelOf(value)) {
        ring(value, pixel);
        value += step;
    }
}

// Line drawing.
void PlotSetLineWidth(std::int32_t n);
// In a polar graph x is the radius and y the angle in degrees; in raw pixel coordinates both are
// pixel offsets. PlotMoveTo sets the current point, PlotLineTo draws to the new one.
void PlotMoveTo(double x, double y);
void PlotLineTo(double x, double y);
// Clips the segment from the current point to (x2, y2) to the rim circle (polar graph) or the
// plot rectangle and draws what is left; (x2, y2) becomes the current point.
void ClipSegment(std::int32_t x2, std::int32_t y2);
void DrawRawSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void FlushPendingPixel();

// Polar grid.
// Makes the current graph polar (centerValue at the pole, rimValue at the rim, angles turned by
// rotation degrees counterclockwise) and draws its grid; labelAlign places the radius labels.
void PlotPolarGrid(TColor gridColor, std::int32_t labelAlign, bool showGrid, float centerValue, float rimValue,
                   float rotation);
// A radial line from inner to outer pixels at angle degrees (plus AngleOffset), with an optional
// label beyond its outer end.
void DrawSpoke(TColor lineColor, TColor textColor, std::int32_t inner, std::int32_t outer, float angle,
               const std::string& label);
// x with decimals digits after the point, trailing zeros and a bare point dropped, "-0" as "0".
std::string FormatTickValue(double x, std::int32_t decimals);
