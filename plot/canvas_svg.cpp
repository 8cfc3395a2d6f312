// canvas svg: the raster canvas's pixel rules written as SVG geometry. A path of pixels drawn with
// a pen of width w is a stroke of width w through the centres of its w x w stamps; a filled area
// keeps its pixel edges.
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

// From a path pixel's index to the centre of its stamp: 0.5 for odd widths, 1 for even ones.
double StampCentre(std::int32_t width)
{
    return width / 2.0 - double(StampOffset(width));
}

bool operator==(const CanvasPoint& a, const CanvasPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The last pixel a line from `from` to `to` stamps (the end pixel itself is left out): the step
// before the end along the major axis, its minor offset rounded as RasterCanvas rounds it.
CanvasPoint LastStampedPixel(const CanvasPoint& from, const CanvasPoint& to)
{
    const LineWalk walk(from.x, from.y, to.x, to.y);
    return walk.Steps() <= 1 ? from : walk.At(walk.Steps() - 1);
}

// Shortest decimal that reads back as the same double, independent of the locale.
std::string Number(double value)
{
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

std::string Colour(TColor color)
{
    const ColorChannels channels = ChannelsOf(color);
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
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r')
                out += ch;
        }
    }
    return out;
}

// A CSS string for a font family name (UTF-8).
std::string CssString(const std::string& name)
{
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
        out += Number(point.x + offset) + ',' + Number(point.y + offset);
    }
    return out;
}

std::string Stroke(TColor color, std::int32_t width)
{
    return " stroke=\"" + Colour(color) + "\" stroke-width=\"" + std::to_string(width) + '"';
}

} // namespace

SvgCanvas::SvgCanvas(std::int32_t width, std::int32_t height)
    : width_(std::clamp(width, 0, MaxBitmapSide)), height_(std::clamp(height, 0, MaxBitmapSide))
{
}

void SvgCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    const TColor color = ColorToRGB(Pen().color);
    const std::int32_t width = EffectivePenWidth(Pen());
    if (path_ && path_->color == color && path_->width == width && path_->points.back() == CanvasPoint{x1, y1}) {
        path_->points.push_back({x2, y2});
        return;
    }
    FlushPath();
    path_ = OpenPath{color, width, {{x1, y1}, {x2, y2}}};
}

// A path that comes back to its start is a closed outline; an open one ends at the last pixel its
// final line stamps. Square caps cover the first and last stamps whole, as the pen does.
void SvgCanvas::FlushPath()
{
    if (!path_)
        return;
    OpenPath path = std::move(*path_);
    path_.reset();
    std::vector<CanvasPoint>& points = path.points;
    const bool closed = points.size() >= 3 && points.back() == points.front();
    if (closed) {
        points.pop_back();
    } else {
        const CanvasPoint last = LastStampedPixel(points[points.size() - 2], points.back());
        points.back() = last;
        if (points.size() > 2 && last == points[points.size() - 2])
            points.pop_back();
        if (points.size() == 2 && points[0] == points[1]) {
            StampedBox(PixelBox(last.x, last.y), path.width, path.color);
            return;
        }
    }
    body_ += std::string(closed ? "<polygon" : "<polyline") + " points=\"" + Points(points, StampCentre(path.width)) +
             "\" fill=\"none\"" + Stroke(path.color, path.width) +
             " stroke-linecap=\"square\" stroke-linejoin=\"round\"/>\n";
}

// What a pen of this width covers when stamped on every pixel of box.
void SvgCanvas::StampedBox(const PixelRect& box, std::int32_t penWidth, TColor color)
{
    const PixelRect stamped = Stroked(box, penWidth);
    body_ += "<rect x=\"" + std::to_string(stamped.left) + "\" y=\"" + std::to_string(stamped.top) + "\" width=\"" +
             std::to_string(stamped.right - stamped.left) + "\" height=\"" +
             std::to_string(stamped.bottom - stamped.top) + "\" fill=\"" + Colour(color) + "\"/>\n";
}

std::optional<PixelRect> SvgCanvas::ShapeBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    FlushPath();
    const PixelRect box = PixelRect{x1, y1, x2, y2}.Normalized();
    if (box.IsEmpty())
        return std::nullopt;
    if (box.right - box.left == 1 || box.bottom - box.top == 1) {
        StampedBox(box, EffectivePenWidth(Pen()), Pen().color);
        return std::nullopt;
    }
    return box;
}

std::string SvgCanvas::FillColour()
{
    return Brush().style == BrushStyle::Solid ? Colour(Brush().color) : "none";
}

