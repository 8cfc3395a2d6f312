// Graph library tests: graph set-up, mapping, ring scale, clipping, the pending end pixel and the
// polar grid. Most run on a recording canvas with fixed text metrics (7 x 13 per character), so
// that label positions do not depend on the installed font.
#include "pixels.h"
#include "plot/xygraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// With the grid shown, Light marks the 15-degree lines and Lighter the minor rings and 5-degree
// lines. The tests tell the parts of the grid apart by these pen colours alone.
constexpr TColor Light = 0x7F7FFF;   // red and white 1:1
constexpr TColor Lighter = 0xBFBFFF; // red and white 1:3

// Equality compares both ends in order, so a segment recorded from its other end does not match.
// The clip tests rely on this to check which end a line is drawn from.
struct Segment {
    std::int32_t x1, y1, x2, y2;
    bool operator==(const Segment& other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
};

// Lets gtest print a Segment when an EXPECT_EQ on two segments fails.
std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << "(" << s.x1 << ", " << s.y1 << ") -> (" << s.x2 << ", " << s.y2 << ")";
}

// The colour is the pen colour at the moment of drawing, so later pen changes do not alter a
// recorded stroke.
struct Stroke {
    Segment segment;
    TColor color;
};

struct Circle {
    std::int32_t x, y, r;
    TColor color;
};

// align holds the canvas text alignment in force at the TextOut call, which is how the tests check
// where each label is anchored.
struct Label {
    std::int32_t x, y;
    std::string text;
    std::uint32_t align;
};

// Records what the library draws instead of rasterising it.
class RecordingCanvas final : public Canvas {
public:
    // With a fixed glyph size the library's CharWidth and CharHeight come out as 7 and 13, so
    // label offsets can be worked out by hand.
    static constexpr std::int32_t GlyphWidth = 7;
    static constexpr std::int32_t GlyphHeight = 13;

    void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    // Only the box width is measured and y2 is ignored, so every ellipse is recorded as a circle.
    // For example, a box from 290 to 311 gives r = (21 - 1) / 2 = 10 and centre x 300.
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t) override
    {
        const std::int32_t r = (x2 - x1 - 1) / 2;
        circles.push_back({x1 + r, y1 + r, r, Pen().color});
    }
    // Only the brush style is kept, which is enough to check that label boxes are filled.
    void Polygon(const std::vector<CanvasPoint>&) override { polygonBrushes.push_back(Brush().style); }
    // Only the position is kept; the pending-pixel tests count these calls, and colour is checked
    // on a real bitmap instead.
    void SetPixel(std::int32_t x, std::int32_t y, TColor) override { pixels.push_back({x, y}); }
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override
    {
        labels.push_back({x, y, text, TextAlign()});
    }
    // Seven per byte of text, so a character of several UTF-8 bytes counts more than once.
    std::int32_t TextWidth(const std::string& text) override { return GlyphWidth * std::int32_t(text.size()); }
    std::int32_t TextHeight(const std::string&) override { return GlyphHeight; }
    void Draw(std::int32_t, std::int32_t, const Bitmap&) override {}

    // Clears the records only; library state such as the pen position and the pending pixel stays
    // as it was.
    void Forget()
    {
        lines.clear();
        circles.clear();
        labels.clear();
        pixels.clear();
        polygonBrushes.clear();
    }
    // Keeps drawing order, so index 0 is the first line drawn in that colour.
    std::vector<Stroke> LinesIn(TColor color) const
    {
        std::vector<Stroke> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&](const Stroke& line) { return line.color == color; });
        return found;
    }
    std::vector<std::int32_t> RadiiIn(TColor color) const
    {
        std::vector<std::int32_t> radii;
        for (const Circle& circle : circles)
            if (circle.color == color)
                radii.push_back(circle.r);
        return radii;
    }
    // Returns the first label with that text, or nullptr. The pointer points into labels and is no
    // longer valid once Forget runs or more labels are added.
    const Label* Find(const std::string& text) const
    {
        const auto found = std::find_if(labels.begin(), labels.end(), [&](const Label& l) { return l.text == text; });
        return found == labels.end() ? nullptr : &*found;
    }

    std::vector<Stroke> lines;
    std::vector<Circle> circles;
    std::vector<Label> labels;
    std::vector<CanvasPoint> pixels;
    std::vector<BrushStyle> polygonBrushes;

protected:
    // The library draws its lines through this override; the segment is recorded exactly as
    // passed, with the current pen colour.
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override
    {
        lines.push_back({{x1, y1, x2, y2}, Pen().color});
    }
};

// A canvas of width x height with one graph, margins all round.
void BeginGraph(Canvas& canvas, std::int32_t width, std::int32_t height, std::int32_t margin)
{
    // A font scale of 1 gives the 8-point label font.
    PlotBeginOnCanvas(canvas, width, height, White, Black, 1.0f);
    // The graph spans 0 to 100 percent both ways, so the plot rectangle is the canvas less its
    // margins; for example, 600 x 400 with 40 all round gives 520 x 320.
    PlotAddGraph(0, 100, 0, 100, margin, margin, margin, margin);
}

// The frame of the line-drawing examples: centre (300, 200), RadiusPixels 100, radius 0 to 2.
void BeginPolarExampleFrame(Canvas& canvas)
{
    PlotBeginOnCanvas(canvas, 600, 400, White, Black, 1.0f);
    // Horizontal margins of 200 and vertical ones of 100 leave a 200 x 200 plot. The grid takes
    // its middle, (300, 200), as the centre and its half side, 100, as RadiusPixels.
    PlotAddGraph(0, 100, 0, 100, 200, 200, 100, 100);
    // With a range of 0 to 2, one unit is 50 pixels, so polar (1, 0) maps to (350, 200).
    PlotPolarGrid(Red, 0, true, 0.0f, 2.0f, 0.0f);
}

