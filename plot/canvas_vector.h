// canvas vector: the part of a vector canvas (SVG, PDF) that does not depend on the file format.
// Every shape lands on the pixels that RasterCanvas colours for the same call, and text is
// measured and placed with the same glyph tables, so one plotting run gives the raster picture's
// geometry as vectors. Consecutive lines of one pen that continue each other become one polyline.
// A format writes the shapes this class hands it, in pixel coordinates.
// A line that colours no pixel anew (every pixel of its stamps already has its colour from earlier
// lines) is left out, and a point between two steps to neighbouring pixels in one direction is
// dropped, so that what is written grows with what can be seen, not with the number of lines drawn.
#pragma once

#include "plot/canvas.h"
#include "plot/pixelrect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How a text is anchored at its x: its start, middle or end.
enum class TextAnchor { Start, Middle, End };

class VectorCanvas : public Canvas {
public:
    // A picture of width x height pixels; sides are clamped as a Bitmap clamps them.
    VectorCanvas(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    std::int32_t TextWidth(const std::string& text) override;
    std::size_t FittingPrefix(const std::string& text, const std::string& end, std::int32_t width) override;
    std::int32_t TextHeight(const std::string& text) override;
    void Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;

protected:
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    // Writes the pen lines still open; a format calls it before it finishes its document.
    void FlushPath();

    // What a format writes. Colours are RGB values; a fill of nothing leaves the inside as it is.
    // A stroke of this width through points (shifted by offset on both axes), square caps and round
    // joins, closed back to the first point when closed.
    virtual void PutStroke(const std::vector<CanvasPoint>& points, double offset, bool closed, TColor color,
                           std::int32_t width) = 0;
    // The pixels of box filled.
    virtual void PutBox(const PixelRect& box, TColor color) = 0;
    // A rectangle of width x height with its top left corner at (x, y), filled and stroked.
    virtual void PutRectangle(double x, double y, std::int64_t width, std::int64_t height, std::optional<TColor> fill,
                              TColor stroke, std::int32_t strokeWidth) = 0;
    virtual void PutEllipse(double cx, double cy, double rx, double ry, std::optional<TColor> fill, TColor stroke,
                            std::int32_t strokeWidth) = 0;
    // The inside of the polygon through points (even-odd rule).
    virtual void PutPolygonFill(const std::vector<CanvasPoint>& points, TColor color) = 0;
    // One line of Windows-1252 text in font, its baseline at y, anchored at x.
    virtual void PutText(double x, std::int64_t baseline, TextAnchor anchor, const std::string& text,
                         const CanvasFont& font) = 0;
    virtual void PutImage(std::int32_t x, std::int32_t y, const Bitmap& bitmap) = 0;

private:
    // Pen lines not yet written: a polyline through points (pixels of the one-pixel path), then the
    // ends of lines that coloured nothing new, held until a line that does continues them.
    struct OpenPath {
        TColor color;
        std::int32_t width;
        std::vector<CanvasPoint> points;
        std::vector<CanvasPoint> held;
    };

    // The colour the pen lines gave each pixel since the last other shape (which may have painted
    // anything), in tiles made as the lines reach them, so that a picture of few lines stays small.
    class LineColours {
    public:
        LineColours(std::int32_t width, std::int32_t height);
        // Paints the pen's stamps on the line's pixels (end pixel left out); whether any pixel of
        // the picture changed its colour.
        bool Paint(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t penWidth,
                   TColor color);
        void PaintPixel(std::int32_t x, std::int32_t y, TColor color);
        // Every pixel unknown again.
        void Forget() { ++generation_; }

    private:
        static constexpr std::int32_t TileBits = 6;
        static constexpr std::int32_t TileSide = 1 << TileBits;
        struct Tile {
            std::uint64_t generation;
            std::array<std::uint32_t, TileSide * TileSide> pixels; // colour + 1, 0 for unknown
        };
        bool PaintBox(const PixelRect& box, std::uint32_t value);

        std::int32_t width_;
        std::int32_t height_;
        std::int32_t tilesAcross_;
        std::uint64_t generation_ = 1;
        std::vector<std::unique_ptr<Tile>> tiles_;
    };

    // Appends a point to the open path, in place of the last one when the step to it goes on to the
    // neighbouring pixel in the direction the path came.
    static void Append(std::vector<CanvasPoint>& points, const CanvasPoint& point);

    void StampedBox(const PixelRect& box, std::int32_t penWidth, TColor color);
    // The normalised box of a rectangle or ellipse that still needs its own element: nothing for an
    // empty box, and a thin one (one pixel wide or high) is written here as the pen's stamps.
    std::optional<PixelRect> ShapeBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    std::optional<TColor> FillColour();

    std::int32_t width_;
    std::int32_t height_;
    std::optional<OpenPath> path_;
    LineColours lineColours_;
};

// From a path pixel's index to the centre of its stamp: 0.5 for odd widths, 1 for even ones.
double StampCentre(std::int32_t width);
