/*
 * Draws the core's plot into a fresh Bitmap and copies its 32-bit pixel rows into an RGB32 QImage;
 * a bitmap with no width or height yields a null image.
 */
#include "run_picture.h"

#include "plot/bitmap.h"

#include <cstring>

QImage RunPicture(const PlotRunInput& input, double* paramUsed, PlotReadBack* readBack, PlotRunWatch* watch)
{
    Bitmap bitmap;
    const double used = RunPlotInto(bitmap, input, readBack, watch);
    if (paramUsed)
        *paramUsed = used;
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        return {};
    const PixelView view = ViewOf(bitmap);
    QImage image(view.width, view.height, QImage::Format_RGB32);
    for (std::int32_t y = 0; y < view.height; ++y)
        std::memcpy(image.scanLine(y), view.Row(y), std::size_t(view.width) * sizeof(std::uint32_t));
    return image;
}
