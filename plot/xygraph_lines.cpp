// xygraph lines: polylines in world coordinates, clipped to the rim circle of a polar graph or to
// the plot rectangle, and the end pixel that a one-pixel line gets only when the next move comes.
#include "plot/xygraph.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

PixelPoint MapWorld(double x, double y)
{
    if (RawPixelMode)
        return MapRaw(x, y);
    return MapPolar(static_cast<float>(x), static_cast<float>(y));
}

float PixelDistance(long double dx, long double dy)
{
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Draws a clipped segment. The canvas leaves its end pixel out; a one-pixel line inside the plot
// rectangle gets it later, unless another segment takes its place first.
void DrawClipped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    DrawRawSegment(std::int32_t(x1), std::int32_t(y1), std::int32_t(x2), std::int32_t(y2));
    if (PlotPen->width == 1 && x2 < std::int64_t(PlotLeft) + PlotWidth && std::int64_t(PlotBottom) - PlotHeight < y2 &&
        y2 < PlotBottom) {
        PendingPixel = true;
        PendingX = std::int32_t(x2);
        PendingY = std::int32_t(y2);
        PendingColor = PlotPen->color;
    }
}

// Where both ends lie a pixel or more inside the rim, or both a pixel or more outside it, the
// squared distances decide without the roots: they are exact integers, the root of a square is
// exact and rounding keeps the order, so the float distances compare with the rim as they would.
enum class Rim { BothInside, BothOutside, Undecided };

// Offsets up to this bound square and add exactly in an int64; a radius up to the other bound, and
// one more, is a float exactly.
constexpr std::int64_t ExactOffset = std::int64_t(1) << 30;
constexpr std::int32_t ExactRadius = (1 << 24) - 1;

Rim RimSide(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t r)
{
    if (r < 1 || r > ExactRadius)
        return Rim::Undecided;
    const std::int64_t offsets[] = {std::int64_t(x1) - CenterX, std::int64_t(y1) - CenterY, std::int64_t(x2) - CenterX,
                                    std::int64_t(y2) - CenterY};
    for (const std::int64_t offset : offsets)
        if (offset <= -ExactOffset || offset >= ExactOffset)
            return Rim::Undecided;
    const std::int64_t square1 = offsets[0] * offsets[0] + offsets[1] * offsets[1];
    const std::int64_t square2 = offsets[2] * offsets[2] + offsets[3] * offsets[3];
    const std::int64_t inner = (std::int64_t(r) - 1) * (std::int64_t(r) - 1);
    const std::int64_t outer = (std::int64_t(r) + 1) * (std::int64_t(r) + 1);
    if (square1 <= inner && square2 <= inner)
        return Rim::BothInside;
    if (square1 >= outer && square2 >= outer)
        return Rim::BothOutside;
    return Rim::Undecided;
}

// A segment with both ends outside is dropped even where it crosses the circle; one with an end on
// or outside the rim is drawn from its inner end to where its line leaves the circle.
void ClipToCircle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const std::int32_t r = RadiusPixels;
    switch (RimSide(x1, y1, x2, y2, r)) {
    case Rim::BothInside:
        DrawClipped(x1, y1, x2, y2);
        return;
    case Rim::BothOutside:
        return;
    case Rim::Undecided:
        break;
    }
    const long double ox = static_cast<long double>(x1) - CenterX;
    const long double oy = static_cast<long double>(y1) - CenterY;
    const float d1 = PixelDistance(ox, oy);
    const float d2 = PixelDistance(static_cast<long double>(x2) - CenterX, static_cast<long double>(y2) - CenterY);
    // The ends' distances are floats and are compared as such.
    const auto rim = static_cast<float>(r);
    if (d1 > rim && d2 > rim)
        return;
    if (d1 < rim && d2 < rim) {
        DrawClipped(x1, y1, x2, y2);
        return;
    }
    if (d2 < d1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long double dx = static_cast<long double>(x2) - x1;
    const long double dy = static_cast<long double>(y2) - y1;
    const float len = PixelDistance(dx, dy);
    if (len == 0.0f)
        return;
    const auto nx = static_cast<float>(-dy / len);
    const auto ny = static_cast<float>(dx / len);
    const auto p = static_cast<float>(ox * nx + oy * ny);
    const long double chord = static_cast<long double>(r) * r - static_cast<long double>(p) * p;
    const float q = chord < 0 ? 0.0f : static_cast<float>(std::sqrt(chord));
    DrawClipped(x1, y1,
                RoundPixel(static_cast<long double>(p) * nx + static_cast<long double>(q) * ny) + std::int64_t(CenterX),
                RoundPixel(static_cast<long double>(p) * ny - static_cast<long double>(q) * nx) +
                    std::int64_t(CenterY));
}

