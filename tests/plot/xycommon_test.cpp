// The drawing context's style table, colour helpers, primitives and text output, checked on
// small bitmaps bound by hand (graph set-up is tested on its own).
#include "pixels.h"
#include "plot/xycommon.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each test owns the bitmap it draws on. Bind points the library's drawing-context variables at
// that bitmap's canvas and its pen, brush and font, so the bitmap must stay alive while they are
// used; as a member it lasts for the whole test.
class DrawingContextTest : public testing::Test {
protected:
    // Binds the context to a fresh white bitmap as graph set-up would, pen black, brush white.
    void Bind(std::int32_t width, std::int32_t height)
    {
        // Restores the style table's default values before anything else, so no test sees a style
        // left over from another one.
        StyleSetup();
        bitmap.SetSize(width, height);
        // The pen, brush and font pointers refer to the canvas's own objects, so writing through
        // them changes what the canvas draws with, and the tests read them back after each call to
        // see what a helper left behind.
        PlotCanvas = &bitmap.GetCanvas();
        PlotPen = &PlotCanvas->Pen();
        PlotBrush = &PlotCanvas->Brush();
        PlotFont = &PlotCanvas->Font();
        *PlotPen = CanvasPen{};
        *PlotBrush = CanvasBrush{};
        *PlotFont = CanvasFont{};
        // The text tests expect every helper to leave the alignment at 0 when it returns, whatever
        // it set while drawing.
        PlotCanvas->SetTextAlign(TextAlignLeft | TextAlignTop);
        // A black foreground on a white background matches the fresh bitmap, so any ink comes from
        // the call under test.
        PlotForeColor = 0;
        PlotBackColor = White;
        // DrawTextBox sets the pen width to PixelScale, and one of its tests checks exactly that.
        PixelScale = 1;
        AreaLeft = 0;
        AreaTop = 0;
        // The area covers the whole bitmap, and the text helpers refuse anchors outside it: on a
        // 60 x 40 area, x 60 and y 40 already count as outside.
        AreaWidth = width;
        AreaHeight = height;
        // Measured from "0" in the default font. DrawTextAt centres vertically on CharHeight / 2
        // and DrawTextBox sizes its box from CharHeight, whatever the text's own height is.
        CharWidth = PlotCanvas->TextWidth("0");
        CharHeight = PlotCanvas->TextHeight("0");
    }

    // Forwards to the free functions of the pixels header on the fixture's bitmap; the :: prefix
    // reaches them past these members of the same name.
    template <typename Predicate>
    Box BoxOf(Predicate predicate) const
    {
        return ::BoxOf(bitmap, predicate);
    }
    Box InkBox() const { return ::InkBox(bitmap); }
    // BoxOf starts with right at 0 and raises it to at least 1 for the first accepted pixel, so a
    // right edge of 0 means every pixel is still white.
    bool Untouched() const { return InkBox().right == 0; }

    Bitmap bitmap;
};

// StyleSetup fills the table with defaults. Keys with no default, such as 0, 6, 50 and 65, give
// -1, while 25 and 66 hold a real default of 0.
TEST(StyleTableTest, LookupsGiveTheDefaultsOrMinusOne)
{
    StyleSetup();
    struct Row {
        std::int32_t key;
        float expected;
    };
    const Row rows[] = {
        {60, 2.0f},    {61, 20.0f}, {62, 1.0f}, {63, 1.0f}, {64, 0.6f},  {1, 1.0f},   {2, 20.0f},
        {10, 1000.0f}, {25, 0.0f},  {66, 0.0f}, {0, -1.0f}, {50, -1.0f}, {65, -1.0f}, {6, -1.0f},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StyleValue(row.key), row.expected) << "key " << row.key;
}

