// The glyph tables against the font engine they were drawn from: widths, heights and pixels of the
// labels the plotting library draws at every pixel scale, and the face a font size gets.
#include "qt_pictures.h"

#include "plot/glyphs.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The labels of the grid: spoke angles and tick values.
const char* const Labels[] = {"0", "15", "90", "135", "345", "0.5", "2.4", "-1.25", "-0.0001", "1000000", "12.75"};
// The label font's sizes: 8 points at pixel scales 1 to 4.
constexpr std::int32_t LabelPoints[] = {8, 16, 24, 32};

QImage EngineText(const QFont& font, const std::string& text, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), QString::fromStdString(text));
    return image;
}

TEST(GlyphsTest, LabelsAtEveryScaleAreThoseOfTheFontEngine)
{
    for (const std::int32_t points : LabelPoints) {
        const QFont font = QtLabelFont("Verdana", points);
        const QFontMetrics metrics(font);
        Bitmap bitmap;
        for (const char* label : Labels) {
            SCOPED_TRACE(std::to_string(points) + " points, " + label);
            bitmap.SetSize(metrics.horizontalAdvance(label) + 8, metrics.height());
            RasterCanvas& canvas = bitmap.GetCanvas();
            canvas.Font() = CanvasFont{"Verdana", points, 0};
            canvas.Brush().style = BrushStyle::Clear;
            EXPECT_EQ(canvas.TextWidth(label), metrics.horizontalAdvance(label));
            EXPECT_EQ(canvas.TextHeight(label), metrics.height());
            canvas.TextOut(0, 0, label);
            EXPECT_EQ(ImageOf(bitmap), EngineText(font, label, bitmap.Width(), bitmap.Height()));
        }
    }
}

TEST(GlyphsTest, AFontSizeGetsItsFaceOrTheLargestSmallerOne)
{
    struct Row {
        std::int32_t pixels;
        std::int32_t face;
    };
    const Row rows[] = {{1, 11}, {11, 11}, {16, 11}, {21, 21}, {31, 21}, {32, 32}, {43, 43}, {1024, 43}};
    for (const Row& row : rows)
        EXPECT_EQ(FaceOfPixelSize(row.pixels).pixelSize, row.face) << row.pixels;
}

TEST(GlyphsTest, FontPixelSizeIsForNinetySixDotsPerInch)
{
    struct Row {
        std::int32_t points;
        std::int32_t pixels;
    };
    const Row rows[] = {{8, 11}, {12, 16}, {9, 12}, {16, 21}, {24, 32}, {32, 43}, {0, 1}, {-5, 1}, {100000, 1024}};
    for (const Row& row : rows)
        EXPECT_EQ(FontPixelSize(row.points), row.pixels) << row.points;
}

TEST(GlyphsTest, KerningMovesThePairsOfTheFontAndNoOthers)
{
    const GlyphFace& face = FaceOfPixelSize(43);
    EXPECT_EQ(TextAdvance(face, "KA"), QFontMetrics(QtLabelFont("Verdana", 32)).horizontalAdvance("KA"));
    EXPECT_NE(KerningOf(face, 'K', 'A'), 0);
    EXPECT_EQ(KerningOf(face, '1', '2'), 0);
    EXPECT_EQ(TextAdvance(face, "12"), face.glyphs['1'].advance + face.glyphs['2'].advance);
}

} // namespace
