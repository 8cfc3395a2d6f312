// The animation model: one tick with each loop mode, the backward step, and the P values of one
// pass that the saved animation shows.
#include "animation/animation.h"
#include "plotting/formatreal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One row holds the P, direction and step passed in, the text the tick should show, and the
// direction, finished and restarted flags expected after it.
struct TickCase {
    const char* name;
    AnimationMode mode;
    double p;
    bool ascending;
    double step;
    const char* text;
    bool ascendingAfter;
    bool finished;
    bool restarted;
};

// Checks only the text and flags; the numeric P is checked in DefaultTickIsTheOriginalArithmetic.
void ExpectTick(const TickCase& c, const AnimationTick& tick)
{
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tick.text, c.text);
    EXPECT_EQ(tick.ascending, c.ascendingAfter);
    EXPECT_EQ(tick.finished, c.finished);
    EXPECT_EQ(tick.restarted, c.restarted);
}

// Default settings with only the mode changed, so the cases run on the default range -10..10.
AnimationSettings WithMode(AnimationMode mode)
{
    AnimationSettings settings;
    settings.mode = mode;
    return settings;
}

constexpr AnimationMode Bounce = AnimationMode::Bounce;
constexpr AnimationMode Restart = AnimationMode::Restart;
constexpr AnimationMode Once = AnimationMode::Once;

// Bounce mode on the default range: P moves by the step in the direction of ascending, and a
// negative step reverses it. A value past either end is set to that end and flips the direction,
// so 9.99 + 0.02 = 10.01 becomes 10, now falling. The text shows at most two decimals, with
// trailing zeros dropped.
TEST(AnimationTest, DefaultTickStepsClampsAndTurns)
{
    // 0.017 - 0.02 = -0.003 shows as 0 at two decimals, not -0. Also, 2*PI + 0.02 = 6.3032 shows
    // as 6.3.
    const TickCase cases[] = {
        {"rising by the step", Bounce, 1, true, 0.02, "1.02", true, false, false},
        {"trailing zero dropped", Bounce, 1.08, true, 0.02, "1.1", true, false, false},
        {"whole number", Bounce, 1.98, true, 0.02, "2", true, false, false},
        {"clamped at 10 and turned", Bounce, 9.99, true, 0.02, "10", false, false, false},
        {"falling from 10", Bounce, 10, false, 0.02, "9.98", false, false, false},
        {"clamped at -10 and turned", Bounce, -9.99, false, 0.02, "-10", true, false, false},
        {"minus zero shown as 0", Bounce, 0.017, true, -0.02, "0", true, false, false},
        {"negative step falls while rising", Bounce, 1, true, -0.02, "0.98", true, false, false},
        {"negative step turns at -10", Bounce, -9.99, true, -0.02, "-10", false, false, false},
        {"step 0 holds P", Bounce, 3.5, true, 0, "3.5", true, false, false},
        {"2*PI to hundredths", Bounce, 6.283185307179586, true, 0.02, "6.3", true, false, false},
        {"from far outside", Bounce, 50, true, 0.02, "10", false, false, false},
    };
    for (const TickCase& c : cases)
        ExpectTick(c, AnimationStep(c.p, c.ascending, c.step, AnimationSettings()));
}

// The tick of the window's original animation, step by step, for any P and step width.
TEST(AnimationTest, DefaultTickIsTheOriginalArithmetic)
{
    // The P values include both ends, values one step inside them, and ±1e300, where adding the
    // step changes nothing and only the clamp decides.
    for (const double p : {-10.0, -9.99, -0.01, 0.0, 0.005, 1.0, 9.97, 9.98, 10.0, 1e300, -1e300}) {
        for (const double step : {-0.2, -0.03, -0.02, 0.0, 0.01, 0.02, 0.17, 0.2}) {
            for (const bool ascending : {false, true}) {
                // The step is widened to long double and the sum rounded to double once, which is
                // the arithmetic the tick is expected to match bit for bit.
                const long double wide = step;
                double expected = static_cast<double>(ascending ? wide + p : p - wide);
                bool turned = ascending;
                // The upper end is checked first, and each end that is crossed flips the direction
                // once.
                if (expected > 10) {
                    expected = 10;
                    turned = !turned;
                }
                if (!(expected >= -10)) {
                    expected = -10;
                    turned = !turned;
                }
                const AnimationTick tick = AnimationStep(p, ascending, wide, AnimationSettings());
                EXPECT_EQ(tick.p, expected) << p << " " << step;
                EXPECT_EQ(tick.ascending, turned);
                EXPECT_EQ(tick.text, FormatReal(1, 2, expected));
            }
        }
    }
}

