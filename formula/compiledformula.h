// A formula text translated once into a flat list of steps, for callers that evaluate one text at
// many X (the plotting run's samples). Evaluate(x) gives the value, FormulaError, P, the random
// draws and the arithmetic faults that EvalFormula(text, x) gives, bit for bit: the translation
// walks the interpreter's own descent and the steps call the interpreter's own arithmetic, in the
// order in which the interpreter computes. EvalFormula stays the reference.
#pragma once

#include <cstddef>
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

    // Evaluate at xs[0], xs[1], ... in turn, each value into values and its FormulaError into codes;
    // done counts the evaluations finished. Throws as Evaluate, with done short of count. Cheaper
    // than single calls: the floating-point flags, which every evaluation starts from clear, are
    // cleared once for the series where the steps can leave none raised.
    void EvaluateSeries(const double* xs, std::size_t count, double* values, std::uint8_t* codes,
                        std::size_t& done) const;

    // False when Evaluate hands the text to EvalFormula.
    bool IsCompiled() const { return compiled_; }

    // Whether an evaluation may read P: a step reads it, or calls F1..F5 (whose texts may), or the
    // text is not compiled and nothing is known.
    bool MayReadParam() const;

    struct Step;

private:
    // The steps from a code of 0, and the clamp of the result from above.
    double Run(double x) const;
    static double Clamped(double r);

    std::string text_;
    bool compiled_ = false;
    // No step leaves a fault flag raised when the evaluation ends without a fault.
    bool leavesFlagsClear_ = false;
    std::vector<Step> steps_;
};
