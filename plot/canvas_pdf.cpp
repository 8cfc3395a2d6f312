// canvas pdf: the vector canvas's shapes drawn on cairo's PDF surface.
#include "plot/canvas_pdf.h"

#include "cp1252/cp1252.h"
#include "plot/bitmap.h"
#include "plot/glyphs.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>

namespace {

// The write callback of the stream surface: each chunk cairo emits is appended to the string
// passed as closure (the canvas's document_), so the whole PDF builds up in memory; it always
// reports success, so cairo never stops writing.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The label face found, as cairo's own lookup by name finds it, in a fontconfig configuration that
// holds only the face's file: the system's configuration and font caches are never read, which
// took most of a PDF's time. Nothing where the file is not there or holds another face.
cairo_font_face_t* PrivateLabelFace()
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    cairo_font_face_t* face = nullptr;
    const auto* family = reinterpret_cast<const FcChar8*>(GlyphFamily);
    // Only the one file is added to the empty configuration; when adding it fails, face stays null
    // and text falls back to cairo's lookup by name.
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(ROSETTARIUM_LABEL_FACE_FILE))) {
        FcPattern* pattern = FcPatternCreate();
        // The pattern asks for the glyph family, roman and medium weight; FcConfigSubstitute and
        // FcDefaultSubstitute complete it as a lookup by name would before matching.
        if (pattern && FcPatternAddString(pattern, FC_FAMILY, family) &&
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN) &&
            FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_MEDIUM) &&
            FcConfigSubstitute(config, pattern, FcMatchPattern)) {
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(config, pattern, &result);
            FcChar8* found = nullptr;
            // FcFontMatch returns the closest face it has even when the file holds another family,
            // so the match is only used when its family equals the one asked for.
            if (match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                FcStrCmp(found, family) == 0)
                face = cairo_ft_font_face_create_for_pattern(match);
            if (match)
                FcPatternDestroy(match);
        }
        if (pattern)
            FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    // A face that cairo created in an error state is dropped, so callers see null and use the
    // lookup by name instead.
    if (face && cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
    }
    return face;
}

// Made once and kept for the process, as cairo keeps the faces it finds by name.
cairo_font_face_t* LabelFace()
{
    // A function-local static is initialised once, even across threads; a null result is kept as
    // well, so a missing file is looked for only once per process.
    static cairo_font_face_t* const face = PrivateLabelFace();
    return face;
}

} // namespace

bool PdfLabelFaceFromItsFile()
{
    return LabelFace() != nullptr;
}

PdfCanvas::PdfCanvas(std::int32_t width, std::int32_t height, PdfFaceLookup lookup)
    : VectorCanvas(width, height), lookup_(lookup)
{
    // The page measures the pixel size times PdfPointsPerPixel in points; the scale set below lets
    // every later coordinate be given in pixels.
    surface_ = cairo_pdf_surface_create_for_stream(AppendTo, &document_, Width() * PdfPointsPerPixel,
                                                   Height() * PdfPointsPerPixel);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Rosettarium");
    cairo_ = cairo_create(surface_);
    cairo_scale(cairo_, PdfPointsPerPixel, PdfPointsPerPixel);
}

PdfCanvas::~PdfCanvas()
{
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cairo_);
    cairo_surface_destroy(surface_);
}

void PdfCanvas::SetColour(TColor color)
{
    const ColorChannels channels = ChannelsOf(color);
    // Channels 0..255 become cairo's 0..1: 128 gives about 0.502.
    cairo_set_source_rgb(cairo_, channels.red / 255.0, channels.green / 255.0, channels.blue / 255.0);
}

void PdfCanvas::FillAndStroke(std::optional<TColor> fill, TColor stroke, std::int32_t strokeWidth)
{
    // fill_preserve keeps the path so the same path is stroked next; filling first puts the
    // outline on top of the fill.
    if (fill) {
        SetColour(*fill);
        cairo_fill_preserve(cairo_);
    }
    SetColour(stroke);
    cairo_set_line_width(cairo_, strokeWidth);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cairo_);
}

void PdfCanvas::PutStroke(const std::vector<CanvasPoint>& points, double offset, bool closed, TColor color,
                          std::int32_t width)
{
    // Once Document has finished the surface, this and every other Put call returns without
    // drawing.
    if (finished_)
        return;
    // Clearing the path first makes the first line_to act as a move_to, so the stroke starts at
    // the first point rather than at an earlier current point.
    cairo_new_path(cairo_);
    for (const CanvasPoint& point : points)
        cairo_line_to(cairo_, point.x + offset, point.y + offset);
    if (closed)
        cairo_close_path(cairo_);
    SetColour(color);
    cairo_set_line_width(cairo_, width);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cairo_);
}

