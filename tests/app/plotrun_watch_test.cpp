// The watch of a plotting run: how many points it drew and the interpreter's code of the first
// rejected sample, progress reports, abandoning, and the run's P, Q and picture kept safe from
// whatever the watch does meanwhile.
#include "formula/fktint.h"
#include "run_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PlotRunInput Range(const std::string& formula, const std::string& lower, const std::string& upper)
{
    PlotRunInput input;
    input.formula = formula;
    input.lower = lower;
    input.upper = upper;
    return input;
}

struct OutcomeCase {
    const char* formula;
    std::int64_t drawn;
    std::uint8_t rejectCode;
};

// W = 0..360 in radians up to 6.28: "W" is drawn from 1 degree on; 0 is rejected with code 0.
const OutcomeCase OutcomeCases[] = {
    {"W", 360, 0}, {"2", 361, 0},       {"1/0", 0, 2}, {"LN(0-1)", 0, 2}, {"FOO(W)", 0, 1},
    {"", 0, 1},    {"2**SIN(W)", 0, 1}, {"0-1", 0, 0}, {"11", 0, 0},
};

} // namespace

TEST(PlotRunWatchTest, CountsDrawnPointsAndTheFirstRejectCode)
{
    for (const OutcomeCase& row : OutcomeCases) {
        PlotRunWatch watch;
        RunPicture(Range(row.formula, "0", "360"), nullptr, nullptr, &watch);
        EXPECT_EQ(watch.drawnPoints, row.drawn) << row.formula;
        EXPECT_EQ(watch.rejectCode, row.rejectCode) << row.formula;
    }
}

TEST(PlotRunWatchTest, ReportsProgressEvery256Samples)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    PlotRunWatch watch;
    watch.progress = [&](std::int64_t done, std::int64_t total) {
        reports.emplace_back(done, total);
        return true;
    };
    RunPicture(Range("1", "0", "1000"), nullptr, nullptr, &watch);
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {{256, 1001}, {512, 1001}, {768, 1001}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(watch.drawnPoints, 1001);
}

TEST(PlotRunWatchTest, FalseAbandonsTheRun)
{
    int reports = 0;
    PlotRunWatch watch;
    watch.progress = [&](std::int64_t, std::int64_t) { return ++reports < 2; };
    EXPECT_THROW(RunPicture(Range("1", "-1000000000", "1000000000"), nullptr, nullptr, &watch), PlotRunAbandoned);
    EXPECT_EQ(reports, 2);
}

// The watch may run other work that writes P and Q: the run draws on with its own.
TEST(PlotRunWatchTest, TheRunKeepsItsPAndQ)
{
    const PlotRunInput input = Range("P*Q*SIN(W/3)+3", "0", "1080");
    PlotRunInput withP = input;
    withP.param = "2";
    const QImage undisturbed = RunPicture(withP);
    PlotRunWatch watch;
    watch.progress = [](std::int64_t, std::int64_t) {
        ParamP = 7;
        ParamQ = 5;
        return true;
    };
    EXPECT_EQ(RunPicture(withP, nullptr, nullptr, &watch), undisturbed);
}

// A run begun from the watch binds the plotting library anew: the outer run cannot draw on.
TEST(PlotRunWatchTest, ARunBegunMeanwhileAbandonsThisOne)
{
    PlotRunWatch watch;
    watch.progress = [](std::int64_t, std::int64_t) {
        RunPlotSvg(Range("W", "0", "360"));
        return true;
    };
    EXPECT_THROW(RunPicture(Range("1", "0", "1000"), nullptr, nullptr, &watch), PlotRunAbandoned);
}

TEST(PlotRunWatchTest, AnEmptyWatchChangesNothing)
{
    const PlotRunInput input = Range("2*SIN(2*W)", "0", "720");
    PlotRunWatch watch;
    EXPECT_EQ(RunPicture(input, nullptr, nullptr, &watch), RunPicture(input));
}
