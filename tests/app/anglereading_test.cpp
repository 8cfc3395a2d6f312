// The formula read for a curve: a W inside a function name followed by its "(" stays, every other
// W becomes X, and the notes that the turning explains give way to the note on the word.
#include "plotting/anglereading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row runs AngleToX on a formula and names the failing behaviour. A W is kept only as part of
// a known name directly followed by its bracket, with blanks read across. A W standing alone, in a
// name without its bracket, or in letters forming no known name becomes X.
TEST(AngleToX, KeepsTheWOfFunctionNamesOnly)
{
    struct Row {
        const char* behaviour;
        const char* formula;
        const char* read;
    };
    const Row rows[] = {
        {"the angle", "W", "X"},
        {"the angle in a formula", "2*SIN(2*W)+W^2", "2*SIN(2*X)+X^2"},
        {"a name that begins with W", "WURZEL(W)", "WURZEL(X)"},
        {"a name that ends in W", "SINW(W)+COSW(W)+TANW(W)+COTW(W)", "SINW(X)+COSW(X)+TANW(X)+COTW(X)"},
        {"the degree inverses", "ARCTANW(W)*ARCSINW(W/10)", "ARCTANW(X)*ARCSINW(X/10)"},
        {"short roots", "W3(W)+W4(W)+W5(W)+WP(W;2)+WURZEL3(W)+WURZEL4(W)",
         "W3(X)+W4(X)+W5(X)+WP(X;2)+WURZEL3(X)+WURZEL4(X)"},
        {"blanks inside a name are read across", "SIN W (W)", "SIN W (X)"},
        {"a name without its bracket", "SINW+W3", "SINX+X3"},
        {"W alone before a bracket is the angle", "W(W)", "X(X)"},
        {"an abbreviation is no name", "WU(W)", "XU(X)"},
        {"a longer word is no name", "XSINW(W)", "XSINX(X)"},
        {"a number before the name", "2*W3(8)", "2*W3(8)"},
        {"lower case is left alone", "w", "w"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AngleToX(row.formula), row.read) << row.behaviour;
}

// WURZ is a W word that is no known name, so its W turns into X. That gives one AngleInName note
// at position 3, naming the word and the known names it resembles. The angle before a bracket,
// names that keep their W, and plain W give no note.
TEST(AngleToX, NotesAWTurnedIntoXInsideAWord)
{
    std::vector<FormulaNote> notes;
    AngleToX("2*WURZ(W)", &notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, NoteKind::AngleInName);
    EXPECT_EQ(notes[0].position, 3u);
    EXPECT_EQ(notes[0].subject, "WURZ");
    EXPECT_EQ(notes[0].detail, "WURZEL WURZEL3 WURZEL4");
    notes.clear();
    AngleToX("W(W)+SINW(W)+SIN(W)", &notes);
    EXPECT_TRUE(notes.empty());
}

// DropNotesInsideTurnedWords removes each note that starts at a character inside an AngleInName
// span, from position to position + length - 1. Other AngleInName notes are kept, and the
// remaining notes keep their order.
TEST(AngleToX, TheWordsNoteReplacesTheNotesInsideIt)
{
    const auto note = [](NoteKind kind, std::size_t position, std::size_t length) {
        FormulaNote n;
        n.kind = kind;
        n.position = position;
        n.length = length;
        return n;
    };
    struct Row {
        const char* behaviour;
        std::vector<FormulaNote> notes;
        std::vector<FormulaNote> kept;
    };
    const FormulaNote word = note(NoteKind::AngleInName, 3, 4); // characters 3..6
    const Row rows[] = {
        {"no turned word keeps every note",
         {note(NoteKind::UnknownName, 3, 4), note(NoteKind::Unread, 9, 1)},
         {note(NoteKind::UnknownName, 3, 4), note(NoteKind::Unread, 9, 1)}},
        {"a note at the word's first character goes", {word, note(NoteKind::UnknownName, 3, 4)}, {word}},
        {"a note at its last character goes", {note(NoteKind::MissingOperator, 6, 1), word}, {word}},
        {"notes before and after it stay",
         {note(NoteKind::MissingMultiply, 2, 1), word, note(NoteKind::Unread, 7, 1)},
         {note(NoteKind::MissingMultiply, 2, 1), word, note(NoteKind::Unread, 7, 1)}},
        {"two turned words both stay",
         {word, note(NoteKind::AngleInName, 5, 2)},
         {word, note(NoteKind::AngleInName, 5, 2)}},
    };
    for (const Row& row : rows) {
        // A copy, because the rows are const and the vector is changed in place.
        std::vector<FormulaNote> notes = row.notes;
        DropNotesInsideTurnedWords(notes);
        EXPECT_EQ(notes, row.kept) << row.behaviour;
    }
}

} // namespace
