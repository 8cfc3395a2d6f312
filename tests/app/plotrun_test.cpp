// Plotting run tests: facts of the start picture, the accept rule, the angle range, the fields
// and the zoom steps. No golden image: label glyphs depend on the installed font.
#include "formula/fktint.h"
#include "run_picture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <string>

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;

// The polar frame of the 759 x 690 picture.
constexpr int CenterX = 379;
constexpr int CenterY = 345;
constexpr int RimPixels = 305;

const double Pi = std::acos(-1.0);

QPoint Polar(double pixels, double degrees)
{
    const double a = degrees * Pi / 180;
    return {CenterX + int(std::lround(pixels * std::cos(a))), CenterY - int(std::lround(pixels * std::sin(a)))};
}

// Whether colour occurs within reach pixels of p (the rasteriser may place a point one off).
bool ColourNear(const QImage& image, QPoint p, QRgb colour, int reach)
{
    for (int y = p.y() - reach; y <= p.y() + reach; ++y)
        for (int x = p.x() - reach; x <= p.x() + reach; ++x)
            if (image.valid(x, y) && image.pixel(x, y) == colour)
                return true;
    return false;
}

int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// A run with P as at program start.
QImage RunFromStart(const PlotRunInput& input)
{
    ParamP = 0.0;
    return RunPicture(input);
}

PlotRunInput Circle(const std::string& lower, const std::string& upper)
{
    PlotRunInput input;
    input.formula = "1";
    input.lower = lower;
    input.upper = upper;
    return input;
}

TEST(PlotRunTest, StartPictureHasTheGridRimAndTheSpiral)
{
    const QImage image = RunFromStart(PlotRunInput{});
    ASSERT_EQ(image.size(), QSize(759, 690));
    for (const QPoint corner : {QPoint(0, 0), QPoint(758, 0), QPoint(0, 689), QPoint(758, 689)})
        EXPECT_EQ(image.pixel(corner), White) << corner.x() << "," << corner.y();

    // Between the 5-degree lines: the rim is red, just inside and outside it is white.
    for (const double degrees : {7.5, 97.5, 187.5, 277.5}) {
        SCOPED_TRACE(degrees);
        EXPECT_TRUE(ColourNear(image, Polar(RimPixels, degrees), Red, 1));
        EXPECT_EQ(image.pixel(Polar(RimPixels - 6, degrees)), White);
        EXPECT_EQ(image.pixel(Polar(RimPixels + 6, degrees)), White);
    }

    // R = W in radians: blue where the spiral passes, none beyond the rim (pen width 2).
    for (const int w : {30, 60, 90, 120}) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(ColourNear(image, Polar(w * Pi / 180 / 2.4 * RimPixels, w), Blue, 2));
    }
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            outside += image.pixel(x, y) == Blue && std::hypot(x - CenterX, y - CenterY) > RimPixels + 2;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(CountColour(image, Blue), 300);
}

TEST(PlotRunTest, OnlyRadiiAboveZeroUpToTenAreDrawn)
{
    const struct {
        const char* formula;
        bool drawn;
    } cases[] = {{"10", true}, {"10.000001", false}, {"0", false}, {"-1", false}, {"0.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        PlotRunInput input;
        input.formula = c.formula;
        input.zoomFactor = 5.0;
        EXPECT_EQ(CountColour(RunFromStart(input), Blue) > 0, c.drawn);
    }
}

TEST(PlotRunTest, ZeroRadiusStartsNoLineAtTheCentre)
{
    // R = W in radians from W = 0: the line begins at W = 1, two pixels right of the centre.
    PlotRunInput input;
    input.upper = "10";
    const QImage image = RunFromStart(input);
    EXPECT_TRUE(ColourNear(image, Polar(4, 0), Blue, 1));
    EXPECT_NE(image.pixel(CenterX, CenterY), Blue);
    EXPECT_NE(image.pixel(CenterX + 1, CenterY), Blue);
}

TEST(PlotRunTest, AngleRangeRoundsBoundsToEvenAndTurnsAnEmptyOne)
{
    const struct {
        const char* name;
        const char* lower;
        const char* upper;
        double visibleAt; // degrees where the unit circle shows, or -1 for no line at all
        double absentAt;
    } cases[] = {
        {"0.5 rounds to 0, 1.4 to 1: one segment", "0.5", "1.4", 0.5, 180},
        {"2.5 rounds to 2, 2.6 to 3: one segment", "2.5", "2.6", 2.5, 180},
        {"1.5 to 1.5: one sample, nothing visible", "1.5", "1.5", -1, 2},
        {"reversed bounds: upper becomes lower + 180", "90", "0", 180, 0},
        {"bounds are formulas", "0", "2*45", 45, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = RunFromStart(Circle(c.lower, c.upper));
        const double ring = 1 / 2.4 * RimPixels;
        if (c.visibleAt < 0)
            EXPECT_EQ(CountColour(image, Blue), 0);
        else
            EXPECT_TRUE(ColourNear(image, Polar(ring, c.visibleAt), Blue, 2));
        EXPECT_FALSE(ColourNear(image, Polar(ring, c.absentAt), Blue, 2));
    }
}

TEST(PlotRunTest, TurnedGridTurnsTheCurveToo)
{
    PlotRunInput input = Circle("0", "10");
    input.rotateGrid = true;
    const QImage image = RunFromStart(input);
    const double ring = 1 / 2.4 * RimPixels;
    EXPECT_TRUE(ColourNear(image, Polar(ring, 95), Blue, 2));
    EXPECT_FALSE(ColourNear(image, Polar(ring, 5), Blue, 2));
}

TEST(PlotRunTest, GridSwitchLeavesOnlyTheRimAsACircle)
{
    PlotRunInput input;
    input.showGrid = false;
    const QImage plain = RunFromStart(input);
    input.showGrid = true;
    const QImage gridded = RunFromStart(input);
    // The ring at 2 lies at 254 pixels; 7.5 degrees is clear of every radial line.
    EXPECT_TRUE(ColourNear(gridded, Polar(254, 7.5), Red, 1));
    EXPECT_FALSE(ColourNear(plain, Polar(254, 7.5), Red, 1));
    EXPECT_TRUE(ColourNear(plain, Polar(RimPixels, 7.5), Red, 1));
}

TEST(PlotRunTest, ParameterFieldSeesThePreviousP)
{
    PlotRunInput input;
    input.param = "P+1";
    ParamP = 0.0;
    RunPicture(input);
    RunPicture(input);
    EXPECT_EQ(ParamP, 2.0);
    EXPECT_EQ(ParamQ, 1.0);
}

TEST(PlotRunTest, ArithmeticFaultEndsTheRun)
{
    // 1e-310 by repeated division: Gamma's 1/x overflows.
    std::string tiny = "GAMMA(1";
    for (int i = 0; i < 31; ++i)
        tiny += "/10000000000";
    PlotRunInput input;
    input.formula = tiny + ")";
    EXPECT_THROW(RunFromStart(input), ArithmeticFault);
}

TEST(PlotRunTest, AnySizeGivesAPictureOfThatSize)
{
    for (const QSize size : {QSize(1, 1), QSize(100, 60), QSize(200, 3), QSize(1200, 900)}) {
        PlotRunInput input;
        input.width = size.width();
        input.height = size.height();
        EXPECT_EQ(RunFromStart(input).size(), size);
    }
}

} // namespace
