// canvas svg: the vector canvas's shapes written as SVG elements.
#include "plot/canvas_svg.h"

#include "cp1252/cp1252.h"
#include "plot/bitmap.h"
#include "plot/canvas_rules.h"
#include "plot/glyphs.h"
#include "plot/png.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// Shortest decimal that reads back as the same double, independent of the locale.
std::string Number(double value)
{
    // The default std::to_chars overload for double writes the shortest form that reads back
    // exactly, with '.' whatever the locale; a double's shortest form fits well within 32
    // characters.
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

std::string Colour(TColor color)
{
    const ColorChannels channels = ChannelsOf(color);
    // "#rrggbb" takes seven characters plus the terminating null, so eight bytes suffice while
    // each channel stays below 256.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channels.red, channels.green, channels.blue);
    return text;
}

// UTF-8 text as XML character data or as an attribute value in double quotes. Control characters
// that XML 1.0 does not allow are dropped.
std::string Escaped(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // Bytes are handled one at a time: UTF-8 lead and continuation bytes are 0x80 or above and
    // pass unchanged, so multi-byte characters survive intact.
    for (const char ch : utf8) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Only C0 control bytes other than tab, LF and CR are dropped; the apostrophe is kept,
            // which is safe because every attribute here is quoted with '"'.
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r')
                out += ch;
        }
    }
    return out;
}

// A CSS string for a font family name (UTF-8).
std::string CssString(const std::string& name)
{
    // The name goes in single quotes so that the whole family list can later sit inside a
    // double-quoted attribute after Escaped.
    std::string out = "'";
    for (const char ch : name) {
        if (ch == '\'' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + "'";
}

// The canvas font's name first, then the face of the glyph tables when that differs, so that a
// viewer without the named font falls back to the face the layout was made for.
std::string FontFamilies(const CanvasFont& font)
{
    const std::string name = Cp1252ToUtf8(font.name);
    std::string families = CssString(name);
    // Both sides are UTF-8 here, so an identical name is listed only once.
    if (name != GlyphFamily)
        families += ", " + CssString(GlyphFamily);
    return families + ", sans-serif";
}

std::string Points(const std::vector<CanvasPoint>& points, double offset)
{
    std::string out;
    for (const CanvasPoint& point : points) {
        if (!out.empty())
            out += ' ';
        // offset is StampCentre(width): a 1-pixel pen gives 0.5, so pixel (3,4) becomes "3.5,4.5";
        // a 2-pixel pen gives 1, so it becomes "4,5".
        out += Number(point.x + offset) + ',' + Number(point.y + offset);
    }
    return out;
}

std::string Stroke(TColor color, std::int32_t width)
{
    // Width is in user units, and the viewBox makes one unit one pixel.
    return " stroke=\"" + Colour(color) + "\" stroke-width=\"" + std::to_string(width) + '"';
}

std::string FillValue(const std::optional<TColor>& fill)
{
    // An absent fill means no brush, so the shape's inside stays transparent.
    return fill ? Colour(*fill) : "none";
}

} // namespace

void SvgCanvas::PutStroke(const std::vector<CanvasPoint>& points, double offset, bool closed, TColor color,
                          std::int32_t width)
{
    // Square caps reach half a width past each end, covering the first and last stamps whole;
    // FlushPath has already dropped a closed path's repeated start point.
    body_ += std::string(closed ? "<polygon" : "<polyline") + " points=\"" + Points(points, offset) +
             "\" fill=\"none\"" + Stroke(color, width) + " stroke-linecap=\"square\" stroke-linejoin=\"round\"/>\n";
}

void SvgCanvas::PutBox(const PixelRect& box, TColor color)
{
    // The box's right and bottom are exclusive: {2,3,5,4} gives x=2 y=3 width=3 height=1.
    body_ += "<rect x=\"" + std::to_string(box.left) + "\" y=\"" + std::to_string(box.top) + "\" width=\"" +
             std::to_string(box.right - box.left) + "\" height=\"" + std::to_string(box.bottom - box.top) +
             "\" fill=\"" + Colour(color) + "\"/>\n";
}

void SvgCanvas::PutRectangle(double x, double y, std::int64_t width, std::int64_t height, std::optional<TColor> fill,
                             TColor stroke, std::int32_t strokeWidth)
{
    // x and y are already stroke centres and the sizes one less than the box's, so with a 1-pixel
    // pen a box 0..10 gives x=0.5 and width 9, and the stroke spans 0 to 10.
    body_ += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
             std::to_string(height) + "\" fill=\"" + FillValue(fill) + '"' + Stroke(stroke, strokeWidth) + "/>\n";
}

void SvgCanvas::PutEllipse(double cx, double cy, double rx, double ry, std::optional<TColor> fill, TColor stroke,
                           std::int32_t strokeWidth)
{
    body_ += "<ellipse cx=\"" + Number(cx) + "\" cy=\"" + Number(cy) + "\" rx=\"" + Number(rx) + "\" ry=\"" +
             Number(ry) + "\" fill=\"" + FillValue(fill) + '"' + Stroke(stroke, strokeWidth) + "/>\n";
}

void SvgCanvas::PutPolygonFill(const std::vector<CanvasPoint>& points, TColor color)
{
    // With offset 0 the edges run through pixel corners, and evenodd fills self-crossing outlines
    // as the raster fill does.
    body_ += "<polygon points=\"" + Points(points, 0) + "\" fill=\"" + Colour(color) + "\" fill-rule=\"evenodd\"/>\n";
}

void SvgCanvas::PutText(double x, std::int64_t baseline, TextAnchor anchor, const std::string& text,
                        const CanvasFont& font)
{
    const char* anchorName = anchor == TextAnchor::Middle ? "middle" : anchor == TextAnchor::End ? "end" : "start";
    // font-size is the face's pixel size and y the baseline; both the family list and the CP1252
    // text are turned into UTF-8 before escaping.
    body_ += "<text x=\"" + Number(x) + "\" y=\"" + std::to_string(baseline) + "\" font-family=\"" +
             Escaped(FontFamilies(font)) + "\" font-size=\"" + std::to_string(FontPixelSize(font.size)) + "\" fill=\"" +
             Colour(font.color) + "\" text-anchor=\"" + anchorName + "\">" + Escaped(Cp1252ToUtf8(text)) + "</text>\n";
}

void SvgCanvas::PutImage(std::int32_t x, std::int32_t y, const Bitmap& bitmap)
{
    const std::string png = EncodePng(ViewOf(bitmap));
    // An empty encoding means the PNG could not be made, so the image is left out rather than
    // written broken.
    if (png.empty())
        return;
    body_ += "<image x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(bitmap.Width()) + "\" height=\"" + std::to_string(bitmap.Height()) +
             "\" xlink:href=\"data:image/png;base64," + Base64(png) + "\"/>\n";
}

std::string SvgCanvas::Document()
{
    // A pending polyline only reaches body_ when flushed, so it must come before the body is
    // copied out.
    FlushPath();
    const std::string width = std::to_string(Width());
    const std::string height = std::to_string(Height());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\""
           " width=\"" +
           width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height +
           "\" xml:space=\"preserve\">\n" + body_ + "</svg>\n";
}
