// Why a picture is empty or odd: what the run counts over the live curve's samples and its words,
// German for the window and English for the command line.
#include "plot/bitmap.h"
#include "plotting/plotrun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PlotRunWatch Watched(const char* formula, const char* lower, const char* upper, NegativeRadii negative,
                     double zoom = 1.0)
{
    PlotRunInput input;
    input.formula = formula;
    input.lower = lower;
    input.upper = upper;
    input.negative = negative;
    input.zoomFactor = zoom;
    PlotRunWatch watch;
    Bitmap bitmap;
    RunPlotInto(bitmap, input, nullptr, &watch);
    return watch;
}

constexpr NegativeRadii Skip = NegativeRadii::Skip;
constexpr NegativeRadii Mirror = NegativeRadii::Mirror;

TEST(RunReasons, WhyAPictureIsEmptyOrOdd)
{
    struct Row {
        const char* formula;
        const char* lower;
        const char* upper;
        NegativeRadii negative;
        const char* range; // the German texts, "" when the reason does not hold
        const char* empty;
        const char* hidden;
        bool fitShows;
    };
    const Row rows[] = {
        {"W", "0", "360", Skip, "", "", "", false}, // the first picture: nothing to say
        {"20", "0", "360", Skip, "", "alle R außerhalb 0 < R ≤ 10 (alle R > 10)", "", false},
        {"-2", "0", "360", Skip, "",
         "alle R außerhalb 0 < R ≤ 10 (alle R ≤ 0 – „Negative Radien → gegenüber zeichnen“ zeigt sie)", "", false},
        // Zero alone: drawing opposite would not help.
        {"0", "0", "360", Skip, "", "alle R außerhalb 0 < R ≤ 10 (alle R ≤ 0)", "", false},
        {"-20", "0", "360", Skip, "", "alle R außerhalb 0 < R ≤ 10 (alle R ≤ 0)", "", false},
        {"20-22*INT(W/PI)", "0", "360", Skip, "",
         "alle R außerhalb 0 < R ≤ 10 (R > 10 und R ≤ 0 – „Negative Radien → gegenüber zeichnen“ zeigt sie)", "",
         false},
        {"-20", "0", "360", Mirror, "", "alle R außerhalb −10 ≤ R ≤ 10", "", false},
        {"-2", "0", "360", Mirror, "", "", "", false},
        // An unknown name counts as 0: mirrored, every point lies in the pole.
        {"SINN(W)+2*SIN(3*W)", "0", "360", Mirror, "", "", "kein Punkt sichtbar: alle im Pol", false},
        {"5", "0", "360", Skip, "", "", "kein Punkt sichtbar: alle außerhalb des Gitters – „Einpassen“ zeigt sie",
         true},
        {"-5", "0", "360", Mirror, "", "", "kein Punkt sichtbar: alle außerhalb des Gitters – „Einpassen“ zeigt sie",
         true},
        // 0 at W = 0, 5 from 1 degree on.
        {"5*INT(W*180/PI/(W*180/PI+1)+0.99)", "0", "360", Mirror, "", "",
         "kein Punkt sichtbar: alle im Pol oder außerhalb des Gitters – „Einpassen“ zeigt die äußeren", true},
        // A range that runs backwards draws half a turn from its lower bound.
        {"1", "360", "0", Skip,
         "„360 bis 0“ gezeichnet als 360° … 540° („bis“ unter „von“ oder keine Zahl: ein halber "
         "Umlauf ab „von“)",
         "", "", false},
        {"1", "90", "90", Skip, "", "", "", false},
        {"1", "10.25", "-1", Skip,
         "„10.25 bis -1“ gezeichnet als 10° … 190° („bis“ unter „von“ oder keine Zahl: ein "
         "halber Umlauf ab „von“)",
         "", "", false},
        // Both at once: the range and the empty picture.
        {"20", "360", "0", Skip,
         "„360 bis 0“ gezeichnet als 360° … 540° („bis“ unter „von“ oder keine Zahl: ein halber "
         "Umlauf ab „von“)",
         "alle R außerhalb 0 < R ≤ 10 (alle R > 10)", "", false},
    };
    for (const Row& row : rows) {
        const PlotRunWatch watch = Watched(row.formula, row.lower, row.upper, row.negative);
        const RunReasonTexts texts = ReasonTexts(watch.reasons, NoteLanguage::German);
        EXPECT_EQ(texts.range, row.range) << row.formula << " " << row.lower << " " << row.upper;
        EXPECT_EQ(texts.empty, row.empty) << row.formula;
        EXPECT_EQ(texts.hidden, row.hidden) << row.formula;
        EXPECT_EQ(texts.fitShows, row.fitShows) << row.formula;
        EXPECT_EQ(watch.reasons.drawn, watch.drawnPoints) << row.formula;
    }
}

TEST(RunReasons, CountsAndTheZoom)
{
    // 5 lies beyond the rim at zoom 1 and inside it at zoom 4 (the rim stands for 9.6).
    EXPECT_EQ(Watched("5", "0", "360", Skip).reasons.beyondRim, 361);
    EXPECT_EQ(Watched("5", "0", "360", Skip, 4.0).reasons.beyondRim, 0);
    EXPECT_EQ(ReasonTexts(Watched("5", "0", "360", Skip, 4.0).reasons, NoteLanguage::German).hidden, "");
    // Negative radii beyond -10 are not the ones drawing opposite would show.
    const RunReasons mixed = Watched("W*180/PI-100", "0", "360", Skip).reasons;
    EXPECT_EQ(mixed.belowMin, 90);  // W from 0 to 89
    EXPECT_EQ(mixed.negative, 10);  // 90 to 99
    EXPECT_EQ(mixed.zero, 1);       // 100
    EXPECT_EQ(mixed.drawn, 10);     // 101 to 110
    EXPECT_EQ(mixed.aboveMax, 250); // 111 to 360
    EXPECT_EQ(mixed.unreadable, 0);
}

TEST(RunReasons, CommandLineLines)
{
    struct Row {
        const char* formula;
        const char* lower;
        const char* upper;
        NegativeRadii negative;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"W", "0", "360", Skip, {}},
        {"-2",
         "0",
         "360",
         Skip,
         {"no point drawn: every R outside 0 < R <= 10 (all R <= 0; --negative mirror shows them)"}},
        // Every sample faulted: the fault's words say why, not its stand-in R.
        {"1/(W-W)", "0", "360", Skip, {"no point drawn"}},
        {"20+0*INT(W)", "0", "360", Skip, {"no point drawn: every R outside 0 < R <= 10 (all R > 10)"}},
        {"0", "0", "360", Mirror, {"no point visible: all at the pole"}},
        {"20",
         "360",
         "0",
         Skip,
         {"range \"360\" to \"0\" drawn as 360 to 540 degrees (an upper bound below the lower one or not a number "
          "gives half a turn)",
          "no point drawn: every R outside 0 < R <= 10 (all R > 10)"}},
    };
    for (const Row& row : rows) {
        const PlotRunWatch watch = Watched(row.formula, row.lower, row.upper, row.negative);
        EXPECT_EQ(ReasonLines(watch.reasons, NoteLanguage::English), row.lines) << row.formula;
    }
}

} // namespace
