// What the raster canvas keeps between calls and pictures must not show in the pixels: texts drawn
// from the glyph tables match the font engine's own drawing, a fill of the whole bitmap is skipped
// only when every pixel already has its colour, pixels taken from a bitmap keep their values,
// recycled memory of a large bitmap comes back white, and kept ellipse rows and angles give what
// is computed afresh.
#include "cp1252/cp1252.h"
#include "pixels.h"
#include "plot/bitmap.h"
#include "plot/xygraph.h"
#include "qt_pictures.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr TColor Navy = 0x800000;
constexpr std::int32_t Side = 48;

// The text drawn by Qt's font engine straight into a bitmap-sized image, as a canvas without kept
// glyphs would: the cell filled with the brush, the glyphs in the font colour, all cut to the image.
QImage EngineDrawing(const CanvasFont& font, const std::string& text, std::int32_t left, std::int32_t top, TColor brush)
{
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    const QFont qtFont = QtFontOf(font);
    const QFontMetrics metrics(qtFont);
    const QString qtText = QString::fromStdString(Cp1252ToUtf8(text));
    QPainter painter(&image);
    painter.fillRect(left, top, metrics.horizontalAdvance(qtText), metrics.height(), QColor::fromRgb(PixelOf(brush)));
    painter.setFont(qtFont);
    painter.setPen(QColor::fromRgb(PixelOf(font.color)));
    painter.drawText(QPoint(left, top + metrics.ascent()), qtText);
    return image;
}