// The grid over 250 pixels for radius 0 to 2.4: centre (290, 290).
void BeginRimExample(RecordingCanvas& canvas, bool showGrid, float rotation = 0.0f)
{
    // 580 less two margins of 40 leaves 500 pixels, half of which is the 250-pixel radius.
    BeginGraph(canvas, 580, 580, 40);
    PlotPolarGrid(Red, 0, showGrid, 0.0f, 2.4f, rotation);
}

// The radius labels: centred on the axis, one pixel right of the centre.
std::vector<std::string> RadiusLabels(const RecordingCanvas& canvas)
{
    // Depends on CenterX as set by the last PlotPolarGrid call, so it means something only after
    // one.
    std::vector<std::string> texts;
    for (const Label& label : canvas.labels)
        if (label.x == CenterX + 1 && label.align == TextAlignCenter)
            texts.push_back(label.text);
    return texts;
}

long double Distance(std::int32_t x, std::int32_t y)
{
    return std::hypot(static_cast<long double>(x - CenterX), static_cast<long double>(y - CenterY));
}

// left, right, top and bottom are percents of the canvas, and margin applies to all four sides.
// The plot fields give the rectangle that PlotAddGraph is expected to leave.
struct GraphCase {
    const char* name;
    std::int32_t width, height;
    std::int32_t left, right, top, bottom, margin;
    std::int32_t plotLeft, plotWidth, plotBottom, plotHeight;
    bool valid;
};

TEST(GraphSetupTest, PlotAddGraphCarvesThePlotRectangle)
{
    // Worked through the first case: 300 percent is clamped to 100, so x runs from 0 to 600.
    // Margins of 40 leave left 40 and width 600 - 80 = 520, and bottom 400 - 40 = 360 with height
    // 320. At 80 pixels no width is left and the area is invalid. 50 percent of 101 is 50.5, which
    // rounds to the even 50.
    const GraphCase cases[] = {
        {"right clamped to 100", 600, 400, 0, 300, 0, 100, 40, 40, 520, 360, 320, true},
        {"80 pixels leave no width", 80, 400, 0, 300, 0, 100, 40, 40, 0, 360, 320, false},
        {"81 pixels leave one", 81, 81, 0, 300, 0, 100, 40, 40, 1, 41, 1, true},
        {"reversed pair swapped", 600, 400, 60, 20, 0, 100, 0, 120, 240, 400, 400, true},
        {"half of 101 rounds to even", 101, 10, 0, 50, 0, 100, 0, 0, 50, 10, 10, true},
        {"percent below 0 clamped", 600, 400, -20, 50, -5, 100, 0, 0, 300, 400, 400, true},
    };
    RecordingCanvas canvas;
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlotBeginOnCanvas(canvas, c.width, c.height, White, Black, 1.0f);
        PlotAddGraph(c.left, c.right, c.top, c.bottom, c.margin, c.margin, c.margin, c.margin);
        EXPECT_EQ(PlotLeft, c.plotLeft);
        EXPECT_EQ(PlotWidth, c.plotWidth);
        EXPECT_EQ(PlotBottom, c.plotBottom);
        EXPECT_EQ(PlotHeight, c.plotHeight);
        EXPECT_EQ(AreaValid, c.valid);
        EXPECT_EQ(CoordMode, 0);
        EXPECT_TRUE(RawPixelMode);
        EXPECT_FALSE(DrawEnabled);
    }
}

TEST(GraphSetupTest, NinthGraphIsRefusedUntilTheNextBegin)
{
    RecordingCanvas canvas;
    PlotBeginOnCanvas(canvas, 600, 400, White, Black, 1.0f);
    // Eight graphs fill the table.
    for (int i = 0; i < 8; ++i)
        PlotAddGraph(0, 50, 0, 100, 0, 0, 0, 0);
    // The ninth call is refused: AreaValid turns false and the eighth graph's rectangle, the left
    // half, stays in place.
    PlotAddGraph(50, 100, 0, 100, 0, 0, 0, 0);
    EXPECT_EQ(GraphCount, 8);
    EXPECT_EQ(CurrentGraph, 8);
    EXPECT_FALSE(AreaValid);
    EXPECT_EQ(PlotLeft, 0);
    EXPECT_EQ(PlotWidth, 300);

    // With no valid area the grid call does not enable drawing.
    PlotPolarGrid(Red, 0, true, 0.0f, 2.4f, 0.0f);
    EXPECT_FALSE(DrawEnabled);

    // A new begin empties the graph table and resets the pixel scale.
    PlotBeginOnCanvas(canvas, 600, 400, White, Black, 1.0f);
    EXPECT_EQ(GraphCount, 0);
    EXPECT_EQ(CurrentGraph, 0);
    EXPECT_FALSE(FirstUse);
    EXPECT_EQ(PixelScale, 1);
}

