// canvas text: fonts and glyphs through Qt's font engine, drawn into the bitmap's own pixels.
#include "canvas.h"

#include "cp1252.h"

#include <QPainter>
#include <algorithm>

namespace {

// The canvas's fonts are sized for 96 dots per inch.
constexpr int DotsPerInch = 96;
constexpr int PointsPerInch = 72;
constexpr int MaxFontPixels = 1024;

int PixelSizeOf(std::int32_t points)
{
    const std::int64_t pixels = (std::int64_t(points) * DotsPerInch + PointsPerInch / 2) / PointsPerInch;
    return int(std::clamp<std::int64_t>(pixels, 1, MaxFontPixels));
}

QString QtText(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

} // namespace

QFont QtFontOf(const CanvasFont& font)
{
    static const bool verdanaFallback = [] {
        QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
        return true;
    }();
    (void)verdanaFallback;
    QFont qtFont(QtText(font.name));
    qtFont.setPixelSize(PixelSizeOf(font.size));
    // Crisp glyphs in the font colour alone, as small labels look on a classic raster canvas.
    qtFont.setStyleStrategy(QFont::NoAntialias);
    qtFont.setHintingPreference(QFont::PreferFullHinting);
    return qtFont;
}

const QFontMetrics& RasterCanvas::Metrics()
{
    const CanvasFont& font = Font();
    if (!metrics_ || font.name != metricsFont_.name || font.size != metricsFont_.size) {
        metricsFont_ = font;
        qtFont_ = QtFontOf(font);
        metrics_.emplace(qtFont_);
    }
    return *metrics_;
}

std::int32_t RasterCanvas::TextWidth(const std::string& text)
{
    return Metrics().horizontalAdvance(QtText(text));
}

std::int32_t RasterCanvas::TextHeight(const std::string&)
{
    return Metrics().height();
}

void RasterCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    if (text.empty())
        return;
    const QString qtText = QtText(text);
    const QFontMetrics& metrics = Metrics();
    const std::int64_t width = metrics.horizontalAdvance(qtText);
    const std::int64_t height = metrics.height();
    const std::uint32_t align = TextAlign();
    std::int64_t left = x;
    if ((align & TextAlignCenter) == TextAlignCenter)
        left -= width / 2;
    else if (align & TextAlignRight)
        left -= width;
    const std::int64_t top = (align & TextAlignBottom) ? std::int64_t(y) - height : std::int64_t(y);
    const PixelRect cell{left, top, left + width, top + height};
    if (cell.Intersected({0, 0, bitmap_.Width(), bitmap_.Height()}).IsEmpty())
        return;
    if (Brush().style == BrushStyle::Solid)
        FillRect(cell, PixelOf(Brush().color));
    QImage image = bitmap_.WrapImage();
    QPainter painter(&image);
    painter.setFont(qtFont_);
    const TColor rgb = ColorToRGB(Font().color);
    painter.setPen(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    painter.drawText(QPoint(int(left), int(top) + metrics.ascent()), qtText);
}
