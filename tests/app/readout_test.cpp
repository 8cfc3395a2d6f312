// The read-out of a picture: the curve's sample in the mouse's direction, the point read back from
// a run's picture, and the German text of it all.
#include "formula/fktint.h"
#include "plotting/readout.h"
#include "plotting/zoom.h"
#include "run_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks CurveAt's choice of a sample for a direction and a distance, and ReadPicture and
// ReadingText on the frame a run reads back. At turns a world radius and grid angle into the
// fractional pixel where the run drew it, so each case reads exactly where a point lies.
// ReadBackOf sets P to 0 before each run, so no case depends on the P an earlier run left behind.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Pi = std::acos(-1.0);

// Two turns at whole degrees: R = 1 on the first, 2 on the second; nothing drawn at 20 degrees on
// the first turn nor at 30 degrees on either.
CurveSamples TwoTurns()
{
    // k / 360 is integer division, so the first turn holds 1.0 and the second 2.0; NaN marks a
    // sample that was not drawn.
    CurveSamples samples{0, 1, {}};
    for (int k = 0; k < 720; ++k)
        samples.radii.push_back(k % 360 == 30 || k == 20 ? NaN : 1.0 + k / 360);
    return samples;
}

TEST(ReadoutTest, CurveAtTakesTheDrawnSampleOfTheNearestTurn)
{
    const CurveSamples twoTurns = TwoTurns();
    // 91 samples cover 0 to 90 degrees, so 180 lies outside the range, while 90.3 rounds to the
    // last sample.
    CurveSamples quarter{0, 1, std::vector<double>(91, 1.5)};
    CurveSamples fine{-5, 10, std::vector<double>(21, 0.5)}; // W = -0.5 .. 1.5 in tenths
    // Index 5 is W = 0: -0.5 plus five tenths. 359.97 wraps to -0.03 and rounds to it; 359.5 wraps
    // to -0.5, the first sample.
    fine.radii[5] = 0.75;                                    // W = 0
    const struct {
        const char* name;
        const CurveSamples& samples;
        double angle, radius;
        bool drawn;
        double curveRadius;
    } cases[] = {
        {"inner turn nearer", twoTurns, 10.4, 0.9, true, 1.0},
        {"outer turn nearer", twoTurns, 10.4, 1.8, true, 2.0},
        {"the half rounds to the even sample", twoTurns, 10.5, 0.5, true, 1.0},
        {"only the outer turn drawn there", twoTurns, 20.2, 0.1, true, 2.0},
        {"no turn drawn there", twoTurns, 29.7, 1.0, false, 0.0},
        {"just below a full turn is 0", twoTurns, 359.7, 1.9, true, 2.0},
        {"beyond the sampled range", quarter, 180.0, 1.0, false, 0.0},
        {"range end", quarter, 90.3, 1.0, true, 1.5},
        {"tenths: 359.97 is W = 0", fine, 359.97, 1.0, true, 0.75},
        {"tenths: the range's first sample", fine, 359.5, 1.0, true, 0.5},
        {"tenths: beyond the range", fine, 1.6, 1.0, false, 0.0},
        {"no samples", CurveSamples{}, 10.0, 1.0, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurveAtAngle found = CurveAt(c.samples, c.angle, c.radius);
        EXPECT_EQ(found.drawn, c.drawn);
        if (c.drawn) {
            // A radius is compared only for a drawn sample; the expected 0.0 of undrawn rows is
            // never checked.
            EXPECT_EQ(found.radius, c.curveRadius);
        }
    }
}

// The picture pixel of world radius r at grid angle degrees, fractions kept.
struct PicturePoint {
    double x, y;
};
PicturePoint At(const PlotReadBack& readBack, double r, double degrees)
{
    const PolarFrame& f = readBack.frame;
    // The rim's world radius spans radiusPixels: at rim 2.4 and 305 pixels, r = 1 lies 127.08
    // pixels from the pole.
    const double pixels = r / (f.radiusAtRim - f.radiusAtCenter) * f.radiusPixels;
    const double a = (degrees + f.angleOffset) * Pi / 180;
    // Picture rows run downwards, so the sine is subtracted to put positive angles above the pole.
    return {f.centerX + pixels * std::cos(a), f.centerY - pixels * std::sin(a)};
}

PlotReadBack ReadBackOf(const PlotRunInput& input)
{
    ParamP = 0.0;
    PlotReadBack readBack;
    RunPicture(input, nullptr, &readBack);
    return readBack;
}

TEST(ReadoutTest, ReadingTextsOfARunsPicture)
{
    PlotRunInput spiral; // R = W in radians over one turn
    PlotRunInput turned;
    turned.rotateGrid = true;
    PlotRunInput negative;
    negative.formula = "-1";
    PlotRunInput zoomedIn;
    for (int click = 0; click < 30; ++click)
        zoomedIn.zoomFactor = ZoomInStep(zoomedIn.zoomFactor);
    PlotRunInput twice;
    twice.scale = 2;
    const struct {
        const char* name;
        PlotRunInput input;
        double r, degrees;
        std::string text;
    } cases[] = {
        {"first quadrant", spiral, 1, 45, "W = 45\u00b0  R = 1  x = 0.707  y = 0.707  R(W) = 0.785"},
        {"second quadrant, nearest sample", spiral, 0.5, 134.6,
         "W = 134.6\u00b0  R = 0.5  x = -0.351  y = 0.356  R(W) = 2.356"},
        // W = 0 gives R = 0, not drawn; W = 360 is drawn, beyond the rim.
        {"just below a full turn reads 0", spiral, 2, 359.96, "W = 0\u00b0  R = 2  x = 2  y = -0.001  R(W) = 6.283"},
        {"the turned grid's angle", turned, 2, 90, "W = 90\u00b0  R = 2  x = 0  y = 2  R(W) = 1.571"},
        {"nothing drawn there", negative, 1, 200, "W = 200\u00b0  R = 1  x = -0.94  y = -0.342  R(W) = \u2014"},
        {"zoomed in: more decimals", zoomedIn, 0.1, 0, "W = 0\u00b0  R = 0.1  x = 0.1  y = 0  R(W) = 6.2832"},
        {"twice the pixels: the same decimals", twice, 1, 45,
         "W = 45\u00b0  R = 1  x = 0.707  y = 0.707  R(W) = 0.785"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotReadBack readBack = ReadBackOf(c.input);
        const PicturePoint p = At(readBack, c.r, c.degrees);
        const std::optional<PictureReading> reading = ReadPicture(readBack, p.x, p.y);
        ASSERT_TRUE(reading);
        EXPECT_EQ(ReadingText(*reading), c.text);
    }
}

TEST(ReadoutTest, NothingIsReadOutsideTheRim)
{
    const PlotReadBack readBack = ReadBackOf(PlotRunInput{});
    const PolarFrame& f = readBack.frame;
    // A point exactly on the rim is still read; half a pixel beyond it is not.
    EXPECT_TRUE(ReadPicture(readBack, f.centerX + f.radiusPixels, f.centerY));
    EXPECT_FALSE(ReadPicture(readBack, f.centerX + f.radiusPixels + 0.5, f.centerY));
    EXPECT_FALSE(ReadPicture(readBack, 0, 0));
    // A read-back from no run reads nothing anywhere.
    EXPECT_FALSE(ReadPicture(PlotReadBack{}, 0, 0));
}

TEST(ReadoutTest, DecimalsResolveAPixelOfTheBox)
{
    const struct {
        double rim;
        int radiusPixels, scale, decimals;
    } cases[] = {{2.4, 305, 1, 3}, {2.4, 610, 2, 3}, {240, 305, 1, 1}, {24000, 305, 1, 0}, {1e-12, 305, 1, 9}};
    for (const auto& c : cases) {
        PlotReadBack readBack;
        // The pole sits at the very pixel read below, so the decimals depend only on the world
        // size of a pixel.
        readBack.frame = {379 * c.scale, 345 * c.scale, c.radiusPixels, 0.0, c.rim, 0.0f};
        readBack.scale = c.scale;
        const std::optional<PictureReading> reading = ReadPicture(readBack, 379 * c.scale, 345 * c.scale);
        ASSERT_TRUE(reading);
        // Rim 240 over 305 pixels is about 0.79 per pixel and gives 1 decimal, 24000 gives about
        // 79 and 0 decimals, and the tiny rim stops at 9.
        EXPECT_EQ(reading->decimals, c.decimals) << c.rim;
    }
}

} // namespace
