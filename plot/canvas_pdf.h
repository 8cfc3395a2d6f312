// canvas pdf: a Canvas that records what is drawn as a one-page PDF document, with the raster
// picture's geometry (see VectorCanvas). A pixel is 0.75 point, so the page has the picture's size
// at 96 dots per inch; text is real text in the face the glyph tables were drawn from, embedded as
// a subset, so that it can be searched and copied.
#pragma once

#include "plot/canvas_vector.h"

#include <cstdint>
#include <string>

struct _cairo;
struct _cairo_surface;

// Points per pixel of the picture.
constexpr double PdfPointsPerPixel = 0.75;

// Where the text's face is looked up: in a fontconfig configuration holding only the label face's
// file (without reading the system's configuration), or in the system's, by the face's name.
enum class PdfFaceLookup { LabelFaceOnly, System };
// Whether the label face's file was found and taken in (else text falls back to the system's lookup).
bool PdfLabelFaceFromItsFile();

class PdfCanvas final : public VectorCanvas {
public:
    PdfCanvas(std::int32_t width, std::int32_t height, PdfFaceLookup lookup = PdfFaceLookup::LabelFaceOnly);
    ~PdfCanvas() override;
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Ends the page and returns the document; nothing more can be drawn afterwards. Empty when the
    // document could not be made.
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
    void PutImage(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;

private:
    void SetColour(TColor color);
    void FillAndStroke(std::optional<TColor> fill, TColor stroke, std::int32_t strokeWidth);

    std::string document_;
    _cairo_surface* surface_ = nullptr;
    _cairo* cairo_ = nullptr;
    bool finished_ = false;
    PdfFaceLookup lookup_;
};