// One pixel wide or high, the outline covers the whole box; otherwise the outline runs through the
// border pixels and the fill reaches their outer edges under it.
void SvgCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const std::optional<PixelRect> shape = ShapeBox(x1, y1, x2, y2);
    if (!shape)
        return;
    const PixelRect& box = *shape;
    const std::int32_t width = EffectivePenWidth(Pen());
    const double centre = StampCentre(width);
    const std::string fill = FillColour();
    body_ += "<rect x=\"" + Number(double(box.left) + centre) + "\" y=\"" + Number(double(box.top) + centre) +
             "\" width=\"" + std::to_string(box.right - box.left - 1) + "\" height=\"" +
             std::to_string(box.bottom - box.top - 1) + "\" fill=\"" + fill + '"' + Stroke(Pen().color, width) + "/>\n";
}

void SvgCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const std::optional<PixelRect> shape = ShapeBox(x1, y1, x2, y2);
    if (!shape)
        return;
    const PixelRect& box = *shape;
    const std::int32_t width = EffectivePenWidth(Pen());
    const double centre = StampCentre(width);
    const std::string fill = FillColour();
    body_ += "<ellipse cx=\"" + Number(double(box.left + box.right - 1) / 2 + centre) + "\" cy=\"" +
             Number(double(box.top + box.bottom - 1) / 2 + centre) + "\" rx=\"" +
             Number(double(box.right - box.left - 1) / 2) + "\" ry=\"" + Number(double(box.bottom - box.top - 1) / 2) +
             "\" fill=\"" + fill + '"' + Stroke(Pen().color, width) + "/>\n";
}

// The fill covers the pixel centres inside the outline, so it keeps the points as they are; the
// outline is a closed path of pen lines.
void SvgCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    if (points.empty())
        return;
    FlushPath();
    if (Brush().style == BrushStyle::Solid && points.size() > 2)
        body_ += "<polygon points=\"" + Points(points, 0) + "\" fill=\"" + Colour(Brush().color) +
                 "\" fill-rule=\"evenodd\"/>\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CanvasPoint& next = points[(i + 1) % points.size()];
        Line(points[i].x, points[i].y, next.x, next.y);
    }
}

void SvgCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color)
{
    FlushPath();
    StampedBox(PixelBox(x, y), 1, color);
}

std::int32_t SvgCanvas::TextWidth(const std::string& text)
{
    return TextAdvance(FaceOfFont(Font()), text);
}

std::int32_t SvgCanvas::TextHeight(const std::string&)
{
    return FaceOfFont(Font()).height;
}

// The text cell is placed as RasterCanvas places it; the text is anchored at the cell's edge or
// centre that the alignment names, on the baseline, so a viewer's own glyph widths keep it there.
void SvgCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    if (text.empty())
        return;
    FlushPath();
    const GlyphFace& face = FaceOfFont(Font());
    const std::uint32_t align = TextAlign();
    const PixelRect cell = TextCell(x, y, TextAdvance(face, text), face.height, align);
    if (cell.Intersected({0, 0, width_, height_}).IsEmpty())
        return;
    const std::int64_t width = cell.right - cell.left;
    double anchorX = double(x);
    const char* anchor = "start";
    if ((align & TextAlignCenter) == TextAlignCenter) {
        anchorX = double(cell.left) + double(width) / 2;
        anchor = "middle";
    } else if (align & TextAlignRight) {
        anchor = "end";
    }
    if (Brush().style == BrushStyle::Solid)
        body_ += "<rect x=\"" + std::to_string(cell.left) + "\" y=\"" + std::to_string(cell.top) + "\" width=\"" +
                 std::to_string(width) + "\" height=\"" + std::to_string(face.height) + "\" fill=\"" +
                 Colour(Brush().color) + "\"/>\n";
    body_ += "<text x=\"" + Number(anchorX) + "\" y=\"" + std::to_string(cell.top + face.ascent) + "\" font-family=\"" +
             Escaped(FontFamilies(Font())) + "\" font-size=\"" + std::to_string(FontPixelSize(Font().size)) +
             "\" fill=\"" + Colour(Font().color) + "\" text-anchor=\"" + anchor + "\">" + Escaped(Cp1252ToUtf8(text)) +
             "</text>\n";
}

void SvgCanvas::Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap)
{
    FlushPath();
    const std::string png = EncodePng(ViewOf(bitmap));
    if (png.empty())
        return;
    body_ += "<image x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(bitmap.Width()) + "\" height=\"" + std::to_string(bitmap.Height()) +
             "\" xlink:href=\"data:image/png;base64," + Base64(png) + "\"/>\n";
}

std::string SvgCanvas::Document()
{
    FlushPath();
    const std::string width = std::to_string(width_);
    const std::string height = std::to_string(height_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\""
           " width=\"" +
           width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height +
           "\" xml:space=\"preserve\">\n" + body_ + "</svg>\n";
}
