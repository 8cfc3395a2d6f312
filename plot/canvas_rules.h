// canvas rules: what both canvases (raster and SVG) must do alike, so that one plotting run gives
// the same picture as pixels and as vectors. The pen's width and stamp, the text cell, the face of a
// font and the line walk with its one rounding rule live here and nowhere else.
//
// Caches of the drawing core: the canvases and the plotting library above them. Each is
// thread_local: a thread that draws (the window's, an export's) has its own, so none needs a lock
// and none is shared.
// - Pixel pool (bitmap.cpp): up to two released pixel buffers, handed to the next bitmaps of the
//   same or a smaller size; spares a 2 MB allocation and its page faults for every picture.
// - Ellipse rows (ellipse_rows.cpp): the outline and inside of every row of the ellipses drawn,
//   by box size, up to 2^18 rows; a grid draws the same rings in every picture of an animation.
// - Kept angles (xygraph_mapping.cpp): sin and cos of the whole degrees -720 .. 720 as first asked
//   for; the curve's samples and the grid's lines meet the same angles in every picture. Beside
//   them the kept tenths: one angle for each tenth of a degree in the same range, for the finer
//   steps, which a family of curves meets once per curve.
#pragma once

#include "plot/canvas.h"
#include "plot/glyphs.h"
#include "plot/pixelrect.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// A pen draws at least 1 and at most MaxPenWidth pixels wide.
inline std::int32_t EffectivePenWidth(const CanvasPen& pen)
{
    return std::clamp(pen.width, 1, MaxPenWidth);
}

// Offset of a pen stamp's top left corner from its path pixel: a w x w stamp covers x - offset ..
// x - offset + w - 1.
inline std::int64_t StampOffset(std::int32_t width)
{
    return (width - 1) / 2;
}

// The box that a pen of this width covers when stamped on every pixel of box.
inline PixelRect Stroked(const PixelRect& box, std::int32_t width)
{
    const std::int64_t offset = StampOffset(width);
    return {box.left - offset, box.top - offset, box.right - offset + width - 1, box.bottom - offset + width - 1};
}

// The path pixels whose stamp of this width reaches area, the other way round from Stroked: a stamp
// at x covers x - offset .. x - offset + width - 1.
inline PixelRect StampsReaching(const PixelRect& area, std::int32_t width)
{
    const std::int64_t offset = StampOffset(width);
    return {area.left + offset - width + 1, area.top + offset - width + 1, area.right + offset, area.bottom + offset};
}

// The glyph face that draws and measures a canvas font.
inline const GlyphFace& FaceOfFont(const CanvasFont& font)
{
    return FaceOfPixelSize(FontPixelSize(font.size));
}

// The text cell of a text of this width and height placed at (x, y) by the alignment flags: x is
// its left edge, centre (width div 2 to its left) or right edge, y its top or bottom edge.
inline PixelRect TextCell(std::int32_t x, std::int32_t y, std::int64_t width, std::int64_t height, std::uint32_t align)
{
    std::int64_t left = x;
    if ((align & TextAlignCenter) == TextAlignCenter)
        left -= width / 2;
    else if (align & TextAlignRight)
        left -= width;
    const std::int64_t top = (align & TextAlignBottom) ? std::int64_t(y) - height : std::int64_t(y);
    return {left, top, left + width, top + height};
}

// The line rule: a line of `steps` steps along its major axis is offset i x minorDelta / steps along
// the minor axis at step i, rounded with halves away from the start. A walk that keeps the quotient
// and remainder of that division step by step rounds them here.
inline std::uint64_t RoundedMinorOffset(std::uint64_t quotient, std::uint64_t remainder, std::uint64_t steps)
{
    return quotient + (2 * remainder >= steps ? 1 : 0);
}

inline std::uint64_t LineMinorOffset(std::uint64_t i, std::uint64_t minorDelta, std::uint64_t steps)
{
    const std::uint64_t product = i * minorDelta;
    return RoundedMinorOffset(product / steps, product % steps, steps);
}

// Steps first .. last of a line walk, none when first > last.
struct StepRange {
    std::int64_t first;
    std::int64_t last;

