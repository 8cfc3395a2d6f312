// canvas svg: a Canvas that records what is drawn as an SVG document instead of pixels, with the
// raster picture's geometry (see VectorCanvas).
#pragma once

#include "plot/canvas_vector.h"

#include <cstdint>
#include <string>

class SvgCanvas final : public VectorCanvas {
public:
    using VectorCanvas::VectorCanvas;

    // The picture drawn so far as a complete SVG 1.1 document in UTF-8.
    std::string Document();

protected:
    void PutStroke(const std::vector<CanvasPoint>& points, double offset, bool closed, TColor color,
                   std::int32_t width) override;
    void PutBox(const PixelRect& box, TColor color) override;
    void PutRectangle(double x, double y, std::int64_t width, std::int64_t height, std::optional<TColor> fill,
                      TColor stroke, std::int32_t strokeWidth) override;
    void PutEllipse(double cx, double cy, double rx, double ry, std::optional<TColor> fill, TColor stroke,
                    std::int32_t strokeWidth) override;
    void PutPolygonFill(const std::vector<CanvasPoint>& points, TColor color) override;
    void PutText(double x, std::int64_t baseline, TextAnchor anchor, const std::string& text,
                 const CanvasFont& font) override;
    // Embeds the bitmap as a PNG image.
    void PutImage(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;

private:
    std::string body_;
};