TEST(GraphSetupTest, LabelFontIsEightPointVerdanaTimesTheScale)
{
    // A scale of 0 is treated as 1, and 1.5 turns 8 points into 12.
    const struct {
        float fontScale;
        std::int32_t points;
    } cases[] = {{0.0f, 8}, {1.0f, 8}, {1.5f, 12}};
    RecordingCanvas canvas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontScale);
        PlotBeginOnCanvas(canvas, 100, 100, White, Black, c.fontScale);
        EXPECT_EQ(PlotFont->size, c.points);
        EXPECT_EQ(PlotFont->name, "Verdana");
        EXPECT_EQ(CharWidth, RecordingCanvas::GlyphWidth);
        EXPECT_EQ(CharHeight, RecordingCanvas::GlyphHeight);
    }
}

TEST(GraphSetupTest, BeginOnBitmapClearsItAndMeasuresTheLabelFont)
{
    Bitmap bitmap;
    bitmap.SetSize(60, 40);
    // The bitmap is filled with the background colour, checked at two opposite corners. The
    // character size comes from the bitmap canvas's own font, not from fixed metrics.
    PlotBeginOnBitmap(bitmap, Blue, Black, 1.0f);
    EXPECT_EQ(AreaWidth, 60);
    EXPECT_EQ(AreaHeight, 40);
    EXPECT_EQ(bitmap.PixelColor(0, 0), Blue);
    EXPECT_EQ(bitmap.PixelColor(59, 39), Blue);
    EXPECT_EQ(CharWidth, bitmap.GetCanvas().TextWidth("0"));
    EXPECT_EQ(CharHeight, bitmap.GetCanvas().TextHeight("0"));
}

// center and rim are the radius values at the centre and at the rim, and offset is the angle
// offset. x and y give the expected pixel.
struct PolarCase {
    const char* name;
    double center, rim;
    float offset;
    float radius, angle;
    std::int32_t x, y;
};

