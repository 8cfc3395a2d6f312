// canvas: the drawing surface of the plotting library. The abstract Canvas with its pen, brush,
// font and text alignment, and the primitives that every implementation (RasterCanvas over a
// Bitmap's pixels, SvgCanvas as vectors) draws alike.
#pragma once

#include "plot/color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Text alignment flags: the reference point of TextOut is this edge or the centre of the text.
constexpr std::uint32_t TextAlignLeft = 0;
constexpr std::uint32_t TextAlignRight = 2;
constexpr std::uint32_t TextAlignCenter = 6;
constexpr std::uint32_t TextAlignTop = 0;
constexpr std::uint32_t TextAlignBottom = 8;

// The one raster operation and the one graphics mode the canvas draws with.
constexpr int RasterOpCopyPen = 13;
constexpr int GraphicsModeCompatible = 1;

struct CanvasPoint {
    std::int32_t x;
    std::int32_t y;
};

enum class PenStyle { Solid };
enum class PenMode { Copy };
enum class BrushStyle { Solid, Clear };

// Width in pixels; a width below 1 draws as 1 and one above MaxPenWidth as MaxPenWidth.
// A pen of width w stamps a w x w square on every pixel of the one-pixel path, its top left corner
// at (x - (w - 1) div 2, y - (w - 1) div 2): width 1 is exactly the one-pixel line, width 2 adds
// the pixels to the right, below and diagonally below right of each path pixel.
struct CanvasPen {
    TColor color = 0;
    std::int32_t width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
};
constexpr std::int32_t MaxPenWidth = 64;

struct CanvasBrush {
    TColor color = 0xFFFFFF;
    BrushStyle style = BrushStyle::Solid;
};

// Size in points at 96 dots per inch: size x 96 / 72 pixels, rounded. Every name draws with the
// one face of the glyph tables ("Verdana" stands for it).
struct CanvasFont {
    std::string name = "Verdana";
    std::int32_t size = 8;
    TColor color = 0;
};

class Bitmap;

// The drawing surface. Pen, brush and font are read at every call, so callers change them in
// place (as the plotting library's PlotPen, PlotBrush and PlotFont do). Coordinates are pixels,
// x to the right, y downwards; anything outside the surface is cut off.
class Canvas {
public:
    virtual ~Canvas() = default;

    CanvasPen& Pen() { return pen_; }
    CanvasBrush& Brush() { return brush_; }
    CanvasFont& Font() { return font_; }

    // The current position moves to (x, y); nothing is drawn.
    void MoveTo(std::int32_t x, std::int32_t y);
    // A pen line from the current position to (x, y), the pixel (x, y) itself left out; the
    // current position becomes (x, y). A line to the current position draws nothing.
    void LineTo(std::int32_t x, std::int32_t y);
    CanvasPoint PenPos() const { return penPos_; }

    // Filled with the brush (unless clear), outlined with the pen; x2 and y2 are exclusive.
    virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // The ellipse inscribed in the box (x2, y2 exclusive); it touches all four sides of the box.
    virtual void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Closed polygon: filled with the brush (even-odd rule, pixel centres inside the outline) and
    // outlined with pen lines through every point and back to the first. An empty list draws
    // nothing; the current position is left as it is.
    virtual void Polygon(const std::vector<CanvasPoint>& points) = 0;
    virtual void SetPixel(std::int32_t x, std::int32_t y, TColor color) = 0;
    // One line of Windows-1252 text in the font colour, placed by TextAlign(); the text cell
    // (TextWidth x TextHeight) is first filled with the brush unless the brush is clear.
    virtual void TextOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
    virtual std::int32_t TextWidth(const std::string& text) = 0;
    // The length of the longest prefix of text that, followed by end, is at most width wide (0
    // when none is).
    virtual std::size_t FittingPrefix(const std::string& text, const std::string& end, std::int32_t width);
    // Height of the text cell: ascent plus descent of the font.
    virtual std::int32_t TextHeight(const std::string& text) = 0;
    // Copies the bitmap's pixels with its top left corner at (x, y).
    virtual void Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap) = 0;

    // Sets the text alignment flags and returns the previous ones.
    std::uint32_t SetTextAlign(std::uint32_t flags);
    std::uint32_t TextAlign() const { return textAlign_; }
    // Only RasterOpCopyPen and GraphicsModeCompatible are supported: each call returns the previous
    // setting, or 0 (failure) and changes nothing for any other value.
    int SetROP2(int mode);
    int SetGraphicsMode(int mode);

protected:
    // The pen line of LineTo, end pixel excluded.
    virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;

private:
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    CanvasPoint penPos_{0, 0};
    std::uint32_t textAlign_ = TextAlignLeft | TextAlignTop;
    int rop2_ = RasterOpCopyPen;
    int graphicsMode_ = GraphicsModeCompatible;
};
