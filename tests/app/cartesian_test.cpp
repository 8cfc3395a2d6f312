// Exploring by moving, in the core: Q of the run and of the pins, the R over W graph (its mapping
// and what it draws where) and the frames of the W trace.
#include "animation/trace.h"
#include "formula/fktint.h"
#include "plot/bitmap.h"
#include "plot/color.h"
#include "plot/xycommon.h"
#include "plotting/cartesian.h"
#include "plotting/extracurves.h"
#include "plotting/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Alpha is masked off so that pixels compare by colour alone.
std::uint32_t At(const Bitmap& bitmap, std::int32_t x, std::int32_t y)
{
    return ViewOf(bitmap).Row(y)[x] & 0xFFFFFFu;
}

std::uint32_t Rgb(TColor colour)
{
    return PixelOf(colour) & 0xFFFFFFu;
}

// Whether colour lies within reach pixels of (x, y).
bool Near(const Bitmap& bitmap, std::int32_t x, std::int32_t y, TColor colour, int reach = 2)
{
    // Scans the (2*reach+1) square, 5 by 5 by default, and skips pixels outside the bitmap. This
    // lets checks tolerate line width and rounding.
    for (std::int32_t j = y - reach; j <= y + reach; ++j)
        for (std::int32_t i = x - reach; i <= x + reach; ++i)
            if (i >= 0 && j >= 0 && i < bitmap.Width() && j < bitmap.Height() && At(bitmap, i, j) == Rgb(colour))
                return true;
    return false;
}

// Only the formula is set; every other field keeps its default.
PlotRunInput Live(const std::string& formula)
{
    PlotRunInput input;
    input.formula = formula;
    return input;
}

// Tests drawing with the default input compare against these colours.
const SchemeColours Light = ColoursOf(ColorScheme::Light);

// Formula "Q" draws a constant R equal to Q. At W = 200 the live curve must sit at liveQ and the
// pin at its own pinQ, with no live colour at the pin's height.
TEST(ParamQ, TheRunSetsQForTheLiveCurveAndKeepsEachPinsOwn)
{
    const struct {
        double liveQ;
        double pinQ;
    } rows[] = {{1.0, 2.0}, {2.0, 0.5}, {0.5, 3.0}};
    for (const auto& row : rows) {
        PlotRunInput input = Live("Q");
        input.paramQ = row.liveQ;
        PinnedCurve pin;
        pin.formula = "Q";
        pin.paramQ = row.pinQ;
        pin.colour = PinColour(0);
        input.pins.push_back(pin);
        Bitmap bitmap;
        CartesianFrame frame;
        RunCartesianInto(bitmap, input, &frame);
        const std::int32_t x = CartesianX(frame, 200);
        EXPECT_TRUE(Near(bitmap, x, CartesianY(frame, row.liveQ), Light.curve)) << row.liveQ;
        EXPECT_TRUE(Near(bitmap, x, CartesianY(frame, row.pinQ), PinColour(0))) << row.pinQ;
        EXPECT_FALSE(Near(bitmap, x, CartesianY(frame, row.pinQ), Light.curve)) << row.pinQ;
    }
}

// The first sample radius shows the Q used: 1.0 by default and 2.5 when set.
TEST(ParamQ, DefaultsToOneAndTheRunGivesTheCallersQBackInVectorPictures)
{
    PlotReadBack readBack;
    Bitmap bitmap;
    RunPlotInto(bitmap, Live("Q"), &readBack);
    ASSERT_FALSE(readBack.samples.radii.empty());
    EXPECT_EQ(readBack.samples.radii.front(), 1.0);

    PlotRunInput input = Live("Q");
    input.paramQ = 2.5;
    RunPlotInto(bitmap, input, &readBack);
    EXPECT_EQ(readBack.samples.radii.front(), 2.5);

    // After both SVG runs with Q 2.5, the global ParamQ is back at -7, so those runs do not leave
    // their Q behind.
    ParamQ = -7.0;
    RunPlotSvg(input);
    RunCartesianSvg(input);
    EXPECT_EQ(ParamQ, -7.0);
}

