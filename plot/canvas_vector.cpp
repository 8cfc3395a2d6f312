// canvas vector: the raster canvas's pixel rules as vector geometry. A path of pixels drawn with a
// pen of width w is a stroke of width w through the centres of its w x w stamps; a filled area
// keeps its pixel edges.
#include "plot/canvas_vector.h"

#include "plot/bitmap.h"
#include "plot/canvas_rules.h"
#include "plot/glyphs.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Lines that colour nothing new are kept inside a path up to this many in a row, so that a curve
// crossing its own trace stays one polyline; a longer run ends the path.
constexpr std::size_t MaxHeldLines = 8;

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

} // namespace

double StampCentre(std::int32_t width)
{
    return width / 2.0 - double(StampOffset(width));
}

VectorCanvas::VectorCanvas(std::int32_t width, std::int32_t height)
    : width_(std::clamp(width, 0, MaxBitmapSide)), height_(std::clamp(height, 0, MaxBitmapSide)),
      lineColours_(width_, height_)
{
}

void VectorCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    const TColor color = ColorToRGB(Pen().color);
    const std::int32_t width = EffectivePenWidth(Pen());
    const bool shows = lineColours_.Paint(x1, y1, x2, y2, width, color);
    const bool continues = path_ && path_->color == color && path_->width == width &&
                           (path_->held.empty() ? path_->points.back() : path_->held.back()) == CanvasPoint{x1, y1};
    if (!shows) {
        if (continues && path_->held.size() < MaxHeldLines) {
            path_->held.push_back({x2, y2});
            return;
        }
        FlushPath();
        return;
    }
    if (continues) {
        for (const CanvasPoint& point : path_->held)
            Append(path_->points, point);
        path_->held.clear();
        Append(path_->points, {x2, y2});
        return;
    }
    FlushPath();
    path_ = OpenPath{color, width, {{x1, y1}, {x2, y2}}, {}};
}

// A step to a neighbouring pixel straight on in the direction of the line before: the stroke through
// the middle point is the stroke without it. Finely sampled curves walk such runs pixel by pixel.
void VectorCanvas::Append(std::vector<CanvasPoint>& points, const CanvasPoint& point)
{
    const std::size_t count = points.size();
    if (count >= 2) {
        const CanvasPoint& a = points[count - 2];
        const CanvasPoint& b = points[count - 1];
        const std::int64_t ux = std::int64_t(b.x) - a.x;
        const std::int64_t uy = std::int64_t(b.y) - a.y;
        const std::int64_t vx = std::int64_t(point.x) - b.x;
        const std::int64_t vy = std::int64_t(point.y) - b.y;
        if (std::abs(vx) <= 1 && std::abs(vy) <= 1 && ux * vy == uy * vx && ux * vx + uy * vy > 0) {
            points.back() = point;
            return;
        }
    }
    points.push_back(point);
}

VectorCanvas::LineColours::LineColours(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), tilesAcross_((width + TileSide - 1) >> TileBits),
      tiles_(std::size_t(tilesAcross_) * std::size_t((height + TileSide - 1) >> TileBits))
{
}

bool VectorCanvas::LineColours::PaintBox(const PixelRect& box, std::uint32_t value)
{
    const PixelRect inside = box.Intersected({0, 0, width_, height_});
    bool changed = false;
    for (std::int64_t y = inside.top; y < inside.bottom; ++y) {
        for (std::int64_t x = inside.left; x < inside.right; ++x) {
            std::unique_ptr<Tile>& tile = tiles_[std::size_t((y >> TileBits) * tilesAcross_ + (x >> TileBits))];
            if (!tile)
                tile = std::make_unique<Tile>();
            if (tile->generation != generation_) {
                tile->generation = generation_;
                tile->pixels.fill(0);
            }
            std::uint32_t& pixel = tile->pixels[std::size_t((y & (TileSide - 1)) * TileSide + (x & (TileSide - 1)))];
            changed = changed || pixel != value;
            pixel = value;
        }
    }
    return changed;
}

// Only the steps whose stamps can reach the picture are walked, however far the ends lie outside.
bool VectorCanvas::LineColours::Paint(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      std::int32_t penWidth, TColor color)
{
    const LineWalk walk(x1, y1, x2, y2);
    const StepRange steps = walk.StepsWithin(StampsReaching({0, 0, width_, height_}, penWidth));
    bool changed = false;
    for (std::int64_t i = steps.first; i <= steps.last; ++i) {
        const CanvasPoint pixel = walk.At(std::uint64_t(i));
        changed = PaintBox(Stroked(PixelBox(pixel.x, pixel.y), penWidth), color + 1) || changed;
    }
    return changed;
}

