// A formula text translated once into a flat list of steps, for callers that evaluate one text at
// many X (the plotting run's samples). Evaluate(x) gives the value, FormulaError, P, the random
// draws and the arithmetic faults that EvalFormula(text, x) gives, bit for bit: the translation
// walks the interpreter's own descent and the steps call the interpreter's own arithmetic, in the
// order in which the interpreter computes. EvalFormula stays the reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CompiledFormula {
public:
    // The steps replay at most this many pending values; a text that nests more pending operands
    // (far beyond any formula written by hand) is evaluated by EvalFormula instead.
    static constexpr int MaxPendingValues = 64;

    explicit CompiledFormula(const std::string& text);
    ~CompiledFormula();
    CompiledFormula(const CompiledFormula&);
    CompiledFormula(CompiledFormula&&) noexcept;
    CompiledFormula& operator=(const CompiledFormula&);
    CompiledFormula& operator=(CompiledFormula&&) noexcept;

    // As EvalFormula(text, x) with the current ParamP, ParamQ and ParamR. Sets FormulaError;
    // throws ArithmeticFault where EvalFormula does. Call it outside any evaluation (not from
    // F1..F5), as every caller of EvalFormula does.
    double Evaluate(double x) const;

    // False when Evaluate hands the text to EvalFormula.
    bool IsCompiled() const { return compiled_; }

    struct Step;

private:
    double Run(double x) const;

    std::string text_;
    bool compiled_ = false;
    std::vector<Step> steps_;
};