void PdfCanvas::PutBox(const PixelRect& box, TColor color)
{
    if (finished_)
        return;
    // The box's right and bottom edges give the size: left 2 and right 5 make a box 3 wide.
    cairo_rectangle(cairo_, double(box.left), double(box.top), double(box.right - box.left),
                    double(box.bottom - box.top));
    SetColour(color);
    cairo_fill(cairo_);
}

void PdfCanvas::PutRectangle(double x, double y, std::int64_t width, std::int64_t height, std::optional<TColor> fill,
                             TColor stroke, std::int32_t strokeWidth)
{
    if (finished_)
        return;
    cairo_rectangle(cairo_, x, y, double(width), double(height));
    FillAndStroke(fill, stroke, strokeWidth);
}

void PdfCanvas::PutEllipse(double cx, double cy, double rx, double ry, std::optional<TColor> fill, TColor stroke,
                           std::int32_t strokeWidth)
{
    if (finished_)
        return;
    cairo_new_path(cairo_);
    // The unit circle is scaled into the ellipse inside save and restore: the path keeps its
    // shape, while the line width set later applies in the unscaled space, so the outline has the
    // same width all round.
    cairo_save(cairo_);
    cairo_translate(cairo_, cx, cy);
    cairo_scale(cairo_, rx, ry);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cairo_);
    FillAndStroke(fill, stroke, strokeWidth);
}

void PdfCanvas::PutPolygonFill(const std::vector<CanvasPoint>& points, TColor color)
{
    if (finished_)
        return;
    cairo_new_path(cairo_);
    for (const CanvasPoint& point : points)
        cairo_line_to(cairo_, point.x, point.y);
    cairo_close_path(cairo_);
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(color);
    cairo_fill(cairo_);
}

void PdfCanvas::PutText(double x, std::int64_t baseline, TextAnchor anchor, const std::string& text,
                        const CanvasFont& font)
{
    if (finished_)
        return;
    const std::string utf8 = Cp1252ToUtf8(text);
    // Only LabelFaceOnly uses the face from its file; otherwise, or when that face is null, the
    // family is selected by name.
    cairo_font_face_t* face = lookup_ == PdfFaceLookup::LabelFaceOnly ? LabelFace() : nullptr;
    if (face)
        cairo_set_font_face(cairo_, face);
    else
        cairo_select_font_face(cairo_, GlyphFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo_, FontPixelSize(font.size));
    // Start keeps x; Middle moves it left by half the advance, End by all of it: a text 40 wide
    // anchored in the middle at x = 100 starts at 80.
    if (anchor != TextAnchor::Start) {
        cairo_text_extents_t extents;
        cairo_text_extents(cairo_, utf8.c_str(), &extents);
        x -= anchor == TextAnchor::Middle ? extents.x_advance / 2 : extents.x_advance;
    }
    SetColour(font.color);
    // The path is cleared on both sides so that no earlier path joins the text and the text's
    // current point does not start the next shape.
    cairo_new_path(cairo_);
    cairo_move_to(cairo_, x, double(baseline));
    cairo_show_text(cairo_, utf8.c_str());
    cairo_new_path(cairo_);
}

void PdfCanvas::PutImage(std::int32_t x, std::int32_t y, const Bitmap& bitmap)
{
    if (finished_ || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return;
    // RGB24 keeps each pixel in a 32-bit word with the top byte unused, as the bitmap's 0xFFRRGGBB
    // words are, so rows are copied unchanged; the stride may exceed the width times four, hence
    // one copy per row between flush and mark_dirty.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.Width(), bitmap.Height());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (std::int32_t row = 0; row < bitmap.Height(); ++row)
            std::memcpy(data + std::ptrdiff_t(row) * stride, bitmap.Scanline(row),
                        std::size_t(bitmap.Width()) * sizeof(std::uint32_t));
        cairo_surface_mark_dirty(image);
        cairo_set_source_surface(cairo_, image, x, y);
        // Nearest-neighbour filtering keeps pixel edges sharp when the image is scaled from pixels
        // to points.
        cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
        cairo_paint(cairo_);
    }
    cairo_surface_destroy(image);
}

std::string PdfCanvas::Document()
{
    // The page is finished only once: FlushPath runs while drawing is still possible, and any
    // cairo error empties the document, so callers get an empty string rather than part of a PDF;
    // later calls return the same string.
    if (!finished_) {
        FlushPath();
        finished_ = true;
        cairo_show_page(cairo_);
        cairo_surface_finish(surface_);
        if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
            document_.clear();
    }
    return document_;
}
