// Test helpers that read the Qt-free canvas through Qt: a bitmap as a QImage, and the label font
// as Qt's font engine draws it, to hold the glyph tables against.
#pragma once

#include "labelfont.h"
#include "plot/bitmap.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstring>

// A deep copy in QImage::Format_RGB32; a null image for a 0 x 0 bitmap.
inline QImage ImageOf(const Bitmap& bitmap)
{
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        return {};
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.Scanline(y), std::size_t(bitmap.Width()) * sizeof(std::uint32_t));
    return image;
}

inline QFont QtFontOf(const CanvasFont& font)
{
    return QtLabelFont(font.name, font.size);
}
