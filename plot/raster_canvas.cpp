// raster canvas: lines, rectangles, ellipses, polygons, pixels and bitmap copies of RasterCanvas.
// Each primitive first cuts its shape to the bitmap, then walks only the pixels that can show.
#include "raster_canvas.h"

#include "bitmap.h"
#include "canvas_rules.h"
#include "ellipse_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

void RasterCanvas::FillRect(const PixelRect& box, std::uint32_t pixel)
{
    const PixelRect whole{0, 0, bitmap_.Width(), bitmap_.Height()};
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

void RasterCanvas::FillRow(std::int64_t y, std::int64_t xFrom, std::int64_t xTo, std::uint32_t pixel)
{
    if (y < 0 || y >= bitmap_.Height())
        return;
    xFrom = std::max<std::int64_t>(xFrom, 0);
    xTo = std::min<std::int64_t>(xTo, bitmap_.Width() - 1);
    if (xFrom > xTo)
        return;
    std::uint32_t* row = bitmap_.Scanline(std::int32_t(y));
    std::fill(row + xFrom, row + xTo + 1, pixel);
}

void RasterCanvas::StrokeRow(std::int64_t y, std::int64_t xFrom, std::int64_t xTo, std::int32_t width,
                             std::uint32_t pixel)
{
    if (width == 1)
        FillRow(y, xFrom, xTo, pixel);
    else
        FillRect(Stroked({xFrom, y, xTo + 1, y + 1}, width), pixel);
}

void RasterCanvas::Stamp(std::int64_t x, std::int64_t y, std::int32_t width, std::uint32_t pixel)
{
    const std::int64_t left = x - StampOffset(width);
    const std::int64_t top = y - StampOffset(width);
    if (left < 0 || top < 0 || left + width > bitmap_.Width() || top + width > bitmap_.Height()) {
        FillRect({left, top, left + width, top + width}, pixel);
        return;
    }
    // Wholly inside: no clipping needed.
    std::uint32_t* row = bitmap_.Scanline(std::int32_t(top)) + left;
    for (std::int32_t i = 0; i < width; ++i, row += bitmap_.Width())
        std::fill(row, row + width, pixel);
}

// Bresenham's walk along the major axis, the minor offset of step i being i x minor / major
// rounded with halves away from the start. Only the steps whose stamp can reach the bitmap are
// walked; the minor offset of the first one is computed directly.
void RasterCanvas::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const std::int64_t dx = std::int64_t(x2) - x1;
    const std::int64_t dy = std::int64_t(y2) - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::uint64_t steps = std::uint64_t(std::max(std::abs(dx), std::abs(dy)));
    if (steps == 0)
        return;
    const std::uint64_t minorDelta = std::uint64_t(xMajor ? std::abs(dy) : std::abs(dx));
    const std::int64_t majorStart = xMajor ? x1 : y1;
    const std::int64_t minorStart = xMajor ? y1 : x1;
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;

    const std::int32_t width = EffectivePenWidth(Pen());
    const std::int64_t offset = StampOffset(width);
    const std::int64_t majorLow = offset - width + 1;
    const std::int64_t majorHigh = (xMajor ? bitmap_.Width() : bitmap_.Height()) - 1 + offset;
    std::int64_t first = majorSign > 0 ? majorLow - majorStart : majorStart - majorHigh;
    std::int64_t last = majorSign > 0 ? majorHigh - majorStart : majorStart - majorLow;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, std::int64_t(steps) - 1);
    if (first > last)
        return;

    const std::uint32_t pixel = PixelOf(Pen().color);
    const std::uint64_t product = std::uint64_t(first) * minorDelta;
    std::uint64_t quotient = product / steps;
    std::uint64_t remainder = product % steps;
    const auto minorAt = [&](std::int64_t i) {
        return minorStart + minorSign * std::int64_t(LineMinorOffset(std::uint64_t(i), minorDelta, steps));
    };
    const std::int64_t minorLimit = xMajor ? bitmap_.Height() : bitmap_.Width();
    if (width == 1 && minorAt(first) >= 0 && minorAt(first) < minorLimit && minorAt(last) >= 0 &&
        minorAt(last) < minorLimit) {
        // Wholly inside (the minor offset moves one way only): a pointer walks the pixels, one step
        // along the major axis each time and one along the minor axis when the rounded offset moves.
        const std::ptrdiff_t rowStep = bitmap_.Width();
        const std::ptrdiff_t majorStep = xMajor ? majorSign : majorSign * rowStep;
        const std::ptrdiff_t minorStep = xMajor ? minorSign * rowStep : minorSign;
        const std::int64_t major = majorStart + majorSign * first;
        const std::int64_t minor = minorAt(first);
        std::uint32_t* at = bitmap_.Scanline(std::int32_t(xMajor ? minor : major)) + (xMajor ? major : minor);
        std::uint64_t rounded = RoundedMinorOffset(quotient, remainder, steps);
        for (std::int64_t i = first;; ++i) {
            *at = pixel;
            if (i == last)
                return;
            remainder += minorDelta;
            if (remainder >= steps) {
                remainder -= steps;
                ++quotient;
            }
            const std::uint64_t next = RoundedMinorOffset(quotient, remainder, steps);
            at += majorStep + (next != rounded ? minorStep : 0);
            rounded = next;
        }
    }
    // Partly outside: each step is tested against the bitmap. A one-pixel pen sets its pixel in
    // place, a wider pen stamps its square.
    const std::uint64_t bitmapWidth = std::uint64_t(bitmap_.Width());
    const std::uint64_t bitmapHeight = std::uint64_t(bitmap_.Height());
    std::uint32_t* const pixels = bitmap_.Scanline(0);
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = majorStart + majorSign * i;
        const std::int64_t minor =
            minorStart + minorSign * std::int64_t(RoundedMinorOffset(quotient, remainder, steps));
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        if (width != 1)
            Stamp(x, y, width, pixel);
        else if (std::uint64_t(x) < bitmapWidth && std::uint64_t(y) < bitmapHeight)
            pixels[std::uint64_t(y) * bitmapWidth + std::uint64_t(x)] = pixel;
        remainder += minorDelta;
        if (remainder >= steps) {
            remainder -= steps;
            ++quotient;
        }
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
    const std::int64_t parity = (w + 1) % 2;
    const std::int32_t penWidth = EffectivePenWidth(Pen());
    const std::int64_t offset = StampOffset(penWidth);
    // The rows whose outline can reach the bitmap; the inside's rows lie among them.
    const std::int64_t top = std::max<std::int64_t>(box.top, offset - penWidth + 1);
    const std::int64_t bottom = std::min<std::int64_t>(box.bottom, bitmap_.Height() + offset);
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
    const auto column = [&](std::int64_t k) { return box.left + (k + w - 1) / 2; };

    if (Brush().style == BrushStyle::Solid) {
        const std::uint32_t pixel = PixelOf(Brush().color);
        for (std::int64_t y = std::max<std::int64_t>(top, 0); y < std::min<std::int64_t>(bottom, bitmap_.Height());
             ++y) {
            const std::int64_t inner = rows->At(offsetOf(y)).inner;
            if (inner >= parity)
                FillRow(y, column(-inner), column(inner), pixel);
        }
    }

    const std::uint32_t pixel = PixelOf(Pen().color);
    if (penWidth == 1) {
        // The rows lie within the bitmap: each row's pieces of outline are set in place, cut to the
        // row only where the box reaches beyond it.
        const std::int64_t width = bitmap_.Width();
        const bool cut = box.left < 0 || box.right > width;
        std::uint32_t* row = bitmap_.Scanline(std::int32_t(top));
        const auto set = [&](std::int64_t from, std::int64_t to) {
            from += box.left;
            to += box.left + 1;
            if (cut) {
                from = std::max<std::int64_t>(from, 0);
                to = std::min(to, width);
            }
            if (from < to)
                std::fill(row + from, row + to, pixel);
        };
        for (std::int64_t y = top; y < bottom; ++y, row += width) {
            const EllipseRow& r = rows->At(offsetOf(y));
            set(r.from0, r.to0);
            set(r.from1, r.to1);
        }
        return;
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        const EllipseRow& r = rows->At(offsetOf(y));
        const std::int64_t leftEnd = r.inner >= parity ? -(r.inner + 2) : r.span;
        StrokeRow(y, column(-r.span), column(leftEnd), penWidth, pixel);
        if (r.inner >= parity)
            StrokeRow(y, column(r.inner + 2), column(r.span), penWidth, pixel);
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
                if (from < to)
                    FillRow(y, std::int64_t(from), std::int64_t(to) - 1, pixel);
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
        PixelRect{x, y, std::int64_t(x) + bitmap.Width(), std::int64_t(y) + bitmap.Height()}.Intersected(
            {0, 0, bitmap_.Width(), bitmap_.Height()});
    if (target.IsEmpty())
        return;
    for (std::int64_t row = target.top; row < target.bottom; ++row)
        std::memmove(bitmap_.Scanline(std::int32_t(row)) + target.left,
                     bitmap.Scanline(std::int32_t(row - y)) + (target.left - x),
                     std::size_t(target.right - target.left) * sizeof(std::uint32_t));
}
