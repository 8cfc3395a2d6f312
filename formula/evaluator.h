// The expression evaluator of fktint: reads a normalised formula and computes its value in the
// same pass (recursive descent with precedence climbing over three operator levels). Owns the
// per-call EvalState, the operator table, the constants K0..K6 and the operators' arithmetic.
// Function names and their computations live in functiontable.h.
#pragma once

#include "formula/fktint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Bytes of Windows-1252 with a meaning in formulas.
constexpr unsigned char MiddleDot = 0xB7;     // multiplies, like "*"
constexpr unsigned char CapitalEAcute = 0xC9; // É, Euler's number
constexpr unsigned char SmallEAcute = 0xE9;   // é, may stand inside a number token

// What a position beyond the last character reads as; it belongs to no character class.
constexpr unsigned char EndMarker = 0;
// The evaluator reads at most two positions beyond the last character (a function name that runs
// to the end puts Pos there, PHI looks two ahead of P): the text is followed by this many end
// markers, so that reading needs no bounds test.
constexpr std::size_t EndPadding = 2;

class NoteSink;

// State of one EvalFormula call, shared by the evaluator and the function dispatch.
// Positions are 1-based. There is no stack of pending operators: the chain of active
// OperatorLoop calls holds it, each keeping the pair it replaced in its own frame.
struct EvalState {
    const char* Text;       // the normalised formula, followed by EndPadding end markers
    std::size_t Len;        // its length
    std::size_t Pos;        // next character to read
    std::size_t Scan;       // scratch position for number tokens and function names
    double X;               // the variable X
    unsigned char CurOp;    // character last read by ReadOperator; EndMarker when it read none
    std::uint8_t CurLevel;  // its level 1..3; 0: the current sub-expression ends here
    unsigned char PendOp;   // operator applied by the innermost active OperatorLoop
    std::uint8_t PendLevel; // its level; 0 when no OperatorLoop is active
    NoteSink* Notes;        // records notes on the text when set (formulanotes.h); null mostly

    unsigned char At(std::size_t position) const { return static_cast<unsigned char>(Text[position - 1]); }
};

// K0..K6 and, as entry 7 (not reachable as K7), FormulaLimit.
inline constexpr std::array<double, 8> KConstants = {
    2.506628274631,     // sqrt(2 pi)
    0.3183098861837907, // 1/pi
    9.869604401089358,  // pi^2
    1.772453850906,     // sqrt(pi)
    0.367879441171,     // 1/e
    7.38905609893,      // e^2
    1.6487212707,       // sqrt(e)
    FormulaLimit,
};

// Bracket and function-call levels open at once, counted across nested EvalFormula calls
// (F1..F5). An operand that would open one more is a faulty operand (0, code 1), which keeps
// the call stack bounded whatever the text.
constexpr int MaxNesting = 256;

// <expression> = <term> {operator <term>}, up to a closer or the end of the text; the interpreter's
// value of it (parse.h has the descent itself).
double ParseExpression(EvalState& s);
// ParseExpression that also tells s.Notes (set) which operation left code 2 or 4.
double ParseExpressionWatched(EvalState& s);
// Reads the operator at Pos into CurOp and CurLevel. False when the character read is no operator
// (it has been consumed and closes the current sub-expression; the caller writes code 1).
bool ReadOperator(EvalState& s);
// Value of the number token at Pos. A token too long for a double ends the evaluation (overflow).
double ScanNumber(EvalState& s);

// left op right, with the guards and substitute values of each operator.
double ApplyOperator(unsigned char op, double left, double right);
// base^exponent for base < 0: whole exponents only.
double PowerNegativeBase(double base, double exponent);
// [e]: the integer part of e for e >= 0, of e - 1 below.
double IntegerPartBelow(double e);

// Bracket and function-call levels open on this thread, as the interpreter counts them; a compiled
// formula raises it by the levels open around a call of F1..F5 for the call's length.
class OpenLevels {
public:
    explicit OpenLevels(int levels);
    ~OpenLevels();
    OpenLevels(const OpenLevels&) = delete;
    OpenLevels& operator=(const OpenLevels&) = delete;

private:
    int levels_;
};

// The text that EvalFormula evaluates for `text` (commas, blanks, a leading sign, "(-X^"); the
// empty text stays empty.
std::string NormalisedFormula(const std::string& text);