// StyleInt rounds the stored value: 0.6 gives 1, and the missing-key value -1 stays -1.
TEST(StyleTableTest, StyleIntRoundsTheDefault)
{
    StyleSetup();
    EXPECT_EQ(StyleInt(2), 20);
    EXPECT_EQ(StyleInt(64), 1);
    EXPECT_EQ(StyleInt(0), -1);
}

// 66 is the highest key that is read; 67 and -1 lie outside the table and throw std::out_of_range.
TEST(StyleTableTest, KeyOutsideTheTableRangeIsRefused)
{
    StyleSetup();
    EXPECT_THROW(StyleValue(67), std::out_of_range);
    EXPECT_THROW(StyleValue(-1), std::out_of_range);
}

// Red sits in the lowest byte, so 0x123456 reads as red 0x56, green 0x34 and blue 0x12. A system
// colour is turned into its RGB value before the channels are taken.
TEST(ColorTest, ChannelsResolveSystemColours)
{
    struct Row {
        TColor color;
        std::int32_t red, green, blue;
    };
    const Row rows[] = {
        {0x123456, 0x56, 0x34, 0x12},
        {Red, 255, 0, 0},
        {SystemColorButtonFace, 240, 240, 240},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ColorRed(row.color), row.red) << row.color;
        EXPECT_EQ(ColorGreen(row.color), row.green) << row.color;
        EXPECT_EQ(ColorBlue(row.color), row.blue) << row.color;
    }
}

// Each channel is (c1 x w1 + c2 x w2) / (w1 + w2) in integer division. Green for red with white at
// 1 to 3 is 765 / 4 = 191, and at 1 to 1 it is 255 / 2 = 127. Zero or negative weights give black.
// The system colour 240 with black gives 120, which is 0x78.
TEST(ColorTest, BlendColorMixesChannelsCutTowardZero)
{
    struct Row {
        const char* name;
        TColor color1, color2;
        std::int32_t weight1, weight2;
        TColor expected;
    };
    const Row rows[] = {
        {"red with white one to three", 255, 16777215, 1, 3, 255 + 191 * 256 + 191 * 65536},
        {"red with white half and half", 255, 16777215, 1, 1, 255 + 127 * 256 + 127 * 65536},
        {"grid light", 255, White, 1, 1, 0x7F7FFF},
        {"grid lighter", 255, White, 1, 3, 0xBFBFFF},
        {"all of the first", 0x123456, White, 5, 0, 0x123456},
        {"zero weights", 255, White, 0, 0, 0},
        {"negative first weight", 255, White, -1, 2, 0},
        {"negative second weight", 255, White, 2, -1, 0},
        {"system colour resolved", SystemColorButtonFace, 0, 1, 1, 0x787878},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BlendColor(row.color1, row.color2, row.weight1, row.weight2), row.expected) << row.name;
}

// A colour of -1 keeps the pen's blue. The line from (2, 3) to (12, 3) colours x 2 to 11 and
// leaves the end pixel white. The second, red line runs from y 5 to 8, so the ink box ends at
// bottom 9.
TEST_F(DrawingContextTest, DrawLineLeavesTheEndPixelAndKeepsThePenWithoutColour)
{
    Bind(20, 10);
    PlotPen->color = Blue;
    DrawLine(-1, 2, 3, 12, 3);
    EXPECT_EQ(PlotPen->color, Blue);
    EXPECT_EQ(bitmap.PixelColor(2, 3), Blue);
    EXPECT_EQ(bitmap.PixelColor(11, 3), Blue);
    EXPECT_EQ(bitmap.PixelColor(12, 3), White);

    DrawLine(Red, 2, 5, 2, 9);
    EXPECT_EQ(PlotPen->color, Red);
    EXPECT_EQ(InkBox(), (Box{2, 3, 12, 9}));
}

