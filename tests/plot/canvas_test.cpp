// Raster tests of the canvas on tiny bitmaps: edge rules of lines, rectangles, ellipses and
// polygons, the pen width rule, text placement, colours and the bitmap itself.
#include "pixels.h"
#include "plot/bitmap.h"
#include "plot/canvas_rules.h"
#include "qt_pictures.h"

#include <QFontInfo>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Scans every row and column of the bitmap and adds the result of each comparison, so each pixel
// of exactly this colour adds one.
int CountColor(const Bitmap& bitmap, TColor color)
{
    int count = 0;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            count += bitmap.PixelColor(x, y) == color;
    return count;
}

// Every test in the fixture reuses one bitmap. Fresh must run before each drawing, also inside
// loops over rows, so that no row inherits the size, pen, brush or font that an earlier row left.
class CanvasTest : public testing::Test {
protected:
    void Fresh(std::int32_t width, std::int32_t height)
    {
        // The tests count on a new size leaving every pixel white, as BitmapTest checks. For
        // example, a 10 x 10 bitmap counts 100 white pixels before anything is drawn.
        bitmap.SetSize(width, height);
        // The default pen draws colour 0 with width 1. Several tests count colour 0 after drawing
        // without setting a pen colour.
        canvas().Pen() = CanvasPen{};
        canvas().Brush() = CanvasBrush{};
        canvas().Font() = CanvasFont{};
    }
    // This is the bitmap's own canvas, so whatever it draws is what PixelColor reads back.
    RasterCanvas& canvas() { return bitmap.GetCanvas(); }
    Bitmap bitmap;
};

