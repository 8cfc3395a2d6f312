// The glyph tables against the font engine they were drawn from: widths, heights and pixels of the
// labels the plotting library draws at every pixel scale, and the face a font size gets.
#include "qt_pictures.h"

#include "plot/bitmap.h"
#include "plot/canvas_svg.h"
#include "plot/glyphs.h"
#include "plot/raster_canvas.h"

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

// The cut as it was made before: one character off and measured again, from the whole text down.
std::size_t CutOneAtATime(const GlyphFace& face, const std::string& text, const std::string& end, std::int32_t width)
{
    std::string cut = text;
    while (!cut.empty() && TextAdvance(face, cut + end) > width)
        cut.pop_back();
    return cut.size();
}

// Formulas of the legend, pairs that kern (also with the ellipsis) and a long formula, at every
// width from nothing to the whole text with the ellipsis.
TEST(GlyphsTest, FittingPrefixIsTheCutOneCharacterAtATime)
{
    std::string longFormula;
    for (int i = 0; i < 12; ++i)
        longFormula += "SIN(" + std::to_string(i) + "*W)+";
    const std::vector<std::string> texts = {"",
                                            "W",
                                            "2*SIN(2*W)",
                                            "P*COS(W)+SQRT(ABS(W))/(1+W)",
                                            "AVATAR TV.AY.T,Y.V.W.F.P.L'",
                                            "KAKAKAKA\x85\x85"
                                            "ffi \xC4\xD6\xDC\xDF",
                                            longFormula};
    for (const std::int32_t points : LabelPoints) {
        const GlyphFace& face = FaceOfPixelSize(FontPixelSize(points));
        for (const std::string& text : texts) {
            for (const std::string end : {"\x85", "", "..."}) {
                const std::int32_t whole = TextAdvance(face, text + end);
                for (std::int32_t width = -1; width <= whole + 1; ++width)
                    ASSERT_EQ(FittingPrefix(face, text, end, width), CutOneAtATime(face, text, end, width))
                        << points << " pt, \"" << text << "\" + \"" << end << "\" in " << width;
            }
        }
    }
}

// Both canvases measure as the glyph tables do, and as the one-at-a-time measuring of any canvas.
TEST(GlyphsTest, CanvasesFitAsTheirOwnTextWidths)
{
    Bitmap bitmap;
    bitmap.SetSize(10, 10);
    RasterCanvas raster(bitmap);
    SvgCanvas svg(10, 10);
    const std::string text = "R = 2*SIN(2*W)+AVATAR";
    for (Canvas* canvas : std::vector<Canvas*>{&raster, &svg}) {
        for (const std::int32_t points : {8, 16}) {
            canvas->Font().size = points;
            for (std::int32_t width = 0; width <= canvas->TextWidth(text + "\x85"); ++width) {
                const std::size_t fitting = canvas->FittingPrefix(text, "\x85", width);
                EXPECT_EQ(fitting, canvas->Canvas::FittingPrefix(text, "\x85", width)) << points << " pt in " << width;
                EXPECT_EQ(fitting, FittingPrefix(FaceOfPixelSize(FontPixelSize(points)), text, "\x85", width));
            }
        }
    }
}

} // namespace
