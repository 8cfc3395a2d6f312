// raster canvas: lines, rectangles, ellipses, polygons, pixels and bitmap copies of RasterCanvas.
// Each primitive first cuts its shape to the bitmap, then walks only the pixels that can show.
#include "plot/raster_canvas.h"

#include "plot/bitmap.h"
#include "plot/canvas_rules.h"
#include "plot/ellipse_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

PixelRect RasterCanvas::Bounds() const
{
    return {0, 0, bitmap_.Width(), bitmap_.Height()};
}

void RasterCanvas::FillRect(const PixelRect& box, std::uint32_t pixel)
{
    const PixelRect whole = Bounds();
    const PixelRect visible = box.Intersected(whole);
    if (visible.IsEmpty())
        return;
    if (visible.left == whole.left && visible.top == whole.top && visible.right == whole.right &&
        visible.bottom == whole.bottom) {
        bitmap_.Fill(pixel);
        return;
    }
    std::uint32_t* row = bitmap_.Scanline(std::int32_t(visible.top));
    for (std::int64_t y = visible.top; y < visible.bottom; ++y, row += bitmap_.Width())
        std::fill(row + visible.left, row + visible.right, pixel);
}

void RasterCanvas::Stamp(std::int64_t x, std::int64_t y, std::int32_t width, std::uint32_t pixel)
{
    FillRect(Stroked(PixelBox(x, y), width), pixel);
}

// Only the steps whose stamp can reach the bitmap are walked: in place by pointer when a one-pixel
// line lies wholly inside, step by step with a tested stamp otherwise.
void RasterCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const LineWalk walk(x1, y1, x2, y2);
    if (walk.Steps() == 0)
        return;
    const std::int32_t width = EffectivePenWidth(Pen());
    const StepRange steps = walk.StepsWithin(StampsReaching(Bounds(), width));
    if (steps.IsEmpty())
        return;
    const std::uint32_t pixel = PixelOf(Pen().color);
    // The path moves one way along each axis, so its two ends inside mean every step inside.
    const auto inside = [bounds = Bounds()](CanvasPoint at) { return bounds.Contains(at.x, at.y); };
    if (width == 1 && inside(walk.At(std::uint64_t(steps.first))) && inside(walk.At(std::uint64_t(steps.last))))
        WalkInPlace(walk, steps, pixel);
    else
        WalkStamping(walk, steps, width, pixel);
}

// A pointer moves one pixel along the major axis at each step, and one along the minor axis when
// the rounded minor offset moves. Against the stamping walk this saves a bounds test and a stamp
// per pixel: warm, the start picture takes 0.34 ms instead of 0.52 ms.
void RasterCanvas::WalkInPlace(const LineWalk& walk, const StepRange& steps, std::uint32_t pixel)
{
    const std::ptrdiff_t rowStep = bitmap_.Width();
    const std::ptrdiff_t majorStep = walk.XMajor() ? walk.MajorSign() : walk.MajorSign() * rowStep;
    const std::ptrdiff_t minorStep = walk.XMajor() ? walk.MinorSign() * rowStep : walk.MinorSign();
    LineCursor cursor(walk, std::uint64_t(steps.first));
    const CanvasPoint start = cursor.Pixel();
    std::uint32_t* at = bitmap_.Scanline(start.y) + start.x;
    for (std::int64_t i = steps.first;; ++i) {
        *at = pixel;
        if (i == steps.last)
            return;
        at += majorStep + (cursor.Advance() ? minorStep : 0);
    }
}

void RasterCanvas::WalkStamping(const LineWalk& walk, const StepRange& steps, std::int32_t width, std::uint32_t pixel)
{
    LineCursor cursor(walk, std::uint64_t(steps.first));
    for (std::int64_t i = steps.first; i <= steps.last; ++i, cursor.Advance()) {
        const CanvasPoint at = cursor.Pixel();
        Stamp(at.x, at.y, width, pixel);
    }
}

void RasterCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const PixelRect box = PixelRect{x1, y1, x2, y2}.Normalized();
    if (box.IsEmpty())
        return;
    if (Brush().style == BrushStyle::Solid)
        FillRect(box, PixelOf(Brush().color));
    const std::int32_t width = EffectivePenWidth(Pen());
    const std::uint32_t pixel = PixelOf(Pen().color);
    FillRect(Stroked({box.left, box.top, box.right, box.top + 1}, width), pixel);
    FillRect(Stroked({box.left, box.bottom - 1, box.right, box.bottom}, width), pixel);
    FillRect(Stroked({box.left, box.top, box.left + 1, box.bottom}, width), pixel);
    FillRect(Stroked({box.right - 1, box.top, box.right, box.bottom}, width), pixel);
}