TEST(CartesianMapping, MapsDegreesAndRadiiToPixelsAndBack)
{
    // The frame is 360 pixels for 360 degrees, giving 1 per degree, and 200 pixels for radius 10,
    // giving 20 per unit.
    CartesianFrame frame;
    frame.left = 100;
    frame.top = 50;
    frame.width = 360;
    frame.height = 200;
    frame.degreesLeft = 0;
    frame.degreesRight = 360;
    frame.radiusBottom = 0;
    frame.radiusTop = 10;
    const struct {
        double degrees;
        std::int32_t x;
    } columns[] = {{0, 100}, {360, 460}, {180, 280}, {0.5, 100}, {1.5, 102}, {-10, 90}, {1e300, 2147483647}};
    for (const auto& row : columns)
        EXPECT_EQ(CartesianX(frame, row.degrees), row.x) << row.degrees;
    const struct {
        double radius;
        std::int32_t y;
    } rows[] = {{10, 50}, {0, 250}, {5, 150}, {-1, 270}, {0.125, 248}, {0.375, 242}};
    for (const auto& row : rows)
        EXPECT_EQ(CartesianY(frame, row.radius), row.y) << row.radius;
    // Every pixel from 10 beyond one edge to 10 beyond the other survives the round trip.
    for (std::int32_t x = 90; x <= 470; ++x)
        EXPECT_EQ(CartesianX(frame, CartesianDegrees(frame, x)), x);
    for (std::int32_t y = 40; y <= 260; ++y)
        EXPECT_EQ(CartesianY(frame, CartesianRadius(frame, y)), y);
    // At these pixels the inverse is exact.
    EXPECT_EQ(CartesianDegrees(frame, 280), 180.0);
    EXPECT_EQ(CartesianRadius(frame, 150), 5.0);
}

// The horizontal bounds equal the range. The vertical bounds contain the sample radii with under
// 20% spare, and ±1000 is clipped to ±CartesianLargestShown.
TEST(CartesianGraph, SpansTheRangeAndTheRadiiOfItsSamples)
{
    const struct {
        const char* formula;
        const char* from;
        const char* to;
        double left, right, low, high; // bounds the frame must reach
    } rows[] = {
        {"2*SIN(2*W)", "0", "360", 0, 360, -2, 2},
        {"3", "-90", "90", -90, 90, 0, 3},
        {"1000", "0", "10", 0, 10, 0, CartesianLargestShown},
        {"-1000", "0", "10", 0, 10, -CartesianLargestShown, 0},
    };
    for (const auto& row : rows) {
        PlotRunInput input = Live(row.formula);
        input.lower = row.from;
        input.upper = row.to;
        Bitmap bitmap;
        CartesianFrame frame;
        RunCartesianInto(bitmap, input, &frame);
        EXPECT_EQ(frame.degreesLeft, row.left) << row.formula;
        EXPECT_EQ(frame.degreesRight, row.right) << row.formula;
        EXPECT_LE(frame.radiusBottom, row.low) << row.formula;
        EXPECT_GE(frame.radiusTop, row.high) << row.formula;
        EXPECT_LT(frame.radiusTop - frame.radiusBottom, (row.high - row.low) * 1.2) << row.formula;
        EXPECT_GT(frame.left, 0);
        // The plot area lies strictly inside the bitmap.
        EXPECT_LT(frame.left + frame.width, bitmap.Width());
    }
}

TEST(CartesianGraph, ShadesTheBandDrawsAcceptedSamplesAndRejectedOnesPale)
{
    const TColor background = Light.background;
    // The pale and band colours are blends of the curve and background colours with the weights
    // given.
    const TColor pale = BlendColor(Light.curve, background, 1, 2);
    const TColor band = BlendColor(Light.curve, background, 1, 11);
    Bitmap bitmap;
    CartesianFrame frame;
    RunCartesianInto(bitmap, Live("2*SIN(2*W)"), &frame);
    // (W, R, colour expected there, within how many pixels)
    const struct {
        double w, r;
        TColor colour;
        bool exact;
    } rows[] = {
        {45, 2, Light.curve, false},  // accepted: the curve
        {135, -2, pale, false},       // skipped negative R: pale
        {133, 0.7, band, true},       // inside the band, off the curve and the tick lines
        {43, -0.7, background, true}, // below the band, off the curve
        {225, 2, Light.curve, false},
    };
    for (const auto& row : rows) {
        const std::int32_t x = CartesianX(frame, row.w);
        const std::int32_t y = CartesianY(frame, row.r);
        if (row.exact)
            EXPECT_EQ(At(bitmap, x, y), Rgb(row.colour)) << row.w << " " << row.r;
        else
            EXPECT_TRUE(Near(bitmap, x, y, row.colour)) << row.w << " " << row.r;
    }
    // A rejected sample must not be drawn in the curve's own colour.
    EXPECT_FALSE(Near(bitmap, CartesianX(frame, 135), CartesianY(frame, -2), Light.curve));

    // Mirrored, the negative radii are accepted: drawn in the curve's colour on a band of their own.
    PlotRunInput mirrored = Live("2*SIN(2*W)");
    // Mirror mode is checked on the same bitmap and frame, which this run redraws.
    mirrored.negative = NegativeRadii::Mirror;
    RunCartesianInto(bitmap, mirrored, &frame);
    EXPECT_TRUE(Near(bitmap, CartesianX(frame, 135), CartesianY(frame, -2), Light.curve));
    EXPECT_EQ(At(bitmap, CartesianX(frame, 43), CartesianY(frame, -0.7)), Rgb(band));
}

