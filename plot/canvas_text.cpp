// canvas text: fonts and glyphs through Qt's font engine, drawn into the bitmap's own pixels. The
// engine draws each text once per font: its width and the runs of pixels its glyphs set are kept,
// and every later TextOut of that text sets the same pixels in the font colour directly.
#include "canvas.h"

#include "cp1252.h"

#include <QPainter>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

// The canvas's fonts are sized for 96 dots per inch.
constexpr int DotsPerInch = 96;
constexpr int PointsPerInch = 72;
constexpr int MaxFontPixels = 1024;

// Bounds of the text cache: a font's texts, and the fonts, are forgotten all at once when full.
constexpr std::size_t MaxCachedTexts = 1024;
constexpr std::size_t MaxCachedFonts = 16;

constexpr QRgb Blank = 0xFFFFFFFFu;

int PixelSizeOf(std::int32_t points)
{
    const std::int64_t pixels = (std::int64_t(points) * DotsPerInch + PointsPerInch / 2) / PointsPerInch;
    return int(std::clamp<std::int64_t>(pixels, 1, MaxFontPixels));
}

QString QtText(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// A row of glyph pixels: dx .. dx + length - 1 in row dy, relative to the top left of the text cell.
struct GlyphRun {
    std::int32_t dy;
    std::int32_t dx;
    std::int32_t length;
};

struct CachedText {
    std::int32_t width = 0;
    bool drawn = false;         // runs below are known
    bool exact = false;         // the glyphs fitted the drawing margin, so runs holds all of them
    std::vector<GlyphRun> runs;
};

struct CachedFont {
    explicit CachedFont(const CanvasFont& font) : qtFont(QtFontOf(font)), metrics(qtFont) {}

    QFont qtFont;
    QFontMetrics metrics;
    std::map<std::string, CachedText> texts;
};

thread_local std::map<std::pair<std::string, std::int32_t>, std::unique_ptr<CachedFont>> TextCache;

CachedFont& FontOf(const CanvasFont& font)
{
    auto found = TextCache.find({font.name, font.size});
    if (found == TextCache.end()) {
        if (TextCache.size() == MaxCachedFonts)
            TextCache.clear();
        found = TextCache.emplace(std::make_pair(font.name, font.size), std::make_unique<CachedFont>(font)).first;
    }
    return *found->second;
}

CachedText& TextOf(CachedFont& font, const std::string& text)
{
    auto found = font.texts.find(text);
    if (found == font.texts.end()) {
        if (font.texts.size() == MaxCachedTexts)
            font.texts.clear();
        found = font.texts.emplace(text, CachedText{}).first;
        found->second.width = font.metrics.horizontalAdvance(QtText(text));
    }
    return found->second;
}

// Draws the text with the font engine onto a blank image with a margin of one cell height around
// its cell and records the pixels it sets. A glyph touching the image's edge may reach beyond the
// margin: then the runs are not exact and the text is drawn by the engine every time.
void DrawGlyphRuns(const CachedFont& font, const std::string& text, CachedText& cached)
{
    const int height = font.metrics.height();
    const int margin = std::max(height, 1);
    QImage image(std::max(cached.width, 0) + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    image.fill(Blank);
    {
        QPainter painter(&image);
        painter.setFont(font.qtFont);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(margin, margin + font.metrics.ascent()), QtText(text));
    }
    cached.drawn = true;
    cached.exact = true;
    cached.runs.clear();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (row[x] == Blank) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && row[x] != Blank)
                ++x;
            if (y == 0 || y == image.height() - 1 || start == 0 || x == image.width())
                cached.exact = false;
            cached.runs.push_back({y - margin, start - margin, x - start});
        }
    }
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

std::int32_t RasterCanvas::TextWidth(const std::string& text)
{
    return TextOf(FontOf(Font()), text).width;
}

std::int32_t RasterCanvas::TextHeight(const std::string&)
{
    return FontOf(Font()).metrics.height();
}

void RasterCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    if (text.empty())
        return;
    CachedFont& font = FontOf(Font());
    CachedText& cached = TextOf(font, text);
    const std::int64_t width = cached.width;
    const std::int64_t height = font.metrics.height();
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
    if (!cached.drawn)
        DrawGlyphRuns(font, text, cached);
    if (!cached.exact) {
        QImage image = bitmap_.WrapImage();
        QPainter painter(&image);
        painter.setFont(font.qtFont);
        const TColor rgb = ColorToRGB(Font().color);
        painter.setPen(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
        painter.drawText(QPoint(int(left), int(top) + font.metrics.ascent()), QtText(text));
        return;
    }
    const std::uint32_t pixel = PixelOf(Font().color);
    for (const GlyphRun& run : cached.runs)
        FillRect({left + run.dx, top + run.dy, left + run.dx + run.length, top + run.dy + 1}, pixel);
}
