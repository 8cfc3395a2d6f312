// The numbers of a curve: area and length against closed forms at whole and tenth degrees, the
// counts of drawn, rejected and faulted samples, the extremes and where they lie, and whether a
// curve closes.
#include "formula/fktint.h"
#include "plotting/measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const double Pi = std::acos(-1.0);
// The lemniscate constant: Gamma(1/4)^2 / (2 sqrt(2 pi)), the length of a loop of R^2 = cos 2W.
constexpr double Lemniscate = 2.62205755429211981046;
// 3*SQRT(2*COS(2*W)) is R^2 = a^2 cos 2W with a = 3 sqrt 2.
const double LemniscateA = 3 * std::sqrt(2.0);
const double None = std::numeric_limits<double>::quiet_NaN();

PlotRunInput Curve(const std::string& formula, const std::string& lower, const std::string& upper, double step,
                   NegativeRadii negative = NegativeRadii::Skip)
{
    PlotRunInput input;
    input.formula = formula;
    input.lower = lower;
    input.upper = upper;
    input.step = step;
    input.negative = negative;
    return input;
}

CurveMeasures Measure(const PlotRunInput& input)
{
    const CurveMeasuring measuring = MeasurePlotRun(input);
    EXPECT_EQ(measuring.fault, "");
    return measuring.measures;
}

void ExpectRelative(double actual, double expected, double tolerance, const char* what)
{
    if (std::isnan(expected))
        return;
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected))
        << what << " " << actual << " against " << expected;
}

TEST(MeasureTest, AreaAndLengthMeetClosedForms)
{
    const struct {
        const char* name;
        PlotRunInput input;
        double area;
        double length;
    } cases[] = {
        {"circle", Curve("1", "0", "360", 1), Pi, 2 * Pi},
        {"circle", Curve("1", "0", "360", 0.1), Pi, 2 * Pi},
        {"circle, odd number of intervals", Curve("1", "0", "359", 1), Pi * 359 / 360, 2 * Pi * 359 / 360},
        {"cardioid", Curve("1+COS(W)", "0", "360", 1, NegativeRadii::Mirror), 1.5 * Pi, 8},
        {"cardioid", Curve("1+COS(W)", "0", "360", 0.1, NegativeRadii::Mirror), 1.5 * Pi, 8},
        // Skipped at W = 180, where R = 0: the cusp is left out of the length.
        {"cardioid, pole dropped", Curve("1+COS(W)", "0", "360", 1), 1.5 * Pi, 8},
        {"cardioid, pole dropped", Curve("1+COS(W)", "0", "360", 0.1), 1.5 * Pi, 8},
        {"four-petal rose mirrored", Curve("COS(2*W)", "0", "360", 1, NegativeRadii::Mirror), Pi / 2, None},
        {"four-petal rose mirrored", Curve("COS(2*W)", "0", "360", 0.1, NegativeRadii::Mirror), Pi / 2, None},
        {"Archimedean spiral, one turn", Curve("W", "0", "360", 1), 4 * Pi * Pi * Pi / 3, None},
        {"Archimedean spiral, one turn", Curve("W", "0", "360", 0.1), 4 * Pi * Pi * Pi / 3, None},
        // From the pole: the length of one turn is (2 pi sqrt(1 + 4 pi^2) + asinh 2 pi) / 2.
        {"Archimedean spiral from the pole", Curve("W", "0", "360", 1, NegativeRadii::Mirror), 4 * Pi * Pi * Pi / 3,
         (2 * Pi * std::sqrt(1 + 4 * Pi * Pi) + std::asinh(2 * Pi)) / 2},
        {"Archimedean spiral from the pole", Curve("W", "0", "360", 0.1, NegativeRadii::Mirror), 4 * Pi * Pi * Pi / 3,
         (2 * Pi * std::sqrt(1 + 4 * Pi * Pi) + std::asinh(2 * Pi)) / 2},
        {"lemniscate, one loop", Curve("3*SQRT(2*COS(2*W))", "-45", "45", 1), LemniscateA * LemniscateA / 2,
         Lemniscate * LemniscateA},
        {"lemniscate, one loop", Curve("3*SQRT(2*COS(2*W))", "-45", "45", 0.1), LemniscateA * LemniscateA / 2,
         Lemniscate * LemniscateA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.input.step));
        const double tolerance = c.input.step < 1 ? 1e-6 : 1e-4;
        const CurveMeasures m = Measure(c.input);
        ExpectRelative(m.area, c.area, tolerance, "area");
        ExpectRelative(m.length, c.length, tolerance, "length");
    }
}

