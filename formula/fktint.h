// fktint: the formula interpreter. One entry, EvalFormula, and the few globals that the
// interpreter shares with its callers. Texts are Windows-1252 byte strings in upper case.
// The evaluator, the function table and the special functions live in their own files.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// Outcome of the evaluation in progress or last finished: 0 ok, 1 syntax or unknown name,
// 2 domain error, 3 value out of range, 4 overflow clamped. Written by the interpreter only.
extern std::uint8_t FormulaError;

// Upper clamp of every result and substitute value on a guarded overflow.
constexpr double FormulaLimit = 1e10;

// When true, EvalFormula refuses X outside [-1e6, 1e6]. Nothing in the program sets it.
extern bool CheckXRange;

// Texts evaluated by F1..F5 (index 0..4). Nothing in the program assigns them.
extern std::array<std::string, 5> UserFunctionTexts;

// The formula variables P, Q and R. The window writes P and Q before every picture;
// the operator ";" writes P; nothing writes R.
extern double ParamP;
extern double ParamQ;
extern double ParamR;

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