// Row by row: the row's span comes from EllipseHalfSpan; its pixels whose row neighbours are both
// inside the ellipse and which are not its ends are the inside, the rest is the outline.
void RasterCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const PixelRect box = PixelRect{x1, y1, x2, y2}.Normalized();
    if (box.IsEmpty())
        return;
    const std::int64_t w = box.right - box.left;
    const std::int64_t h = box.bottom - box.top;
    const std::int32_t penWidth = EffectivePenWidth(Pen());
    // The rows whose outline can reach the bitmap; the inside's rows lie among them.
    const PixelRect reach = StampsReaching(Bounds(), penWidth);
    const std::int64_t top = std::max(box.top, reach.top);
    const std::int64_t bottom = std::min(box.bottom, reach.bottom);
    if (top >= bottom)
        return;
    const auto offsetOf = [&](std::int64_t y) { return 2 * (y - box.top) + 1 - h; };

    EllipseRows shown;
    const EllipseRows* rows = &shown;
    if (w <= KeptEllipseSide && h <= KeptEllipseSide) {
        rows = &KeptEllipseRows(w, h);
    } else {
        // A huge box: only the rows that can show, from the one nearest the centre to the farthest.
        const std::int64_t mTop = std::abs(offsetOf(top)) / 2;
        const std::int64_t mBottom = std::abs(offsetOf(bottom - 1)) / 2;
        const bool aroundCentre = offsetOf(top) <= 0 && offsetOf(bottom - 1) >= 0;
        ComputeEllipseRows(w, h, aroundCentre ? 0 : std::min(mTop, mBottom), std::max(mTop, mBottom), shown);
    }
    const auto row = [&](std::int64_t y, std::int64_t from, std::int64_t to) {
        return PixelRect{box.left + from, y, box.left + to, y + 1};
    };

    if (Brush().style == BrushStyle::Solid) {
        const std::uint32_t pixel = PixelOf(Brush().color);
        for (std::int64_t y = top; y < bottom; ++y) {
            const EllipseRow& r = rows->At(offsetOf(y));
            FillRect(row(y, r.to0, r.from1), pixel);
        }
    }

    const std::uint32_t pixel = PixelOf(Pen().color);
    if (penWidth == 1) {
        // The rows lie within the bitmap: each row's pieces of outline are set in place, cut to the
        // row only where the box reaches beyond it. Against a clipped fill of each piece this takes
        // the start picture, warm, 0.35 ms instead of 0.45 ms.
        const std::int64_t width = bitmap_.Width();
        const bool cut = box.left < 0 || box.right > width;
        std::uint32_t* line = bitmap_.Scanline(std::int32_t(top));
        const auto set = [&](std::int64_t from, std::int64_t to) {
            from += box.left;
            to += box.left;
            if (cut) {
                from = std::max<std::int64_t>(from, 0);
                to = std::min(to, width);
            }
            if (from < to)
                std::fill(line + from, line + to, pixel);
        };
        for (std::int64_t y = top; y < bottom; ++y, line += width) {
            const EllipseRow& r = rows->At(offsetOf(y));
            set(r.from0, r.to0);
            set(r.from1, r.to1);
        }
        return;
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        const EllipseRow& r = rows->At(offsetOf(y));
        FillRect(Stroked(row(y, r.from0, r.to0), penWidth), pixel);
        if (r.from1 < r.to1)
            FillRect(Stroked(row(y, r.from1, r.to1), penWidth), pixel);
    }
}

// Even-odd fill of the pixels whose centres lie inside the outline, then the outline itself.
void RasterCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    if (points.empty())
        return;
    if (Brush().style == BrushStyle::Solid) {
        const std::uint32_t pixel = PixelOf(Brush().color);
        const auto [lowest, highest] =
            std::minmax_element(points.begin(), points.end(),
                                [](const CanvasPoint& a, const CanvasPoint& b) { return a.y < b.y; });
        const std::int64_t top = std::max<std::int64_t>(lowest->y, 0);
        const std::int64_t bottom = std::min<std::int64_t>(highest->y, bitmap_.Height());
        std::vector<double> crossings;
        for (std::int64_t y = top; y < bottom; ++y) {
            const double centre = double(y) + 0.5;
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const CanvasPoint& a = points[i];
                const CanvasPoint& b = points[(i + 1) % points.size()];
                if ((a.y <= y) != (b.y <= y))
                    crossings.push_back(a.x + (centre - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const double limit = bitmap_.Width();
                const double from = std::clamp(std::ceil(crossings[i] - 0.5), 0.0, limit);
                const double to = std::clamp(std::ceil(crossings[i + 1] - 0.5), 0.0, limit);
                FillRect({std::int64_t(from), y, std::int64_t(to), y + 1}, pixel);
            }
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CanvasPoint& next = points[(i + 1) % points.size()];
        Line(points[i].x, points[i].y, next.x, next.y);
    }
}

void RasterCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color)
{
    Stamp(x, y, 1, PixelOf(color));
}

void RasterCanvas::Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap)
{
    const PixelRect target =
        PixelRect{x, y, std::int64_t(x) + bitmap.Width(), std::int64_t(y) + bitmap.Height()}.Intersected(Bounds());
    if (target.IsEmpty())
        return;
    for (std::int64_t row = target.top; row < target.bottom; ++row)
        std::memmove(bitmap_.Scanline(std::int32_t(row)) + target.left,
                     bitmap.Scanline(std::int32_t(row - y)) + (target.left - x),
                     std::size_t(target.right - target.left) * sizeof(std::uint32_t));
}
