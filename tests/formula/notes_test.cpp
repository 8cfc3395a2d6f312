// Notes on formulas: (formula, the notes expected with their places in the text as typed), and
// that asking for notes changes no value, code or P.
#include "formula/formulanotes.h"
#include "formula/notetext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Evaluates formulas through EvalFormulaNoted and compares the notes it returns with hand-built
// lists. Each note holds a kind, a place counted from 1 in the text as typed, a length, the quoted
// subject and a detail. Note and AtEnd build expected notes, and ExpectNotes runs a table with X =
// 0.5 and P = Q = 1, printing the received notes through Shown when they differ. Further tests
// cover the names suggested for unknown ones, the check that notes leave value, code, P and random
// draws as plain evaluation gives them, and the German and English wording from NoteLine.
struct NoteCase {
    const char* behaviour;
    std::string formula;
    std::vector<FormulaNote> expected; // kind, position, length, subject, detail
};

// The length is taken from the subject, so the subject must be exactly the quoted characters of
// the typed text. Fields not set here, such as other and value, are set afterwards by the tests
// that need them.
FormulaNote Note(NoteKind kind, std::size_t position, const std::string& subject, const std::string& detail = {})
{
    FormulaNote note;
    note.kind = kind;
    note.position = position;
    note.length = subject.size();
    note.subject = subject;
    note.detail = detail;
    return note;
}

// An operand missing at the very end quotes the last character but covers none. So the length is
// forced to 0, and the place is one past the text, as 4 for 1+(.
FormulaNote AtEnd(std::size_t position, const std::string& last)
{
    FormulaNote note = Note(NoteKind::OperandMissingAtEnd, position, last);
    note.length = 0;
    return note;
}

// Formats each note as [kind at position+length 'subject' 'detail'], with the kind printed as its
// number, for the failure message.
std::string Shown(const std::vector<FormulaNote>& notes)
{
    std::string text;
    for (const FormulaNote& n : notes)
        text += "[" + std::to_string(int(n.kind)) + " at " + std::to_string(n.position) + "+" +
                std::to_string(n.length) + " '" + n.subject + "' '" + n.detail + "'] ";
    return text;
}

// typed, when given, returns the text as the user typed it for a row. Its address is passed so
// places refer to that text rather than the evaluated one. No table here passes it.
void ExpectNotes(const std::vector<NoteCase>& cases, const std::string& (*typed)(const NoteCase&) = nullptr)
{
    for (const NoteCase& c : cases) {
        ParamP = 1;
        ParamQ = 1;
        std::vector<FormulaNote> notes;
        // Only the notes are compared; the value is dropped. The comparison relies on
        // FormulaNote's == operator.
        EvalFormulaNoted(c.formula, 0.5, notes, typed ? &typed(c) : nullptr);
        EXPECT_EQ(notes, c.expected) << c.behaviour << ": " << c.formula << " gave " << Shown(notes);
    }
}

TEST(FormulaNotes, CorrectFormulasGetNone)
{
    // Correct texts give no notes at all. This includes closers at the very end, a semicolon
    // inside the argument of a function that reads P, abbreviations, and the named constants.
    ExpectNotes({
        {"plain", "2*SIN(2*X)", {}},
        {"final closers close their brackets", "SQRT(3*COS(2*X)+SQRT(18*COS(2*X)^2+1))", {}},
        {"leading minus and bars", "-P*(|SIN(2*X)|+1/4*SIN(4*X)^2)", {}},
        {"decimal comma and blanks", " 2,5 * X ", {}},
        {"semicolon inside a function that reads P", "LOG(8;2)+BETA(2;3)+WP(27;3)+EXPP(3;2)", {}},
        {"semicolon after closed brackets inside such a function", "BETA((1)+[2];3)+LOG(SIN(8);2)", {}},
        {"abbreviation of a name", "S(4)+E(1)", {}},
        {"constants", "PI*PHI+K2+\xC9+Q+R", {}},
        {"a parenthesised minus before a power of X", "(-X^2)", {}},
    });
}

