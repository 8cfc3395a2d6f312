// fktint: the formula interpreter. One entry, EvalFormula, and the few globals that the
// interpreter shares with its callers. Texts are Windows-1252 byte strings in upper case.
// The evaluator, the function table and the special functions live in their own files.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// Upper clamp of every result and substitute value on a guarded overflow.
constexpr double FormulaLimit = 1e10;

// The interpreter's globals. Each thread has its own set (an animation export evaluates on a
// worker thread while the window plots on the user-interface thread), so no lock is needed; the
// F1..F5 calls nest on the thread of their outer evaluation and share its set. Those with a
// constant start value are defined here, so that every reader reaches its thread's copy directly.

// Outcome of the evaluation in progress or last finished: 0 ok, 1 syntax or unknown name,
// 2 domain error, 3 value out of range, 4 overflow clamped. Written by the interpreter only;
// read by callers after EvalFormula and by the operators ^, \ and ~ during an evaluation.
inline thread_local std::uint8_t FormulaError = 0;

// When true, EvalFormula refuses X outside [-1e6, 1e6]. Written by nothing in the program
// (tests only); read by EvalFormula.
inline thread_local bool CheckXRange = false;

// Texts evaluated by F1..F5 (index 0..4). Written by nothing in the program (tests only); read by
// the function table.
extern thread_local std::array<std::string, 5> UserFunctionTexts;

// The formula variables P, Q and R, read by the evaluator's operands and by the functions that
// take a second input (LOG, WP, EXPP, BETA: P; SN, CN, DN: Q). The window and the command line
// write P and Q before every picture; the operator ";" writes P; nothing writes R.
inline thread_local double ParamP = 0;
inline thread_local double ParamQ = 0;
inline thread_local double ParamR = 0;

// An unguarded invalid operation, division by zero or overflow ends the evaluation with this
// exception. what() is "Invalid floating point operation", "Floating point division by zero"
// or "Floating point overflow".
class ArithmeticFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Value of the formula text for X = x with the current ParamP, ParamQ and ParamR. The text is
// read only: the interpreter works on a private copy.
// Sets FormulaError; throws ArithmeticFault on an unguarded arithmetic fault.
double EvalFormula(const std::string& text, double x);