// Restart shows the end when it is reached. The next tick from that end jumps to the other end
// with restarted set and the direction kept. Once sets finished on any tick that reaches or is
// clamped to the end it moves toward.
TEST(AnimationTest, LoopModesAtTheEnds)
{
    const TickCase cases[] = {
        {"restart: the end is shown first", Restart, 9.99, true, 0.02, "10", true, false, false},
        {"restart: from the end to the start", Restart, 10, true, 0.02, "-10", true, false, true},
        {"restart: falling from the lower end", Restart, -10, true, -0.02, "10", true, false, true},
        {"restart: falling to the lower end", Restart, -9.99, false, 0.02, "-10", false, false, false},
        {"restart: inside the range", Restart, 0, true, 0.02, "0.02", true, false, false},
        {"once: the end finishes", Once, 9.99, true, 0.02, "10", true, true, false},
        {"once: landing on the end finishes", Once, 9.98, true, 0.02, "10", true, true, false},
        {"once: inside the range", Once, 9.5, true, 0.02, "9.52", true, false, false},
        {"once: falling to the lower end", Once, -9.99, true, -0.02, "-10", true, true, false},
        {"once: rising from the lower end", Once, -10, true, 0.02, "-9.98", true, false, false},
    };
    for (const TickCase& c : cases)
        ExpectTick(c, AnimationStep(c.p, c.ascending, c.step, WithMode(c.mode)));
}

// Step back moves P by the step against the direction, clamping and turning at the ends like a
// forward tick. Restart going back from -10 jumps to 10.
TEST(AnimationTest, StepBackIsTheStepAgainstTheDirection)
{
    const TickCase cases[] = {
        {"back while rising", Bounce, 1, true, 0.02, "0.98", true, false, false},
        {"back while falling", Bounce, 1, false, 0.02, "1.02", false, false, false},
        {"back into the lower end turns", Bounce, -9.99, true, 0.02, "-10", false, false, false},
        {"back into the upper end turns", Bounce, 9.99, false, 0.02, "10", true, false, false},
        {"back with a negative step", Bounce, 1, true, -0.02, "1.02", true, false, false},
        {"restart backwards from the lower end", Restart, -10, true, 0.02, "10", true, false, true},
    };
    for (const TickCase& c : cases)
        ExpectTick(c, AnimationStepBack(c.p, c.ascending, c.step, WithMode(c.mode)));
}

using FrameTexts = std::vector<std::string>;

FrameTexts Texts(const AnimationPass& pass)
{
    FrameTexts texts;
    for (const double p : pass.params)
        texts.push_back(FormatReal(1, 2, p));
    return texts;
}

// Mode plus a P range; the other settings stay at their defaults.
AnimationSettings Range(double from, double to, AnimationMode mode)
{
    AnimationSettings settings = WithMode(mode);
    settings.pFrom = from;
    settings.pTo = to;
    return settings;
}

