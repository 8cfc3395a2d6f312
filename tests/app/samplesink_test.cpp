// The sinks of a curve's samples: every sink sees every sample once, in series between two
// reports, up to the sample before a fault; the tally, the fit and the kept samples count what
// they are handed; one translation of a formula serves every P.
#include "formula/fktint.h"
#include "plotting/curvesampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Quiet NaN stands for a radius with no value, here in a sample that is not drawn.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One sample copied out of a series, so that samples from different calls and different sinks can
// be compared field by field.
struct Seen {
    std::int64_t index;
    double degrees;
    double radius;
    std::uint8_t code;
    bool drawn;
};

// Every sample handed to it, and where each series began.
struct Recorder final : SampleSink {
    // Samples in the order they arrived. A sample's index is the series start plus its offset
    // within the series.
    std::vector<Seen> samples;
    // The start index of each series taken, in order. Gaps or overlaps between series show up
    // here.
    std::vector<std::int64_t> starts;
    void Take(const SampleSeries& series) override
    {
        starts.push_back(series.start);
        for (std::size_t i = 0; i < series.count; ++i)
            samples.push_back(
                {series.start + std::int64_t(i), series.degrees[i], series.radii[i], series.codes[i], series.drawn[i]});
    }
};

// X of the sample at index degrees, as the sampling computes it.
double Radians(std::int64_t index)
{
    // The product is formed in long double and narrowed only at the end. Radii are compared with
    // EXPECT_EQ, so the X handed to EvalFormula must match the sampling's X bit for bit.
    return static_cast<double>(SampleDegrees(index, 1) * 3.141592653589793238462643383279502884L / 180);
}

bool SameBits(double a, double b)
{
    // Compares bits, not values: == would call a NaN radius unequal to itself and would call +0
    // and -0 equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSame(const std::vector<Seen>& a, const std::vector<Seen>& b, const std::string& what)
{
    // ASSERT rather than EXPECT, because the loop below indexes b with a's indices.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].index, b[i].index) << what;
        EXPECT_TRUE(SameBits(a[i].degrees, b[i].degrees)) << what << " at " << a[i].index;
        EXPECT_TRUE(SameBits(a[i].radius, b[i].radius)) << what << " at " << a[i].index;
        EXPECT_EQ(a[i].code, b[i].code) << what << " at " << a[i].index;
        EXPECT_EQ(a[i].drawn, b[i].drawn) << what << " at " << a[i].index;
    }
}

TEST(SampleSinkTest, EverySinkSeesEverySampleOnceInSeries)
{
    // R = W / 50 in degrees: -0.4 .. 14 over -20 .. 700 degrees.
    const SamplingFormula formula("X*180/PI/50");
    struct Row {
        NegativeRadii negative;
        std::int64_t index;
        bool drawn;
    };
    // Degree 499 gives radius 9.98 and degree 501 gives 10.02. Under Skip, a negative or zero
    // radius is expected undrawn; under Mirror it is drawn. Past 500 degrees neither mode draws.
    const Row rows[] = {
        {NegativeRadii::Skip, -20, false},   {NegativeRadii::Mirror, -20, true}, {NegativeRadii::Skip, 0, false},
        {NegativeRadii::Mirror, 0, true},    {NegativeRadii::Skip, 1, true},     {NegativeRadii::Skip, 499, true},
        {NegativeRadii::Mirror, 501, false}, {NegativeRadii::Skip, 700, false},
    };
    for (const Row& row : rows) {
        Recorder a;
        Recorder b;
        // The null entry in the middle must not stop b from receiving every sample.
        SampleSinks sinks{&a, nullptr, &b};
        // P is global; fixing it keeps the run independent of earlier tests.
        ParamP = 0;
        DrawCurve(formula, {-20, 700, 1, row.negative}, sinks);
        // The first two series hold 256 samples each and the last holds 209 (492..700): 256 + 256
        // + 209 = 721.
        EXPECT_EQ(a.starts, (std::vector<std::int64_t>{-20, 236, 492}));
        ASSERT_EQ(a.samples.size(), 721u);
        ExpectSame(a.samples, b.samples, "second sink");
        // The first sample is degree -20, so degree d sits at position d + 20. For example, 499
        // sits at 519.
        const Seen& seen = a.samples[std::size_t(row.index + 20)];
        EXPECT_EQ(seen.index, row.index);
        EXPECT_EQ(seen.degrees, double(row.index));
        EXPECT_EQ(seen.radius, EvalFormula(formula.text, Radians(row.index)));
        EXPECT_EQ(seen.code, 0);
        EXPECT_EQ(seen.drawn, row.drawn) << row.index;
    }
}