TEST(FormulaNotes, TextThatIsNeverRead)
{
    // After a closer with no opening bracket nothing is read. In SIN(X))+5 the surplus ) sits at 7
    // and +5 starts at 8, and other carries the closer's place. A closer as the last character
    // gets SurplusCloser instead. Places count the blanks of the typed text, so in " 1 + , 5 +"
    // the comma is at 6 and the last plus at 10.
    ExpectNotes({
        {"after a surplus closer", "SIN(X))+5", {[] {
             FormulaNote n = Note(NoteKind::Unread, 8, "+5", ")");
             n.other = 7;
             return n;
         }()}},
        {"after a closer at the top", "5)+3", {[] {
             FormulaNote n = Note(NoteKind::Unread, 3, "+3", ")");
             n.other = 2;
             return n;
         }()}},
        {"a trailing operator", "1+", {Note(NoteKind::OperandMissingAtEnd, 2, "+")}},
        {"a trailing operator after blanks",
         " 1 + , 5 +",
         {Note(NoteKind::BlankInNumber, 6, ", 5", ".5"), Note(NoteKind::OperandMissingAtEnd, 10, "+")}},
        {"after a stray character",
         "2X+1",
         {Note(NoteKind::MissingMultiply, 2, "X", "2"), Note(NoteKind::Unread, 3, "+1")}},
        {"a surplus final closer", "(1+2))", {Note(NoteKind::SurplusCloser, 6, ")")}},
        {"a final closer with no bracket", "1+2)", {Note(NoteKind::SurplusCloser, 4, ")")}},
        {"a character that is no operator",
         "1=2",
         {Note(NoteKind::StrayCharacter, 2, "="), Note(NoteKind::Unread, 3, "2")}},
    });
}

TEST(FormulaNotes, OperandsMissing)
{
    // A missing operand is noted at the character that follows the operator or bracket, or one
    // past the end when the text ends there. In 2*sin(X) the lower-case note is at 3, and the
    // unread text starts at 4. Empty and blank-only texts give one Empty note at 0.
    ExpectNotes({
        {"the text ends after a bracket", "1+(", {AtEnd(4, "(")}},
        {"an empty function argument at the end", "SIN(", {AtEnd(5, "(")}},
        {"two operators", "2**SIN(X)", {Note(NoteKind::OperandMissing, 3, "*")}},
        {"a plus after an operator", "2*+3", {Note(NoteKind::OperandMissing, 3, "+")}},
        {"empty brackets", "2*()", {Note(NoteKind::OperandMissing, 4, ")")}},
        {"a letter that starts nothing", "U", {Note(NoteKind::NotAnOperand, 1, "U")}},
        {"lower case", "x+1", {Note(NoteKind::LowerCase, 1, "x"), Note(NoteKind::Unread, 2, "+1")}},
        {"lower-case name", "2*sin(X)", {Note(NoteKind::LowerCase, 3, "sin"), Note(NoteKind::Unread, 4, "in(X)")}},
        {"empty", "", {Note(NoteKind::Empty, 0, "")}},
        {"blanks only", "   ", {Note(NoteKind::Empty, 0, "")}},
    });
}

TEST(FormulaNotes, Brackets)
{
    // A bracket never closed is noted at its opening place. The final closer of ((1) closes the
    // inner bracket only, so the outer one at 1 is noted. Either closer matches either opening
    // bracket, as in (1+2]*[3).
    ExpectNotes({
        {"an opening bracket never closed", "(SIN(X)", {Note(NoteKind::MissingCloser, 1, "(")}},
        {"a function bracket never closed", "SIN(X", {Note(NoteKind::MissingCloser, 4, "(")}},
        {"the last closer closes one bracket only", "((1)", {Note(NoteKind::MissingCloser, 1, "(")}},
        {"a library formula", "TAN(X)/(1+2*COS(2*X)", {Note(NoteKind::MissingCloser, 8, "(")}},
        {"after the rewritten minus power", "(-X^2", {Note(NoteKind::MissingCloser, 1, "(")}},
        {"mixed closers match", "(1+2]*[3)", {}},
    });
}