TEST(MappingTest, MapPolarPlacesRadiusAndAngleInTheFrame)
{
    // Every case uses centre (300, 200) and 100 pixels for the range; radius 1 in 0 to 2 is 50
    // pixels, and at 90 degrees y falls to 150. A radius short of the centre value lands on the
    // centre. A radius past the rim is not clamped: 671088.64 lies 33554432 pixels out. A point
    // whose pixel would leave the int32 range is pulled back along its own direction.
    const PolarCase cases[] = {
        {"radius 1 at 0 degrees", 0, 2, 0, 1, 0, 350, 200},
        {"radius 1 at 90 degrees is up", 0, 2, 0, 1, 90, 300, 150},
        {"radius 2 at 180 degrees on the rim", 0, 2, 0, 2, 180, 200, 200},
        {"negative radius at the centre", 0, 2, 0, -1, 45, 300, 200},
        {"beyond the rim not clamped", 0, 2, 0, 4, 0, 500, 200},
        {"offset 90 turns 0 degrees up", 0, 2, 90, 1, 0, 300, 150},
        {"descending: centre value at the centre", 2, 0, 0, 2, 0, 300, 200},
        {"descending: rim value on the rim", 2, 0, 0, 0, 0, 400, 200},
        {"descending: beyond the centre value at the centre", 2, 0, 0, 3, 0, 300, 200},
        {"far point within int32 not pulled in", 0, 2, 0, 671088.64f, 0, 300 + 33554432, 200},
        {"point beyond int32 keeps its direction", 0, 2, 0, 1e30f, 0, 300 + 2147483264, 200},
        {"point beyond int32 upwards", 0, 2, 0, 1e30f, 90, 300, 200 - 2147483264},
    };
    for (const PolarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame globals are set directly, so MapPolar is tested without a grid call.
        CenterX = 300;
        CenterY = 200;
        RadiusPixels = 100;
        RadiusAtCenter = c.center;
        RadiusAtRim = c.rim;
        AngleOffset = c.offset;
        const PixelPoint p = MapPolar(c.radius, c.angle);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(MappingTest, RawMappingRoundsHalvesToEven)
{
    RecordingCanvas canvas;
    PlotBeginOnCanvas(canvas, 100, 100, White, Black, 1.0f);
    // Halves round to even: 10.5 gives 10, 11.5 gives 12 and -1.5 gives -2.
    const struct {
        double x, y;
        std::int32_t px, py;
    } cases[] = {{10.5, 20.5, 10, 20}, {11.5, 0, 12, 0}, {-0.5, -1.5, 0, -2}};
    for (const auto& c : cases) {
        const PixelPoint p = MapRaw(c.x, c.y);
        EXPECT_EQ(p.x, c.px) << c.x;
        EXPECT_EQ(p.y, c.py) << c.y;
    }
}

TEST(MappingTest, RadiusToPixelGivesTheRingRadiiOfTheDefaultRange)
{
    CenterX = 0;
    CenterY = 0;
    RadiusPixels = 250;
    RadiusAtCenter = 0;
    RadiusAtRim = 2.4f;
    // One unit is 250 / 2.4 = 104.17 pixels, so 0.2 gives 20.83, which rounds to 21. Negative
    // values stay negative here, whereas MapPolar puts them at the centre.
    const struct {
        float v;
        std::int32_t pixels;
    } cases[] = {{0.1f, 10},  {0.2f, 21}, {0.4f, 42},  {0.5f, 52},   {1, 104},
                 {1.5f, 156}, {2, 208},   {2.4f, 250}, {-0.5f, -52}, {3, 312}};
    for (const auto& c : cases)
        EXPECT_EQ(RadiusToPixel(c.v), c.pixels) << c.v;
}

// step is the major interval and subStep the minor one. exponent is the negated power of ten of
// the step: 0.5 gives 1, 2 gives 0 and 50 gives -1.
struct ScaleCase {
    const char* name;
    double lo, hi;
    std::int32_t pixels, minSpacing;
    float step, subStep;
    std::int32_t exponent;
};

TEST(MappingTest, NiceScaleChoosesOneTwoFiveSteps)
{
    // For 0 to 2.4 over 250 pixels, a step of 0.2 would be 21 pixels apart, under the 26 minimum,
    // so 0.5 (52 pixels) is chosen. The minor step is a fifth of a step of 1 or 5, and a quarter
    // of a step of 2.
    const ScaleCase cases[] = {
        {"default range over 250 pixels", 0, 2.4, 250, 26, 0.5f, 0.1f, 1},
        {"one interval: retried smaller", 0, 2.4, 20, 26, 2.0f, 0.5f, 0},
        {"tens", 0, 240, 250, 26, 50.0f, 10.0f, -1},
        {"symmetric range", -1, 1, 300, 26, 0.2f, 0.05f, 1},
        {"minimum spacing wider than the axis", 0, 1, 10, 26, 1.0f, 0.2f, 0},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisScale scale = NiceScale(c.lo, c.hi, c.pixels, c.minSpacing);
        EXPECT_FLOAT_EQ(scale.step, c.step);
        EXPECT_FLOAT_EQ(scale.subStep, c.subStep);
        EXPECT_EQ(scale.exponent, c.exponent);
    }
}

// drawn is the one line expected on the canvas, or nullopt for none; pending is the end pixel
// expected to be left pending.
struct ClipCase {
    const char* name;
    Segment move; // from (x1, y1) to (x2, y2)
    std::optional<Segment> drawn;
    std::optional<CanvasPoint> pending;
};

void ExpectClip(const RecordingCanvas& canvas, const ClipCase& c)
{
    SCOPED_TRACE(c.name);
    if (c.drawn) {
        ASSERT_EQ(canvas.lines.size(), 1u);
        EXPECT_EQ(canvas.lines[0].segment, *c.drawn);
    } else {
        EXPECT_TRUE(canvas.lines.empty());
    }
    // PendingPixel must be set exactly when a pending point is expected.
    EXPECT_EQ(PendingPixel, c.pending.has_value());
    if (c.pending && PendingPixel) {
        EXPECT_EQ(PendingX, c.pending->x);
        EXPECT_EQ(PendingY, c.pending->y);
    }
    // The pen moves to the requested end whether or not anything was drawn.
    EXPECT_EQ(PenX, c.move.x2);
    EXPECT_EQ(PenY, c.move.y2);
}

TEST(LineDrawingTest, PolarSegmentsAreClippedToTheRimCircle)
{
    // A segment crossing the rim is cut there and drawn from its inner end. One with both ends
    // outside is dropped even when it crosses the circle, as this one does 50 pixels above the
    // centre. An end on the rim's bottom row sets no pending pixel; one on its top row does.
    const ClipCase cases[] = {
        {"out through the rim", {300, 200, 500, 200}, Segment{300, 200, 400, 200}, CanvasPoint{400, 200}},
        {"in through the rim: drawn outwards",
         {500, 200, 300, 200},
         Segment{300, 200, 400, 200},
         CanvasPoint{400, 200}},
        {"both ends outside: dropped", {150, 150, 450, 150}, std::nullopt, std::nullopt},
        {"down to the rim: end on the bottom edge", {300, 200, 300, 300}, Segment{300, 200, 300, 300}, std::nullopt},
        {"up to the rim: end pending", {300, 200, 300, 100}, Segment{300, 200, 300, 100}, CanvasPoint{300, 100}},
        {"inside", {250, 180, 320, 230}, Segment{250, 180, 320, 230}, CanvasPoint{320, 230}},
    };
    RecordingCanvas canvas;
    BeginPolarExampleFrame(canvas);
    // The grid narrows the plot rectangle to the square of 2 x 100 + 1 pixels around the centre.
    EXPECT_EQ(PlotLeft, 200);
    EXPECT_EQ(PlotWidth, 201);
    EXPECT_EQ(PlotBottom, 300);
    EXPECT_EQ(PlotHeight, 201);
    for (const ClipCase& c : cases) {
        canvas.Forget();
        // PenX and PenY are set directly rather than through PlotMoveTo, so no pending pixel from
        // the previous case is flushed and the start is taken in pixels.
        PendingPixel = false;
        PenX = c.move.x1;
        PenY = c.move.y1;
        ClipSegment(c.move.x2, c.move.y2);
        ExpectClip(canvas, c);
    }
}

TEST(LineDrawingTest, RawSegmentsAreClippedToThePlotRectangle)
{
    // A line leaving the rectangle is drawn one pixel beyond the edge it crosses, such as y 39
    // past the top at 40, and leaves no pending pixel. An end inside stays pending. A line coming
    // in from outside is drawn from the edge towards its inner end.
    const ClipCase cases[] = {
        {"across left and right", {30, 100, 570, 100}, Segment{40, 100, 561, 100}, std::nullopt},
        {"across top and bottom", {100, 20, 100, 380}, Segment{100, 40, 100, 361}, std::nullopt},
        {"zero length inside", {100, 100, 100, 100}, Segment{100, 100, 100, 100}, CanvasPoint{100, 100}},
        {"zero length on the left edge", {40, 100, 40, 100}, std::nullopt, std::nullopt},
        {"diagonal through two corners", {20, 20, 600, 380}, Segment{53, 40, 561, 356}, std::nullopt},
        {"left of the rectangle", {0, 0, 30, 30}, std::nullopt, std::nullopt},
        {"swapped, running down from above the top",
         {300, 300, 250, 0},
         Segment{257, 40, 300, 300},
         CanvasPoint{300, 300}},
        {"running up out of the top", {250, 300, 310, 0}, Segment{250, 300, 302, 39}, std::nullopt},
        {"inside", {100, 100, 200, 150}, Segment{100, 100, 200, 150}, CanvasPoint{200, 150}},
    };
    RecordingCanvas canvas;
    BeginGraph(canvas, 600, 400, 40);
    for (const ClipCase& c : cases) {
        PendingPixel = false;
        // The move comes before Forget, so anything the move flushes is not counted.
        PlotMoveTo(c.move.x1, c.move.y1);
        canvas.Forget();
        PlotLineTo(c.move.x2, c.move.y2);
        ExpectClip(canvas, c);
    }
}

TEST(LineDrawingTest, SegmentToAFarPointEndsOnTheRimInItsDirection)
{
    RecordingCanvas canvas;
    BeginPolarExampleFrame(canvas);
    canvas.Forget();
    // In polar mode the two values are radius and angle: (1, 30) is 50 pixels out at 30 degrees,
    // (343, 175). The far point is cut where its direction meets the rim, 100 pixels out at (387,
    // 150).
    PlotMoveTo(1.0, 30.0);
    PlotLineTo(1e30, 30.0);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].segment, (Segment{343, 175, 387, 150}));
}