// With centre 100 and radius 10 the outline runs from 90 to 110 on both axes, so the ink box is
// [90, 111). With a Clear brush and no brush colour the centre stays white.
TEST_F(DrawingContextTest, DrawCircleOutlinesTheBoxWithExclusiveRightAndBottom)
{
    Bind(120, 120);
    PlotBrush->style = BrushStyle::Clear;
    DrawCircle(Red, -1, 100, 100, 10);
    EXPECT_EQ(InkBox(), (Box{90, 90, 111, 111}));
    EXPECT_EQ(bitmap.PixelColor(110, 100), Red);
    EXPECT_EQ(bitmap.PixelColor(100, 90), Red);
    EXPECT_EQ(bitmap.PixelColor(100, 100), White);
}

// A colour of -1 leaves the current one in place. A brush colour given alone is also given to the
// pen. The polygon ignores a pen colour that comes without a brush colour and draws in the black
// pen. Pixel (15, 10) lies on the top edge of both shapes, and (15, 15) is inside both.
TEST_F(DrawingContextTest, CircleAndPolygonShareTheColourRule)
{
    struct Row {
        const char* name;
        bool circle;
        TColor penColor, brushColor;
        TColor penAfter, brushAfter;
    };
    // Before each row the pen is black (0) and the brush white.
    const Row rows[] = {
        {"circle, both colours", true, Red, Blue, Red, Blue},   {"circle, brush only", true, -1, Blue, Blue, Blue},
        {"circle, pen only", true, Red, -1, Red, White},        {"circle, neither", true, -1, -1, 0, White},
        {"polygon, both colours", false, Red, Blue, Red, Blue}, {"polygon, brush only", false, -1, Blue, Blue, Blue},
        {"polygon, pen only", false, Red, -1, 0, White},        {"polygon, neither", false, -1, -1, 0, White},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(30, 30);
        if (row.circle)
            DrawCircle(row.penColor, row.brushColor, 15, 15, 5);
        else
            FillPolygon(row.penColor, row.brushColor, {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
        EXPECT_EQ(PlotPen->color, row.penAfter);
        EXPECT_EQ(PlotBrush->color, row.brushAfter);
        EXPECT_EQ(bitmap.PixelColor(15, 10), row.penAfter);
        EXPECT_EQ(bitmap.PixelColor(15, 15), row.brushAfter);
    }
}

// With no colour the outline takes PlotForeColor. Only a brush colour makes DrawShape fill. The
// corners (2, 3) and (12, 9) are both inked, so the ink box ends at 13 and 10.
TEST_F(DrawingContextTest, DrawShapeOutlinesOrFills)
{
    struct Row {
        const char* name;
        TColor penColor, brushColor;
        TColor outline, inside;
    };
    const Row rows[] = {
        {"no colour: outline in the foreground", -1, -1, Green, White},
        {"pen colour: outline only", Red, -1, Red, White},
        {"brush colour: filled and outlined in it", -1, Blue, Blue, Blue},
        {"both: filled, outlined in the pen", Red, Blue, Red, Blue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(20, 20);
        PlotForeColor = Green;
        PlotBrush->color = Red; // an outline leaves the inside untouched even with a solid brush
        DrawShape(row.penColor, row.brushColor, {{2, 3}, {12, 3}, {12, 9}, {2, 9}});
        EXPECT_EQ(bitmap.PixelColor(2, 3), row.outline);
        EXPECT_EQ(bitmap.PixelColor(12, 9), row.outline);
        EXPECT_EQ(bitmap.PixelColor(12, 5), row.outline);
        EXPECT_EQ(bitmap.PixelColor(7, 6), row.inside);
        EXPECT_EQ(InkBox(), (Box{2, 3, 13, 10}));
    }
}

// hAlign -1 gives 2, 0 gives 6, and 1 or any other code gives 0. vAlign -1 adds 8, and 1, 0 or
// other codes add nothing, since vertical centring is done by moving the anchor. The two parts are
// combined with a bitwise OR: 2 | 8 is 10.
TEST(TextAlignFlagsTest, MapsAlignmentCodesToCanvasFlags)
{
    struct Row {
        std::int32_t hAlign, vAlign;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {-1, 1, 2},   {0, 1, 6},   {1, 1, 0},  {2, 1, 0}, {-5, 1, 0},
        {-1, -1, 10}, {0, -1, 14}, {1, -1, 8}, {1, 0, 0}, {1, 3, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TextAlignFlags(row.hAlign, row.vAlign), row.expected) << row.hAlign << ", " << row.vAlign;
}

// Each row binds a fresh bitmap, so ink can only come from that row's call. Edges on the left and
// top count as inside, those on the right and bottom do not. An empty text draws nothing, even at
// an anchor inside the area.
TEST_F(DrawingContextTest, DrawTextAtSkipsAnchorsOutsideTheDrawingArea)
{
    struct Row {
        const char* name;
        std::int32_t x, y;
        bool drawn;
    };
    const Row rows[] = {
        {"inside", 10, 10, true},          {"left edge", 0, 10, true},     {"top edge", 10, 0, true},
        {"right edge", 60, 10, false},     {"bottom edge", 10, 40, false}, {"left of the area", -1, 10, false},
        {"above the area", 10, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(60, 40);
        DrawTextAt(Red, "45", row.x, row.y, 1, 1);
        EXPECT_EQ(!Untouched(), row.drawn);
    }
    Bind(60, 40);
    DrawTextAt(Red, "", 10, 10, 1, 1);
    EXPECT_TRUE(Untouched());
}

// The green brush fills the whole text cell, so the ink box is the cell rather than the glyphs.
// For hAlign -1 the left edge is x - width, for 0 it is x - width / 2, otherwise x. Vertical
// centring uses CharHeight: with 13, top is 25 - 6 = 19. Code 7 falls into the left-top case.
TEST_F(DrawingContextTest, DrawTextAtPlacesTheTextCellByItsAlignment)
{
    struct Row {
        const char* name;
        std::int32_t hAlign, vAlign;
        std::int32_t charHeight; // 0: the measured one
    };
    const Row rows[] = {
        {"left top", 1, 1, 0},
        {"right, bottom on the anchor", -1, -1, 0},
        {"centred both ways", 0, 0, 0},
        {"vertical centre with a label height of 13", 1, 0, 13},
        {"unknown codes act as left top", 7, 7, 0},
    };
    const std::string text = "135";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(80, 50);
        // The height is replaced after Bind so that the vertical centre is shown to come from
        // CharHeight and not from the text's measured height.
        if (row.charHeight)
            CharHeight = row.charHeight;
        PlotBrush->color = Green;
        const std::int32_t width = PlotCanvas->TextWidth(text);
        const std::int32_t height = PlotCanvas->TextHeight(text);
        const std::int32_t x = 40;
        const std::int32_t y = 25;
        DrawTextAt(Red, text, x, y, row.hAlign, row.vAlign);
        const std::int32_t left = row.hAlign == -1 ? x - width : row.hAlign == 0 ? x - width / 2 : x;
        const std::int32_t top = row.vAlign == -1 ? y - height : row.vAlign == 0 ? y - CharHeight / 2 : y;
        EXPECT_EQ(InkBox(), (Box{left, top, left + width, top + height}));
        EXPECT_EQ(PlotCanvas->TextAlign(), 0u);
        EXPECT_EQ(PlotFont->color, Red);
    }
}

// A colour of -1 leaves the font's blue. The Clear brush keeps the cell unfilled, so the ink comes
// from the glyphs alone.
TEST_F(DrawingContextTest, DrawTextAtWithoutColourKeepsTheFontColour)
{
    Bind(60, 40);
    PlotFont->color = Blue;
    PlotBrush->style = BrushStyle::Clear;
    DrawTextAt(-1, "90", 5, 5, 1, 1);
    EXPECT_EQ(PlotFont->color, Blue);
    EXPECT_FALSE(Untouched());
}

// The box is textWidth + 6 wide and is outlined in PlotBackColor one pixel past its width and
// CharHeight + 1 below its top. Beside the anchor the text is indented 3 pixels away from it;
// centred text and code 2 get no indent. For a text 17 wide, the centred box starts at 40 - 23 / 2
// = 29.
TEST_F(DrawingContextTest, DrawTextBoxCoversTheLinesBeneathTheLabel)
{
    struct Row {
        const char* name;
        std::int32_t hAlign;
        int boxShift;  // box left = x - boxShift x boxWidth / 2
        int textShift; // text left = x - textShift x textWidth / 2 + indent
        std::int32_t indent;
    };
    const Row rows[] = {
        {"centred", 0, 1, 1, 0},
        {"left of the anchor", -1, 2, 2, -3},
        {"right of the anchor", 1, 0, 0, 3},
        {"code 2: left without indent", 2, 0, 0, 0},
    };
    const std::string text = "1.5";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(80, 50);
        PlotBackColor = Green;
        const std::int32_t textWidth = PlotCanvas->TextWidth(text);
        const std::int32_t boxWidth = textWidth + 6;
        const std::int32_t x = 40;
        const std::int32_t y = 25;
        DrawTextBox(Red, text, x, y, row.hAlign);

        const std::int32_t boxLeft = x - (row.boxShift == 2 ? boxWidth : row.boxShift == 1 ? boxWidth / 2 : 0);
        const std::int32_t top = y - CharHeight / 2;
        EXPECT_EQ(InkBox(), (Box{boxLeft, top, boxLeft + boxWidth + 1, top + CharHeight + 2}));
        EXPECT_EQ(bitmap.PixelColor(boxLeft, top), Green);
        EXPECT_EQ(bitmap.PixelColor(boxLeft + boxWidth, top + CharHeight + 1), Green);

        const std::int32_t textLeft = x -
                                      (row.textShift == 2   ? textWidth
                                       : row.textShift == 1 ? textWidth / 2
                                                            : 0) +
                                      row.indent;
        // Glyph pixels are neither white nor the green of the box. They must lie inside the text
        // cell, and left < right shows that some were drawn.
        const Box glyphs = BoxOf([](TColor c) { return c != White && c != Green; });
        EXPECT_GE(glyphs.left, textLeft);
        EXPECT_LE(glyphs.right, textLeft + textWidth);
        EXPECT_GE(glyphs.top, top);
        EXPECT_LE(glyphs.bottom, top + PlotCanvas->TextHeight(text));
        EXPECT_LT(glyphs.left, glyphs.right);

        EXPECT_EQ(PlotFont->color, Red);
        EXPECT_EQ(PlotBrush->style, BrushStyle::Clear);
        EXPECT_EQ(PlotPen->width, PixelScale);
        EXPECT_EQ(PlotPen->color, Green);
        EXPECT_EQ(PlotCanvas->TextAlign(), 0u);
    }
}

// A colour of -1 writes in the current blue font colour, so at least one pixel must be blue.
TEST_F(DrawingContextTest, DrawTextBoxWithoutColourWritesInTheFontColour)
{
    Bind(80, 50);
    PlotFont->color = Blue;
    DrawTextBox(-1, "2", 40, 25, 0);
    EXPECT_EQ(PlotFont->color, Blue);
    EXPECT_FALSE(BoxOf([](TColor c) { return c == Blue; }).right == 0);
}

// x 80 equals the area's width, and the text is empty. Both calls return before touching any
// style: the font keeps blue and the brush stays Solid.
TEST_F(DrawingContextTest, DrawTextBoxSkipsAnchorsOutsideAndEmptyTexts)
{
    Bind(80, 50);
    PlotFont->color = Blue;
    DrawTextBox(Red, "2", 80, 25, 0);
    DrawTextBox(Red, "", 40, 25, 0);
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(PlotFont->color, Blue);
    EXPECT_EQ(PlotBrush->style, BrushStyle::Solid);
}

} // namespace