TEST(MeasureTest, SamplesAreCountedAsDrawnRejectedOrFaulted)
{
    const struct {
        const char* name;
        PlotRunInput input;
        std::int64_t drawn, rejected, faulted;
        std::uint8_t firstFaultCode;
        double firstFaultDegrees;
        std::int64_t stretches;
    } cases[] = {
        {"spiral: R = 0 at W = 0 is rejected", Curve("W", "0", "360", 1), 360, 1, 0, 0, 0, 1},
        {"R <= 0 up to W = 57", Curve("W-1", "0", "360", 1), 303, 58, 0, 0, 0, 1},
        {"R above 10 from W = 573", Curve("W", "0", "720", 1), 572, 149, 0, 0, 0, 1},
        {"square root of a negative cosine faults", Curve("SQRT(COS(W))", "0", "360", 1), 181, 0, 180, 2, 91, 2},
        {"mirrored: R = 0 and negative R are drawn", Curve("W-1", "0", "360", 1, NegativeRadii::Mirror), 361, 0, 0, 0,
         0, 1},
        {"a syntax error faults every sample", Curve("SIN(", "0", "10", 1), 0, 0, 11, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurveMeasures m = Measure(c.input);
        EXPECT_EQ(m.samples, c.drawn + c.rejected + c.faulted);
        EXPECT_EQ(m.drawn, c.drawn);
        EXPECT_EQ(m.rejected, c.rejected);
        EXPECT_EQ(m.faulted, c.faulted);
        EXPECT_EQ(m.firstFaultCode, c.firstFaultCode);
        EXPECT_EQ(m.firstFaultDegrees, c.firstFaultDegrees);
        EXPECT_EQ(m.stretches, c.stretches);
    }
}

TEST(MeasureTest, ExtremesNameTheirAngle)
{
    const struct {
        const char* name;
        PlotRunInput input;
        double maxRadius, maxDegrees, minRadius, minDegrees;
    } cases[] = {
        {"cardioid", Curve("1+COS(W)", "0", "360", 1), 2, 0, 1 - std::cos(Pi / 180), 179},
        {"shifted circle", Curve("2+SIN(W)", "0", "360", 1), 3, 90, 1, 270},
        {"mirrored: the least R is negative", Curve("COS(W)", "0", "360", 0.5, NegativeRadii::Mirror), 1, 0, -1, 180},
        {"P is the run's", Curve("P*W", "0", "90", 1), Pi, 90, 2 * Pi / 180, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlotRunInput input = c.input;
        input.param = "2";
        const CurveMeasures m = Measure(input);
        EXPECT_NEAR(m.maxRadius, c.maxRadius, 1e-12);
        EXPECT_EQ(m.maxDegrees, c.maxDegrees);
        EXPECT_NEAR(m.minRadius, c.minRadius, 1e-12);
        EXPECT_EQ(m.minDegrees, c.minDegrees);
    }
}

TEST(MeasureTest, ClosesWhenFirstAndLastPointShareAPixel)
{
    const struct {
        const char* name;
        PlotRunInput input;
        bool closes;
    } cases[] = {
        {"circle, full turn", Curve("1", "0", "360", 1), true},
        {"circle, half turn", Curve("1", "0", "180", 1), false},
        {"cardioid", Curve("1+COS(W)", "0", "360", 0.2), true},
        {"spiral", Curve("W", "0", "360", 1), false},
        // Skipped, its ends are the samples next to the pole, 17 pixels apart; mirrored, the pole.
        {"clover leaf", Curve("2*SIN(2*W)", "0", "180", 1), false},
        {"clover leaf mirrored", Curve("2*SIN(2*W)", "0", "180", 1, NegativeRadii::Mirror), true},
        {"nothing drawn", Curve("0", "0", "360", 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Measure(c.input).closes, c.closes);
    }
}

TEST(MeasureTest, FaultEndsTheNumbersWhereItStruck)
{
    // GAMMA's 1/x overflows for x = 1e-310, which ">" (the larger) picks once W reaches 4 radians:
    // W = 0 .. 229 degrees are measured, W = 230 ends the run.
    PlotRunInput input = Curve("1+0*GAMMA((1", "0", "360", 1);
    for (int i = 0; i < 31; ++i)
        input.formula += "/10000000000";
    input.formula += ")>(4-W))";
    const CurveMeasuring measuring = MeasurePlotRun(input);
    EXPECT_EQ(measuring.fault, "Floating point overflow");
    EXPECT_EQ(measuring.measures.samples, 230);
    EXPECT_EQ(measuring.measures.drawn, 230);
    EXPECT_NEAR(measuring.measures.area, 229 * Pi / 360, 1e-12);
}

TEST(MeasureTest, MeasuringLeavesThisThreadsParameterAlone)
{
    ParamP = 7.5;
    ParamQ = 0.25;
    PlotRunInput input = Curve("P", "0", "360", 1);
    input.param = "1.5";
    EXPECT_EQ(MeasurePlotRun(input).measures.param, 1.5);
    EXPECT_EQ(ParamP, 7.5);
    EXPECT_EQ(ParamQ, 0.25);
}

// The enclosed area counts each point once, the swept one (1/2 the integral of R^2 dW) once for
// every pass round it. The enclosed area is that of the polygon inscribed at the samples: at a step
// of h radians it falls short by about h^2 (1 + 3 n^2) / 6 of a rose of n-fold symmetry (h^2 / 6 on
// a circle), so 10 h^2 holds every row with room, 3e-5 at 0.1 degree.
TEST(MeasureTest, EnclosedAreaCountsEachPointOnce)
{
    const double Sqrt3 = std::sqrt(3.0);
    const struct {
        const char* name;
        PlotRunInput input;
        double enclosed;
        double swept;
    } cases[] = {
        {"circle", Curve("1", "0", "360", 0.1), Pi, Pi},
        {"circle twice round", Curve("1", "0", "720", 0.1), Pi, 2 * Pi},
        {"circle through the pole, mirrored twice round", Curve("2*COS(W)", "0", "360", 0.1, NegativeRadii::Mirror), Pi,
         2 * Pi},
        {"three-petal rose mirrored over a full turn", Curve("SIN(3*W)", "0", "360", 0.1, NegativeRadii::Mirror),
         Pi / 4, Pi / 2},
        {"three-petal rose mirrored over a half turn", Curve("SIN(3*W)", "0", "180", 0.1, NegativeRadii::Mirror),
         Pi / 4, Pi / 4},
        {"three-petal rose skipped", Curve("SIN(3*W)", "0", "360", 0.1), Pi / 4, Pi / 4},
        {"four-petal rose skipped: two petals", Curve("2*SIN(2*W)", "0", "360", 0.1), Pi, Pi},
        {"four-petal rose mirrored", Curve("2*SIN(2*W)", "0", "360", 0.1, NegativeRadii::Mirror), 2 * Pi, 2 * Pi},
        {"four-petal rose mirrored", Curve("2*SIN(2*W)", "0", "360", 1, NegativeRadii::Mirror), 2 * Pi, 2 * Pi},
        // The inner loop (pi - 3 sqrt 3 / 2) lies inside the outer one (2 pi + 3 sqrt 3 / 2).
        {"limacon with its inner loop", Curve("1+2*COS(W)", "0", "360", 0.1, NegativeRadii::Mirror),
         2 * Pi + 1.5 * Sqrt3, 3 * Pi},
        {"limacon, inner loop skipped", Curve("1+2*COS(W)", "0", "360", 0.1), 2 * Pi + 1.5 * Sqrt3,
         2 * Pi + 1.5 * Sqrt3},
        {"limacon with its inner loop", Curve("1+2*COS(W)", "0", "360", 1, NegativeRadii::Mirror), 2 * Pi + 1.5 * Sqrt3,
         3 * Pi},
        // R = W/2 over three turns: inside the last turn, 1/2 the integral from 4 pi to 6 pi.
        {"spiral of three turns", Curve("W/2", "0", "1080", 0.1), 19 * Pi * Pi * Pi / 3, 9 * Pi * Pi * Pi},
        {"spiral of three turns", Curve("W/2", "0", "1080", 1), 19 * Pi * Pi * Pi / 3, 9 * Pi * Pi * Pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.input.step));
        const double h = c.input.step * Pi / 180;
        const double tolerance = 10 * h * h;
        const CurveMeasures m = Measure(c.input);
        ExpectRelative(m.enclosedArea, c.enclosed, tolerance, "enclosed area");
        ExpectRelative(m.area, c.swept, tolerance, "swept area");
    }
}

TEST(MeasureTest, EnclosedAreaOfNothingDrawnIsNothing)
{
    const PlotRunInput cases[] = {
        Curve("0", "0", "360", 1), Curve("0", "0", "360", 1, NegativeRadii::Mirror), Curve("SIN(", "0", "10", 1),
        Curve("1", "0", "0", 1), // a single point
    };
    for (const auto& input : cases) {
        SCOPED_TRACE(input.formula + " " + input.upper);
        EXPECT_EQ(Measure(input).enclosedArea, 0.0);
    }
}

} // namespace
