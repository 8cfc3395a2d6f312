// Finer sampling, negative radii and the pixel scale of the plotting run: which angles are
// sampled, what is drawn of negative radii, the samples kept for reading the picture back, and
// the same picture at twice the pixels.
#include "formula/fktint.h"
#include "plot/xygraph_frame.h"
#include "plotting/curvesampling.h"
#include "plotting/zoom.h"
#include "run_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb White = 0xFFFFFFFF;
// The polar frame of the 759 x 690 picture at pixel scale 1.
constexpr int CenterX = 379;
constexpr int CenterY = 345;
constexpr int RimPixels = 305;
constexpr double RimRadius = 2.4;
constexpr long double Pi = 3.141592653589793238462643383279502884L;

PlotRunInput Curve(const std::string& formula, double step, NegativeRadii negative)
{
    PlotRunInput input;
    input.formula = formula;
    input.step = step;
    input.negative = negative;
    return input;
}

QImage Picture(const PlotRunInput& input, PlotReadBack* readBack = nullptr)
{
    ParamP = 0.0;
    return RunPicture(input, nullptr, readBack);
}

// The pixel of world radius r at angle degrees in a frame whose rim stands for rim.
QPoint Polar(double r, double degrees, double rim = RimRadius, int scale = 1)
{
    const double pixels = r / rim * RimPixels * scale;
    const double a = degrees * double(Pi) / 180;
    return {CenterX * scale + int(std::lround(pixels * std::cos(a))),
            CenterY * scale - int(std::lround(pixels * std::sin(a)))};
}

bool BlueNear(const QImage& image, QPoint p, int reach)
{
    for (int y = p.y() - reach; y <= p.y() + reach; ++y)
        for (int x = p.x() - reach; x <= p.x() + reach; ++x)
            if (image.valid(x, y) && image.pixel(x, y) == Blue)
                return true;
    return false;
}

// Blue stretches met walking once round the circle of world radius r: each place where the
// curve crosses the circle, lines closer than a pixel counting as one.
int BlueRunsAround(const QImage& image, double r, double rim)
{
    constexpr int Points = 36000;
    std::vector<bool> blue(Points);
    for (int i = 0; i < Points; ++i)
        blue[i] = image.pixel(Polar(r, 360.0 * i / Points, rim)) == Blue;
    int runs = 0;
    for (int i = 0; i < Points; ++i)
        runs += blue[i] && !blue[(i + Points - 1) % Points];
    return runs;
}