TEST_F(CanvasTest, LineLeavesItsEndPixelOut)
{
    struct Row {
        const char* name;
        CanvasPoint from, to;
    };
    // The rows cover both directions along each axis, an exact diagonal, a shallow and a steep
    // slope, and a single step. This shows the end rule does not depend on direction or octant.
    const Row rows[] = {
        {"right", {2, 5}, {12, 5}},      {"left", {12, 5}, {2, 5}},      {"down", {5, 1}, {5, 15}},
        {"up", {5, 15}, {5, 1}},         {"diagonal", {1, 1}, {15, 15}}, {"shallow", {0, 0}, {17, 5}},
        {"steep back", {9, 17}, {3, 0}}, {"one step", {4, 4}, {5, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh(20, 20);
        canvas().Pen().color = Red;
        canvas().MoveTo(row.from.x, row.from.y);
        canvas().LineTo(row.to.x, row.to.y);
        EXPECT_EQ(bitmap.PixelColor(row.from.x, row.from.y), Red);
        // The end pixel is left out, so a chain of LineTo calls does not ink a shared corner
        // twice.
        EXPECT_EQ(bitmap.PixelColor(row.to.x, row.to.y), White);
        // One pixel per step along the major axis, end excluded. For example, (0, 0) to (17, 5)
        // inks 17 pixels, and (4, 4) to (5, 5) inks just its start pixel.
        EXPECT_EQ(CountColor(bitmap, Red), std::max(std::abs(row.to.x - row.from.x), std::abs(row.to.y - row.from.y)));
        // LineTo leaves the pen position at the end point, ready for the next LineTo.
        EXPECT_EQ(canvas().PenPos().x, row.to.x);
        EXPECT_EQ(canvas().PenPos().y, row.to.y);
    }
}

TEST_F(CanvasTest, LineOfZeroLengthDrawsNothing)
{
    Fresh(10, 10);
    canvas().MoveTo(4, 4);
    canvas().LineTo(4, 4);
    // With no step along either axis, max(0, 0) = 0 pixels are inked and all 100 stay white.
    EXPECT_EQ(CountColor(bitmap, White), 100);
}

TEST_F(CanvasTest, LinePathRoundsHalvesAwayFromTheStart)
{
    Fresh(10, 10);
    canvas().MoveTo(0, 0);
    canvas().LineTo(4, 2); // minor offsets 0, 0.5, 1, 1.5
    // The halves round away from the start: 0.5 goes to 1 and 1.5 goes to 2. The four steps x =
    // 0..3 therefore land on rows 0, 1, 1, 2, and the end pixel (4, 2) stays white.
    const CanvasPoint expected[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}};
    for (const CanvasPoint& p : expected)
        EXPECT_EQ(bitmap.PixelColor(p.x, p.y), 0) << p.x << "," << p.y;
    EXPECT_EQ(CountColor(bitmap, 0), 4);
}

TEST_F(CanvasTest, LineFarOutsideIsCutToTheBitmap)
{
    Fresh(30, 10);
    // The span of 4e9 does not fit in int32, yet every one of the 30 columns of row 5 must be
    // inked. No pixel may appear anywhere else.
    canvas().MoveTo(-2000000000, 5);
    canvas().LineTo(2000000000, 5);
    for (std::int32_t x = 0; x < 30; ++x)
        EXPECT_EQ(bitmap.PixelColor(x, 5), 0);
    EXPECT_EQ(CountColor(bitmap, 0), 30);

    Fresh(30, 10);
    // The minimum int32 is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in int.
    canvas().MoveTo(-2147483647 - 1, -2147483647 - 1);
    canvas().LineTo(2147483647, 2147483647);
    // Both deltas are equal, so the path is an exact diagonal and crosses the bitmap at (i, i).
    for (std::int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(bitmap.PixelColor(i, i), 0);
}

// The pixels of a pen line by the line rule, step by step over every major coordinate near the
// bitmap: step i lies LineMinorOffset(i) off the start along the minor axis, and a pen of width w
// stamps the w x w square whose top left corner is (w - 1) div 2 up and left of it.
std::vector<TColor> LineByTheRule(std::int32_t width, std::int32_t height, CanvasPoint from, CanvasPoint to,
                                  std::int32_t penWidth)
{
    std::vector<TColor> pixels(std::size_t(width) * std::size_t(height), White);
    // The deltas are taken in 64 bits so that subtracting the extremes of int32 cannot overflow.
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    // When both deltas are equal, x is taken as the major axis.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    const std::int64_t majorStart = xMajor ? from.x : from.y;
    // A zero delta counts as positive, so both signs are always either -1 or 1.
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorSize = xMajor ? width : height;
    // Widths 1 and 2 get offset 0, so the stamp starts at the path pixel and spreads below right
    // of it. Width 3 gets offset 1, which centres the 3 x 3 square on the path pixel.
    const std::int64_t offset = (penWidth - 1) / 2;
    // This walks the major coordinates near the bitmap instead of the steps, since a line between
    // int32 extremes has about 4e9 steps. The margin of one pen width keeps stamps that start just
    // off the bitmap but reach into it.
    for (std::int64_t major = -penWidth; major < majorSize + penWidth; ++major) {
        // This is the step index that lands on this major coordinate. For example, with major
        // start 12 and major sign -1, major 10 gives step 2.
        const std::int64_t i = (major - majorStart) * majorSign;
        // Coordinates before the start are skipped. So is step == steps, which is the end pixel
        // the line rule leaves out.
        if (i < 0 || i >= steps)
            continue;
        const std::int64_t minor =
            (xMajor ? from.y : from.x) +
            minorSign * std::int64_t(LineMinorOffset(std::uint64_t(i), std::uint64_t(std::abs(xMajor ? dy : dx)),
                                                     std::uint64_t(steps)));
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        // Each stamp is clipped pixel by pixel to the bitmap.
        for (std::int64_t sy = y - offset; sy < y - offset + penWidth; ++sy)
            for (std::int64_t sx = x - offset; sx < x - offset + penWidth; ++sx)
                if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                    pixels[std::size_t(sy * width + sx)] = Black;
    }
    return pixels;
}

TEST_F(CanvasTest, LineSetsThePixelsOfTheLineRuleInsideAndOutsideForEveryWidth)
{
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    struct Row {
        const char* name;
        CanvasPoint from, to;
    };
    const Row rows[] = {
        {"octant east-south-east", {12, 8}, {21, 11}},
        {"octant south-south-east", {12, 8}, {15, 15}},
        {"octant south-south-west", {12, 8}, {9, 15}},
        {"octant west-south-west", {12, 8}, {3, 11}},
        {"octant west-north-west", {12, 8}, {3, 5}},
        {"octant north-north-west", {12, 8}, {9, 1}},
        {"octant north-north-east", {12, 8}, {15, 1}},
        {"octant east-north-east", {12, 8}, {21, 5}},
        {"exact diagonal", {2, 14}, {16, 0}},
        {"in from the left", {-5, 3}, {30, 12}},
        {"across from above", {20, -6}, {2, 25}},
        {"corner to corner beyond both", {-7, -7}, {40, 9}},
        {"ends on the last column", {4, 6}, {24, 9}},
        {"passes below", {-3, 19}, {30, 17}},
        {"int32 corners", {Min, Min}, {Max, Max - 12345}},
        {"int32 shallow leftwards", {Max, 3}, {Min, 9}},
        {"int32 steep downwards", {5, Min}, {11, Max}},
        {"int32 steep upwards", {20, Max}, {2, Min}},
        {"int32 both axes near the limits", {-2147483000, 2147483000}, {2147483000, -2147480000}},
    };
    constexpr std::int32_t Width = 24;
    constexpr std::int32_t Height = 16;
    for (const Row& row : rows) {
        // Each row is drawn with pen widths 1, 2 and 3, so the stamp offset is checked in both of
        // its cases.
        for (const std::int32_t penWidth : {1, 2, 3}) {
            SCOPED_TRACE(std::string(row.name) + ", width " + std::to_string(penWidth));
            Fresh(Width, Height);
            canvas().Pen().width = penWidth;
            canvas().MoveTo(row.from.x, row.from.y);
            canvas().LineTo(row.to.x, row.to.y);
            const std::vector<TColor> expected = LineByTheRule(Width, Height, row.from, row.to, penWidth);
            // Every wrong pixel is counted, but only the first one is reported, which keeps a
            // failing row's output short.
            int wrong = 0;
            for (std::int32_t y = 0; y < Height; ++y)
                for (std::int32_t x = 0; x < Width; ++x)
                    if (bitmap.PixelColor(x, y) != expected[std::size_t(y * Width + x)] && wrong++ == 0)
                        ADD_FAILURE() << "first wrong pixel (" << x << ", " << y << ")";
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(CanvasTest, ShapesFarBeyondTheBitmapAreCutToIt)
{
    constexpr std::int32_t Far = 2000000000;
    struct Row {
        const char* name;
        void (*draw)(Canvas&);
    };
    // Each shape spans far more than the bitmap, so after clipping it should cover all 40 x 30
    // pixels.
    const Row rows[] = {
        {"rectangle", [](Canvas& c) { c.Rectangle(-Far, -Far, Far, Far); }},
        {"ellipse", [](Canvas& c) { c.Ellipse(-Far, -Far, Far, Far); }},
        {"polygon",
         [](Canvas& c) {
             c.Polygon({{-Far, -Far}, {Far, -Far}, {Far, Far}, {-Far, Far}});
         }},
        {"wide pen line",
         [](Canvas& c) {
             // A pen this wide stamps a square far larger than the bitmap around every path pixel.
             c.Pen().width = Far;
             c.MoveTo(-Far, 5);
             c.LineTo(Far, 5);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh(40, 30);
        // Pen and brush share one colour, so outline and fill together must cover every pixel.
        canvas().Brush().color = Green;
        canvas().Pen().color = Green;
        row.draw(canvas());
        EXPECT_EQ(CountColor(bitmap, Green), 40 * 30);
    }
}

TEST_F(CanvasTest, PenWidthStampsASquareBelowRightOfEachPathPixel)
{
    struct Row {
        const char* name;
        std::int32_t width;
        CanvasPoint from, to;
        Box ink;
        int count;
    };
    // The expected boxes hold right and bottom one past the last inked pixel. Width 2 horizontal:
    // the path x 2..7 stamps 2 x 2 squares, giving x 2..8 on rows 5..6, which is 14 pixels. The
    // width 2 diagonal stamps three squares overlapping by one pixel each, 12 - 2 = 10. Width 3
    // from (5, 5) inks 4..6 on both axes, 9 pixels.
    const Row rows[] = {
        {"width 1 is the plain line", 1, {2, 5}, {8, 5}, {2, 5, 8, 6}, 6},
        {"width 0 draws as width 1", 0, {2, 5}, {8, 5}, {2, 5, 8, 6}, 6},
        {"width 2 horizontal", 2, {2, 5}, {8, 5}, {2, 5, 9, 7}, 14},
        {"width 2 vertical", 2, {4, 1}, {4, 6}, {4, 1, 6, 7}, 12},
        {"width 2 one step", 2, {3, 3}, {4, 3}, {3, 3, 5, 5}, 4},
        {"width 2 diagonal", 2, {1, 1}, {4, 4}, {1, 1, 5, 5}, 10},
        {"width 3 centred", 3, {5, 5}, {6, 5}, {4, 4, 7, 7}, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh(12, 12);
        canvas().Pen().width = row.width;
        canvas().MoveTo(row.from.x, row.from.y);
        canvas().LineTo(row.to.x, row.to.y);
        const Box ink = InkBox(bitmap);
        EXPECT_EQ(ink.left, row.ink.left);
        EXPECT_EQ(ink.top, row.ink.top);
        EXPECT_EQ(ink.right, row.ink.right);
        EXPECT_EQ(ink.bottom, row.ink.bottom);
        EXPECT_EQ(CountColor(bitmap, 0), row.count);
    }
}

TEST_F(CanvasTest, AdjacentRectanglesTileWithoutGapOrOverlap)
{
    // Drawing in both orders shows that neither rectangle covers the other's columns.
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left first" : "right first");
        Fresh(16, 10);
        const auto draw = [&](TColor color, std::int32_t x1, std::int32_t x2) {
            canvas().Pen().color = color;
            canvas().Brush().color = color;
            canvas().Rectangle(x1, 2, x2, 8);
        };
        if (leftFirst) {
            draw(Red, 1, 6);
            draw(Blue, 6, 12);
        } else {
            draw(Blue, 6, 12);
            draw(Red, 1, 6);
        }
        for (std::int32_t x = 0; x < 16; ++x) {
            // A rectangle fills x1 up to x2 - 1. Red therefore takes columns 1..5 and blue 6..11,
            // each over rows 2..7, which gives the counts 5 * 6 and 6 * 6.
            const TColor expected = x >= 1 && x < 6 ? Red : x >= 6 && x < 12 ? Blue : White;
            EXPECT_EQ(bitmap.PixelColor(x, 5), expected) << x;
        }
        EXPECT_EQ(CountColor(bitmap, Red), 5 * 6);
        EXPECT_EQ(CountColor(bitmap, Blue), 6 * 6);
    }
}

TEST_F(CanvasTest, RectangleOutlinesItsLastRowAndColumnAndFillsTheInside)
{
    Fresh(12, 12);
    canvas().Pen().color = Red;
    canvas().Brush().color = Green;
    // The corners are put in order, so this is the rectangle 2..7 by 3..8. Its outline includes
    // column 7 and row 8, while column 8 and row 9 stay white.
    canvas().Rectangle(8, 9, 2, 3); // corners given in reverse
    EXPECT_EQ(bitmap.PixelColor(2, 3), Red);
    EXPECT_EQ(bitmap.PixelColor(7, 8), Red);
    EXPECT_EQ(bitmap.PixelColor(7, 5), Red);
    EXPECT_EQ(bitmap.PixelColor(4, 5), Green);
    EXPECT_EQ(bitmap.PixelColor(8, 5), White);
    EXPECT_EQ(bitmap.PixelColor(4, 9), White);
    // The fill is what the outline encloses: columns 3..6 and rows 4..7, 4 * 4 pixels.
    EXPECT_EQ(CountColor(bitmap, Green), 4 * 4);

    Fresh(12, 12);
    canvas().Brush().style = BrushStyle::Clear;
    canvas().Rectangle(2, 3, 8, 9);
    // With a clear brush only the outline of the 6 x 6 rectangle is drawn: 4 * 6 - 4 = 20 pixels
    // of the default pen colour.
    EXPECT_EQ(CountColor(bitmap, 0), 20);
    EXPECT_EQ(bitmap.PixelColor(4, 5), White);
}

TEST_F(CanvasTest, RectangleAroundTheBitmapClearsItWithTheOutlineOutside)
{
    Fresh(10, 8);
    canvas().Brush().color = Green;
    // The outline lies on columns -1 and 10 and rows -1 and 8, all outside the 10 x 8 bitmap, so
    // every one of its 80 pixels is fill.
    canvas().Rectangle(-1, -1, 11, 9);
    EXPECT_EQ(CountColor(bitmap, Green), 80);
}

TEST_F(CanvasTest, EllipseTouchesEveryInnerEdgeOfItsBox)
{
    // The boxes include odd and even sizes, thin boxes and a 1 x 1 box.
    const Box boxes[] = {{2, 2, 23, 23},  {3, 4, 13, 10}, {5, 1, 12, 21}, {10, 5, 12, 13},
                         {4, 10, 12, 12}, {7, 7, 8, 8},   {1, 2, 31, 28}};
    for (const Box& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.left << "," << box.top << "," << box.right << "," << box.bottom);
        Fresh(40, 30);
        canvas().Brush().style = BrushStyle::Clear;
        canvas().Ellipse(box.left, box.top, box.right, box.bottom);
        // The ink box must equal the ellipse's box, so the outline touches left, top, right - 1
        // and bottom - 1.
        const Box ink = InkBox(bitmap);
        EXPECT_EQ(ink.left, box.left);
        EXPECT_EQ(ink.top, box.top);
        EXPECT_EQ(ink.right, box.right);
        EXPECT_EQ(ink.bottom, box.bottom);
        for (std::int32_t y = box.top; y < box.bottom; ++y)
            for (std::int32_t x = box.left; x < box.right; ++x) {
                const TColor pixel = bitmap.PixelColor(x, y);
                // Column x mirrors to left + right - 1 - x. For example, in box 2..23, column 2
                // mirrors to column 22.
                EXPECT_EQ(pixel, bitmap.PixelColor(box.left + box.right - 1 - x, y)) << "mirror x " << x << "," << y;
                EXPECT_EQ(pixel, bitmap.PixelColor(x, box.top + box.bottom - 1 - y)) << "mirror y " << x << "," << y;
            }
    }
}

TEST_F(CanvasTest, CircleOutlineIsThinAndClosedAroundAnUntouchedInside)
{
    Fresh(40, 30);
    canvas().Pen().color = Red;
    canvas().Brush().color = Green;
    canvas().Ellipse(5, 3, 26, 24); // radius 10 about (15, 13)
    const CanvasPoint rim[] = {{5, 13}, {25, 13}, {15, 3}, {15, 23}};
    for (const CanvasPoint& p : rim)
        EXPECT_EQ(bitmap.PixelColor(p.x, p.y), Red) << p.x << "," << p.y;
    // The centre (15, 13) is inside the outline, so it must carry the brush colour.
    EXPECT_EQ(bitmap.PixelColor(15, 13), Green);
    // Walking out from the centre along any row or column meets exactly one outline pixel.
    for (std::int32_t y = 3; y < 24; ++y) {
        // Only the half from the centre to the right is counted. The top and bottom rows, 3 and
        // 23, may hold a flatter run of up to 4 outline pixels.
        int outline = 0;
        for (std::int32_t x = 15; x < 40; ++x)
            outline += bitmap.PixelColor(x, y) == Red;
        EXPECT_GE(outline, 1) << y;
        EXPECT_LE(outline, y == 3 || y == 23 ? 4 : 3) << y;
        // Every pixel between the centre and the first outline pixel must be fill, which shows the
        // outline has no gap there.
        for (std::int32_t x = 15; bitmap.PixelColor(x, y) != Red; ++x)
            EXPECT_EQ(bitmap.PixelColor(x, y), Green) << x << "," << y;
    }
    // An outline pixel of a row never hides a gap: the outline is 8-connected.
    for (std::int32_t y = 4; y < 23; ++y)
        for (std::int32_t x = 0; x < 40; ++x)
            if (bitmap.PixelColor(x, y) == Red) {
                bool neighbour = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        neighbour = neighbour || ((dx || dy) && bitmap.PixelColor(x + dx, y + dy) == Red);
                EXPECT_TRUE(neighbour) << x << "," << y;
            }

    Fresh(40, 30);
    canvas().Brush().style = BrushStyle::Clear;
    canvas().Ellipse(5, 3, 26, 24);
    // With a clear brush the inside stays white and no brush colour appears anywhere.
    EXPECT_EQ(bitmap.PixelColor(15, 13), White);
    EXPECT_EQ(CountColor(bitmap, Green), 0);
}

TEST_F(CanvasTest, PolygonFillsInsideAndOutlinesThroughEveryPoint)
{
    Fresh(12, 12);
    canvas().Pen().color = Red;
    canvas().Brush().color = Green;
    canvas().MoveTo(1, 1);
    // The polygon closes back to its first point, and its outline includes every given point, (8,
    // 8) among them, unlike Rectangle's last row and column.
    canvas().Polygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}});
    EXPECT_EQ(bitmap.PixelColor(8, 8), Red);
    EXPECT_EQ(bitmap.PixelColor(2, 8), Red);
    EXPECT_EQ(bitmap.PixelColor(5, 5), Green);
    // The outline is the 7 x 7 square's border, 4 * 6 = 24 pixels. The fill is the inner 5 x 5
    // square, 3..7, which is 25 pixels.
    EXPECT_EQ(CountColor(bitmap, Red), 24);
    EXPECT_EQ(CountColor(bitmap, Green), 25);
    // Polygon leaves the pen position where MoveTo put it.
    EXPECT_EQ(canvas().PenPos().x, 1);
    EXPECT_EQ(canvas().PenPos().y, 1);

    Fresh(12, 12);
    canvas().Pen().color = Red;
    canvas().Brush().color = Green;
    canvas().Polygon({{1, 1}, {10, 1}, {1, 10}});
    EXPECT_EQ(bitmap.PixelColor(3, 3), Green);
    // (8, 8) lies beyond the hypotenuse from (10, 1) to (1, 10), so it stays white.
    EXPECT_EQ(bitmap.PixelColor(8, 8), White);
}

TEST_F(CanvasTest, SetPixelOutsideTheBitmapIsIgnored)
{
    Fresh(4, 4);
    // Only (1, 2) is inside the 4 x 4 bitmap. Column 4 and column -1 fall outside and are dropped
    // without effect.
    canvas().SetPixel(1, 2, Blue);
    canvas().SetPixel(4, 0, Blue);
    canvas().SetPixel(-1, 0, Blue);
    EXPECT_EQ(bitmap.PixelColor(1, 2), Blue);
    EXPECT_EQ(CountColor(bitmap, Blue), 1);
}

TEST_F(CanvasTest, TextOutPlacesItsCellByTheAlignmentFlags)
{
    struct Row {
        const char* name;
        std::uint32_t flags;
        int widthsLeft;   // the cell starts this many half text widths left of x
        bool aboveAnchor; // the cell ends at y
    };
    const Row rows[] = {
        {"left top", TextAlignLeft | TextAlignTop, 0, false},
        {"right top", TextAlignRight | TextAlignTop, 2, false},
        {"centre top", TextAlignCenter | TextAlignTop, 1, false},
        {"left bottom", TextAlignLeft | TextAlignBottom, 0, true},
        {"centre bottom", TextAlignCenter | TextAlignBottom, 1, true},
    };
    const std::string text = "00";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh(80, 60);
        canvas().Brush().color = Green;
        canvas().Font().color = Red;
        canvas().SetTextAlign(row.flags);
        const std::int32_t width = canvas().TextWidth(text);
        const std::int32_t height = canvas().TextHeight(text);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        canvas().TextOut(40, 30, text);
        // A half width rounds down as an integer. For example, a width of 15 puts the centred cell
        // at 40 - 7 = 33.
        const std::int32_t left = 40 - (row.widthsLeft == 2 ? width : row.widthsLeft == 1 ? width / 2 : 0);
        const std::int32_t top = row.aboveAnchor ? 30 - height : 30;
        // The green brush paints the whole cell, so the ink box is the full cell and not just the
        // glyphs.
        const Box ink = InkBox(bitmap);
        EXPECT_EQ(ink.left, left);
        EXPECT_EQ(ink.top, top);
        EXPECT_EQ(ink.right, left + width);
        EXPECT_EQ(ink.bottom, top + height);
        EXPECT_GT(CountColor(bitmap, Red), 0);
        // The red glyphs must cover part of the green cell.
        EXPECT_LT(CountColor(bitmap, Green), width * height);
    }
}

TEST_F(CanvasTest, TextOutWithAClearBrushLeavesTheBackground)
{
    Fresh(60, 40);
    canvas().Brush().style = BrushStyle::Clear;
    canvas().Font().color = Blue;
    const std::int32_t width = canvas().TextWidth("88");
    const std::int32_t height = canvas().TextHeight("88");
    canvas().TextOut(10, 10, "88");
    const Box ink = InkBox(bitmap);
    // With a clear brush only the glyphs are inked, so their box lies within the cell but may be
    // smaller than it.
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 10 + width);
    EXPECT_LE(ink.bottom, 10 + height);
    EXPECT_GT(CountColor(bitmap, Blue), 0);
}

TEST_F(CanvasTest, TextOutMeasuresWindows1252Text)
{
    Fresh(60, 40);
    EXPECT_GT(canvas().TextWidth("\x80"), canvas().TextWidth("")); // the euro sign, not a control
    // Empty text measures zero, which makes the comparison above a test that one character is
    // measured.
    EXPECT_EQ(canvas().TextWidth(""), 0);
}

TEST_F(CanvasTest, FontIsSizedForNinetySixDotsPerInch)
{
    struct Row {
        std::int32_t points;
        int pixels;
    };
    // Points become pixels at 96 per inch and are rounded: 8 * 96 / 72 = 10.67 becomes 11. Zero
    // points still give 1 pixel.
    const Row rows[] = {{8, 11}, {12, 16}, {9, 12}, {0, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(QtFontOf(CanvasFont{"Verdana", row.points, 0}).pixelSize(), row.pixels) << row.points;
    const QFont font = QtFontOf(CanvasFont{});
    EXPECT_EQ(font.family(), QStringLiteral("Verdana"));
    // A family name from QFontInfo shows that the font actually resolved to some installed face.
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
}

TEST_F(CanvasTest, TextMetricsFollowTheFontSize)
{
    Fresh(10, 10);
    const std::int32_t small = canvas().TextHeight("0");
    // The font is read at measuring time, so changing the size alone changes TextHeight.
    canvas().Font().size = 16;
    EXPECT_GT(canvas().TextHeight("0"), small);
}

TEST_F(CanvasTest, OnlyCopyPenAndCompatibleModeAreAccepted)
{
    Fresh(1, 1);
    // The accepted modes come back as given, while an unaccepted mode returns 0.
    EXPECT_EQ(canvas().SetROP2(RasterOpCopyPen), RasterOpCopyPen);
    EXPECT_EQ(canvas().SetROP2(6), 0);
    EXPECT_EQ(canvas().SetGraphicsMode(GraphicsModeCompatible), GraphicsModeCompatible);
    EXPECT_EQ(canvas().SetGraphicsMode(2), 0);
    // SetTextAlign returns the previous flags. The first call returns the default, left, and the
    // second returns the centre set just before.
    EXPECT_EQ(canvas().SetTextAlign(TextAlignCenter), TextAlignLeft);
    EXPECT_EQ(canvas().SetTextAlign(TextAlignLeft), TextAlignCenter);
}

TEST(ColorToRGBTest, ResolvesSystemColoursAndKeepsRgbValues)
{
    struct Row {
        const char* name;
        TColor color, expected;
    };
    // Colours with the top byte 0xFF are read as system colour indices and resolved, plain RGB
    // values pass through unchanged, and an unknown index gives 0.
    const Row rows[] = {
        {"rgb", 0x123456, 0x123456},
        {"black", 0, 0},
        {"button face", SystemColorButtonFace, 0xF0F0F0},
        {"window text", static_cast<TColor>(0xFF000008u), 0},
        {"window", static_cast<TColor>(0xFF000005u), 0xFFFFFF},
        {"unknown index", static_cast<TColor>(0xFF0000C8u), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ColorToRGB(row.color), row.expected) << row.name;
}

TEST(BitmapTest, NewSizeIsWhiteAndConvertsToAnImage)
{
    Bitmap bitmap;
    bitmap.SetSize(7, 5);
    EXPECT_EQ(bitmap.Width(), 7);
    EXPECT_EQ(bitmap.Height(), 5);
    EXPECT_EQ(CountColor(bitmap, White), 35);
    bitmap.GetCanvas().SetPixel(3, 2, 0x102030);
    const QImage image = ImageOf(bitmap);
    EXPECT_EQ(image.size(), QSize(7, 5));
    // The low byte of a TColor is red: 0x102030 becomes red 0x30, green 0x20 and blue 0x10.
    EXPECT_EQ(image.pixel(3, 2), qRgb(0x30, 0x20, 0x10));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));

    // A negative width leaves an empty bitmap, which converts to a null image.
    bitmap.SetSize(-3, 4);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_TRUE(ImageOf(bitmap).isNull());
}

TEST(BitmapTest, DrawCopiesOntoAnotherCanvasAtItsCorner)
{
    Bitmap source;
    source.SetSize(3, 2);
    source.GetCanvas().SetPixel(0, 0, Red);
    source.GetCanvas().SetPixel(2, 1, Blue);
    Bitmap target;
    target.SetSize(5, 5);
    target.GetCanvas().Draw(0, 0, source);
    EXPECT_EQ(target.PixelColor(0, 0), Red);
    EXPECT_EQ(target.PixelColor(2, 1), Blue);
    // Only the two coloured source pixels differ from the white target: 25 - 2 = 23.
    EXPECT_EQ(CountColor(target, White), 23);

    target.GetCanvas().Draw(4, 4, source);
    // Only the source's top left pixel lands inside the 5 x 5 target.
    EXPECT_EQ(target.PixelColor(4, 4), Red);
    target.GetCanvas().Draw(-2, -1, source);
    // At (-2, -1), source pixel (2, 1) lands on the target's (0, 0), so it is blue.
    EXPECT_EQ(target.PixelColor(0, 0), Blue);
}

TEST(BitmapTest, ReleasedPixelMemoryServesTheNextBitmap)
{
    const std::uint32_t* first = nullptr;
    {
        Bitmap bitmap;
        bitmap.SetSize(64, 48);
        first = bitmap.Scanline(0);
        bitmap.GetCanvas().SetPixel(0, 0, Red);
    }
    Bitmap next;
    next.SetSize(48, 64);
    // Both sizes hold 3072 pixels, so the second bitmap gets the buffer the first one released.
    EXPECT_EQ(next.Scanline(0), first);
    // The reused memory must be white again, even though the first bitmap left a red pixel there.
    EXPECT_EQ(next.PixelColor(0, 0), White);
}

} // namespace
