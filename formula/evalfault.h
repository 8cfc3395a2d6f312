// Which operation of an evaluation left code 2 or 4, with its operands. Only the noted evaluation
// (EvalFormulaNoted) records it; EvalFormula and the compiled formula do not look.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class FaultOperation : std::uint8_t {
    None,     // nothing left code 2 or 4
    Operator, // op applied to left and right
    Function, // the name at position applied to left
    Result,   // the formula's value, left, clamped to FormulaLimit
};

struct EvaluationFault {
    FaultOperation operation = FaultOperation::None;
    std::uint8_t code = 0; // the code the operation set: 2 or 4
    unsigned char op = 0;  // Operator: its character
    int position = 0;      // Function: its position in FunctionNames
    double left = 0;       // Operator: left operand; Function: argument; Result: the value
    double right = 0;      // Operator: right operand
    double param = 0;      // Function: P at the call (Q for SN, CN, DN)
    double substitute = 0; // the value the operation gave instead
};

// Evaluates text at x as EvalFormulaNoted does and returns the operation that left code 2 or 4
// (None for any other code or an arithmetic fault). FormulaError, ParamP and the random numbers
// MCARLO draws are the same afterwards as before: a note may look at a sample once more.
EvaluationFault FaultOfEvaluation(const std::string& text, double x);

// The name that starts at a position of FunctionNames ("SQRT" for 5); empty for none.
std::string_view FunctionNameAt(int position);