TEST(LineDrawingTest, OnlyTheLastEndOfAPolylineIsPendingUntilTheNextMove)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 600, 400, 40);
    PlotMoveTo(100, 100);
    PlotLineTo(110, 100);
    PlotLineTo(120, 110);
    PlotLineTo(130, 130);
    // No pixel is set while the polyline goes on; the move that ends it sets only its last end,
    // (130, 130).
    EXPECT_TRUE(canvas.pixels.empty());
    PlotMoveTo(200, 200);
    ASSERT_EQ(canvas.pixels.size(), 1u);
    EXPECT_EQ(canvas.pixels[0].x, 130);
    EXPECT_EQ(canvas.pixels[0].y, 130);

    PlotLineTo(210, 200);
    // Initialising the canvas again drops the pending end, so the following move sets no pixel.
    PlotInitCanvas(White, Black, false, 1.0f);
    EXPECT_FALSE(PendingPixel);
    PlotMoveTo(0, 0);
    EXPECT_EQ(canvas.pixels.size(), 1u);
}

TEST(LineDrawingTest, PendingEndPixelIsSetInThePenColourAtTheNextMove)
{
    Bitmap bitmap;
    bitmap.SetSize(600, 400);
    PlotBeginOnBitmap(bitmap, White, Black, 1.0f);
    PlotAddGraph(0, 100, 0, 100, 200, 200, 100, 100);
    PlotPolarGrid(Red, 0, true, 0.0f, 2.0f, 0.0f);
    PlotPen->color = Blue;
    PlotMoveTo(0, 0);
    // Radius 0 to 4 in the 0 to 2 frame runs from the centre to the rim at x 400. The line stops
    // one pixel short of it.
    PlotLineTo(4, 0);
    for (std::int32_t x = 300; x < 400; ++x)
        ASSERT_EQ(bitmap.PixelColor(x, 200), Blue) << x;
    EXPECT_NE(bitmap.PixelColor(400, 200), Blue);
    // The next move sets the held pixel in the colour of the line that left it, blue, even though
    // the pen is black by then.
    PlotPen->color = Black;
    PlotMoveTo(0, 0);
    EXPECT_EQ(bitmap.PixelColor(400, 200), Blue);
}

TEST(LineDrawingTest, WidePenLeavesNoPendingPixelAndWidthBelowOneIsIgnored)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 600, 400, 40);
    const struct {
        std::int32_t n;
        std::int32_t width;
    } cases[] = {{2, 2}, {0, 2}, {-1, 2}, {1, 1}};
    // Width 3 first, then 2. The 0 and -1 calls are ignored and leave it at 2, while 1 is taken.
    PlotSetLineWidth(3);
    for (const auto& c : cases) {
        PlotSetLineWidth(c.n);
        EXPECT_EQ(PlotPen->width, c.width) << c.n;
    }
    // A pen wider than one leaves no end pixel pending.
    PlotSetLineWidth(2);
    PlotMoveTo(100, 100);
    PlotLineTo(150, 120);
    EXPECT_FALSE(PendingPixel);
}

TEST(LineDrawingTest, NothingIsDrawnWithoutAPolarFrame)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 600, 400, 40);
    // Equal centre and rim values give no span, so the grid disables drawing and leaves raw mode
    // off. Moves and lines then change nothing, not even the pen position.
    PlotPolarGrid(Red, 0, true, 1.0f, 1.0f, 0.0f);
    EXPECT_FALSE(DrawEnabled);
    EXPECT_FALSE(RawPixelMode);
    EXPECT_TRUE(canvas.lines.empty());
    PenX = 7;
    PenY = 8;
    PlotMoveTo(1, 0);
    PlotLineTo(2, 90);
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_EQ(PenX, 7);
    EXPECT_EQ(PenY, 8);
}