TEST(FormulaNotes, NumbersRunIntoOtherOperands)
{
    // A number run into a following letter or bracket is noted on that operand, with the number
    // read as the detail, e.g. 1,5 before P at 4. Blanks inside a number join its digits, so 2 3
    // reads as 23. A second point, or a letter such as the one after 3.5, makes the whole run a
    // broken number noted at its start.
    ExpectNotes({
        {"a number before a name", "2*SIN(3X)", {Note(NoteKind::MissingMultiply, 8, "X", "3")}},
        {"a number before a bracket",
         "3(X+1)",
         {Note(NoteKind::MissingMultiply, 2, "(", "3"), Note(NoteKind::Unread, 3, "X+1)")}},
        {"a number as the last character but one", "2X", {Note(NoteKind::MissingMultiply, 2, "X", "2")}},
        {"a decimal before a letter",
         "1,5P+1",
         {Note(NoteKind::MissingMultiply, 4, "P", "1,5"), Note(NoteKind::Unread, 5, "+1")}},
        {"an exponent", "1E5+2", {Note(NoteKind::NumberExponent, 1, "1E5", "1"), Note(NoteKind::Unread, 4, "+2")}},
        {"an operand after an operand", "X3", {Note(NoteKind::MissingOperator, 2, "3", "X")}},
        {"a bracket after a bracket",
         "(X)(X)+1",
         {Note(NoteKind::MissingOperator, 4, "(", ")"), Note(NoteKind::Unread, 5, "X)+1")}},
        {"a second point", "1.2.3", {Note(NoteKind::BrokenNumber, 1, "1.2.3")}},
        {"a second point among blanks",
         "2*1 .2.3",
         {Note(NoteKind::BlankInNumber, 3, "1 .2.3", "1.2.3"), Note(NoteKind::BrokenNumber, 3, "1 .2.3")}},
        {"an e acute", "3.5\xE9", {Note(NoteKind::BrokenNumber, 1, "3.5\xE9")}},
        {"blanks join two numbers", "2 3", {Note(NoteKind::BlankInNumber, 1, "2 3", "23")}},
        {"a thousands blank", "1 000*X", {Note(NoteKind::BlankInNumber, 1, "1 000", "1000")}},
    });
}

TEST(FormulaNotes, Names)
{
    // An unknown name gets up to three blank-separated suggestions in the detail, and none when
    // nothing is close. T, which only occurs inside other names, is unknown with no suggestion. A
    // known name without its bracket gets NameWithoutBracket.
    ExpectNotes({
        {"nothing close", "FOO(X)", {Note(NoteKind::UnknownName, 1, "FOO")}},
        {"one letter off", "SINN(X)", {Note(NoteKind::UnknownName, 1, "SINN", "SIN SINH SINW")}},
        {"swapped letters", "2*SNI(X)", {Note(NoteKind::UnknownName, 3, "SNI", "SI SIN SN")}},
        {"a longer name two letters off",
         "WURZL(X)",
         {Note(NoteKind::UnknownName, 1, "WURZL", "WURZEL WURZEL3 WURZEL4")}},
        {"found inside a name only", "T(1)", {Note(NoteKind::UnknownName, 1, "T")}},
        {"a name without its bracket", "SIN", {Note(NoteKind::NameWithoutBracket, 1, "SIN")}},
        {"a name and an operator", "SIN+1", {Note(NoteKind::NameWithoutBracket, 1, "SIN")}},
        {"a name run into X", "SINX(1)", {Note(NoteKind::UnknownName, 1, "SINX", "SIN SINH SINW")}},
    });
}

TEST(FormulaNotes, SemicolonSetsP)
{
    std::vector<FormulaNote> notes;
    ParamP = 1;
    // 2;3 gives the value on the left, 2, and the note carries the 3 assigned to P in its value
    // field.
    EXPECT_EQ(EvalFormulaNoted("2;3", 0, notes), 2);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], Note(NoteKind::SemicolonSetsP, 2, ";"));
    EXPECT_EQ(notes[0].value, 3);
    notes.clear();
    // In SIN(X;2) the semicolon is noted, since SIN is not among the functions that read P.
    EvalFormulaNoted("SIN(X;2)", 0, notes);
    EXPECT_EQ(notes, std::vector<FormulaNote>{Note(NoteKind::SemicolonSetsP, 6, ";")});
    // Outside the argument of a function that reads P, even right after one.
    notes.clear();
    // Only the semicolon after BETA's closed argument is noted, at 10; the one separating BETA's
    // arguments is not.
    EvalFormulaNoted("BETA(2;3);4", 0, notes);
    EXPECT_EQ(notes, std::vector<FormulaNote>{Note(NoteKind::SemicolonSetsP, 10, ";")});
    notes.clear();
    // The semicolon inside the square brackets is noted at 7, while the one separating LOG's
    // arguments at 10 is not.
    EvalFormulaNoted("LOG([8;2];2)", 0, notes);
    EXPECT_EQ(notes, std::vector<FormulaNote>{Note(NoteKind::SemicolonSetsP, 7, ";")});
}

