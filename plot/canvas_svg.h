// canvas svg: a Canvas that records what is drawn as an SVG document instead of pixels. Every shape
// lands on the pixels that RasterCanvas colours for the same call, and text is measured and placed
// with the same glyph tables, so one plotting run gives the raster picture's geometry as vectors.
// Consecutive lines of one pen that continue each other become one polyline.
#pragma once

#include "plot/canvas.h"
#include "plot/pixelrect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SvgCanvas final : public Canvas {
public:
    // A picture of width x height pixels; sides are clamped as a Bitmap clamps them.
    SvgCanvas(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    std::int32_t TextWidth(const std::string& text) override;
    std::int32_t TextHeight(const std::string& text) override;
    // Embeds the bitmap as a PNG image.
    void Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;

    // The picture drawn so far as a complete SVG 1.1 document in UTF-8.
    std::string Document();

protected:
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

private:
    // Pen lines not yet written: a polyline through points (pixels of the one-pixel path).
    struct OpenPath {
        TColor color;
        std::int32_t width;
        std::vector<CanvasPoint> points;
    };

    void FlushPath();
    void StampedBox(const PixelRect& box, std::int32_t penWidth, TColor color);
    // The normalised box of a rectangle or ellipse that still needs its own element: nothing for an
    // empty box, and a thin one (one pixel wide or high) is written here as the pen's stamps.
    std::optional<PixelRect> ShapeBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    std::string FillColour();

    std::int32_t width_;
    std::int32_t height_;
    std::string body_;
    std::optional<OpenPath> path_;
};
