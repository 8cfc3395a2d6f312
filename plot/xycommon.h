// xycommon: the lowest layer of the plotting library. The drawing context that every plotting
// operation draws through, the style table, colour helpers, the line/circle/polygon primitives
// and the text output. Graph set-up (xygraph) fills the context in; nothing here binds a canvas.
#pragma once

#include "plot/canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The drawing context, one per thread, defined here with constant start values so that every reader
// reaches its thread's copy directly. Zero until graph set-up binds it; between plotting runs the
// canvas and its tools point to a released bitmap and must not be used until the next
// PlotBeginOnBitmap.
inline thread_local Canvas* PlotCanvas = nullptr; // the canvas every primitive draws on (not owned)
inline thread_local CanvasPen* PlotPen = nullptr; // PlotCanvas's pen, brush and font
inline thread_local CanvasBrush* PlotBrush = nullptr;
inline thread_local CanvasFont* PlotFont = nullptr;
inline thread_local TColor PlotForeColor = 0;    // foreground: outline colour of DrawShape without colours
inline thread_local TColor PlotBackColor = 0;    // background: fill of text boxes
inline thread_local std::int32_t PixelScale = 0; // multiplier for sizes given in pixels (1 once set up)
inline thread_local std::int32_t AreaLeft = 0;   // drawing area: x from AreaLeft (inclusive) to
inline thread_local std::int32_t AreaTop = 0;    // AreaLeft + AreaWidth (exclusive), y likewise
inline thread_local std::int32_t AreaWidth = 0;
inline thread_local std::int32_t AreaHeight = 0;

// Width and height in pixels of the text "0" in the label font. Measured by SetupPlotFont
// (xygraph); read by the text output here and by the polar grid.
inline thread_local std::int32_t CharWidth = 0;
inline thread_local std::int32_t CharHeight = 0;

// The style table: numeric settings looked up by key. Only the defaults are ever read.
struct StyleEntry {
    std::int16_t key;
    float defaultValue;
    float minimum;
    float maximum;
    bool flag;
};
extern const std::array<StyleEntry, 27> StyleTable;

// Builds the lookup arrays (key -> entry -> default); run once before the first lookup.
void StyleSetup();
// The default of the entry with this key, -1.0 for a key without entry. Keys run from 0 to the
// largest key (66); a key outside that range or a lookup before StyleSetup throws std::out_of_range.
float StyleValue(std::int32_t key);
// StyleValue rounded to the nearest integer, an exact half to the even one.
std::int32_t StyleInt(std::int32_t key);

// Channels 0..255 of a colour value, system colours resolved first.
std::int32_t ColorRed(TColor color);
std::int32_t ColorGreen(TColor color);
std::int32_t ColorBlue(TColor color);
// Per channel (weight1 x c1 + weight2 x c2) div (weight1 + weight2); black (0) for a negative
// weight or a zero weight sum.
TColor BlendColor(TColor color1, TColor color2, std::int32_t weight1, std::int32_t weight2);

// Primitives on PlotCanvas with the current pen width and styles. A negative colour keeps the
// pen's or brush's colour as it is.
// A pen line from (x1, y1) to (x2, y2), the end pixel left out.
void DrawLine(TColor color, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The circle of radius r about (x, y): the ellipse in the box (x - r, y - r) .. (x + r + 1,
// y + r + 1), filled unless the brush is clear. With brushColor >= 0 the brush takes brushColor
// and the pen penColor (or brushColor if penColor < 0); otherwise only penColor >= 0 is applied.
void DrawCircle(TColor penColor, TColor brushColor, std::int32_t x, std::int32_t y, std::int32_t r);
// Closed polygon, filled and outlined. Colours as DrawCircle, except that brushColor < 0 changes
// neither colour.
void FillPolygon(TColor penColor, TColor brushColor, const std::vector<CanvasPoint>& points);
// Without brushColor: the closed outline in penColor (PlotForeColor when neither colour is
// given), the inside untouched. With brushColor: a polygon filled with it and outlined in
// penColor, or in brushColor if penColor < 0.
void DrawShape(TColor penColor, TColor brushColor, const std::vector<CanvasPoint>& points);

// Alignment codes of the text output: -1 right (hAlign) / bottom (vAlign), 0 centred, 1 left / top.
// The canvas text alignment flags for hAlign and vAlign; any code but -1 and 0 acts as 1.
std::uint32_t TextAlignFlags(std::int32_t hAlign, std::int32_t vAlign);
// One line of text aligned to the anchor (x, y); vAlign 0 puts the top of the text CharHeight div 2
// above y. Nothing for an empty text or an anchor outside the drawing area. color >= 0 becomes the
// font colour (and stays); the background follows the brush. Leaves the alignment at left/top.
void DrawTextAt(TColor color, const std::string& text, std::int32_t x, std::int32_t y, std::int32_t hAlign,
                std::int32_t vAlign);
// A label centred vertically on y in a box filled and outlined with PlotBackColor, the text indented
// 3 x PixelScale from the anchor side. Nothing for an empty text or an anchor outside the drawing
// area. Leaves the font in the label colour, the pen width PixelScale and the brush clear.
void DrawTextBox(TColor color, const std::string& text, std::int32_t x, std::int32_t y, std::int32_t hAlign);
