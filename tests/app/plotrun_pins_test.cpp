// Pinned curves and a family in the plotting run: drawn beneath the live curve in their own
// colours, each with its own range, P, sampling and sign rule, following zoom and rotation, named in
// a legend, and carried into the SVG; a faulting pin does not end the picture.
#include "formula/fktint.h"
#include "plot/color.h"
#include "plotting/extracurves.h"
#include "plotting/palette.h"
#include "plotting/zoom.h"
#include "run_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

namespace {

// Renders the live curve with pinned curves, a family or both through RunPicture and checks pixels
// at polar positions. Polar maps a radius and angle to the 759 x 690 picture's coordinates.
// ColourNear looks for a colour in a small square there, and CountColour counts a colour in a
// rectangle. Picture resets the global ParamP to 0 before each run, since a parameter field such
// as P+1 reads the P left there. Family parameters and colours are also checked on their own, and
// RunPlotSvg's text for pins, family and legend.
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Black = 0xFF000000;
// The polar frame of the 759 x 690 picture.
constexpr int CenterX = 379;
constexpr int CenterY = 345;
// Pixels from the centre to the outer ring that stands for RimRadius; Polar scales every radius by
// RimPixels / rim.
constexpr int RimPixels = 305;
constexpr double RimRadius = 2.4;
const double Pi = std::acos(-1.0);

QRgb PixelColour(TColor colour)
{
    return PixelOf(colour);
}

// Angles run counterclockwise from the right, so y is subtracted: r = 1 at 30 degrees is 1/2.4*305
// = 127.08 pixels, giving x = 379 + 110 = 489 and y = 345 - 64 = 281. Passing a smaller rim, as
// under zoom, spreads the same r over more pixels.
QPoint Polar(double r, double degrees, double rim = RimRadius)
{
    const double pixels = r / rim * RimPixels;
    const double a = degrees * Pi / 180;
    return {CenterX + int(std::lround(pixels * std::cos(a))), CenterY - int(std::lround(pixels * std::sin(a)))};
}

// Searches the square of side 2*reach+1 around p, 25 pixels at reach 2, and valid() skips points
// off the picture. Absence checks pass reach 4, an 81-pixel square, so a stroke a few pixels off
// its ideal place still counts.
bool ColourNear(const QImage& image, QPoint p, QRgb colour, int reach = 2)
{
    for (int y = p.y() - reach; y <= p.y() + reach; ++y)
        for (int x = p.x() - reach; x <= p.x() + reach; ++x)
            if (image.valid(x, y) && image.pixel(x, y) == colour)
                return true;
    return false;
}

// Both ends are inclusive; QRect's right() and bottom() are left+width-1 and top+height-1, so
// BelowLegend spans rows 200 to 689 and columns 0 to 758.
int CountColour(const QImage& image, QRgb colour, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// Below the legend's corner: where only curves and grid are drawn.
const QRect BelowLegend(0, 200, 759, 490);
// The top left corner, free of grid and labels.
const QRect LegendCorner(0, 0, 200, 35);

PinnedCurve Pin(const std::string& formula, std::size_t index)
{
    PinnedCurve pin;
    pin.formula = formula;
    pin.colour = PinColour(index);
    return pin;
}

PlotRunInput Live(const std::string& formula)
{
    PlotRunInput input;
    input.formula = formula;
    return input;
}

QImage Picture(const PlotRunInput& input, PlotRunWatch* watch = nullptr)
{
    // Without this reset a picture would depend on the P left by whatever ran before it.
    ParamP = 0.0;
    return RunPicture(input, nullptr, nullptr, watch);
}

TEST(PinsTest, PinsAreDrawnInTheirColoursBeneathTheLiveCurve)
{
    PlotRunInput input = Live("2");
    input.pins = {Pin("1", 0), Pin("1.5", 1), Pin("2", 2)};
    const QImage image = Picture(input);
    for (const double degrees : {30.0, 120.0, 250.0}) {
        SCOPED_TRACE(degrees);
        EXPECT_TRUE(ColourNear(image, Polar(1, degrees), PixelColour(PinColour(0))));
        EXPECT_TRUE(ColourNear(image, Polar(1.5, degrees), PixelColour(PinColour(1))));
        EXPECT_TRUE(ColourNear(image, Polar(2, degrees), Blue));
    }
    // The third pin lies exactly under the live curve: nothing of it shows.
    EXPECT_EQ(CountColour(image, PixelColour(PinColour(2)), BelowLegend), 0);
}

TEST(PinsTest, EachPinKeepsItsRangePSamplingAndSignRule)
{
    const struct {
        const char* name;
        PinnedCurve pin;
        // The PinnedCurve rows hold formula, lower and upper bound, P, step in degrees, sign rule
        // and colour. r is the radius to probe; drawnAt and emptyAt are angles where the pin's
        // colour must or must not appear, -1 skipping that check. With P = 2 the upper bound P*90
        // is 180, so 170 is drawn and 190 not; mirrored, r = -1 over 0..90 lands opposite, at 225.
        double r, drawnAt, emptyAt;
    } cases[] = {
        {"its range", {"1", "0", "90", 1.0, 1.0, NegativeRadii::Skip, 0}, 1, 45, 225},
        {"its P", {"P", "0", "360", 2.0, 1.0, NegativeRadii::Skip, 0}, 2, 200, -1},
        {"its bounds read with its P", {"1", "0", "P*90", 2.0, 1.0, NegativeRadii::Skip, 0}, 1, 170, 190},
        {"mirrored", {"-1", "0", "90", 1.0, 1.0, NegativeRadii::Mirror, 0}, 1, 225, 45},
        {"skipped", {"-1", "0", "90", 1.0, 1.0, NegativeRadii::Skip, 0}, 1, -1, 225},
        // Half a degree: six samples drawn as a short arc at tenths, one undrawn point at whole degrees.
        {"tenths of a degree", {"2.3", "0", "0.5", 1.0, 0.1, NegativeRadii::Skip, 0}, 2.3, 0.25, -1},
        {"whole degrees", {"2.3", "0", "0.5", 1.0, 1.0, NegativeRadii::Skip, 0}, 2.3, -1, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlotRunInput input = Live("0"); // no live curve to hide anything
        input.pins = {c.pin};
        // Overwrites each row's colour so every case is looked for in the first pin colour.
        input.pins[0].colour = PinColour(0);
        const QImage image = Picture(input);
        const QRgb orange = PixelColour(PinColour(0));
        if (c.drawnAt >= 0) {
            EXPECT_TRUE(ColourNear(image, Polar(c.r, c.drawnAt), orange));
        }
        if (c.emptyAt >= 0) {
            EXPECT_FALSE(ColourNear(image, Polar(c.r, c.emptyAt), orange, 4));
        }
    }
}

TEST(PinsTest, FamilyRunsFromFirstToLastPAlongItsScale)
{
    PlotRunInput input = Live("P");
    input.param = "0.5";
    // Three curves from 1 to 2 take P = 1, 1.5 and 2; the live curve keeps the 0.5 of its own
    // field.
    input.family = {1.0, 2.0, 3};
    const QImage image = Picture(input);
    const double radii[] = {1.0, 1.5, 2.0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ColourNear(image, Polar(radii[i], 60), PixelColour(FamilyColour(input.family, i))));
    }
    EXPECT_TRUE(ColourNear(image, Polar(0.5, 60), Blue));
}

// The family's bounds are read with each curve's P, as the live curve's are with its own.
TEST(PinsTest, FamilyBoundsAreReadWithEachCurvesP)
{
    PlotRunInput input = Live("P");
    input.param = "0.5";
    // Each curve ends at P*90 degrees: family P = 1 at 90, P = 2 at 180, live P = 0.5 at 45; the
    // rows probe one angle inside and one beyond each end.
    input.upper = "P*90";
    input.family = {1.0, 2.0, 2};
    const QImage image = Picture(input);
    const struct {
        double r;
        double degrees;
        QRgb colour;
        bool drawn;
    } rows[] = {
        {1.0, 45, PixelColour(FamilyColour(input.family, 0)), true},
        {1.0, 135, PixelColour(FamilyColour(input.family, 0)), false},
        {2.0, 135, PixelColour(FamilyColour(input.family, 1)), true},
        {2.0, 225, PixelColour(FamilyColour(input.family, 1)), false},
        {0.5, 30, Blue, true},
        {0.5, 80, Blue, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ColourNear(image, Polar(row.r, row.degrees), row.colour), row.drawn) << row.r << " " << row.degrees;
}

TEST(PinsTest, FamilyParametersAndColours)
{
    const struct {
        CurveFamily family;
        int index;
        double param;
    } params[] = {
        {{0, 1, 3}, 0, 0},   {{0, 1, 3}, 1, 0.5},     {{0, 1, 3}, 2, 1},
        {{-1, 1, 1}, 0, -1}, {{0.1, 0.3, 3}, 2, 0.3}, {{2, -2, 5}, 1, 1},
    };
    // Steps run evenly from first to last: {2, -2, 5} steps by -1, so index 1 is 1; a count of 1
    // gives the first value.
    for (const auto& p : params)
        EXPECT_EQ(FamilyParam(p.family, p.index), p.param) << p.index;
    // The scale begins at viridis' dark violet and grows lighter; each step is another colour.
    const CurveFamily family{0, 1, 200};
    EXPECT_EQ(FamilyColour(family, 0), TColor(0x540144));
    // Compares channel sums of colours 20 indices apart, so lightness must grow over each stretch
    // rather than between neighbours.
    for (int i = 1; i < family.count; i += 20) {
        const ColorChannels before = ChannelsOf(FamilyColour(family, i - 1));
        const ColorChannels now = ChannelsOf(FamilyColour(family, i + 19));
        EXPECT_GT(now.red + now.green + now.blue, before.red + before.green + before.blue) << i;
    }
}

TEST(PinsTest, ZoomAndRotationApplyToPinsAndFamily)
{
    PlotRunInput input = Live("0");
    PinnedCurve pin = Pin("1", 0);
    pin.upper = "20";
    input.pins = {pin};
    // One family curve at P = 0.5, while the live field's P of 0 gives the live curve radius 0.
    input.family = {0.5, 0.5, 1};
    input.formula = "P";
    input.upper = "20";
    input.param = "0";
    input.rotateGrid = true;
    input.zoomFactor = 0.5;
    const QImage image = Picture(input);
    // Zoom 0.5 halves the rim to 1.2, so r = 1 lies 254 pixels out instead of 127. The pin and the
    // family curve both end at 20 degrees, yet must show near 100 and not near 10, which checks
    // that the rotation turns them too.
    const double rim = RimRadius * 0.5;
    EXPECT_TRUE(ColourNear(image, Polar(1, 100, rim), PixelColour(PinColour(0))));
    EXPECT_FALSE(ColourNear(image, Polar(1, 10, rim), PixelColour(PinColour(0)), 4));
    EXPECT_TRUE(ColourNear(image, Polar(0.5, 100, rim), PixelColour(FamilyColour(input.family, 0))));
    EXPECT_FALSE(ColourNear(image, Polar(0.5, 10, rim), PixelColour(FamilyColour(input.family, 0)), 4));
}

TEST(PinsTest, LegendNamesTheCurvesOnlyWhenThereAreMore)
{
    PlotRunInput input = Live("1");
    // A lone curve gets no legend: neither black text nor a swatch in the corner.
    EXPECT_EQ(CountColour(Picture(input), Black, LegendCorner), 0);
    EXPECT_EQ(CountColour(Picture(input), PixelColour(PinColour(0)), LegendCorner), 0);
    input.pins = {Pin("2", 0)};
    const QImage pinned = Picture(input);
    EXPECT_GT(CountColour(pinned, Black, LegendCorner), 0);
    EXPECT_GT(CountColour(pinned, PixelColour(PinColour(0)), LegendCorner), 0);
    EXPECT_GT(CountColour(pinned, Blue, LegendCorner), 0);
    input.pins.clear();
    input.family = {1, 2, 4};
    // The family's last colour, index 3, must reach the legend too.
    EXPECT_GT(CountColour(Picture(input), PixelColour(FamilyColour(input.family, 3)), LegendCorner), 0);
}

TEST(PinsTest, ParameterFieldSeesThePreviousPAsWithoutPins)
{
    PlotRunInput input = Live("P");
    input.param = "P+1";
    input.pins = {Pin("1", 0)};
    input.pins[0].param = 5;
    input.family = {3, 4, 2};
    double used = 0;
    ParamP = 0.25;
    // used receives the live P: the field P+1 reads the 0.25 left in ParamP, untouched by the
    // pin's P of 5 or the family's 3 and 4, and the 1.25 stays in ParamP afterwards.
    RunPicture(input, &used);
    EXPECT_EQ(used, 1.25);
    EXPECT_EQ(ParamP, 1.25);
}

TEST(PinsTest, FaultingPinEndsOnlyItself)
{
    std::string fault = "GAMMA(1";
    // Thirty-one divisions by 1e10 bring the argument to 1e-310; GAMMA near 0 behaves like 1/x,
    // about 1e310, beyond the largest double, so evaluating it overflows.
    for (int i = 0; i < 31; ++i)
        fault += "/10000000000";
    fault += ")";
    PlotRunInput input = Live("2");
    input.pins = {Pin(fault, 0), Pin("1", 1), Pin("1.5", 2)};
    input.pins[2].lower = fault; // its bound faults: the curve is left out
    PlotRunWatch watch;
    const QImage image = Picture(input, &watch);
    // Two faults: pin 0's formula and pin 2's lower bound; pin 1 and the live curve are still
    // drawn.
    EXPECT_EQ(watch.extraFaults, 2);
    EXPECT_FALSE(ColourNear(image, Polar(1.5, 30), PixelColour(PinColour(2)), 4));
    EXPECT_EQ(watch.extraFault, "Floating point overflow");
    EXPECT_TRUE(ColourNear(image, Polar(1, 30), PixelColour(PinColour(1))));
    EXPECT_TRUE(ColourNear(image, Polar(2, 30), Blue));
}

TEST(PinsTest, SvgCarriesPinsFamilyAndLegend)
{
    PlotRunInput input = Live("2");
    input.pins = {Pin("1", 0)};
    input.family = {1, 1.5, 2};
    const std::string svg = RunPlotSvg(input);
    EXPECT_NE(svg.find("#e69f00"), std::string::npos); // the first pin's orange
    EXPECT_NE(svg.find("#440154"), std::string::npos); // the family's first colour
    // The legend's family entry names its first and last P and the number of curves.
    EXPECT_NE(svg.find("(P = 1 \xE2\x80\xA6 1.5, n = 2)"), std::string::npos);
}

} // namespace