// Each pass runs AnimationPassParams with a limit of 1000 frames and compares the P values as
// text. A once or restart pass stops at its end, clamping an overshoot: 0.2 + 0.1 past 0.25 gives
// 0.25. The expected bounce passes end just before a P and direction already in the pass would
// recur.
TEST(AnimationTest, PassOfEachMode)
{
    const struct {
        const char* name;
        AnimationSettings settings;
        double start;
        bool ascending;
        double step;
        FrameTexts texts;
    } cases[] = {
        {"once", Range(0, 0.5, Once), 0, true, 0.1, {"0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
        {"once from the shown P", Range(0, 0.5, Once), 0.25, true, 0.1, {"0.25", "0.35", "0.45", "0.5"}},
        {"once at the end already", Range(0, 0.5, Once), 0.5, true, 0.1, {"0.5"}},
        {"restart", Range(0, 0.3, Restart), 0, true, 0.1, {"0", "0.1", "0.2", "0.3"}},
        {"restart held at the end first", Range(0, 0.25, Restart), 0, true, 0.1, {"0", "0.1", "0.2", "0.25"}},
        // 0.2 + 0.1 passes 0.3 and is held there; 0.1 - 0.1 lands on 0, which is then held and turned.
        {"bounce: a whole cycle", Range(0, 0.3, Bounce), 0, true, 0.1, {"0", "0.1", "0.2", "0.3", "0.2", "0.1", "0"}},
        {"bounce from the middle",
         Range(0, 0.3, Bounce),
         0.1,
         true,
         0.1,
         {"0.1", "0.2", "0.3", "0.2", "0.1", "0", "0"}},
        {"bounce falling first", Range(0, 0.3, Bounce), 0.2, false, 0.1, {"0.2", "0.1", "0", "0", "0.1", "0.2", "0.3"}},
        {"bounce with a negative step",
         Range(0, 0.3, Bounce),
         0,
         true,
         -0.1,
         {"0", "0", "0.1", "0.2", "0.3", "0.2", "0.1"}},
        {"bounce off the grid of steps",
         Range(0, 0.25, Bounce),
         0,
         true,
         0.1,
         {"0", "0.1", "0.2", "0.25", "0.15", "0.05"}},
        {"bounce from outside the range",
         Range(0, 0.3, Bounce),
         5,
         true,
         0.1,
         {"5", "0.3", "0.2", "0.1", "0", "0", "0.1", "0.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimationPass pass = AnimationPassParams(c.start, c.ascending, c.step, c.settings, 1000);
        EXPECT_EQ(pass.problem, AnimationPassProblem::None);
        EXPECT_EQ(Texts(pass), c.texts);
    }
}

// The default animation: P = -10 to 10 by 0.02 and back, each end shown twice (reached exactly,
// then held and turned), 2002 frames.
TEST(AnimationTest, DefaultBouncePassTurnsAtTen)
{
    // A limit of 100000 frames lies far above the pass length, so TooManyFrames cannot cut it
    // short.
    const AnimationPass pass = AnimationPassParams(-10, true, 0.02, AnimationSettings(), 100000);
    const FrameTexts texts = Texts(pass);
    // 1001 frames rise from -10 to 10, then 10 is shown again, held and turned. Then 1000 frames
    // fall from 9.98 to -10, for 2002 in all.
    ASSERT_EQ(texts.size(), 2002u);
    EXPECT_EQ(FrameTexts(texts.begin(), texts.begin() + 3), (FrameTexts{"-10", "-9.98", "-9.96"}));
    EXPECT_EQ(FrameTexts(texts.begin() + 999, texts.begin() + 1004), (FrameTexts{"9.98", "10", "10", "9.98", "9.96"}));
    EXPECT_EQ(FrameTexts(texts.end() - 3, texts.end()), (FrameTexts{"-9.96", "-9.98", "-10"}));
}

TEST(AnimationTest, PassProblems)
{
    // A step of 0 never moves P, so the pass is refused as NoStep. A limit of 100 frames against
    // the 2002 of the default pass gives TooManyFrames with no P values at all.
    EXPECT_EQ(AnimationPassParams(0, true, 0, AnimationSettings(), 1000).problem, AnimationPassProblem::NoStep);
    const AnimationPass tooLong = AnimationPassParams(0, true, 0.02, AnimationSettings(), 100);
    EXPECT_EQ(tooLong.problem, AnimationPassProblem::TooManyFrames);
    EXPECT_TRUE(tooLong.params.empty());
}

// AnimationPassStart gives where a saved pass begins, and AnimationRunStart where the clock goes
// on from. They differ only for Restart, whose pass starts at the end its direction leaves from
// while the clock keeps the shown P. Once at or beyond the end it moves toward starts both over
// from the other end.
TEST(AnimationTest, PassStartOfEachMode)
{
    const struct {
        const char* name;
        double shown;
        bool ascending;
        double step;
        AnimationMode mode;
        double pass;  // where a saved pass starts
        double clock; // where a start of the clock goes on from
    } cases[] = {
        {"bounce from the shown P", 3, true, 0.02, Bounce, 3, 3},
        {"bounce at the end", 10, true, 0.02, Bounce, 10, 10},
        {"once from the shown P", 3, true, 0.02, Once, 3, 3},
        {"once at the end it rises to: from P von", 10, true, 0.02, Once, -10, -10},
        {"once beyond the end: from P von", 12, true, 0.02, Once, -10, -10},
        {"once at the start while rising", -10, true, 0.02, Once, -10, -10},
        {"once at the start it falls to: from P bis", -10, false, 0.02, Once, 10, 10},
        {"once falling by a negative step", 10, true, -0.02, Once, 10, 10},
        {"once rising by a negative step at the end", 10, false, -0.02, Once, -10, -10},
        {"restart rising", 3, true, 0.02, Restart, -10, 3},
        {"restart by a negative step", 3, true, -0.02, Restart, 10, 3},
        {"restart falling", 3, false, 0.02, Restart, 10, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnimationPassStart(c.shown, c.ascending, c.step, WithMode(c.mode)), c.pass) << c.name;
        EXPECT_EQ(AnimationRunStart(c.shown, c.ascending, c.step, WithMode(c.mode)), c.clock) << c.name;
    }
    // From the end "Einmal" now gives a whole pass, not the one frame of the end.
    const double start = AnimationPassStart(10, true, 0.5, WithMode(Once));
    // From -10 by 0.5 up to 10 is 40 steps, so 41 frames.
    EXPECT_EQ(AnimationPassParams(start, true, 0.5, WithMode(Once), 1000).params.size(), 41u);
}

// P outside the range: the pass starts where the animation's first tick takes P, with the
// direction that tick leaves, so that no frame shows a P the range leaves out.
TEST(AnimationTest, PassFromOutsideTheRangeStartsWhereTheFirstTickGoes)
{
    // A shown P that is not a number makes bounce start from P von, 0, falling.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double shown;
        bool ascending;
        AnimationMode mode;
        double start;
        bool startAscending;
    } cases[] = {
        {"bounce above, rising: turns at P bis", 4.36, true, Bounce, 3, false},
        {"bounce above, falling: held at P bis, turned", 4.36, false, Bounce, 3, true},
        {"bounce below, rising: held at P von, turned", -1, true, Bounce, 0, false},
        {"bounce inside: the shown P", 1.5, true, Bounce, 1.5, true},
        {"bounce at the end: the shown P", 3, true, Bounce, 3, true},
        {"bounce, P not a number: P von", NaN, true, Bounce, 0, false},
        {"restart above: P von", 4.36, true, Restart, 0, true},
        {"once above, rising: P von, as the clock starts", 4.36, true, Once, 0, true},
        {"once above, falling: P bis", 4.36, false, Once, 3, false},
        {"once below, rising: P von", -1, true, Once, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationSettings settings = WithMode(c.mode);
        // The range 0..3 lets shown values such as 4.36 and -1 lie outside it.
        settings.pFrom = 0;
        settings.pTo = 3;
        const AnimationPassBegin begin = AnimationPassBeginning(c.shown, c.ascending, 0.1L, settings);
        EXPECT_EQ(begin.p, c.start);
        EXPECT_EQ(begin.ascending, c.startAscending);
        // The pass from that beginning must open with the same P and keep every frame inside 0..3.
        const AnimationPass pass = AnimationPassParams(begin.p, begin.ascending, 0.1L, settings, 1000);
        ASSERT_FALSE(pass.params.empty());
        EXPECT_EQ(pass.params.front(), c.start);
        for (const double p : pass.params)
            EXPECT_TRUE(AnimationParamInRange(p, settings)) << p;
    }
}

// A curve depends on P when a P appears in its formula or either bound, or when it calls a user
// function. PI and PHI contain a P but count as constants.
TEST(AnimationTest, CurveDependsOnParamWhenAFieldReadsIt)
{
    const struct {
        const char* formula;
        const char* lower;
        const char* upper;
        bool depends;
    } cases[] = {
        {"W", "0", "360", false},
        {"3*COS(5*W)", "0", "360", false},
        {"PI*SIN(W)+PHI", "0", "360", false},
        {"EXP(W/4)", "0", "360", false},
        {"P*SIN(W)", "0", "360", true},
        {"SIN(W+P)", "0", "360", true},
        {"SIN(W)", "0", "P*360", true},
        {"SIN(W)", "-P", "360", true},
        {"F1(W)", "0", "360", true}, // a user function's text may read P
        {"SIN(W);P", "0", "360", true},
    };
    for (const auto& c : cases) {
        CurveFields fields;
        fields.formula = c.formula;
        fields.lower = c.lower;
        fields.upper = c.upper;
        EXPECT_EQ(CurveDependsOnParam(fields), c.depends) << c.formula << " from " << c.lower << " to " << c.upper;
    }
}

// Valid settings need finite ends with from below to and an interval of 10 to 10000 ms inclusive.
// An equal, reversed, infinite or NaN range is refused.
TEST(AnimationTest, SettingsValid)
{
    const struct {
        const char* name;
        double from;
        double to;
        int interval;
        bool valid;
    } cases[] = {
        {"defaults", -10, 10, 50, true},
        {"shortest interval", -10, 10, 10, true},
        {"interval too short", -10, 10, 9, false},
        {"longest interval", -10, 10, 10000, true},
        {"interval too long", -10, 10, 10001, false},
        {"empty range", 1, 1, 50, false},
        {"reversed range", 2, 1, 50, false},
        {"infinite end", -10, INFINITY, 50, false},
        {"not a number", NAN, 10, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationSettings settings;
        settings.pFrom = c.from;
        settings.pTo = c.to;
        settings.intervalMs = c.interval;
        EXPECT_EQ(AnimationSettingsValid(settings), c.valid);
    }
}

} // namespace