TEST(PolarGridTest, FrameOfThe600By400Example)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 600, 400, 40);
    // The 520 x 320 plot gives a radius of half the shorter side, 160, around (300, 200). The plot
    // rectangle becomes the 321-pixel square around it, and the pen is left in the grid colour.
    PlotPolarGrid(Red, 0, true, 0.0f, 2.4f, 0.0f);
    EXPECT_TRUE(DrawEnabled);
    EXPECT_FALSE(RawPixelMode);
    EXPECT_EQ(CoordMode, 1);
    EXPECT_EQ(CenterX, 300);
    EXPECT_EQ(CenterY, 200);
    EXPECT_EQ(RadiusPixels, 160);
    EXPECT_EQ(PlotLeft, 140);
    EXPECT_EQ(PlotWidth, 321);
    EXPECT_EQ(PlotBottom, 360);
    EXPECT_EQ(PlotHeight, 321);
    EXPECT_EQ(PlotPen->color, Red);
}

TEST(PolarGridTest, RingsOfTheDefaultRangeOver250Pixels)
{
    RecordingCanvas canvas;
    BeginRimExample(canvas, true);
    ASSERT_EQ(RadiusPixels, 250);

    // Major rings every 0.5 lie at 52, 104, 156 and 208 pixels, and the rim at 250 is drawn in the
    // grid colour as well.
    EXPECT_EQ(canvas.RadiiIn(Red), (std::vector<std::int32_t>{52, 104, 156, 208, 250}));
    const std::vector<std::int32_t> minor = canvas.RadiiIn(Lighter);
    ASSERT_EQ(minor.size(), 20u); // four between each pair of major rings, four above 2
    EXPECT_EQ(minor[0], 10);
    EXPECT_EQ(minor[1], 21);
    EXPECT_EQ(minor[3], 42);
    EXPECT_TRUE(std::is_sorted(minor.begin(), minor.end()));
    EXPECT_EQ(minor.back(), 250);
}

TEST(PolarGridTest, RadiusLabelsAreBoxedOnTheUpwardAxis)
{
    RecordingCanvas canvas;
    BeginRimExample(canvas, true);
    const struct {
        const char* text;
        std::int32_t r;
    } cases[] = {{"0", 0}, {"0.5", 52}, {"1", 104}, {"1.5", 156}, {"2", 208}};
    const std::vector<std::string> boxed = RadiusLabels(canvas);
    EXPECT_EQ(boxed, (std::vector<std::string>{"0", "0.5", "1", "1.5", "2"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Searched from the end, because "0" is also the text of the 0-degree angle label.
        const auto label = std::find_if(canvas.labels.rbegin(), canvas.labels.rend(),
                                        [&](const Label& l) { return l.text == c.text; });
        ASSERT_NE(label, canvas.labels.rend());
        EXPECT_EQ(label->x, CenterX + 1);
        EXPECT_EQ(label->y, CenterY - c.r - CharHeight / 2);
    }
    // Each label's box is filled, so that it covers the rings and the axis beneath it.
    EXPECT_EQ(canvas.polygonBrushes, std::vector<BrushStyle>(5, BrushStyle::Solid));
    // The brush is set back to Clear after the boxes are drawn.
    EXPECT_EQ(PlotBrush->style, BrushStyle::Clear);
}

TEST(PolarGridTest, FineRadialLinesStartAtTheFirstRingFarEnoughOut)
{
    RecordingCanvas canvas;
    BeginRimExample(canvas, true);
    // 15-degree lines from the ring at 0.2 (21 pixels), 5-degree lines from the ring at 0.4 (42).
    const std::vector<Stroke> lines15 = canvas.LinesIn(Light);
    const std::vector<Stroke> lines5 = canvas.LinesIn(Lighter);
    // 360 / 15 gives 24 directions; less the 8 main spokes that leaves 16. 360 / 5 gives 72; less
    // those 24 that leaves 48.
    ASSERT_EQ(lines15.size(), 16u);
    ASSERT_EQ(lines5.size(), 48u);
    // The first 15-degree line starts near the 21-pixel ring and ends at the rim.
    EXPECT_EQ(lines15[0].segment, (Segment{CenterX + 21, CenterY - 6, CenterX + 242, CenterY - 65}));
    EXPECT_EQ(lines5[0].segment, (Segment{CenterX + 43, CenterY - 4, CenterX + 250, CenterY - 22}));
    for (const char* degrees : {"15", "30", "60", "345", "0", "45", "315"})
        EXPECT_NE(canvas.Find(degrees), nullptr) << degrees;
}

TEST(PolarGridTest, MainRadialLinesRunFromTheCentreToTheRim)
{
    RecordingCanvas canvas;
    BeginRimExample(canvas, true);
    const std::vector<Stroke> red = canvas.LinesIn(Red);
    ASSERT_EQ(red.size(), 8u);
    // Spoke 0 starts one pixel out from the centre and ends at 251, one past the rim; spoke 2 is
    // the 90-degree one, pointing up.
    EXPECT_EQ(red[0].segment, (Segment{CenterX + 1, CenterY, CenterX + 251, CenterY}));
    EXPECT_EQ(red[2].segment, (Segment{CenterX, CenterY - 1, CenterX, CenterY - 251}));
    const Label* right = canvas.Find("0");
    ASSERT_NE(right, nullptr);
    // The 0-degree label sits one character width past the rim, centred vertically on the spoke.
    EXPECT_EQ(right->x, CenterX + 250 + CharWidth);
    EXPECT_EQ(right->y, CenterY - CharHeight / 2);
    EXPECT_EQ(right->align, TextAlignLeft | TextAlignTop);
}

TEST(PolarGridTest, WithoutTheGridRingsAreTicksAndFineLinesAreRimTicks)
{
    RecordingCanvas canvas;
    BeginRimExample(canvas, false);
    // Without the grid the rim is the only circle drawn, and the radius axis is drawn in Light.
    EXPECT_EQ(canvas.RadiiIn(Red), (std::vector<std::int32_t>{250}));
    EXPECT_TRUE(canvas.RadiiIn(Lighter).empty());

    const std::vector<Stroke> light = canvas.LinesIn(Light);
    ASSERT_FALSE(light.empty());
    EXPECT_EQ(light[0].segment, (Segment{CenterX, CenterY, CenterX, CenterY - 251}));

    std::int32_t majorTicks = 0;
    std::int32_t minorTicks = 0;
    std::int32_t tick5 = 0;
    for (const Stroke& line : canvas.lines) {
        const Segment& s = line.segment;
        // Ring ticks are horizontal: 2 x 7 + 1 = 15 pixels wide for the four major values, and 2 x
        // 3 + 1 = 7 pixels for the twenty minor ones.
        if (s.y1 == s.y2 && s.x2 - s.x1 == 2 * CharWidth + 1 && line.color == Red)
            ++majorTicks;
        else if (s.y1 == s.y2 && s.x2 - s.x1 == 2 * (CharWidth / 2) + 1 && line.color == Light)
            ++minorTicks;
        else if (line.color == Light && std::abs(Distance(s.x1, s.y1) - 246) < 1)
            ++tick5;
    }
    EXPECT_EQ(majorTicks, 4);
    EXPECT_EQ(minorTicks, 20);
    EXPECT_EQ(tick5, 48);
    std::int32_t tick15 = 0;
    for (const Stroke& line : canvas.LinesIn(Red))
        if (std::abs(Distance(line.segment.x1, line.segment.y1) - 243) < 1)
            ++tick15;
    EXPECT_EQ(tick15, 16);
    EXPECT_NE(canvas.Find("15"), nullptr);
    // The grid-coloured total: the rim, four major ticks, sixteen 15-degree ticks and eight
    // spokes.
    EXPECT_EQ(canvas.RadiiIn(Red).size() + canvas.LinesIn(Red).size(), 1u + 4u + 16u + 8u);
}

TEST(PolarGridTest, RotationTurnsSpokesAndLabelsButNotTheRadiusAxis)
{
    RecordingCanvas canvas;
    // A rotation of 90 turns 0 degrees to point up and moves 90 degrees to the left. MapPolar(1.2,
    // 0) lands 125 pixels above the centre, while the radius labels stay at CenterX + 1.
    BeginRimExample(canvas, true, 90.0f);
    const Label* up = canvas.Find("0");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->x, CenterX);
    EXPECT_EQ(up->y, CenterY - 250 - CharWidth);
    EXPECT_EQ(up->align, TextAlignCenter | TextAlignBottom);
    const Label* left = canvas.Find("90");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->x, CenterX - 250 - CharWidth);
    EXPECT_EQ(left->align, TextAlignRight | TextAlignTop);
    const Label* radius = canvas.Find("1.5");
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->x, CenterX + 1);

    const PixelPoint p = MapPolar(1.2f, 0.0f);
    EXPECT_EQ(p.x, CenterX);
    EXPECT_EQ(p.y, CenterY - 125);
}

