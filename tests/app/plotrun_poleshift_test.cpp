// The view's centre: a run with its pole moved draws the same picture moved by exactly that many
// pixels (grid, curve, pins and family), reads back the moved frame, and leaves no shift behind.
#include "formula/fktint.h"
#include "plot/color.h"
#include "plotting/palette.h"
#include "plotting/readout.h"
#include "run_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

QImage Picture(const PlotRunInput& input, PlotReadBack* readBack = nullptr)
{
    ParamP = 0.0;
    return RunPicture(input, nullptr, readBack);
}

PlotRunInput Shifted(int dx, int dy, int scale = 1)
{
    PlotRunInput input;
    input.formula = "1+SIN(3*W)";
    input.poleShiftX = dx;
    input.poleShiftY = dy;
    input.scale = scale;
    return input;
}

// The pixels of moved that lie, moved back by (dx, dy), inside still, away from both edges and
// both at or below row top; the first one that differs, or none.
std::string FirstDifference(const QImage& still, const QImage& moved, int dx, int dy, int top = 0)
{
    constexpr int Edge = 2;
    for (int y = std::max(Edge, top + std::max(dy, 0)); y < moved.height() - Edge; ++y) {
        for (int x = Edge; x < moved.width() - Edge; ++x) {
            const int sx = x - dx;
            const int sy = y - dy;
            if (sx < Edge || sy < Edge || sx >= still.width() - Edge || sy >= still.height() - Edge)
                continue;
            if (moved.pixel(x, y) != still.pixel(sx, sy))
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return {};
}

TEST(PoleShiftTest, TheWholePictureMovesByExactlyTheShift)
{
    const struct {
        int dx, dy, scale;
    } cases[] = {
        {17, 0, 1}, {0, -23, 1}, {-40, 31, 1}, {5, 7, 2}, {-3, 11, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " x" + std::to_string(c.scale));
        PlotReadBack stillBack;
        PlotReadBack movedBack;
        const QImage still = Picture(Shifted(0, 0, c.scale), &stillBack);
        const QImage moved = Picture(Shifted(c.dx, c.dy, c.scale), &movedBack);
        EXPECT_EQ(movedBack.frame.centerX, stillBack.frame.centerX + c.dx * c.scale);
        EXPECT_EQ(movedBack.frame.centerY, stillBack.frame.centerY + c.dy * c.scale);
        EXPECT_EQ(movedBack.frame.radiusPixels, stillBack.frame.radiusPixels);
        EXPECT_NE(moved, still);
        EXPECT_EQ(FirstDifference(still, moved, c.dx * c.scale, c.dy * c.scale), "");
    }
}

TEST(PoleShiftTest, NoShiftIsTheDefaultAndNoShiftIsLeftBehind)
{
    const QImage before = Picture(PlotRunInput{});
    Picture(Shifted(50, -60));
    EXPECT_EQ(Picture(PlotRunInput{}), before);
    EXPECT_EQ(Picture(Shifted(0, 0)), Picture([] {
                  PlotRunInput input;
                  input.formula = "1+SIN(3*W)";
                  return input;
              }()));
}

TEST(PoleShiftTest, ReadOutFollowsTheShift)
{
    const struct {
        int dx, dy;
        double px, py; // from the pole, in pixels
    } cases[] = {
        {30, -20, 100.0, -50.0},
        {-200, 150, -10.5, 200.25},
        {0, 0, 250.0, 0.0},
    };
    PlotReadBack stillBack;
    Picture(Shifted(0, 0), &stillBack);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        PlotReadBack movedBack;
        Picture(Shifted(c.dx, c.dy), &movedBack);
        const auto still = ReadPicture(stillBack, stillBack.frame.centerX + c.px, stillBack.frame.centerY + c.py);
        const auto moved = ReadPicture(movedBack, movedBack.frame.centerX + c.px, movedBack.frame.centerY + c.py);
        ASSERT_TRUE(still && moved);
        EXPECT_EQ(ReadingText(*moved), ReadingText(*still));
        // The pixel of the still pole is another point once the pole moved.
        if (c.dx != 0 || c.dy != 0) {
            const auto old = ReadPicture(movedBack, stillBack.frame.centerX + c.px, stillBack.frame.centerY + c.py);
            EXPECT_TRUE(!old || ReadingText(*old) != ReadingText(*still));
        }
    }
}

TEST(PoleShiftTest, PinsAndFamilyMoveWithThePole)
{
    // The legend stays in its corner; below it only grid and curves are drawn.
    constexpr int BelowLegend = 200;
    PlotRunInput input = Shifted(30, 25);
    input.formula = "P";
    input.param = "0.5";
    PinnedCurve pin;
    pin.formula = "1";
    pin.colour = PinColour(0);
    input.pins = {pin};
    input.family = {1.5, 2.0, 2};
    PlotRunInput still = input;
    still.poleShiftX = 0;
    still.poleShiftY = 0;
    const QImage original = Picture(still);
    const QImage moved = Picture(input);
    EXPECT_EQ(FirstDifference(original, moved, 30, 25, BelowLegend), "");
    // The pin and the family are in the part compared.
    for (const TColor colour : {PinColour(0), FamilyColour(input.family, 0), FamilyColour(input.family, 1)}) {
        int count = 0;
        for (int y = BelowLegend + 25; y < moved.height(); ++y)
            for (int x = 0; x < moved.width(); ++x)
                count += moved.pixel(x, y) == PixelOf(colour);
        EXPECT_GT(count, 100) << colour;
    }
}

TEST(PoleShiftTest, ShiftsBeyondTheBoundAreHeldToIt)
{
    const struct {
        int dx, dy;
        int expectX, expectY;
    } cases[] = {
        {INT_MAX, INT_MIN, MaxPoleShift, -MaxPoleShift},
        {-MaxPoleShift - 1, MaxPoleShift, -MaxPoleShift, MaxPoleShift},
    };
    PlotReadBack stillBack;
    Picture(Shifted(0, 0), &stillBack);
    for (const auto& c : cases) {
        PlotReadBack back;
        const QImage picture = Picture(Shifted(c.dx, c.dy), &back);
        EXPECT_EQ(back.frame.centerX, stillBack.frame.centerX + c.expectX);
        EXPECT_EQ(back.frame.centerY, stillBack.frame.centerY + c.expectY);
        EXPECT_FALSE(picture.isNull());
        // Nothing of the grid is left inside the picture, nor anything read there.
        EXPECT_FALSE(ReadPicture(back, 300, 300));
    }
}

TEST(PoleShiftTest, VectorPicturesFollowTheShift)
{
    const std::string still = RunPlotSvg(Shifted(0, 0));
    const std::string moved = RunPlotSvg(Shifted(25, -15));
    EXPECT_NE(still, moved);
    EXPECT_EQ(RunPlotSvg(Shifted(25, -15)), moved);
    EXPECT_NE(RunPlotPdf(Shifted(0, 0)), RunPlotPdf(Shifted(25, -15)));
}

} // namespace