TEST(SamplingTest, StepsAreWholeFractionsOfADegree)
{
    const struct {
        double step;
        std::int32_t perDegree;
    } cases[] = {{1, 1},      {0.5, 2}, {0.2, 5}, {0.1, 10}, {0.25, 4},
                 {0.05, 10},  {2, 1},   {0, 1},   {-1, 1},   {std::numeric_limits<double>::quiet_NaN(), 1},
                 {1e-300, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(SamplesPerDegree(c.step), c.perDegree) << c.step;
}

TEST(SamplingTest, BoundsRoundToTheStepHalvesToEven)
{
    const struct {
        double bound;
        std::int32_t perDegree;
        std::int64_t index;
    } cases[] = {
        {0.5, 1, 0},
        {1.5, 1, 2},
        {2.5, 1, 2},
        {-0.5, 1, 0},
        {360, 10, 3600},
        {0.25, 2, 0},
        {0.75, 2, 2},
        {0.3, 5, 2},
        {0.33, 10, 3},
        {-0.25, 2, 0},
        // Half steps as typed are halves, although their binary values lie a hair off.
        {0.05, 10, 0},
        {0.15, 10, 2},
        {-0.05, 10, 0},
        {1000.05, 10, 10000},
        {0.1, 5, 0},
        // Bounds are clamped to the 32-bit degree range before they are scaled.
        {1e300, 10, 21474836470},
        {-1e300, 10, -21474836480},
        {std::numeric_limits<double>::infinity(), 1, 2147483647},
        {2147483647.4, 10, 21474836470},
        {-2147483648.4, 2, -4294967296},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleIndex(c.bound, c.perDegree), c.index) << c.bound << " at " << c.perDegree;
    EXPECT_THROW(SampleIndex(std::numeric_limits<double>::quiet_NaN(), 10), ArithmeticFault);
}

TEST(SamplingTest, EverySampleOfTheRangeIsEvaluatedAtItsExactAngle)
{
    // R = X, the angle in radians handed to the formula.
    const struct {
        double step;
        const char* lower;
        const char* upper;
        std::int64_t first;
        std::size_t count;
    } cases[] = {
        {1, "0", "360", 0, 361},    {0.5, "0.3", "1.2", 1, 2},    {0.2, "-1", "1", -5, 11},
        {0.1, "0", "360", 0, 3601}, {0.1, "1.04", "1.06", 10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        PlotRunInput input = Curve("X", c.step, NegativeRadii::Mirror);
        input.lower = c.lower;
        input.upper = c.upper;
        PlotReadBack readBack;
        Picture(input, &readBack);
        const std::int32_t perDegree = SamplesPerDegree(c.step);
        EXPECT_EQ(readBack.samples.perDegree, perDegree);
        EXPECT_EQ(readBack.samples.firstIndex, c.first);
        ASSERT_EQ(readBack.samples.radii.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            const std::int64_t index = c.first + std::int64_t(i);
            EXPECT_EQ(readBack.samples.radii[i],
                      static_cast<double>(static_cast<long double>(index) / perDegree * Pi / 180))
                << index;
        }
    }
}

TEST(SamplingTest, KeptSamplesHoldTheDrawnRadiiOnly)
{
    // 2 - W in degrees: 2 .. -2 over 0..4 degrees; R = 0 and below are drawn only when mirrored.
    const std::string formula = "2-X*180/PI";
    const struct {
        NegativeRadii negative;
        std::vector<bool> drawn;
    } cases[] = {{NegativeRadii::Skip, {true, true, false, false, false}},
                 {NegativeRadii::Mirror, {true, true, true, true, true}}};
    for (const auto& c : cases) {
        PlotRunInput input = Curve(formula, 1, c.negative);
        input.upper = "4";
        PlotReadBack readBack;
        Picture(input, &readBack);
        ASSERT_EQ(readBack.samples.radii.size(), c.drawn.size());
        for (std::size_t i = 0; i < c.drawn.size(); ++i) {
            if (c.drawn[i])
                EXPECT_NEAR(readBack.samples.radii[i], 2.0 - double(i), 1e-12) << i;
            else
                EXPECT_TRUE(std::isnan(readBack.samples.radii[i])) << i;
        }
    }
}

// 5*SIN(40*W) has 80 petals of 4.5 degrees, every other one of negative radii. Zoomed out eight
// clicks the rim stands for 5.14, so the tips at R = 5 lie inside it.
TEST(SamplingTest, FineStepDrawsEachPetalWithItsRoundTip)
{
    PlotRunInput input;
    for (int click = 0; click < 8; ++click)
        input.zoomFactor = ZoomOutStep(input.zoomFactor);
    const double rim = RimRadius * input.zoomFactor;
    const struct {
        const char* name;
        double step;
        NegativeRadii negative;
        int tips;  // crossings of the circle just inside the tips, R = 4.98
        int sides; // crossings of the circle halfway out, R = 2.5: two sides a petal, apart
    } cases[] = {
        {"0.1 degree, mirrored: 80 petals", 0.1, NegativeRadii::Mirror, 80, 160},
        {"0.1 degree, negative radii dropped: 40 petals", 0.1, NegativeRadii::Skip, 40, 80},
        {"1 degree: spikes that end short of the tips", 1, NegativeRadii::Mirror, 0, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlotRunInput petals = Curve("5*SIN(40*W)", c.step, c.negative);
        petals.zoomFactor = input.zoomFactor;
        petals.showGrid = false;
        const QImage image = Picture(petals);
        EXPECT_EQ(BlueRunsAround(image, 4.98, rim), c.tips);
        EXPECT_EQ(BlueRunsAround(image, 2.5, rim), c.sides);
    }
}

TEST(NegativeRadiiTest, InnerLoopOfTheLimaconShowsOnlyMirrored)
{
    // 1 + 2 cos W is negative from 120 to 240 degrees, -1 at 180: the inner loop reaches out to
    // radius 1 at 0 degrees once mirrored. At 90 degrees the outer loop passes radius 1 either way.
    const struct {
        NegativeRadii negative;
        bool innerLoop;
    } cases[] = {{NegativeRadii::Skip, false}, {NegativeRadii::Mirror, true}};
    for (const auto& c : cases) {
        const QImage image = Picture(Curve("1+2*COS(W)", 1, c.negative));
        EXPECT_EQ(BlueNear(image, Polar(1, 0), 1), c.innerLoop);
        EXPECT_EQ(BlueNear(image, Polar(-(1 + 2 * std::cos(200 * double(Pi) / 180)), 20), 1), c.innerLoop);
        EXPECT_TRUE(BlueNear(image, Polar(1, 90), 1));
    }
}

TEST(NegativeRadiiTest, MirroredTwoCosineTracesOneCircle)
{
    // 2 cos W over 0..360 runs round the circle of diameter 2 through the pole twice; the negative
    // half lands on the same circle when mirrored and nowhere else.
    const QImage image = Picture(Curve("2*COS(W)", 1, NegativeRadii::Mirror));
    const double pixelsPerUnit = RimPixels / RimRadius;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != Blue)
                continue;
            ++blue;
            const double fromMiddle = std::hypot(x - (CenterX + pixelsPerUnit), y - CenterY);
            ASSERT_NEAR(fromMiddle, pixelsPerUnit, 2.5) << x << "," << y;
        }
    }
    EXPECT_GT(blue, 1000);
    for (int degrees = 0; degrees < 360; degrees += 10) {
        const double a = degrees * double(Pi) / 180;
        const QPoint p(CenterX + int(std::lround(pixelsPerUnit * (1 + std::cos(a)))),
                       CenterY - int(std::lround(pixelsPerUnit * std::sin(a))));
        EXPECT_TRUE(BlueNear(image, p, 1)) << degrees;
    }
}

TEST(NegativeRadiiTest, SignChangeTakesTheLineThroughThePole)
{
    // 0.05 / (X - pi/360): -5.73 at 0 degrees, +5.73 at 1 degree, both beyond the rim. Mirrored,
    // the line runs out from the pole along 180 and along 1 degree; a straight chord between the
    // two far points would be dropped whole. Dropped negatives leave one point and no line.
    const struct {
        NegativeRadii negative;
        bool drawn;
    } cases[] = {{NegativeRadii::Mirror, true}, {NegativeRadii::Skip, false}};
    for (const auto& c : cases) {
        PlotRunInput input = Curve("0.05/(X-PI/360)", 1, c.negative);
        input.upper = "1";
        const QImage image = Picture(input);
        EXPECT_EQ(BlueNear(image, Polar(1, 180), 1), c.drawn);
        EXPECT_EQ(BlueNear(image, Polar(1, 1), 1), c.drawn);
        EXPECT_EQ(BlueNear(image, {CenterX, CenterY}, 1), c.drawn);
    }
}

// Distance from the pole, in pixels of the 1x picture, of the middle of the first blue stretch on
// the ray at degrees; -1 when the ray meets no blue.
double CurveReach(const QImage& image, const PolarFrame& frame, int scale, double degrees)
{
    const double a = degrees * double(Pi) / 180;
    constexpr double Step = 0.25;
    double enter = -1;
    for (double t = 0; t <= frame.radiusPixels; t += Step) {
        const QPoint p(frame.centerX + int(std::lround(t * std::cos(a))),
                       frame.centerY - int(std::lround(t * std::sin(a))));
        const bool blue = image.pixel(p) == Blue;
        if (blue && enter < 0)
            enter = t;
        if (!blue && enter >= 0)
            return (enter + t - Step) / 2 / scale;
    }
    return enter;
}

// Height in rows of the topmost label: the first stretch of rows holding red ink from the top.
int TopLabelHeight(const QImage& image, int centerX, int halfWidth)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = centerX - halfWidth; x <= centerX + halfWidth && !ink; ++x)
            ink = image.pixel(x, y) == Red;
        if (ink)
            ++rows;
        else if (rows > 0)
            break;
    }
    return rows;
}