TEST(PolarGridTest, DescendingRangeLabelsFromCentreToRim)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 580, 580, 40);
    PlotPolarGrid(Red, 0, true, 5.0f, 1.0f, 0.0f);
    const std::vector<std::string> boxed = RadiusLabels(canvas);
    // A descending range from 5 at the centre to 1 at the rim labels the rings outwards from 5
    // down to 1.
    EXPECT_EQ(boxed, (std::vector<std::string>{"5", "4.5", "4", "3.5", "3", "2.5", "2", "1.5", "1"}));
    EXPECT_EQ(RadiusAtCenter, 5.0);
    EXPECT_EQ(RadiusAtRim, 1.0);
    const PixelPoint rim = MapPolar(1.0f, 0.0f);
    const PixelPoint centre = MapPolar(5.0f, 0.0f);
    EXPECT_EQ(rim.x, CenterX + 250);
    EXPECT_EQ(centre.x, CenterX);
}

TEST(PolarGridTest, SmallCircleDropsTheFifteenDegreeLabelsOnly)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 248, 248, 40);
    PlotPolarGrid(Red, 0, true, 0.0f, 2.4f, 0.0f);
    // 248 less 80 leaves 168, so the radius is 84, twelve characters. At this size the 15-degree
    // labels are left out, but their lines and the 45-degree labels stay.
    ASSERT_EQ(RadiusPixels, 12 * CharWidth);
    EXPECT_EQ(canvas.Find("15"), nullptr);
    EXPECT_EQ(canvas.Find("30"), nullptr);
    EXPECT_NE(canvas.Find("45"), nullptr);
    EXPECT_EQ(canvas.LinesIn(Light).size(), 16u);
}

TEST(PolarGridTest, GridInTheBackgroundColourSetsTheFrameButDrawsNothing)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 600, 400, 40);
    canvas.Forget();
    // The grid colour equals the background; the frame is still set up, but nothing is drawn and
    // the pen keeps Black.
    PlotPolarGrid(White, 0, true, 0.0f, 2.4f, 0.0f);
    EXPECT_TRUE(DrawEnabled);
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_TRUE(canvas.circles.empty());
    EXPECT_TRUE(canvas.labels.empty());
    EXPECT_EQ(PlotPen->color, Black);
}

