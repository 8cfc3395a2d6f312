// The operation that left code 2 or 4, as the noted evaluation records it: (formula, W, the note's
// text), and that recording it changes no value or code. X is W in radians as the plotting run
// rounds it (60° gives 3 X = pi + 4e-16).
#include "formula/fktint.h"
#include "formula/formulanotes.h"
#include "formula/notetext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The angle is in degrees; degrees converts it to X, and german is the expected fault text.
struct FaultRow {
    std::string formula; // in X, as the plotting run reads it
    double degrees;
    std::string german;
};

// Multiplies in long double by pi to long-double precision and rounds to double once. This is why
// SIN(3*X) at 60° is 3.2e-16 and not 0.
double Radians(double degrees)
{
    return static_cast<double>(degrees * 3.14159265358979323846L / 180);
}

// The notes and the null argument are only there to satisfy the call; just the fault written
// through the last pointer is returned.
EvaluationFault FaultOf(const std::string& formula, double degrees)
{
    std::vector<FormulaNote> notes;
    EvaluationFault fault;
    EvalFormulaNoted(formula, Radians(degrees), notes, nullptr, &fault);
    return fault;
}

TEST(FaultNotes, TheOperationWithItsOperands)
{
    // At 0° X is 0, so LN(X-1) is LN(-1); at 120° COS(X) is -0.5.
    const std::vector<FaultRow> rows = {
        {"1+SQRT(COS(X))", 120, "SQRT(-0.5): SQRT eines negativen Arguments (Code 2)"},
        {"ABS(SIN(3*X))^0.5", 60, "3.2e-16 ^ 0.5: Ergebnis außerhalb e^±16, Potenz verweigert (Code 2)"},
        {"LN(X-1)", 0, "LN(-1): LN von 0 oder negativer Zahl (Code 2)"},
        {"2/(X-X)", 30, "2 / 0: Division durch 0 (Code 2)"},
        {"ARCSIN(X+1.5)", 0, "ARCSIN(1.5): ARCSIN eines Arguments außerhalb −1 … 1 (Code 2)"},
        {"GAMMALN(X-1)", 0, "GAMMALN(-1): GAMMALN hier nicht berechenbar (Code 4)"},
        {"(-2)^0.5+X", 0, "-2 ^ 0.5: negative Basis mit gebrochenem Exponenten (Code 2)"},
        {"10^11+X", 0, "10 ^ 11: Potenz über 10¹⁰, begrenzt (Code 4)"},
        {"99999*99999*3+X", 0, "3e+10: Ergebnis über 10¹⁰, begrenzt (Code 4)"},
        // Nested: the inner operation is the one that failed.
        {"SQRT(LN(X+0.5))", 0, "SQRT(-0.693147): SQRT eines negativen Arguments (Code 2)"},
        // The first of two is kept; a code cleared by SGN forgets it.
        {"SQRT(X-1)+LN(X)", 0, "SQRT(-1): SQRT eines negativen Arguments (Code 2)"},
        {"SGN(SQRT(X-1))+LN(X)", 0, "LN(0): LN von 0 oder negativer Zahl (Code 2)"},
    };
    // Only German texts are compared here; the next check confirms the English text of one row.
    for (const FaultRow& row : rows)
        EXPECT_EQ(FaultText(FaultOf(row.formula, row.degrees), NoteLanguage::German), row.german) << row.formula;
    EXPECT_EQ(FaultText(FaultOf("1+SQRT(COS(X))", 120), NoteLanguage::English),
              "SQRT(-0.5): SQRT of a negative argument (code 2)");
}

TEST(FaultNotes, NoneWithoutCodeTwoOrFour)
{
    // At 0° none of these reaches code 2 or 4; FOO is no function name, so it fails some other
    // way.
    for (const char* formula : {"SQRT(X)", "INT(X-0.5)", "SQRT(X-1)+INT(X)", "FOO(X)"})
        EXPECT_EQ(FaultOf(formula, 0).operation, FaultOperation::None) << formula;
}

TEST(FaultNotes, RecordingChangesNoValueOrCode)
{
    // Covers formulas that fault, one with a code cleared by SGN, and one capped, each at angles
    // on both sides of the faults.
    for (const char* formula : {"1+SQRT(COS(X))", "ABS(SIN(3*X))^0.5", "SGN(SQRT(X-1))+LN(X)", "99999*99999*3+X"}) {
        for (const double degrees : {0.0, 60.0, 120.0, 200.0}) {
            const double plain = EvalFormula(formula, Radians(degrees));
            const int plainCode = FormulaError;
            std::vector<FormulaNote> notes;
            EvaluationFault fault;
            const double noted = EvalFormulaNoted(formula, Radians(degrees), notes, nullptr, &fault);
            // Comparing bytes also catches a differing NaN or a zero of the other sign, which ==
            // would miss.
            EXPECT_EQ(std::memcmp(&plain, &noted, sizeof plain), 0) << formula << " " << degrees;
            EXPECT_EQ(FormulaError, plainCode) << formula << " " << degrees;
        }
    }
}

TEST(FaultNotes, SampleNotesNameTheOperation)
{
    // A single-sample note prefixes the angle to the fault's own text.
    FormulaNote note;
    note.kind = NoteKind::SampleFault;
    note.value = 60;
    note.code = 2;
    note.fault = FaultOf("ABS(SIN(3*X))^0.5", 60);
    EXPECT_EQ(NoteLine(note, NoteLanguage::German),
              "bei W = 60°: 3.2e-16 ^ 0.5: Ergebnis außerhalb e^±16, Potenz verweigert (Code 2)");

    // A range note gives the first and last angle and the sample count, then the fault of the
    // first sample in brackets.
    FormulaNote drawn;
    drawn.kind = NoteKind::DrawnDespiteFault;
    drawn.value = 91;
    drawn.lastValue = 269;
    drawn.count = 179;
    drawn.code = 2;
    drawn.fault = FaultOf("1+SQRT(COS(X))", 91);
    EXPECT_EQ(NoteLine(drawn, NoteLanguage::German),
              "bei W = 91° … 269° (179 Stellen): SQRT eines negativen Arguments – mit 0 weitergerechnet und "
              "gezeichnet (zuerst SQRT(-0.0174524))");
    EXPECT_EQ(NoteLine(drawn, NoteLanguage::English),
              "at W = 91° … 269° (179 samples): SQRT of a negative argument – computed on with 0 and drawn "
              "(first SQRT(-0.0174524))");
    // With count 1 only one angle is shown. With no recorded operation the text comes from the
    // code alone, and the bracketed operand is dropped.
    drawn.count = 1;
    drawn.fault = {};
    EXPECT_EQ(NoteLine(drawn, NoteLanguage::German),
              "bei W = 91°: Argument außerhalb des Definitionsbereichs oder Division durch 0 (Code 2) – "
              "weitergerechnet und gezeichnet");
}

} // namespace
