// Samples drawn although their evaluation left code 2 or 4: the run counts them and notes where and
// why; with skipFaulted it rejects them like samples outside the accept rule.
#include "formula/notetext.h"
#include "plot/bitmap.h"
#include "plotting/measure.h"
#include "plotting/plotrun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Lines(const std::vector<FormulaNote>& notes)
{
    std::string lines;
    for (const FormulaNote& note : notes)
        lines += NoteLine(note, NoteLanguage::German) + "\n";
    return lines;
}

// COS(270°) of the double nearest 3/2 pi is -1.8e-16: the samples from 91° to 270° fault.
TEST(DrawnFaults, CountedAndNoted)
{
    struct Row {
        std::string formula;
        bool skip;
        std::int64_t drawn;
        std::int64_t drawnFaulted;
        std::string notes;
    };
    const std::vector<Row> rows = {
        {"1+SQRT(COS(W))", false, 361, 180,
         "bei W = 91° … 270° (180 Stellen): SQRT eines negativen Arguments – mit 0 weitergerechnet und gezeichnet "
         "(zuerst SQRT(-0.0174524))\n"},
        {"1+SQRT(COS(W))", true, 181, 0, "bei W = 91°: SQRT(-0.0174524): SQRT eines negativen Arguments (Code 2)\n"},
        // R <= 0 from 123° to 179°, R > 10 from 181° to 186°, and 1 + 1e10 at 180° is rejected too,
        // with its code: nothing drawn with a substitute value.
        {"1+1/(W-PI)", false, 297, 0, "bei W = 180°: 1 / 0: Division durch 0 (Code 2)\n"},
        // LN(0) only at W = 0, drawn as R = 2; R <= 0 from 1° to 7°.
        {"2+LN(W)", false, 354, 1, "bei W = 0°: LN von 0 oder negativer Zahl – mit 0 weitergerechnet und gezeichnet\n"},
        {"1+COS(W)/2", true, 361, 0, ""},
    };
    for (const Row& row : rows) {
        PlotRunInput input;
        input.formula = row.formula;
        input.skipFaulted = row.skip;
        PlotRunWatch watch;
        Bitmap bitmap;
        RunPlotInto(bitmap, input, nullptr, &watch);
        EXPECT_EQ(watch.drawnPoints, row.drawn) << row.formula << " " << row.skip;
        EXPECT_EQ(watch.drawnFaulted, row.drawnFaulted) << row.formula << " " << row.skip;
        EXPECT_EQ(Lines(watch.notes), row.notes) << row.formula << " " << row.skip;
    }
}

TEST(DrawnFaults, SkippedSamplesAreNotDrawn)
{
    for (const bool skip : {false, true}) {
        PlotRunInput input;
        input.formula = "1+SQRT(COS(W))";
        input.skipFaulted = skip;
        Bitmap bitmap;
        PlotReadBack readBack;
        RunPlotInto(bitmap, input, &readBack);
        ASSERT_EQ(readBack.samples.radii.size(), 361u);
        EXPECT_EQ(std::isnan(readBack.samples.radii[120]), skip);
        EXPECT_EQ(readBack.samples.radii[60], 1 + std::sqrt(0.5)) << skip;
    }
}

TEST(DrawnFaults, Measured)
{
    struct Row {
        bool skip;
        std::int64_t drawn, faulted, drawnFaulted;
    };
    for (const Row row : {Row{false, 361, 0, 180}, Row{true, 181, 180, 0}}) {
        PlotRunInput input;
        input.formula = "1+SQRT(COS(W))";
        input.skipFaulted = row.skip;
        const CurveMeasures m = MeasurePlotRun(input).measures;
        EXPECT_EQ(m.drawn, row.drawn) << row.skip;
        EXPECT_EQ(m.faulted, row.faulted) << row.skip;
        EXPECT_EQ(m.drawnFaulted, row.drawnFaulted) << row.skip;
    }
}

// Looking at a faulted sample once more for its note draws no random number of the pictures after.
TEST(DrawnFaults, TheNoteLeavesTheRandomNumbersAlone)
{
    const auto secondPicture = [](bool watched) {
        std::vector<std::uint32_t> pixels;
        std::thread([&] {
            PlotRunInput input;
            input.formula = "1+MCARLO(0)+SQRT(COS(W))";
            Bitmap bitmap;
            PlotRunWatch watch;
            RunPlotInto(bitmap, input, nullptr, watched ? &watch : nullptr);
            if (watched) {
                EXPECT_EQ(watch.drawnFaulted, 180);
            }
            RunPlotInto(bitmap, input);
            for (std::int32_t y = 0; y < bitmap.Height(); ++y)
                pixels.insert(pixels.end(), bitmap.Scanline(y), bitmap.Scanline(y) + bitmap.Width());
        }).join();
        return pixels;
    };
    EXPECT_TRUE(secondPicture(true) == secondPicture(false));
}

} // namespace
