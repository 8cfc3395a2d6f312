// The plotting run at the window's boundary: bitmaps become QImages, QString paths UTF-8.
#include "window/plotimage.h"

#include "plot/bitmap.h"

#include <memory>

namespace {

// Cleanup of an image taken from a bitmap: its pixels go back to the pool.
void ReleaseImagePixels(void* pixels)
{
    const std::unique_ptr<PixelVector> owned(static_cast<PixelVector*>(pixels));
    ReleasePixels(std::move(*owned));
}

} // namespace

QImage TakeImage(Bitmap& bitmap)
{
    const std::int32_t width = bitmap.Width();
    const std::int32_t height = bitmap.Height();
    if (width == 0 || height == 0)
        return {};
    auto pixels = std::make_unique<PixelVector>(bitmap.TakePixels());
    QImage image(reinterpret_cast<uchar*>(pixels->data()), width, height, width * int(sizeof(std::uint32_t)),
                 QImage::Format_RGB32, ReleaseImagePixels, pixels.get());
    pixels.release(); // the image owns it now
    return image;
}

QImage RunPlot(const PlotRunInput& input, double* paramUsed, PlotReadBack* readBack, PlotRunWatch* watch)
{
    Bitmap bitmap;
    const double used = RunPlotInto(bitmap, input, readBack, watch);
    if (paramUsed)
        *paramUsed = used;
    return TakeImage(bitmap);
}

bool IsSvgPath(const QString& path)
{
    return IsSvgPath(path.toStdString());
}

// The core writes the file; the one reason of its own it gives is said in German here.
QString WritePng(const QString& path, const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const std::string failure =
        WritePng(path.toStdString(), PixelView{reinterpret_cast<const std::uint32_t*>(rgb.constBits()), rgb.width(),
                                               rgb.height(), std::size_t(rgb.bytesPerLine()) / sizeof(std::uint32_t)});
    if (failure == PngEncodingFailure)
        return QStringLiteral("Das Bild ist leer");
    return QString::fromStdString(failure);
}

QString WriteSvg(const QString& path, const std::string& document)
{
    return QString::fromStdString(WriteSvg(path.toStdString(), document));
}
