// The zoom: ten percent a click, and fitted to a curve: the whole number of zoom clicks at which the largest drawn
// radius lies just inside the rim, from the run's accepted samples.
#include "formula/fktint.h"
#include "plotting/extracurves.h"
#include "plotting/plotrun.h"
#include "plotting/zoom.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The rim's radius at a zoom, as the grid is given it.
double Rim(double zoomFactor)
{
    return static_cast<float>(2.4L * zoomFactor);
}

// The zoom after clicks (positive out, negative in), one click at a time as the buttons make it.
double AfterClicks(int clicks)
{
    double zoom = 1.0;
    for (int click = 0; click < std::abs(clicks); ++click)
        zoom = clicks > 0 ? ZoomOutStep(zoom) : ZoomInStep(zoom);
    return zoom;
}

PlotRunInput Curve(const std::string& formula)
{
    PlotRunInput input;
    input.formula = formula;
    return input;
}

struct FitCase {
    const char* formula;
    double largest; // the largest R drawn, 0 to 360 degrees
    int clicks;     // zoom-out clicks of the fitted zoom, negative for zoom-in
};

const FitCase FitCases[] = {
    {"W", 2 * 3.14159265358979323846, 11}, // the start spiral ends at 2 pi
    {"1+2*COS(W)", 3.0, 3},                // the limacon's outer loop at W = 0
    {"3*COS(5*W)", 3.0, 3},                // the five-petal rose
    {"2*SIN(2*W)", 2.0, -1},               // the four-leaf clover: a click closer still holds it
    {"0.1", 0.1, -33},                     // a small circle comes near
    {"10", 10.0, 15},                      // the largest radius ever drawn
};

} // namespace

TEST(ZoomTest, StepsAreTenPercentPerClick)
{
    double zoomFactor = 1.0;
    for (int i = 0; i < 3; ++i)
        zoomFactor = ZoomInStep(zoomFactor);
    EXPECT_NEAR(zoomFactor, 1 / 1.331, 1e-15);
    EXPECT_EQ(ZoomOutStep(1.0), 1.1);
    EXPECT_NEAR(ZoomOutStep(ZoomInStep(0.7)), 0.7, 1e-15);
}

TEST(FitZoom, FramesTheLargestDrawnRadius)
{
    for (const FitCase& row : FitCases) {
        SCOPED_TRACE(row.formula);
        ParamP = 0.0;
        const double largest = LargestDrawnRadius(Curve(row.formula));
        EXPECT_NEAR(largest, row.largest, 1e-6);
        const std::optional<double> zoom = FitZoomFactor(largest);
        ASSERT_TRUE(zoom);
        EXPECT_EQ(*zoom, AfterClicks(row.clicks));
        // Just inside: the rim holds it, one click closer would not.
        EXPECT_LE(largest, Rim(*zoom));
        EXPECT_GT(largest, Rim(ZoomInStep(*zoom)));
    }
}