TEST(FormulaNotes, PlacesFollowTheTypedText)
{
    // The plotting run evaluates X where W was typed; the notes quote what was typed.
    std::vector<FormulaNote> notes;
    const std::string typed = "2*SIN(3 W)";
    EvalFormulaNoted("2*SIN(3 X)", 0, notes, &typed);
    // W is the ninth typed character, so the note sits at 9 and quotes W, with 3 as the number
    // read.
    EXPECT_EQ(notes, std::vector<FormulaNote>{Note(NoteKind::MissingMultiply, 9, "W", "3")});
}

TEST(FormulaNotes, NearestNames)
{
    // Suggestions come in the order listed here, and GAMA is close to GAMMA only. IsFunctionName
    // takes whole names: W3 is one, but W alone is not, although W selects WURZEL inside a
    // formula.
    EXPECT_EQ(NearestNames("FOO"), std::vector<std::string>{});
    EXPECT_EQ(NearestNames("GAMA"), (std::vector<std::string>{"GAMMA"}));
    EXPECT_EQ(NearestNames("ARCTNW"), (std::vector<std::string>{"ARCTANW", "ARCTAN", "ARCSINW"}));
    EXPECT_TRUE(IsFunctionName("W3"));
    EXPECT_FALSE(IsFunctionName("W"));
}

// Asking for notes changes nothing the evaluation gives: value, code, P and the random numbers
// drawn. Each way runs on a fresh thread, whose generator starts from the same seed.
struct Outcome {
    double value;
    int code;
    double p;
};

// Runs each formula at four X values on a new thread, resetting P to 2, Q to 1 and FormulaError to
// 9 before each. Outcomes are kept in order, four per formula. join waits for the thread, so the
// vector is complete before it is returned.
std::vector<Outcome> Outcomes(const std::vector<std::string>& formulas, bool noted)
{
    std::vector<Outcome> outcomes;
    std::thread worker([&] {
        for (const std::string& formula : formulas) {
            for (const double x : {0.0, 0.5, -3.0, 1e6}) {
                ParamP = 2;
                ParamQ = 1;
                FormulaError = 9;
                std::vector<FormulaNote> notes;
                const double value = noted ? EvalFormulaNoted(formula, x, notes) : EvalFormula(formula, x);
                outcomes.push_back({value, FormulaError, ParamP});
            }
        }
    });
    worker.join();
    return outcomes;
}

TEST(FormulaNotes, ValuesCodesAndPUnchanged)
{
    const std::vector<std::string> formulas = {
        "SIN(X))+5",
        "2*SIN(3X)",
        "5)+3",
        "1+",
        "2 3",
        "X3",
        "(SIN(X)",
        "FOO(X)",
        "2**SIN(X)",
        "",
        " ",
        "1/0",
        "SINN(X)",
        "1.2.3",
        "2;3",
        "LOG(8;2)",
        "SIN",
        "1E5",
        "x",
        "(1+2))",
        "((1)",
        "(-X^2",
        "INT(X)^2",
        "MCARLO(0)+MCARLO(6)",
        "BETA(2;3)*X",
        "-2^2",
        "2^3^2",
        "|0-3|+[0-2.5]",
        "F1(2)",
        "GAMMA(0)+1",
        "10^11",
        "X~0",
        "SIN(X;P+1)*P",
        "3.5\xE9+1\xE9"
        "5",
        "K7+K",
        "PHI+PI+\xC9",
        "((((((X",
        ")))",
        "SIN(W)",
        "2*P*W/(P*SIN(W)) ",
        "TAN(X)/(1+2*COS(2*X)",
        "MCARLO(X*10)",
    };
    // Plain evaluation runs first and noted evaluation second, each on its own fresh thread, so
    // the MCARLO rows draw the same numbers in both runs.
    const std::vector<Outcome> plain = Outcomes(formulas, false);
    const std::vector<Outcome> noted = Outcomes(formulas, true);
    ASSERT_EQ(plain.size(), noted.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // There are four samples per formula, so outcome i belongs to formula i / 4 and sample i %
        // 4.
        const std::string& formula = formulas[i / 4];
        // Values must match bit for bit, so 0 and -0 count as different. NaN on both sides passes
        // whatever its bits.
        EXPECT_TRUE(std::memcmp(&plain[i].value, &noted[i].value, sizeof(double)) == 0 ||
                    (std::isnan(plain[i].value) && std::isnan(noted[i].value)))
            << formula << " sample " << i % 4;
        EXPECT_EQ(plain[i].code, noted[i].code) << formula;
        EXPECT_EQ(plain[i].p, noted[i].p) << formula;
    }
}

} // namespace