// rnd(num / den * span): how far an end moves along one axis when the other is cut at an edge.
std::int64_t Shift(std::int64_t num, std::int64_t den, std::int64_t span)
{
    return RoundPixel(static_cast<long double>(num) / den * span);
}

// A first end cut at an edge lies on it; a second end lies one pixel beyond it, because the canvas
// leaves the end pixel out.
void ClipToRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    const std::int64_t xL = PlotLeft;
    const std::int64_t xR = std::int64_t(PlotLeft) + PlotWidth;
    const std::int64_t yT = std::int64_t(PlotBottom) - PlotHeight;
    const std::int64_t yB = PlotBottom;
    const auto rowInside = [&](std::int64_t y) { return yT <= y && y <= yB; };
    const auto bothAbove = [&] { return y1 < yT && y2 < yT; };
    const auto bothBelow = [&] { return y1 > yB && y2 > yB; };

    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (xL < x1 && x2 < xR && rowInside(y1) && rowInside(y2)) {
        DrawClipped(x1, y1, x2, y2);
        return;
    }
    if (x2 < xL || x1 > xR || bothAbove() || bothBelow())
        return;
    if (x1 == x2) {
        if (y1 == y2)
            return;
        if (y1 < yT)
            y1 = yT;
        else if (y1 > yB)
            y1 = yB;
        if (y2 < yT)
            y2 = yT - 1;
        else if (y2 > yB)
            y2 = yB + 1;
        DrawClipped(x1, y1, x2, y2);
        return;
    }
    if (x1 < xL) {
        y1 += Shift(xL - x1, x2 - x1, y2 - y1);
        x1 = xL;
    }
    if (x2 > xR) {
        y2 += Shift(xR + 1 - x2, x2 - x1, y2 - y1);
        x2 = xR + 1;
    }
    if (bothAbove() || bothBelow())
        return;
    if (rowInside(y1) && rowInside(y2)) {
        DrawClipped(x1, y1, x2, y2);
        return;
    }
    if (y2 > y1) {
        if (y1 < yT) {
            x1 += Shift(yT - y1, y2 - y1, x2 - x1);
            y1 = yT;
        }
        if (y2 > yB) {
            x2 += Shift(yB + 1 - y2, y2 - y1, x2 - x1);
            y2 = yB + 1;
        }
    } else {
        if (y2 < yT) {
            x2 += Shift(yT - 1 - y2, y2 - y1, x2 - x1);
            y2 = yT - 1;
        }
        if (y1 > yB) {
            x1 += Shift(yB - y1, y2 - y1, x2 - x1);
            y1 = yB;
        }
    }
    DrawClipped(x1, y1, x2, y2);
}

} // namespace

void PlotSetLineWidth(std::int32_t n)
{
    if (n > 0)
        PlotPen->width = n * PixelScale;
}

void PlotMoveTo(double x, double y)
{
    FlushPendingPixel();
    if (!DrawEnabled && !RawPixelMode)
        return;
    const PixelPoint target = MapWorld(x, y);
    PenX = target.x;
    PenY = target.y;
}

void PlotLineTo(double x, double y)
{
    if (!DrawEnabled && !RawPixelMode)
        return;
    const PixelPoint target = MapWorld(x, y);
    ClipSegment(target.x, target.y);
}

void ClipSegment(std::int32_t x2, std::int32_t y2)
{
    const std::int32_t x1 = PenX;
    const std::int32_t y1 = PenY;
    PenX = x2;
    PenY = y2;
    if (CoordMode > 0)
        ClipToCircle(x1, y1, x2, y2);
    else
        ClipToRectangle(x1, y1, x2, y2);
}

void DrawRawSegment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    PlotCanvas->MoveTo(x1, y1);
    PlotCanvas->LineTo(x2, y2);
}

void FlushPendingPixel()
{
    if (!PendingPixel)
        return;
    PlotCanvas->SetPixel(PendingX, PendingY, PendingColor);
    PendingPixel = false;
}