// The fault boundary is found by evaluating the formula directly, so the test does not hard-code
// it.
TEST(SampleSinkTest, AFaultLeavesTheSinksWithTheSamplesBeforeIt)
{
    // GAMMA of (1000 - 10 W) * 1e-310 overflows from about W = 99 degrees on.
    std::string tiny = "GAMMA((1000-X*1800/PI)";
    // Thirty-one divisions by 1e10 scale the argument by 1e-310, below the smallest normal double.
    for (int i = 0; i < 31; ++i)
        tiny += "/10000000000";
    const SamplingFormula formula(tiny + ")");
    Recorder seen;
    ParamP = 0;
    // The fault must propagate out of DrawCurve rather than be swallowed.
    EXPECT_THROW(DrawCurve(formula, {-300, 360, 1, NegativeRadii::Skip}, seen), ArithmeticFault);
    std::int64_t faultAt = -300;
    for (;; ++faultAt) {
        try {
            EvalFormula(formula.text, Radians(faultAt));
        } catch (const ArithmeticFault&) {
            break;
        }
    }
    // Past -44 means the first 256-sample series was delivered whole and the fault came inside the
    // second.
    EXPECT_GT(faultAt, -300 + 256); // in the second series
    // Indices -300 through faultAt-1 make faultAt+300 samples: everything before the fault and
    // nothing after it.
    ASSERT_EQ(seen.samples.size(), std::size_t(faultAt + 300));
    EXPECT_EQ(seen.samples.back().index, faultAt - 1);
    EXPECT_EQ(seen.samples.back().radius, EvalFormula(formula.text, Radians(faultAt - 1)));
    // The re-evaluation just above leaves the global FormulaError holding the code for this same
    // X.
    EXPECT_EQ(seen.samples.back().code, FormulaError);
}

TEST(SampleSinkTest, MoreSinksThanTheFanOutHoldsAreRefusedNotDropped)
{
    Recorder a, b, c, d, e, f, g;
    // Six sinks plus a null entry are accepted. Seven sinks throw at construction instead of one
    // being lost silently.
    EXPECT_NO_THROW((SampleSinks{&a, &b, &c, nullptr, &d, &e, &f}));
    EXPECT_THROW((SampleSinks{&a, &b, &c, &d, &e, &f, &g}), std::length_error);
}

TEST(SampleSinkTest, TallyAndFitCountWhatWasDrawn)
{
    struct Row {
        const char* behaviour;
        std::vector<double> radii;
        std::vector<std::uint8_t> codes;
        std::vector<bool> drawn;
        std::int64_t count;
        double smallest;
        double largest;
        std::uint8_t rejectCode;
        double rejectDegrees;
    };
    // Radii are compared by size, so -3 counts as 3. The reject is the first sample with a
    // non-zero code, at its degrees. With no drawn sample the smallest stays 0.
    const Row rows[] = {
        {"nothing drawn", {NaN, 20}, {2, 0}, {false, false}, 0, 0, 0, 2, 10},
        {"sizes of mirrored radii", {-3, 0.5, 2}, {0, 0, 0}, {true, true, true}, 3, 0.5, 3, 0, 0},
        {"the first code counts", {1, 0, 0, 1}, {0, 0, 3, 2}, {true, false, false, false}, 1, 1, 1, 3, 12},
        {"no code, no reject", {-1, 4}, {0, 0}, {false, true}, 1, 4, 4, 0, 0},
    };
    for (const Row& row : rows) {
        std::vector<double> degrees;
        for (std::size_t i = 0; i < row.radii.size(); ++i)
            degrees.push_back(10.0 + double(i));
        // std::vector<bool> offers no data() pointer, so the flags are copied into a plain bool
        // array.
        const std::unique_ptr<bool[]> drawn(new bool[row.drawn.size()]);
        for (std::size_t i = 0; i < row.drawn.size(); ++i)
            drawn[i] = row.drawn[i];
        CurveTally tally;
        LargestDrawn fit;
        SampleSinks sinks{&tally, &fit};
        sinks.Take({0, row.radii.size(), degrees.data(), row.radii.data(), row.codes.data(), drawn.get()});
        EXPECT_EQ(tally.drawn, row.count) << row.behaviour;
        EXPECT_EQ(tally.smallestDrawn, row.smallest) << row.behaviour;
        EXPECT_EQ(fit.radius, row.largest) << row.behaviour;
        EXPECT_EQ(tally.rejectCode, row.rejectCode) << row.behaviour;
        EXPECT_EQ(tally.rejectDegrees, row.rejectDegrees) << row.behaviour;
    }
}

