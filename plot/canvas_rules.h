// canvas rules: what both canvases (raster and SVG) must do alike, so that one plotting run gives
// the same picture as pixels and as vectors. The pen's width and stamp, the text cell and the face
// of a font live here and nowhere else.
//
// Caches of the canvas layer. Each is thread_local: a thread that draws (the window's, an export's)
// has its own, so none needs a lock and none is shared.
// - Pixel pool (bitmap.cpp): up to two released pixel buffers, handed to the next bitmaps of the
//   same or a smaller size; spares a 2 MB allocation and its page faults for every picture.
// - Ellipse rows (ellipse_rows.cpp): the outline and inside of every row of the ellipses drawn,
//   by box size, up to 2^18 rows; a grid draws the same rings in every picture of an animation.
#pragma once

#include "canvas.h"
#include "glyphs.h"
#include "pixelrect.h"

#include <algorithm>
#include <cstdint>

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