TEST(PolarGridTest, RangeWithoutAUsableSpanDisablesDrawing)
{
    // None of these has a finite, normal, non-zero span: equal ends, an infinite or NaN rim, three
    // subnormal steps, or -3e38 to 3e38, whose difference exceeds the float maximum.
    const struct {
        const char* name;
        float center, rim;
    } cases[] = {
        {"equal values", 1.0f, 1.0f},
        {"infinite rim", 0.0f, std::numeric_limits<float>::infinity()},
        {"subnormal span", 0.0f, std::numeric_limits<float>::denorm_min() * 3},
        {"not a number", 0.0f, std::numeric_limits<float>::quiet_NaN()},
        {"span beyond single range", -3e38f, 3e38f},
    };
    RecordingCanvas canvas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BeginGraph(canvas, 600, 400, 40);
        canvas.Forget();
        PlotPolarGrid(Red, 0, true, c.center, c.rim, 0.0f);
        EXPECT_FALSE(DrawEnabled);
        EXPECT_TRUE(canvas.lines.empty());
        EXPECT_TRUE(canvas.circles.empty());
    }
}

// Deep zoom-in: a span below the normal singles still has 1-2-5 steps and a grid.
TEST(PolarGridTest, SubnormalSpanWithAStepDrawsTheGrid)
{
    RecordingCanvas canvas;
    BeginGraph(canvas, 600, 400, 40);
    canvas.Forget();
    // 5e-39 is below the smallest normal float, yet it still gives a non-zero step.
    PlotPolarGrid(Red, 0, true, 0.0f, 5e-39f, 0.0f);
    EXPECT_TRUE(DrawEnabled);
    EXPECT_FALSE(canvas.circles.empty());
}

TEST(MappingTest, NiceScaleEndsWhereTheStepUnderflows)
{
    // A step that underflows comes back as 0. So does the step for a span of 1e39, which lies
    // beyond the float range.
    for (const double hi : {1e-45, 1e-300, 0.0}) {
        const AxisScale scale = NiceScale(0.0, hi, 300, 26);
        EXPECT_EQ(scale.step, 0.0f) << hi;
    }
    EXPECT_EQ(NiceScale(0.0, 1e39, 300, 26).step, 0.0f);
}

TEST(PolarGridTest, FormatTickValueStripsTrailingZeros)
{
    const struct {
        double x;
        std::int32_t decimals;
        const char* text;
    } cases[] = {
        {1.5, 1, "1.5"},
        {2, 1, "2"},
        {100, 1, "100"},
        {0, 1, "0"},
        {-0.5, 1, "-0.5"},
        {10, 0, "10"},
        {-0.01, 1, "0"},
        {250, 0, "250"},
        {0.6000000238418579, 1, "0.6"},
        {-0.4, 0, "0"},
        // Exact halves in binary go away from zero, as in the parameter field.
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTickValue(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
}

} // namespace

namespace {

// Near the rim, whether an end counts as inside is up to its float distance from the centre.
float EndDistance(std::int32_t x, std::int32_t y)
{
    const long double dx = static_cast<long double>(x) - CenterX;
    const long double dy = static_cast<long double>(y) - CenterY;
    // Differences, squares and the root are taken in long double, and only the result is rounded
    // to float.
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

} // namespace

TEST(LineDrawingTest, EndsNearTheRimAreJudgedByTheirFloatDistances)
{
    RecordingCanvas canvas;
    BeginPolarExampleFrame(canvas);
    ASSERT_EQ(RadiusPixels, 100);
    // Every pixel within three of the rim in a sector around 30 degrees, and a few well inside
    // and outside.
    std::vector<PixelPoint> ends = {{300, 200}, {330, 190}, {500, 200}, {300, 330}};
    // Keeps pixels whose squared distance lies between 97² and 103², within dx 70 to 100 and dy
    // -70 to -30.
    for (std::int32_t dy = -70; dy <= -30; ++dy)
        for (std::int32_t dx = 70; dx <= 100; ++dx) {
            const std::int32_t square = dx * dx + dy * dy;
            if (97 * 97 <= square && square <= 103 * 103)
                ends.push_back({CenterX + dx, CenterY + dy});
        }
    ASSERT_GT(ends.size(), 200u);
    const auto rim = static_cast<float>(RadiusPixels);
    int wrong = 0;
    // Every ordered pair of ends is clipped, more than 40000 segments.
    for (const PixelPoint& from : ends)
        for (const PixelPoint& to : ends) {
            canvas.Forget();
            PenX = from.x;
            PenY = from.y;
            ClipSegment(to.x, to.y);
            const float d1 = EndDistance(from.x, from.y);
            const float d2 = EndDistance(to.x, to.y);
            bool right = false;
            // Ends exactly at the rim distance fall through to the later branches. A zero-length
            // move there must draw nothing; otherwise the line must start at the end with the
            // smaller distance.
            if (d1 > rim && d2 > rim)
                right = canvas.lines.empty();
            else if (d1 < rim && d2 < rim)
                right = canvas.lines.size() == 1 && canvas.lines[0].segment == Segment{from.x, from.y, to.x, to.y};
            else if (from.x == to.x && from.y == to.y)
                right = canvas.lines.empty();
            else {
                // Drawn outwards from the inner end.
                const PixelPoint inner = d2 < d1 ? to : from;
                right = canvas.lines.size() == 1 && canvas.lines[0].segment.x1 == inner.x &&
                        canvas.lines[0].segment.y1 == inner.y;
            }
            // Only the first five mismatches are reported, to keep the output short; the count
            // covers all of them.
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "(" << from.x << ", " << from.y << ") -> (" << to.x << ", " << to.y << ")";
        }
    EXPECT_EQ(wrong, 0);
}
