// The label font through Qt: the one place that says how the glyph tables were drawn.
#include "labelfont.h"

#include "cp1252/cp1252.h"
#include "plot/glyphs.h"

QFont QtLabelFont(const std::string& name, std::int32_t points)
{
    static const bool verdanaFallback = [] {
        QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
        return true;
    }();
    (void)verdanaFallback;
    QFont font(QString::fromStdString(Cp1252ToUtf8(name)));
    font.setPixelSize(FontPixelSize(points));
    // Crisp glyphs in the font colour alone, as small labels look on a classic raster canvas.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
