// The plotting run's notes and its reading of W: the functions of the angle draw; the notes of the
// formula, the first faulted sample and the fields.
#include "curves/curvelibrary.h"
#include "formula/fktint.h"
#include "plot/bitmap.h"
#include "plotting/plotrun.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The functions that the window could not reach before draw their curves now.
TEST(AngleToX, FunctionsOfTheAngleDraw)
{
    struct Row {
        const char* formula;
        std::int64_t drawn; // samples with 0 < R <= 10 over 0..360 degrees
    };
    const Row rows[] = {
        {"WURZEL(W)", 360}, // sqrt of 0 .. 2 pi: 0 is dropped
        {"W3(W)", 360},     // cube root likewise
        {"SINW(W)", 360},   // sin of W radians taken as degrees: small and positive
        {"2+SINW(W*180/PI)", 361},
    };
    for (const Row& row : rows) {
        Bitmap bitmap;
        PlotRunInput input;
        input.formula = row.formula;
        PlotRunWatch watch;
        RunPlotInto(bitmap, input, nullptr, &watch);
        EXPECT_EQ(watch.drawnPoints, row.drawn) << row.formula;
        EXPECT_TRUE(watch.notes.empty()) << row.formula;
    }
}

std::vector<FormulaNote> RunNotes(const std::string& formula, const std::string& lower = "0")
{
    PlotRunInput input;
    input.formula = formula;
    input.lower = lower;
    PlotRunWatch watch;
    Bitmap bitmap;
    RunPlotInto(bitmap, input, nullptr, &watch);
    std::vector<FormulaNote> notes = watch.notes;
    notes.insert(notes.end(), watch.lowerNotes.begin(), watch.lowerNotes.end());
    return notes;
}

TEST(PlotRunNotes, TheFormulaAsTypedAndTheFirstFaultedSample)
{
    std::vector<FormulaNote> notes = RunNotes("2*SIN(3W)");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, NoteKind::MissingMultiply);
    EXPECT_EQ(notes[0].position, 8u);
    EXPECT_EQ(notes[0].subject, "W");

    notes = RunNotes("1/(W-PI)", "170");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, NoteKind::SampleFault);
    EXPECT_EQ(notes[0].code, 2); // division by 0 at 180 degrees, where X is the double nearest pi
    EXPECT_EQ(notes[0].value, 180);

    // INT leaves code 3 at every use: no fault to tell.
    EXPECT_TRUE(RunNotes("INT(W)-1").empty());
    // A syntax error that the notes explain gets no second note for its code.
    notes = RunNotes("FOO(W)");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, NoteKind::UnknownName);
    // An empty user function: code 1 without a note on the text.
    notes = RunNotes("F1(W)");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, NoteKind::SampleFault);
    EXPECT_EQ(notes[0].code, 1);
    EXPECT_EQ(notes[0].value, 0);
    // A field's notes are its own.
    notes = RunNotes("W", "1.2.3");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, NoteKind::BrokenNumber);
}

// Every library formula: no note, or a true one: its one unclosed bracket, or the first angle where
// it divides by 0 or leaves a function's domain (code 2) or overflows (code 4), which the run has
// always reported by its code.
TEST(PlotRunNotes, LibraryFormulas)
{
    int faulted = 0;
    for (const std::string& name : SortedPolarCurveNames()) {
        PlotRunInput input;
        input.formula = *CurveFormula(name);
        const PlotRunCheck check = CheckPlotRun(input);
        EXPECT_TRUE(check.fault.empty()) << name;
        for (const FormulaNote& note : check.watch.notes) {
            if (note.kind == NoteKind::DrawnDespiteFault) {
                EXPECT_TRUE(note.code == 2 || note.code == 4) << input.formula;
                EXPECT_EQ(check.watch.drawnFaulted, note.count) << input.formula;
            } else if (note.kind == NoteKind::SampleFault) {
                EXPECT_TRUE(note.code == 2 || note.code == 4) << input.formula;
                ++faulted;
            } else {
                EXPECT_EQ(input.formula, "TAN(W)/(1+2*COS(2*W)");
                EXPECT_EQ(note.kind, NoteKind::MissingCloser);
                EXPECT_EQ(note.position, 8u);
            }
        }
    }
    EXPECT_EQ(faulted, 19);
}

TEST(PlotRunNotes, ACheckLeavesThisThreadAlone)
{
    // Two draws on a fresh thread with a check between them are the two draws of a fresh thread.
    double first = 0;
    double second = 0;
    double p = 0;
    std::thread([&] {
        ParamP = 7;
        first = EvalFormula("MCARLO(0)", 0);
        PlotRunInput input;
        input.formula = "MCARLO(0)+W;3";
        const PlotRunCheck check = CheckPlotRun(input);
        EXPECT_EQ(check.watch.notes.size(), 1u);
        second = EvalFormula("MCARLO(0)", 0);
        p = ParamP;
    }).join();
    double freshFirst = 0;
    double freshSecond = 0;
    std::thread([&] {
        freshFirst = EvalFormula("MCARLO(0)", 0);
        freshSecond = EvalFormula("MCARLO(0)", 0);
    }).join();
    EXPECT_EQ(first, freshFirst);
    EXPECT_EQ(second, freshSecond);
    EXPECT_EQ(p, 7);
}

} // namespace