void VectorCanvas::LineColours::PaintPixel(std::int32_t x, std::int32_t y, TColor color)
{
    PaintBox(PixelBox(x, y), color + 1);
}

// A path that comes back to its start is a closed outline; an open one ends at the last pixel its
// final line stamps. Square caps cover the first and last stamps whole, as the pen does.
void VectorCanvas::FlushPath()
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
    PutStroke(points, StampCentre(path.width), closed, path.color, path.width);
}

// What a pen of this width covers when stamped on every pixel of box.
void VectorCanvas::StampedBox(const PixelRect& box, std::int32_t penWidth, TColor color)
{
    PutBox(Stroked(box, penWidth), color);
}

std::optional<PixelRect> VectorCanvas::ShapeBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    FlushPath();
    lineColours_.Forget();
    const PixelRect box = PixelRect{x1, y1, x2, y2}.Normalized();
    if (box.IsEmpty())
        return std::nullopt;
    if (box.right - box.left == 1 || box.bottom - box.top == 1) {
        StampedBox(box, EffectivePenWidth(Pen()), Pen().color);
        return std::nullopt;
    }
    return box;
}

std::optional<TColor> VectorCanvas::FillColour()
{
    if (Brush().style == BrushStyle::Solid)
        return Brush().color;
    return std::nullopt;
}

// One pixel wide or high, the outline covers the whole box; otherwise the outline runs through the
// border pixels and the fill reaches their outer edges under it.
void VectorCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const std::optional<PixelRect> shape = ShapeBox(x1, y1, x2, y2);
    if (!shape)
        return;
    const PixelRect& box = *shape;
    const std::int32_t width = EffectivePenWidth(Pen());
    const double centre = StampCentre(width);
    PutRectangle(double(box.left) + centre, double(box.top) + centre, box.right - box.left - 1,
                 box.bottom - box.top - 1, FillColour(), Pen().color, width);
}

void VectorCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const std::optional<PixelRect> shape = ShapeBox(x1, y1, x2, y2);
    if (!shape)
        return;
    const PixelRect& box = *shape;
    const std::int32_t width = EffectivePenWidth(Pen());
    const double centre = StampCentre(width);
    PutEllipse(double(box.left + box.right - 1) / 2 + centre, double(box.top + box.bottom - 1) / 2 + centre,
               double(box.right - box.left - 1) / 2, double(box.bottom - box.top - 1) / 2, FillColour(), Pen().color,
               width);
}

// The fill covers the pixel centres inside the outline, so it keeps the points as they are; the
// outline is a closed path of pen lines.
void VectorCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    if (points.empty())
        return;
    FlushPath();
    lineColours_.Forget();
    if (Brush().style == BrushStyle::Solid && points.size() > 2)
        PutPolygonFill(points, Brush().color);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CanvasPoint& next = points[(i + 1) % points.size()];
        Line(points[i].x, points[i].y, next.x, next.y);
    }
}

void VectorCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color)
{
    FlushPath();
    lineColours_.PaintPixel(x, y, color);
    StampedBox(PixelBox(x, y), 1, color);
}

std::int32_t VectorCanvas::TextWidth(const std::string& text)
{
    return TextAdvance(FaceOfFont(Font()), text);
}

std::size_t VectorCanvas::FittingPrefix(const std::string& text, const std::string& end, std::int32_t width)
{
    return ::FittingPrefix(FaceOfFont(Font()), text, end, width);
}

std::int32_t VectorCanvas::TextHeight(const std::string&)
{
    return FaceOfFont(Font()).height;
}

// The text cell is placed as RasterCanvas places it; the text is anchored at the cell's edge or
// centre that the alignment names, on the baseline, so a viewer's own glyph widths keep it there.
void VectorCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    if (text.empty())
        return;
    FlushPath();
    lineColours_.Forget();
    const GlyphFace& face = FaceOfFont(Font());
    const std::uint32_t align = TextAlign();
    const PixelRect cell = TextCell(x, y, TextAdvance(face, text), face.height, align);
    if (cell.Intersected({0, 0, width_, height_}).IsEmpty())
        return;
    double anchorX = double(x);
    TextAnchor anchor = TextAnchor::Start;
    if ((align & TextAlignCenter) == TextAlignCenter) {
        anchorX = double(cell.left) + double(cell.right - cell.left) / 2;
        anchor = TextAnchor::Middle;
    } else if (align & TextAlignRight) {
        anchor = TextAnchor::End;
    }
    if (Brush().style == BrushStyle::Solid)
        PutBox({cell.left, cell.top, cell.right, cell.top + face.height}, Brush().color);
    PutText(anchorX, cell.top + face.ascent, anchor, text, Font());
}

void VectorCanvas::Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap)
{
    FlushPath();
    lineColours_.Forget();
    PutImage(x, y, bitmap);
}
