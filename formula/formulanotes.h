// Notes on a formula: what the interpreter read otherwise than the text seems to say, with the
// place in the text as it was typed. The interpreter records them while it parses, when asked
// (EvalFormulaNoted); values and codes are the same as without notes, and an evaluation that
// asks for none pays one test of a null pointer at the few places that record.
#pragma once

#include "formula/evalfault.h"
#include "formula/evaluator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class NoteKind : std::uint8_t {
    Empty,               // nothing to compute
    Unread,              // text after the end of the expression, never read
    OperandMissingAtEnd, // the text ends where an operand belongs ("1+", "SIN(")
    OperandMissing,      // an operator or closer where an operand belongs ("2**3", "()")
    NotAnOperand,        // a character that starts no operand ("U", "$")
    LowerCase,           // a lower-case letter: names and variables are upper case
    MissingCloser,       // a bracket that is never closed
    SurplusCloser,       // a closer with no bracket open
    MissingMultiply,     // a number followed directly by a letter or bracket ("3W")
    NumberExponent,      // "1E5": numbers have no exponent
    MissingOperator,     // an operand followed directly by another ("X3", ")(")
    StrayCharacter,      // a character in operator position that is no operator: it ends a bracket or the formula
    BlankInNumber,       // blanks inside a number token, which are removed ("2 3" is 23)
    BrokenNumber,        // a number token broken by a second point or an é ("1.2.3" read as 12)
    UnknownName,         // a name that is none of the 72
    NameWithoutBracket,  // a function name with no "(" after it
    SemicolonSetsP,      // ";" outside the argument of BETA, LOG, WP or EXPP: sets P
    AngleInName,         // a W inside a name-like word that the plotting run turns into X
    SampleFault,         // the first sample of a run that was not drawn because of an error
    DrawnDespiteFault,   // samples drawn although their evaluation left code 2 or 4
};

struct FormulaNote {
    NoteKind kind = NoteKind::Empty;
    std::size_t position = 0; // 1-based in the text as typed; one past its end for "at the end"
    std::size_t length = 0;   // characters the note is about (0 for "at the end")
    std::string subject;      // those characters, Windows-1252, as typed
    std::string detail;       // Windows-1252: the number token (MissingMultiply), the closer
                              // before unread text (Unread), the names nearest (UnknownName,
                              // AngleInName, blank-separated), the previous character (MissingOperator)
    double value = 0; // BrokenNumber: the value read; SemicolonSetsP: P after the formula; SampleFault: W in degrees
    int code = 0;     // SampleFault: FormulaError of that sample
    std::size_t other = 0; // MissingCloser: unused; Unread: position of the closer before it (0: none)
    // SampleFault, DrawnDespiteFault: the operation that left the code, when it is known.
    EvaluationFault fault{};
    double lastValue = 0;   // DrawnDespiteFault: W of the last such sample (value: the first)
    std::int64_t count = 0; // DrawnDespiteFault: how many samples

    bool operator==(const FormulaNote& o) const
    {
        return kind == o.kind && position == o.position && length == o.length && subject == o.subject &&
               detail == o.detail;
    }
};

// EvalFormula that also records notes on the text into `notes` (appended in the order they are
// met). `typed` is the text as the user typed it when `text` differs from it only byte for byte
// (the plotting run's W turned into X); subjects are taken from it. Value, FormulaError, ParamP
// and the random numbers drawn are exactly those of EvalFormula (text, x). When fault is set, it
// receives the operation that left code 2 or 4 (the first one since the code was last cleared).
double EvalFormulaNoted(const std::string& text, double x, std::vector<FormulaNote>& notes,
                        const std::string* typed = nullptr, EvaluationFault* fault = nullptr);

// The names of FunctionNames nearest to `word` (edit distance with swaps; at most 1 for words of up
// to 4 characters, 2 for longer ones), at most three, nearest first; empty when none is close.
std::vector<std::string> NearestNames(const std::string& word);

// The 72 names of FunctionNames, in its order.
const std::vector<std::string_view>& FunctionNameList();

// Whether `word` is one of the 72 names, whole.
bool IsFunctionName(const std::string& word);

// What the recording needs besides the evaluator's state: the text as typed and where each
// character of the normalised text came from. Used by the evaluator's hooks only.
class NoteSink {
public:
    NoteSink(const std::string& typed, std::vector<FormulaNote>& notes) : typed_(typed), notes_(notes) {}
    // Learns where each character of the normalised text came from.
    void MapPositions(std::string_view normalised);
    void Add(FormulaNote note);

    // 1-based position in the typed text of normalised position p; past the end for p beyond it.
    std::size_t Origin(std::size_t p) const;
    // Typed characters of normalised positions [from, to] (both included, to may lie past the end).
    std::string Typed(std::size_t from, std::size_t to) const;
    std::size_t TypedLength() const { return typed_.size(); }
    const std::vector<FormulaNote>& Notes() const { return notes_; }

    // Notes on blanks that join number tokens ("2 3" is 23), from the typed text alone.
    void NoteBlanksInNumbers();

    // Takes an operation that ran with code `before` and left FormulaError: the first to set 2 or
    // 4 is kept; a code cleared or turned to 1 or 3 afterwards forgets it.
    void WatchFault(std::uint8_t before, const EvaluationFault& operation);
    EvaluationFault fault{};

    bool finalCloserTaken = false; // the last character, a closer, has closed a bracket
    std::size_t lastNoted = 0;     // normalised position of the last note about a character
    std::size_t coveredUntil = 0;  // typed position up to which notes already speak
    int strayClosed = 0;           // brackets ended by a stray character, whose closers come later
    bool afterUnknownName = false; // what follows an unknown name is read as garbage: no more notes on it
    std::size_t unknownNameAt = 0; // normalised position of the first unknown name

private:
    const std::string& typed_;
    std::vector<FormulaNote>& notes_;
    std::vector<std::size_t> origin_;
};

// The hooks of the evaluator and the function dispatch; each is called only when s.Notes is set.
// Cold: the evaluator's hot path is laid out and inlined as if they were not there.
[[gnu::cold]] void NoteFaultyOperand(const EvalState& s);
[[gnu::cold]] void NoteStrayCharacter(const EvalState& s);
[[gnu::cold]] void NoteBracketEnd(const EvalState& s, std::size_t opener);
[[gnu::cold]] void NoteBrokenNumber(const EvalState& s, std::size_t start, double value);
[[gnu::cold]] void NoteUnknownName(const EvalState& s, std::size_t start);
[[gnu::cold]] void NoteFunctionName(const EvalState& s, std::size_t start);
[[gnu::cold]] void NoteEnd(const EvalState& s);