TEST(CartesianGraph, MarksFaultedSamplesAtTheLowerEdge)
{
    // LN of a negative number: code 2 below W = 3 rad (171.9 degrees).
    Bitmap bitmap;
    CartesianFrame frame;
    PlotRunWatch watch;
    RunCartesianInto(bitmap, Live("LN(W-3)"), &frame, &watch);
    // Faults are marked 3 pixels above the frame's lower edge, in the grid colour.
    const std::int32_t y = frame.top + frame.height - 3;
    // 90 degrees is about 1.57 rad, below 3 rad, so it faults; 270 degrees is about 4.71 rad, so
    // it does not.
    EXPECT_EQ(At(bitmap, CartesianX(frame, 90), y), Rgb(Light.grid));
    EXPECT_NE(At(bitmap, CartesianX(frame, 270), y), Rgb(Light.grid));
    EXPECT_EQ(watch.rejectCode, 2);
    EXPECT_GT(watch.drawnPoints, 0);
}

TEST(CartesianGraph, SkipsFaultedSamplesAsThePolarRunDoes)
{
    // SQRT of a negative COS between 90 and 270 degrees: 1 + the substitute 0 is drawn unless skipped.
    Bitmap bitmap;
    CartesianFrame frame;
    PlotRunInput input = Live("1+SQRT(COS(W))");
    RunCartesianInto(bitmap, input, &frame);
    EXPECT_TRUE(Near(bitmap, CartesianX(frame, 180), CartesianY(frame, 1), Light.curve));
    input.skipFaulted = true;
    RunCartesianInto(bitmap, input, &frame);
    EXPECT_FALSE(Near(bitmap, CartesianX(frame, 180), CartesianY(frame, 1), Light.curve));
    // At 30 degrees, COS is √3/2, so R = 1 + √(√3/2), about 1.93.
    EXPECT_TRUE(Near(bitmap, CartesianX(frame, 30), CartesianY(frame, 1 + std::sqrt(std::sqrt(3.0) / 2)), Light.curve));
}

TEST(CartesianGraph, FollowsTheDarkScheme)
{
    PlotRunInput input = Live("2*SIN(2*W)");
    input.scheme = ColorScheme::Dark;
    const SchemeColours dark = ColoursOf(ColorScheme::Dark);
    Bitmap bitmap;
    CartesianFrame frame;
    RunCartesianInto(bitmap, input, &frame);
    EXPECT_EQ(At(bitmap, 1, 1), Rgb(dark.background));
    EXPECT_TRUE(Near(bitmap, CartesianX(frame, 45), CartesianY(frame, 2), dark.curve));
    // In the dark scheme this spot shows plain background.
    EXPECT_EQ(At(bitmap, CartesianX(frame, 43), CartesianY(frame, -0.7)), Rgb(dark.background));
}

TEST(CartesianGraph, AFaultEndsTheLiveCurveWithAPartialPicture)
{
    // 1e-310 by repeated division: GAMMA's 1/x overflows unguarded.
    std::string fault = "GAMMA(1";
    // Dividing 31 times by 1e10 gives 1e-310.
    for (int i = 0; i < 31; ++i)
        fault += "/10000000000";
    Bitmap bitmap;
    EXPECT_THROW(RunCartesianInto(bitmap, Live(fault + ")")), ArithmeticFault);
    // After the throw, the bitmap still has a size, so the partial picture is kept.
    EXPECT_GT(bitmap.Width(), 0);
}

// The count is seconds × 25, clamped to between 50 and 750. For example, 2.06 gives 51.5 and so 52
// frames, 1 is raised to 50, 100 is capped at 750, and NaN falls back to 200, the 8-second count.
TEST(TraceFrames, CountFromTheDurationAt25ASecond)
{
    const struct {
        double seconds;
        std::size_t frames;
    } rows[] = {{8, 200},   {2, 50},    {30, 750},  {1, 50},
                {100, 750}, {2.02, 50}, {2.06, 52}, {std::numeric_limits<double>::quiet_NaN(), 200}};
    for (const auto& row : rows)
        EXPECT_EQ(TraceFrameCount(row.seconds), row.frames) << row.seconds;
}

// The index is the step count from W = 0, not from the range's start. For example, -90 to 90 at
// its middle frame gives 0. With 0 to 360 over 200 frames, frame 1 gives 360/199 ≈ 1.81, which
// rounds to 2. A frame past the end clamps to the last index, and a single frame shows the end.
TEST(TraceFrames, RunFromTheRangesStartToItsEnd)
{
    const struct {
        const char* from;
        const char* to;
        double step;
        std::size_t frames, k;
        std::int64_t index;
    } rows[] = {
        {"0", "360", 1, 200, 0, 0},        {"0", "360", 1, 200, 199, 360}, {"0", "360", 1, 200, 1, 2},
        {"0", "360", 0.1, 200, 199, 3600}, {"-90", "90", 1, 5, 2, 0},      {"0", "2", 1, 5, 1, 0},
        {"0", "360", 1, 200, 500, 360},    {"0", "360", 1, 1, 0, 360},
    };
    for (const auto& row : rows) {
        PlotRunInput input = Live("1");
        input.lower = row.from;
        input.upper = row.to;
        input.step = row.step;
        const TracePlan plan = PlanTrace(input, row.frames);
        EXPECT_EQ(TraceIndex(plan, row.k), row.index) << row.from << ".." << row.to << " k " << row.k;
    }
}