TEST(FitZoom, NothingDrawnLeavesTheZoom)
{
    for (const double largest : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(FitZoomFactor(largest)) << largest;
    EXPECT_EQ(LargestDrawnRadius(Curve("-1")), 0.0);
}

TEST(FitZoom, RadiusOnTheRimStaysAtOne)
{
    EXPECT_EQ(FitZoomFactor(Rim(1.0)), 1.0);
    EXPECT_EQ(FitZoomFactor(std::nextafter(Rim(1.0), 10.0)), AfterClicks(1));
}

TEST(FitZoom, TinyRadiiStopAtTheClickLimit)
{
    const std::optional<double> zoom = FitZoomFactor(1e-300);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(*zoom, AfterClicks(-1000));
}

TEST(FitZoom, MeasuringKeepsPAndQ)
{
    ParamP = 7.5;
    ParamQ = -2.0;
    PlotRunInput input = Curve("P;1");
    input.param = "3";
    LargestDrawnRadius(input);
    EXPECT_EQ(ParamP, 7.5);
    EXPECT_EQ(ParamQ, -2.0);
}

TEST(FitZoom, MirroredNegativeRadiiCount)
{
    PlotRunInput input = Curve("-2+SIN(W)");
    EXPECT_EQ(LargestDrawnRadius(input), 0.0); // no radius above 0
    input.negative = NegativeRadii::Mirror;
    EXPECT_NEAR(LargestDrawnRadius(input), 3.0, 1e-9); // at W = 270
}

namespace {

constexpr double Pi = 3.14159265358979323846;

// R = 2 + W/10 (W in radians) up to 1.6, then Gamma of 1e-310, whose 1/x overflows: the last
// sample drawn is W = 91 degrees.
std::string FaultingPastOnePointSix()
{
    std::string tiny = "1";
    for (int i = 0; i < 31; ++i)
        tiny += "/10000000000";
    return "2+W/10+0*GAMMA(1-HEAVISIDE(W-1.6)+HEAVISIDE(W-1.6)*" + tiny + ")";
}
const std::string FaultingPast16 = FaultingPastOnePointSix();

} // namespace

// Pins and the family are framed with the live curve: the largest R drawn of them all counts,
// also that of a pin which an arithmetic fault ends part of the way.
TEST(FitZoom, PinsAndFamilyCount)
{
    const auto pin = [](const std::string& formula, double param) {
        PinnedCurve pinned;
        pinned.formula = formula;
        pinned.param = param;
        return pinned;
    };
    struct Row {
        const char* name;
        const char* live;
        std::vector<PinnedCurve> pins;
        CurveFamily family;
        double largest;
    } rows[] = {
        {"live only", "1", {}, {}, 1.0},
        {"a pin beyond the live curve", "1", {pin("3*COS(5*W)", 1)}, {}, 3.0},
        {"the pin's own P", "1", {pin("P", 4.5)}, {}, 4.5},
        {"the live curve beyond its pins", "5", {pin("2", 1), pin("3", 1)}, {}, 5.0},
        {"a family up to P = 4", "P", {}, {1, 4, 4}, 4.0},
        {"a pin faulting past 1.6 radians", "1", {pin(FaultingPast16, 1)}, {}, 2 + 91 * Pi / 1800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlotRunInput input = Curve(row.live);
        input.pins = row.pins;
        input.family = row.family;
        EXPECT_NEAR(LargestDrawnRadius(input), row.largest, 1e-9);
    }
}

namespace {

int RunCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ROSETTARIUM_CLI), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return process.exitCode();
}

} // namespace

// render --fit draws what --zoom with the fitted clicks (positive: the rim stands for more) draws.
TEST(FitZoomCli, RenderFitIsTheFittedClicks)
{
    QTemporaryDir dir;
    const struct {
        const char* formula;
        const char* clicks;
    } rows[] = {{"W", "11"}, {"1+2*COS(W)", "3"}, {"3*COS(5*W)", "3"}, {"2*SIN(2*W)", "-1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        const QString fitted = dir.filePath("fitted.png");
        const QString clicked = dir.filePath("clicked.png");
        ASSERT_EQ(RunCli({"render", "--formula", row.formula, "--fit", "--out", fitted}), 0);
        ASSERT_EQ(RunCli({"render", "--formula", row.formula, "--zoom", row.clicks, "--out", clicked}), 0);
        EXPECT_EQ(QImage(fitted), QImage(clicked));
    }
    EXPECT_EQ(RunCli({"render", "--fit", "--zoom", "2", "--out", dir.filePath("both.png")}), 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("both.png")));
}

// animate --fit fits once, over the largest radius of all frames: P up to 3.
TEST(FitZoomCli, AnimateFitsOnceOverAllFrames)
{
    QTemporaryDir dir;
    const QString frames = dir.filePath("frames") + "/";
    ASSERT_EQ(RunCli({"animate", "--formula", "P*COS(5*W)", "--p-from", "1", "--p-to", "3", "--p-step", "1", "--mode",
                      "once", "--fit", "--out", frames}),
              0);
    const QString first = dir.filePath("first.png");
    ASSERT_EQ(RunCli({"render", "--formula", "P*COS(5*W)", "--p", "1", "--zoom", "3", "--out", first}), 0);
    EXPECT_EQ(QImage(frames + "frame-00001.png"), QImage(first));
}
