// xycommon: the drawing context, the style table, colour helpers and the shape primitives.
#include "plot/xycommon.h"

#include <cmath>
#include <stdexcept>

// key, default, minimum, maximum, flag
const std::array<StyleEntry, 27> StyleTable = {{
    {1, 1.0f, 0.0f, 1.0f, true},     {2, 20.0f, 10.0f, 100.0f, true},   {3, 0.0f, 0.0f, 1.0f, true},
    {4, 0.0f, 0.0f, 1.0f, true},     {5, 0.0f, 0.0f, 1.0f, true},       {10, 1000.0f, 1.0f, 100000.0f, false},
    {11, 2.0f, 1.0f, 100.0f, false}, {20, 5.0f, 1.0f, 100.0f, false},   {21, 8.0f, 1.0f, 100.0f, false},
    {22, 1.0f, 0.2f, 5.0f, false},   {23, 1.0f, 0.0f, 3.0f, false},     {24, 0.6f, 0.0f, 1.0f, false},
    {25, 0.0f, -90.0f, 90.0f, true}, {26, 0.0f, 0.0f, 0.0f, false},     {40, 2.0f, 1.0f, 100.0f, false},
    {41, 0.0f, 0.0f, 1.0f, true},    {42, 1.0f, 0.2f, 5.0f, false},     {43, 1.0f, 0.0f, 3.0f, false},
    {44, 0.6f, 0.0f, 1.0f, false},   {45, 0.0f, -90.0f, 90.0f, true},   {46, 0.0f, 0.0f, 0.0f, false},
    {60, 2.0f, 1.0f, 100.0f, false}, {61, 20.0f, 1.0f, 1000.0f, false}, {62, 1.0f, 0.1f, 10.0f, false},
    {63, 1.0f, 0.0f, 3.0f, false},   {64, 0.6f, 0.0f, 1.0f, false},     {66, 0.0f, 0.0f, 0.0f, false},
}};

namespace {

// StyleSlot[key]: entry number 1..27, 0 for a key without entry.
// StyleValues[n]: default of entry n; element 0 is the answer for a key without entry.
thread_local std::vector<std::uint8_t> StyleSlot;
// Both lookup arrays are per thread, so each thread that reads styles must run StyleSetup itself.
thread_local std::array<float, StyleTable.size() + 1> StyleValues{};

// Pen and brush colours shared by DrawCircle and FillPolygon.
void ApplyFillColors(TColor penColor, TColor brushColor)
{
    // A negative brush colour returns at once, so neither the pen nor the brush colour changes.
    if (brushColor < 0)
        return;
    PlotBrush->color = brushColor;
    // Without a pen colour the outline takes the fill colour.
    PlotPen->color = penColor >= 0 ? penColor : brushColor;
}

} // namespace

void StyleSetup()
{
    std::int16_t largest = 0;
    for (const StyleEntry& entry : StyleTable)
        largest = std::max(largest, entry.key);
    for (std::size_t n = 1; n <= StyleTable.size(); ++n)
        StyleValues[n] = StyleTable[n - 1].defaultValue;
    // assign zero-fills, so every key without an entry maps to slot 0; with the largest key 66 the
    // vector holds 67 slots.
    StyleSlot.assign(std::size_t(largest) + 1, 0);
    for (std::size_t n = 1; n <= StyleTable.size(); ++n)
        StyleSlot[std::size_t(StyleTable[n - 1].key)] = static_cast<std::uint8_t>(n);
    // Slot 0 answers -1.0 for keys without an entry.
    StyleValues[0] = -1.0f;
}

float StyleValue(std::int32_t key)
{
    // A negative key is rejected here instead of wrapping to a huge size_t; both paths throw
    // std::out_of_range.
    if (key < 0)
        throw std::out_of_range("style key");
    // at() throws for a key above the largest and, while StyleSlot is still empty, before
    // StyleSetup. Key 22 is entry 10, giving 1.0; key 6 has no entry, giving -1.0.
    return StyleValues[StyleSlot.at(std::size_t(key))];
}

std::int32_t StyleInt(std::int32_t key)
{
    // For example, key 24 (0.6) gives 1.
    return static_cast<std::int32_t>(std::nearbyint(StyleValue(key)));
}

std::int32_t ColorRed(TColor color)
{
    return std::int32_t(ChannelsOf(color).red);
}

std::int32_t ColorGreen(TColor color)
{
    return std::int32_t(ChannelsOf(color).green);
}

std::int32_t ColorBlue(TColor color)
{
    return std::int32_t(ChannelsOf(color).blue);
}

TColor BlendColor(TColor color1, TColor color2, std::int32_t weight1, std::int32_t weight2)
{
    // The sum is taken in 64 bits so that two large weights cannot overflow.
    if (weight1 < 0 || weight2 < 0 || std::int64_t(weight1) + weight2 == 0)
        return 0;
    const std::int64_t sum = std::int64_t(weight1) + weight2;
    const auto mix = [&](std::int32_t (*channel)(TColor)) {
        return static_cast<TColor>(
            ((weight1 * std::int64_t(channel(color1)) + weight2 * std::int64_t(channel(color2))) / sum) & 0xFF);
    };
    // Red goes in the low byte, green in the next, blue in the third.
    return mix(ColorRed) + mix(ColorGreen) * 256 + mix(ColorBlue) * 65536;
}

void DrawLine(TColor color, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (color >= 0)
        PlotPen->color = color;
    PlotCanvas->MoveTo(x1, y1);
    PlotCanvas->LineTo(x2, y2);
}

void DrawCircle(TColor penColor, TColor brushColor, std::int32_t x, std::int32_t y, std::int32_t r)
{
    ApplyFillColors(penColor, brushColor);
    // ApplyFillColors returned early here, so only the pen colour is applied.
    if (brushColor < 0 && penColor >= 0)
        PlotPen->color = penColor;
    // The right and bottom edges are exclusive, so the box is 2r + 1 pixels wide: r = 2 about x =
    // 10 spans 8 to 12.
    PlotCanvas->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
}

void FillPolygon(TColor penColor, TColor brushColor, const std::vector<CanvasPoint>& points)
{
    ApplyFillColors(penColor, brushColor);
    PlotCanvas->Polygon(points);
}

void DrawShape(TColor penColor, TColor brushColor, const std::vector<CanvasPoint>& points)
{
    if (points.empty())
        return;
    if (penColor < 0 && brushColor < 0)
        penColor = PlotForeColor;
    if (brushColor < 0) {
        PlotPen->color = penColor;
        PlotCanvas->MoveTo(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            PlotCanvas->LineTo(points[i].x, points[i].y);
        // Closes the outline back to the first point.
        PlotCanvas->LineTo(points.front().x, points.front().y);
        return;
    }
    // The colours are set here; FillPolygon with two negative colours then leaves them as they
    // are.
    PlotBrush->color = brushColor;
    PlotPen->color = penColor >= 0 ? penColor : brushColor;
    FillPolygon(-1, -1, points);
}