TEST(RasterReuseTest, GlyphTablesDrawWhatTheFontEngineDraws)
{
    struct Row {
        const char* name;
        std::string text;
        std::int32_t points;
        std::int32_t left, top;
    };
    const Row rows[] = {
        {"label", "2.4", 8, 5, 5},
        {"negative label", "-0.25", 8, 2, 20},
        {"cut at the left and top", "345", 8, -6, -4},
        {"cut at the right and bottom", "180", 8, 38, 40},
        {"accents and euro sign at scale 2", "\xC4g\x80\xE9", 16, 3, 10},
        {"scale 3", "W", 24, 10, 8},
        {"scale 4", "-15", 32, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CanvasFont font{"Verdana", row.points, Navy};
        const QImage expected = EngineDrawing(font, row.text, row.left, row.top, Red);
        // Drawn twice: nothing kept from the first text may change the second.
        for (int pass = 0; pass < 2; ++pass) {
            Bitmap bitmap;
            bitmap.SetSize(Side, Side);
            RasterCanvas& canvas = bitmap.GetCanvas();
            canvas.Font() = font;
            canvas.Brush().color = Red;
            canvas.TextOut(row.left, row.top, row.text);
            EXPECT_EQ(ImageOf(bitmap), expected) << "pass " << pass;
        }
    }
}

TEST(RasterReuseTest, FillOfTheWholeBitmapIsSkippedOnlyWhenNothingChanged)
{
    struct Row {
        const char* name;
        void (*change)(Bitmap&);
    };
    const Row rows[] = {
        {"pixel", [](Bitmap& bitmap) { bitmap.GetCanvas().SetPixel(3, 4, Red); }},
        {"line",
         [](Bitmap& bitmap) {
             bitmap.GetCanvas().MoveTo(0, 0);
             bitmap.GetCanvas().LineTo(9, 9);
         }},
        {"text", [](Bitmap& bitmap) { bitmap.GetCanvas().TextOut(0, 0, "8"); }},
        {"scanline", [](Bitmap& bitmap) { bitmap.Scanline(2)[1] = PixelOf(Red); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap;
        bitmap.SetSize(10, 10);
        row.change(bitmap);
        bitmap.GetCanvas().Brush().color = White;
        bitmap.GetCanvas().Pen().color = White;
        bitmap.GetCanvas().Rectangle(-1, -1, 11, 11);
        for (std::int32_t y = 0; y < 10; ++y)
            for (std::int32_t x = 0; x < 10; ++x)
                ASSERT_EQ(bitmap.PixelColor(x, y), White) << x << ", " << y;
    }
}

TEST(RasterReuseTest, TakenPixelsKeepTheirValuesAndLeaveTheBitmapEmpty)
{
    Bitmap bitmap;
    bitmap.SetSize(6, 4);
    bitmap.GetCanvas().SetPixel(2, 1, Red);
    const PixelVector expected(bitmap.Scanline(0), bitmap.Scanline(0) + 6 * 4);
    const PixelVector taken = bitmap.TakePixels();
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_TRUE(bitmap.TakePixels().empty());

    // Their memory serves no other bitmap while they are held.
    Bitmap next;
    next.SetSize(6, 4);
    EXPECT_NE(next.Scanline(0), taken.data());
    next.GetCanvas().SetPixel(2, 1, Navy);
    EXPECT_EQ(taken, expected);
}

TEST(RasterReuseTest, ReleasedPixelMemoryServesTheNextBitmapWhite)
{
    Bitmap bitmap;
    bitmap.SetSize(40, 30);
    bitmap.GetCanvas().SetPixel(0, 0, Red);
    PixelVector taken = bitmap.TakePixels();
    const std::uint32_t* memory = taken.data();
    ReleasePixels(std::move(taken));
    Bitmap next;
    next.SetSize(30, 40);
    EXPECT_EQ(next.Scanline(0), memory);
    EXPECT_EQ(next.PixelColor(0, 0), White);
}

TEST(RasterReuseTest, LargeBitmapMemoryIsRecycledWhite)
{
    const std::uint32_t* first = nullptr;
    {
        Bitmap bitmap;
        bitmap.SetSize(1024, 768);
        bitmap.GetCanvas().SetPixel(1023, 767, Red);
        EXPECT_EQ(bitmap.PixelColor(1023, 767), Red);
        first = bitmap.Scanline(0);
    }
    Bitmap next;
    next.SetSize(759, 690);
    EXPECT_EQ(next.Scanline(0), first);
    for (std::int32_t y = 0; y < next.Height(); ++y)
        for (std::int32_t x = 0; x < next.Width(); ++x)
            ASSERT_EQ(next.PixelColor(x, y), White) << x << ", " << y;
}

TEST(RasterReuseTest, KeptEllipseRowsDrawTheSameOutline)
{
    // Sizes no other test draws, so that the first drawing computes every row.
    const Box boxes[] = {{3, 4, 40, 57}, {5, 2, 43, 55}, {10, 10, 11, 30}, {0, 20, 46, 21}};
    for (const std::int32_t penWidth : {1, 3}) {
        for (const BrushStyle brush : {BrushStyle::Clear, BrushStyle::Solid}) {
            Bitmap fresh;
            Bitmap kept;
            fresh.SetSize(Side, Side);
            kept.SetSize(Side, Side);
            for (Bitmap* bitmap : {&fresh, &kept}) {
                bitmap->GetCanvas().Pen().width = penWidth;
                bitmap->GetCanvas().Brush().style = brush;
                bitmap->GetCanvas().Brush().color = Red;
            }
            // The kept one first meets each ellipse cut at the top, which fills in only some rows.
            for (const Box& box : boxes)
                kept.GetCanvas().Ellipse(box.left, box.top - Side + 20, box.right, box.bottom - Side + 20);
            kept.SetSize(Side, Side);
            for (const Box& box : boxes) {
                fresh.GetCanvas().Ellipse(box.left, box.top, box.right, box.bottom);
                kept.GetCanvas().Ellipse(box.left, box.top, box.right, box.bottom);
            }
            EXPECT_EQ(ImageOf(kept), ImageOf(fresh)) << "pen " << penWidth;
        }
    }
}

TEST(RasterReuseTest, KeptAnglesGiveTheComputedValues)
{
    constexpr long double Pi = 3.141592653589793238462643383279502884L;
    const float angles[] = {0.0f,   -0.0f,   1.0f,   45.0f,  90.0f, 359.0f, 360.0f,
                            450.0f, -720.0f, 720.0f, 721.0f, 12.5f, -3.25f};
    for (int pass = 0; pass < 2; ++pass) {
        for (const float degrees : angles) {
            SCOPED_TRACE(degrees);
            const long double theta = degrees / 180.0L * Pi;
            const DegreeSineCosine kept = SineCosineOfDegrees(degrees);
            EXPECT_EQ(kept.sine, std::sin(theta));
            EXPECT_EQ(kept.cosine, std::cos(theta));
            EXPECT_EQ(std::signbit(kept.sine), std::signbit(std::sin(theta)));
        }
    }
}

} // namespace
