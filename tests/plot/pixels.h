// Shared by the plotting library's tests: the colours they draw with, pixel boxes and the ink box
// of a bitmap, the smallest box holding its non-white pixels.
#pragma once

#include "plot/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0;
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;

// Pixels [left, right) x [top, bottom); empty when right <= left.
struct Box {
    std::int32_t left, top, right, bottom;
};

inline bool operator==(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << ", " << box.top << ") .. (" << box.right << ", " << box.bottom << ")";
}

// The smallest box holding every pixel whose colour the predicate accepts.
template <typename Predicate>
Box BoxOf(const Bitmap& bitmap, Predicate predicate)
{
    Box box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            if (predicate(bitmap.PixelColor(x, y)))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box;
}

// The smallest box holding every pixel that is not white.
inline Box InkBox(const Bitmap& bitmap)
{
    return BoxOf(bitmap, [](TColor colour) { return colour != White; });
}