TEST(TraceFrames, LabelTheCurrentPoint)
{
    // A perDegree of 2 shows 90.5, and R is cut to four decimals, so 1.23456 gives 1.2346. An
    // undrawn point with a finite R still shows it, as in -2.
    const struct {
        TracePoint point;
        std::int32_t perDegree;
        const char* label;
    } rows[] = {
        {{90, 1.5, true}, 1, "W = 90\xB0  R = 1.5"},
        {{90.5, 1.23456, true}, 2, "W = 90.5\xB0  R = 1.2346"},
        {{12, std::numeric_limits<double>::quiet_NaN(), false}, 1, "W = 12\xB0  R = \x96"},
        {{270, -2, false}, 10, "W = 270\xB0  R = -2"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TraceLabel(row.point, row.perDegree), row.label);
}

// The pixels where two pictures differ, outside the corner of the label.
template <class Allowed>
int DifferencesOutside(const Bitmap& a, const Bitmap& b, Allowed allowed)
{
    // Only a's size is scanned, so b must be at least as large.
    int count = 0;
    for (std::int32_t y = 0; y < a.Height(); ++y)
        for (std::int32_t x = 0; x < a.Width(); ++x)
            if (At(a, x, y) != At(b, x, y) && !allowed(x, y))
                ++count;
    return count;
}

// Within reach of the segment from (x1, y1) to (x2, y2).
bool NearSegment(double x, double y, double x1, double y1, double x2, double y2, double reach)
{
    // The point is projected onto the segment, with t clamped to 0..1, and the distance is
    // measured to that nearest point. A zero-length segment uses its start.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= reach;
}

TEST(TraceFrames, TheLastFrameIsThePictureWithRayPointAndLabel)
{
    // At 360 degrees, R = 1 + COS(360)/2 = 1.5.
    const PlotRunInput input = Live("1+COS(W)/2");
    Bitmap whole;
    RunPlotInto(whole, input);
    const TracePlan plan = PlanTrace(input, 50);
    Bitmap last;
    const TracePoint point = DrawTraceFrame(last, plan, 49);
    EXPECT_EQ(point.degrees, 360.0);
    EXPECT_EQ(point.radius, 1.5);
    EXPECT_TRUE(point.drawn);
    // The pole at (379, 345), the point 1.5 / 2.4 of the rim's 305 pixels to the right.
    const double px = 379 + 1.5 / 2.4 * 305;
    const int outside = DifferencesOutside(last, whole, [&](std::int32_t x, std::int32_t y) {
        // Differences are allowed only in the label's top-right corner and within 6 pixels of the
        // ray.
        return (y < 40 && x > 500) || NearSegment(x, y, 379, 345, px, 345, 6);
    });
    EXPECT_EQ(outside, 0);
    // The frame must still differ from the plain picture somewhere.
    EXPECT_GT(DifferencesOutside(last, whole, [](std::int32_t, std::int32_t) { return false; }), 0);
}

TEST(TraceFrames, TheFirstFrameHasNoCurveYetButItsPinsWhole)
{
    PlotRunInput input = Live("1");
    PinnedCurve pin;
    pin.formula = "0.5";
    pin.colour = PinColour(0);
    input.pins.push_back(pin);
    const TracePlan plan = PlanTrace(input, 50);
    Bitmap first;
    const TracePoint point = DrawTraceFrame(first, plan, 0);
    EXPECT_EQ(point.degrees, 0.0);
    // The live curve's colour only at the point (1 at 0 degrees, 127 pixels right of the pole).
    const std::int32_t pointX = 379 + 127;
    // Rows above 45 are left out of the scan.
    for (std::int32_t y = 45; y < first.Height(); ++y) {
        for (std::int32_t x = 0; x < first.Width(); ++x) {
            if (At(first, x, y) == Rgb(Light.curve)) {
                ASSERT_LE(std::hypot(x - pointX, y - 345), 7.0) << x << "," << y;
            }
        }
    }
    // The pin all round, at 0.5 (64 pixels).
    EXPECT_TRUE(Near(first, 379 - 64, 345, PinColour(0)));
    EXPECT_TRUE(Near(first, 379, 345 + 64, PinColour(0)));
}

} // namespace
