// raster canvas: the Canvas that draws straight into a Bitmap's pixels. Every shape is cut to the
// bitmap before its pixels are walked, so far-away coordinates cost nothing; text comes from the
// glyph tables, so that pictures are the same pixel for pixel on every platform.
#pragma once

#include "plot/canvas.h"
#include "plot/pixelrect.h"

#include <cstdint>
#include <string>
#include <vector>

class Bitmap;
class LineWalk;
struct StepRange;

// The canvas of a Bitmap: draws straight into its pixels.
class RasterCanvas final : public Canvas {
public:
    explicit RasterCanvas(Bitmap& bitmap) : bitmap_(bitmap) {}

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

private:
    // The bitmap's whole box.
    PixelRect Bounds() const;
    // The two walks of Line: a one-pixel line wholly inside the bitmap, and any other.
    void WalkInPlace(const LineWalk& walk, const StepRange& steps, std::uint32_t pixel);
    void WalkStamping(const LineWalk& walk, const StepRange& steps, std::int32_t width, std::uint32_t pixel);
    void FillRect(const PixelRect& box, std::uint32_t pixel);
    void Stamp(std::int64_t x, std::int64_t y, std::int32_t width, std::uint32_t pixel);

    Bitmap& bitmap_;
};