TEST(SampleSinkTest, TheKeeperHoldsTheFirstSamplesOnly)
{
    CurveSamples kept;
    // The keeper must discard these stale radii when it is constructed.
    kept.radii.assign(5, 7.0); // a previous picture's
    // The range reaches 100 past MaxKeptSamples, so the cap, not the range, is what limits the
    // keeper.
    SampleKeeper keeper(kept, {-3, std::int64_t(MaxKeptSamples) + 100, 10, NegativeRadii::Skip});
    EXPECT_EQ(kept.firstIndex, -3);
    EXPECT_EQ(kept.perDegree, 10);
    EXPECT_TRUE(kept.radii.empty());
    const std::vector<double> degrees(256, 0.0);
    const std::vector<double> radii(256, 1.5);
    const std::vector<std::uint8_t> codes(256, 0);
    bool drawn[256];
    for (std::size_t i = 0; i < 256; ++i)
        drawn[i] = i % 2 == 0;
    // Each pass feeds 256 samples and the loop runs past MaxKeptSamples, so the keeper is offered
    // more than it may hold.
    for (std::size_t taken = 0; taken < MaxKeptSamples + 256; taken += 256)
        keeper.Take({std::int64_t(taken) - 3, 256, degrees.data(), radii.data(), codes.data(), drawn});
    ASSERT_EQ(kept.radii.size(), MaxKeptSamples);
    EXPECT_EQ(kept.radii[0], 1.5);
    // Odd positions are undrawn and are kept as NaN; drawn positions keep their radius.
    EXPECT_TRUE(std::isnan(kept.radii[1]));
    EXPECT_TRUE(std::isnan(kept.radii.back()));
}

// A family's curves share one translation of its formula: every P gives the samples that a
// translation of its own gives.
TEST(SampleSinkTest, OneTranslationServesEveryP)
{
    const char* formulas[] = {"P*X", "SIN(P*X)+P", "WURZEL(P-X)", "1/(P-1)+X", "P;P+X", "P^X-X^P"};
    const double params[] = {0.5, 1, 2.5, -1};
    for (const char* text : formulas) {
        const SamplingFormula shared(text);
        for (const double p : params) {
            Recorder once;
            Recorder own;
            ParamP = p;
            ParamQ = 1;
            DrawCurve(shared, {-40, 400, 2, NegativeRadii::Mirror}, once);
            // Captures P as the shared run left it, for comparison with the run that uses its own
            // translation.
            const double pAfterShared = ParamP;
            // Reset because the shared run may have left P changed.
            ParamP = p;
            DrawCurve(SamplingFormula(text), {-40, 400, 2, NegativeRadii::Mirror}, own);
            ExpectSame(once.samples, own.samples, std::string(text) + " at P = " + std::to_string(p));
            // The final P must also match bit for bit between the two translations.
            EXPECT_TRUE(SameBits(ParamP, pAfterShared)) << text;
        }
    }
}

} // namespace