TEST(PixelScaleRunTest, ScaleTwoIsTheSamePictureAtTwiceThePixels)
{
    PlotRunInput input;
    input.formula = "2*SIN(2*W)";
    PlotReadBack single;
    const QImage picture1 = Picture(input, &single);
    input.scale = 2;
    PlotReadBack twice;
    const QImage picture2 = Picture(input, &twice);
    ASSERT_EQ(picture2.size(), QSize(1518, 1380));
    EXPECT_EQ(twice.scale, 2);
    EXPECT_EQ(twice.frame.radiusPixels, 2 * single.frame.radiusPixels);
    EXPECT_NEAR(twice.frame.centerX, 2 * single.frame.centerX, 1);
    EXPECT_NEAR(twice.frame.centerY, 2 * single.frame.centerY, 1);
    // The outline that clears the picture stays outside it, as at scale 1.
    for (const QPoint corner : {QPoint(0, 0), QPoint(1517, 0), QPoint(0, 1379), QPoint(1517, 1379)})
        EXPECT_EQ(picture2.pixel(corner), White) << corner.x() << "," << corner.y();

    // Away from the pole the curve crosses each ray of the first and third quadrant once, at the
    // same place within a pixel of the 1x picture.
    for (const double degrees : {15, 25, 35, 45, 55, 65, 75, 195, 225, 255}) {
        SCOPED_TRACE(degrees);
        const double reach1 = CurveReach(picture1, single.frame, 1, degrees);
        ASSERT_GT(reach1, 0);
        EXPECT_NEAR(CurveReach(picture2, twice.frame, 2, degrees), reach1, 1.0);
    }

    // The label "90" above the rim: twice the height, within a pixel.
    const int height1 = TopLabelHeight(picture1, single.frame.centerX, 20);
    EXPECT_GT(height1, 5);
    EXPECT_NEAR(TopLabelHeight(picture2, twice.frame.centerX, 40), 2 * height1, 1);
}

TEST(PixelScaleRunTest, ScaleOneIsTheDefaultAndScalesAreClamped)
{
    PlotRunInput input;
    const QImage plain = Picture(input);
    for (const int scale : {1, 0, -2}) {
        input.scale = scale;
        EXPECT_EQ(Picture(input), plain) << scale;
    }
    input.scale = 9;
    EXPECT_EQ(Picture(input).size(), QSize(4 * 759, 4 * 690));
}

} // namespace