    bool IsEmpty() const { return first > last; }
};

// The one-pixel path of a pen line from (x1, y1) to (x2, y2), the end pixel left out: step i
// (0 <= i < Steps()) is i pixels from the start along the major axis (the one of the larger
// difference, x on a tie) and LineMinorOffset pixels along the minor one.
class LineWalk {
public:
    LineWalk(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        const std::int64_t dx = std::int64_t(x2) - x1;
        const std::int64_t dy = std::int64_t(y2) - y1;
        xMajor_ = std::abs(dx) >= std::abs(dy);
        steps_ = std::uint64_t(std::max(std::abs(dx), std::abs(dy)));
        minorDelta_ = std::uint64_t(xMajor_ ? std::abs(dy) : std::abs(dx));
        majorStart_ = xMajor_ ? x1 : y1;
        minorStart_ = xMajor_ ? y1 : x1;
        majorSign_ = (xMajor_ ? dx : dy) < 0 ? -1 : 1;
        minorSign_ = (xMajor_ ? dy : dx) < 0 ? -1 : 1;
    }

    std::uint64_t Steps() const { return steps_; }
    std::uint64_t MinorDelta() const { return minorDelta_; }
    bool XMajor() const { return xMajor_; }
    std::int64_t MajorSign() const { return majorSign_; }
    std::int64_t MinorSign() const { return minorSign_; }

    // The pixel of step i from its minor offset.
    CanvasPoint Pixel(std::uint64_t i, std::uint64_t minorOffset) const
    {
        const auto major = std::int32_t(majorStart_ + majorSign_ * std::int64_t(i));
        const auto minor = std::int32_t(minorStart_ + minorSign_ * std::int64_t(minorOffset));
        return xMajor_ ? CanvasPoint{major, minor} : CanvasPoint{minor, major};
    }
    CanvasPoint At(std::uint64_t i) const { return Pixel(i, LineMinorOffset(i, minorDelta_, steps_)); }

    // The steps whose pixels lie within the box along the major axis.
    StepRange StepsWithin(const PixelRect& box) const
    {
        const std::int64_t low = xMajor_ ? box.left : box.top;
        const std::int64_t high = (xMajor_ ? box.right : box.bottom) - 1;
        const std::int64_t first = majorSign_ > 0 ? low - majorStart_ : majorStart_ - high;
        const std::int64_t last = majorSign_ > 0 ? high - majorStart_ : majorStart_ - low;
        return {std::max<std::int64_t>(first, 0), std::min(last, std::int64_t(steps_) - 1)};
    }

private:
    bool xMajor_;
    std::uint64_t steps_;
    std::uint64_t minorDelta_;
    std::int64_t majorStart_;
    std::int64_t minorStart_;
    std::int64_t majorSign_;
    std::int64_t minorSign_;
};

// A walk along a LineWalk's steps that keeps the quotient and remainder of i x minorDelta / steps,
// so that no step divides.
class LineCursor {
public:
    LineCursor(const LineWalk& walk, std::uint64_t first)
        : walk_(walk), step_(first), quotient_(first * walk.MinorDelta() / walk.Steps()),
          remainder_(first * walk.MinorDelta() % walk.Steps()),
          offset_(RoundedMinorOffset(quotient_, remainder_, walk.Steps()))
    {
    }

    CanvasPoint Pixel() const { return walk_.Pixel(step_, offset_); }

    // On to the next step; true when the minor offset moved with it.
    bool Advance()
    {
        ++step_;
        remainder_ += walk_.MinorDelta();
        if (remainder_ >= walk_.Steps()) {
            remainder_ -= walk_.Steps();
            ++quotient_;
        }
        const std::uint64_t offset = RoundedMinorOffset(quotient_, remainder_, walk_.Steps());
        const bool moved = offset != offset_;
        offset_ = offset;
        return moved;
    }

private:
    const LineWalk& walk_;
    std::uint64_t step_;
    std::uint64_t quotient_;
    std::uint64_t remainder_;
    std::uint64_t offset_;
};