namespace {

// The first note of a formula in words, with its place.
std::string FirstLine(const std::string& formula, NoteLanguage language)
{
    // P is reset to 1 so every row starts from the same P. An empty string stands for a formula
    // without notes.
    ParamP = 1;
    std::vector<FormulaNote> notes;
    EvalFormulaNoted(formula, 0, notes);
    return notes.empty() ? std::string() : NoteLine(notes.front(), language);
}

TEST(FormulaNoteText, GermanAndEnglish)
{
    struct Row {
        const char* formula;
        const char* german;
        const char* english;
    };
    // Each row gives the first note of a formula in both languages. The expected texts must match
    // NoteLine exactly, quotes and dashes included.
    const Row rows[] = {
        {"SIN(X))+5",
         "Zeichen 8: „+5“ wurde nicht gelesen: „)“ an Zeichen 7 schließt keine Klammer und beendet die Formel",
         "position 8: \"+5\" was not read: \")\" at position 7 closes no bracket and ends the formula"},
        {"2*SIN(3X)", "Zeichen 8: kein Malzeichen: 3·X schreiben (gelesen wird nur 3)",
         "position 8: no multiplication sign: write 3*X (only 3 is read)"},
        {"SINN(X)", "Zeichen 1: „SINN“ ist keine Funktion – gemeint: SIN, SINH oder SINW?",
         "position 1: \"SINN\" is no function name – did you mean SIN, SINH or SINW?"},
        {"FOO(X)", "Zeichen 1: „FOO“ ist keine Funktion", "position 1: \"FOO\" is no function name"},
        {"1.2.3", "Zeichen 1: „1.2.3“ ist keine Zahl: gelesen wird 12",
         "position 1: \"1.2.3\" is no number: it is read as 12"},
        {"2;0.5", "Zeichen 2: „;“ setzt P und liefert den Wert links davon (nach der Formel ist P = 0,5)",
         "position 2: \";\" sets P and gives the value on its left (P is 0.5 after the formula)"},
        {"SIN(", "am Ende: nach „(“ fehlt am Ende ein Operand",
         "at the end: an operand is missing after \"(\" at the end"},
        {"1E5", "Zeichen 1: Zahlen haben keinen Exponenten: 1*10^5 schreiben (gelesen wird nur 1)",
         "position 1: numbers have no exponent: write 1*10^5 (only 1 is read)"},
        {"", "die Formel ist leer", "the formula is empty"},
        {"\xE4", "Zeichen 1: „ä“ ist weder Zahl noch Variable noch Funktion (gerechnet wird mit 0)",
         "position 1: \"ä\" is no number, variable or function (0 is used)"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FirstLine(row.formula, NoteLanguage::German), row.german) << row.formula;
        EXPECT_EQ(FirstLine(row.formula, NoteLanguage::English), row.english) << row.formula;
    }
    // A SampleFault note is built by hand. The expected line shows its value as the W of the
    // sample and its code in parentheses.
    FormulaNote fault;
    fault.kind = NoteKind::SampleFault;
    fault.value = 0;
    fault.code = 2;
    EXPECT_EQ(NoteLine(fault, NoteLanguage::German),
              "bei W = 0°: Argument außerhalb des Definitionsbereichs oder Division durch 0 (Code 2)");
}

} // namespace
