// pixelrect: the pixel box of the canvas layer, the one owner of the half-open edge rule (right
// and bottom edges exclusive).
#pragma once

#include <algorithm>
#include <cstdint>

// A pixel box whose right and bottom edges are exclusive: it covers x = left .. right - 1 and
// y = top .. bottom - 1. Rectangles, ellipses, fills, text cells and bitmap copies clip through
// this type, so their edge rule lives here only; lines, polygon rows and single pixels test the
// bitmap's bounds as they go.
struct PixelRect {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(std::int64_t x, std::int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    // The same box with its corners in order (x1 > x2 or y1 > y2 swapped).
    PixelRect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    PixelRect Intersected(const PixelRect& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
};

// The box of the one pixel (x, y).
inline PixelRect PixelBox(std::int64_t x, std::int64_t y)
{
    return {x, y, x + 1, y + 1};
}
