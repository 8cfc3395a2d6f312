// The translation of a formula into steps and their replay. The compiler is the second back end of
// the descent in parse.h: where the interpreter computes a value, it appends the step that computes
// it, so that the steps run in the interpreter's order. The steps work on a stack whose top value
// is kept in a register; a number or X waits as an operand of the step that takes it, since reading
// it later gives the same value. Operators and names of constant operands are computed at once
// where that writes no code and cannot fault (never for the steps that read the code, P or Q).
#include "formula/compiledformula.h"

#include "formula/fpfault.h"
#include "formula/operators.h"
#include "formula/parse.h"

#include <algorithm>

namespace {

// Where a step's operands come from: the top value and the one below it (Stacked), the top value
// and a number or X in the step, on either side, or a number and X (no stack).
enum class Form : std::uint8_t { Stacked, RightConstant, RightX, LeftConstant, LeftX, ConstantX, XConstant };

enum class Code : std::uint8_t {
    PushConstant, // the values below move down one; the top is the step's number
    PushX,
    PushP,
    PushQ,
    PushR,
    Negate,
    Magnitude,
    IntegerPart,
    // The frequent operators, one code per form (Form order), then every operator by its character.
    Sum,
    SumRightConstant,
    SumRightX,
    SumLeftConstant,
    SumLeftX,
    SumConstantX,
    SumXConstant,
    Difference,
    DifferenceRightConstant,
    DifferenceRightX,
    DifferenceLeftConstant,
    DifferenceLeftX,
    DifferenceConstantX,
    DifferenceXConstant,
    Product,
    ProductRightConstant,
    ProductRightX,
    ProductLeftConstant,
    ProductLeftX,
    ProductConstantX,
    ProductXConstant,
    Quotient,
    QuotientRightConstant,
    QuotientRightX,
    QuotientLeftConstant,
    QuotientLeftX,
    QuotientConstantX,
    QuotientXConstant,
    Power,
    PowerRightConstant,
    PowerRightX,
    PowerLeftConstant,
    PowerLeftX,
    PowerConstantX,
    PowerXConstant,
    // A product with a number of at most ShortBits significant bits, by form.
    ShortProductRightConstant,
    ShortProductLeftConstant,
    ShortProductConstantX,
    ShortProductXConstant,
    Operator,
    // The frequent names, then every name by its position.
    Sine,
    Cosine,
    Tangent,
    SquareRoot,
    Square,
    Exponential,
    Logarithm,
    Absolute,
    Function,
    UserFunction, // F1..F5: a nested EvalFormula with the levels open around the call
    CodeOne,      // a syntax error: FormulaError := 1
    Overflow,     // a number token too long for a double
    End,
};

Code FrequentOperator(unsigned char op)
{
    switch (op) {
    case '+':
        return Code::Sum;
    case '-':
        return Code::Difference;
    case '*':
    case MiddleDot:
        return Code::Product;
    case '/':
        return Code::Quotient;
    case '^':
        return Code::Power;
    default:
        return Code::Operator;
    }
}

// A number of at most this many significant bits times any double has at most 64 of them: the
// product is exact in the extended format, and "*" computes it in double.
constexpr int ShortBits = 64 - 53;

Code ShortProduct(Form form)
{
    switch (form) {
    case Form::LeftConstant:
        return Code::ShortProductLeftConstant;
    case Form::ConstantX:
        return Code::ShortProductConstantX;
    case Form::XConstant:
        return Code::ShortProductXConstant;
    default:
        return Code::ShortProductRightConstant;
    }
}

Code FrequentFunction(int position)
{
    switch (position) {
    case NamePosition("SIN"):
        return Code::Sine;
    case NamePosition("COS"):
        return Code::Cosine;
    case NamePosition("TAN"):
        return Code::Tangent;
    case NamePosition("SQRT"):
    case NamePosition("WURZEL"):
        return Code::SquareRoot;
    case NamePosition("SQR"):
        return Code::Square;
    case NamePosition("EXP"):
    case NamePosition("EHOCH"):
        return Code::Exponential;
    case NamePosition("LN"):
        return Code::Logarithm;
    case NamePosition("ABS"):
        return Code::Absolute;
    default:
        return Code::Function;
    }
}

bool IsUserFunction(int position)
{
    return position == NamePosition("F1") || position == NamePosition("F2") || position == NamePosition("F3") ||
           position == NamePosition("F4") || position == NamePosition("F5");
}

// Names whose value depends on the argument alone and whose only effect is a code other than 0 on
// some arguments: computed at translation for a constant argument that leaves no code.
bool IsPlainFunction(int position)
{
    constexpr int plain[] = {
        NamePosition("SQR"),     NamePosition("SQRT"),    NamePosition("EXP"),     NamePosition("LN"),
        NamePosition("ABS"),     NamePosition("SIN"),     NamePosition("COS"),     NamePosition("TAN"),
        NamePosition("ARCCOS"),  NamePosition("LG"),      NamePosition("ARCTAN"),  NamePosition("SINH"),
        NamePosition("COSH"),    NamePosition("TANH"),    NamePosition("COT"),     NamePosition("LD"),
        NamePosition("ARCSIN"),  NamePosition("ARSINH"),  NamePosition("ARCOSH"),  NamePosition("ARTANH"),
        NamePosition("SEC"),     NamePosition("WURZEL"),  NamePosition("WURZEL3"), NamePosition("EHOCH"),
        NamePosition("WURZEL4"), NamePosition("W3"),      NamePosition("W4"),      NamePosition("CSC"),
        NamePosition("FRAC"),    NamePosition("SINW"),    NamePosition("COSW"),    NamePosition("TANW"),
        NamePosition("COTW"),    NamePosition("ARCTANW"), NamePosition("ARCSINW"), NamePosition("GSUMME"),
        NamePosition("ARCCOT"),  NamePosition("ARCSEC"),  NamePosition("TIME"),    NamePosition("ARCCSC"),
        NamePosition("COTH"),    NamePosition("SZ"),      NamePosition("W5"),
    };
    return std::find(std::begin(plain), std::end(plain), position) != std::end(plain);
}

// Names whose computation raises a fault flag only where it stores a value that is not finite, and
// so ends the evaluation: an evaluation that ends normally leaves the flags as it found them.
bool LeavesFlagsClear(int position)
{
    constexpr int clear[] = {
        NamePosition("SINH"),   NamePosition("COSH"), NamePosition("TANH"), NamePosition("COT"),
        NamePosition("ARCTAN"), NamePosition("SINW"), NamePosition("COSW"), NamePosition("LG"),
        NamePosition("LD"),     NamePosition("SEC"),  NamePosition("CSC"),
    };
    return std::find(std::begin(clear), std::end(clear), position) != std::end(clear);
}

// Operators that read neither the code nor P and write nothing but a code other than 0.
bool IsPlainOperator(unsigned char op)
{
    return op == '+' || op == '-' || op == '&' || op == '#' || op == '<' || op == '>' || op == '*' || op == MiddleDot ||
           op == '/' || op == '%';
}

// The value of a step on constants when it leaves no code, no fault flag and a finite value;
// FormulaError and the flags are as before afterwards.
template <class Computation>
bool ComputedAtOnce(Computation computation, double& value)
{
    const std::uint8_t code = FormulaError;
    const int flags = std::fetestexcept(FaultFlags);
    FormulaError = 0;
    std::feclearexcept(FaultFlags);
    bool plain = false;
    try {
        value = computation();
        plain = FormulaError == 0 && std::fetestexcept(FaultFlags) == 0 && std::isfinite(value);
    } catch (const ArithmeticFault&) {
    }
    FormulaError = code;
    std::feclearexcept(FaultFlags);
    if (flags)
        std::feraiseexcept(flags);
    return plain;
}

} // namespace

struct CompiledFormula::Step {
    Code code;
    unsigned char op = 0; // Operator: the character; Operator and Function: the form
    Form form = Form::Stacked;
    int position = 0; // Function, UserFunction: the name's position
    int levels = 0;   // UserFunction: brackets and calls open around it
    double value = 0; // PushConstant and the constant forms: the number
};

namespace {

using Step = CompiledFormula::Step;

// An operand as the translation knows it: a number or X not yet placed, or a value on the stack.
struct Operand {
    enum class Kind : std::uint8_t { Constant, X, Stacked };
    Kind kind = Kind::Stacked;
    double value = 0;
};

// The back end of the descent that appends steps.
class Compiler {
public:
    using Value = Operand;

    explicit Compiler(std::vector<Step>& steps) : steps_(steps) {}

    int MostPending() const { return mostStacked_; }

    Operand Number(EvalState& s)
    {
        try {
            return Constant(ScanNumber(s));
        } catch (const ArithmeticFault&) {
            Append({Code::Overflow});
            return Constant(0);
        }
    }
    static Operand Constant(double value) { return {Operand::Kind::Constant, value}; }
    static Operand VariableX(const EvalState&) { return {Operand::Kind::X, 0}; }
    Operand VariableP() { return Pushed(Code::PushP); }
    Operand VariableQ() { return Pushed(Code::PushQ); }
    Operand VariableR() { return Pushed(Code::PushR); }
    Operand Faulty()
    {
        SyntaxError();
        return Constant(0);
    }
    void SyntaxError() { Append({Code::CodeOne}); }

    Operand Negate(Operand v)
    {
        if (v.kind == Operand::Kind::Constant)
            return Constant(-v.value);
        return OnTop(Code::Negate, v);
    }

    Operand Magnitude(Operand e)
    {
        if (e.kind == Operand::Kind::Constant)
            return Constant(std::fabs(e.value));
        return OnTop(Code::Magnitude, e);
    }

    Operand IntegerPart(Operand e)
    {
        double value = 0;
        if (e.kind == Operand::Kind::Constant && ComputedAtOnce([&] { return IntegerPartBelow(e.value); }, value))
            return Constant(value);
        return OnTop(Code::IntegerPart, e);
    }

    Operand Apply(unsigned char op, Operand left, Operand right)
    {
        double value = 0;
        if (left.kind == Operand::Kind::Constant && right.kind == Operand::Kind::Constant && IsPlainOperator(op) &&
            ComputedAtOnce([&] { return ApplyOperator(op, left.value, right.value); }, value))
            return Constant(value);
        const bool leftX = left.kind == Operand::Kind::X;
        const bool rightX = right.kind == Operand::Kind::X;
        if (leftX && rightX)
            Place(left);
        Step step{FrequentOperator(op), op};
        if (left.kind == Operand::Kind::Stacked && right.kind == Operand::Kind::Stacked) {
            step.form = Form::Stacked;
            --stacked_;
        } else if (left.kind == Operand::Kind::Stacked) {
            step.form = rightX ? Form::RightX : Form::RightConstant;
            step.value = right.value;
        } else if (right.kind == Operand::Kind::Stacked) {
            step.form = leftX ? Form::LeftX : Form::LeftConstant;
            step.value = left.value;
        } else if (left.kind == Operand::Kind::Constant && right.kind == Operand::Kind::Constant) {
            Place(left);
            step.form = Form::RightConstant;
            step.value = right.value;
        } else {
            // A number and X: the step pushes its result.
            step.form = leftX ? Form::XConstant : Form::ConstantX;
            step.value = leftX ? right.value : left.value;
            mostStacked_ = std::max(mostStacked_, ++stacked_);
        }
        const bool constantForm = step.form != Form::Stacked && step.form != Form::RightX && step.form != Form::LeftX;
        if (step.code == Code::Product && constantForm && SignificantBits(step.value) <= ShortBits)
            step.code = ShortProduct(step.form);
        else if (step.code != Code::Operator)
            step.code = static_cast<Code>(static_cast<int>(step.code) + static_cast<int>(step.form));
        Append(step);
        return {};
    }

    Operand Function(int position, Operand x)
    {
        double value = 0;
        if (x.kind == Operand::Kind::Constant && IsPlainFunction(position) &&
            ComputedAtOnce([&] { return FunctionValue(position, x.value); }, value))
            return Constant(value);
        Place(x);
        Step step{IsUserFunction(position) ? Code::UserFunction : FrequentFunction(position)};
        step.position = position;
        step.levels = levels_;
        Append(step);
        return {};
    }

    bool OpenLevel()
    {
        if (levels_ >= MaxNesting)
            return false;
        ++levels_;
        return true;
    }
    void CloseLevel() { --levels_; }

    // The result on top of the stack, and the end.
    void Finish(Operand result)
    {
        Place(result);
        Append({Code::End});
    }

private:
    void Append(const Step& step) { steps_.push_back(step); }

    Operand Pushed(Code code)
    {
        Append({code});
        mostStacked_ = std::max(mostStacked_, ++stacked_);
        return {};
    }

    // A number or X waiting as an operand is placed on the stack.
    void Place(Operand& v)
    {
        if (v.kind == Operand::Kind::Constant) {
            Step step{Code::PushConstant};
            step.value = v.value;
            Append(step);
            mostStacked_ = std::max(mostStacked_, ++stacked_);
        } else if (v.kind == Operand::Kind::X) {
            Pushed(Code::PushX);
        }
        v.kind = Operand::Kind::Stacked;
    }

    Operand OnTop(Code code, Operand v)
    {
        Place(v);
        Append({code});
        return {};
    }

    std::vector<Step>& steps_;
    int stacked_ = 0;
    int mostStacked_ = 0;
    int levels_ = 0; // brackets and calls open, as the interpreter counts them from an outer call
};

// A step's two operands by its form, from the top value, the one below it and the step.
struct Operands {
    double left;
    double right;
};

} // namespace

CompiledFormula::CompiledFormula(const std::string& text) : text_(text)
{
    const std::string normalised = NormalisedFormula(text);
    if (normalised.empty())
        return; // EvalFormula's early return
    // The descent reads up to EndPadding positions beyond the last character.
    const std::string padded = normalised + std::string(EndPadding, char(EndMarker));
    EvalState state{padded.data(), normalised.size(), 1, 1, 0, 0, 0, 0, 0, nullptr};
    Compiler compiler(steps_);
    compiler.Finish(ParseExpression(state, compiler));
    compiled_ = compiler.MostPending() <= MaxPendingValues;
    if (!compiled_)
        steps_.clear();
    steps_.shrink_to_fit();
    // The operators, names and stack steps of their own codes compare quietly and raise a fault
    // flag only with a value that is not finite, which ends the evaluation.
    leavesFlagsClear_ = std::all_of(steps_.begin(), steps_.end(), [](const Step& step) {
        return (step.code != Code::Operator && step.code != Code::Function && step.code != Code::UserFunction) ||
               (step.code == Code::Function && LeavesFlagsClear(step.position));
    });
}

CompiledFormula::~CompiledFormula() = default;
CompiledFormula::CompiledFormula(const CompiledFormula&) = default;
CompiledFormula::CompiledFormula(CompiledFormula&&) noexcept = default;
CompiledFormula& CompiledFormula::operator=(const CompiledFormula&) = default;
CompiledFormula& CompiledFormula::operator=(CompiledFormula&&) noexcept = default;

bool CompiledFormula::MayReadParam() const
{
    return !compiled_ || std::any_of(steps_.begin(), steps_.end(), [](const Step& step) {
        return step.code == Code::PushP || step.code == Code::UserFunction;
    });
}

double CompiledFormula::Evaluate(double x) const
{
    if (!compiled_ || CheckXRange)
        return EvalFormula(text_, x); // too deep a text, or the range test that only tests switch on
    if (steps_.empty()) {
        FormulaError = 1;
        return 0;
    }
    ClearStaleFaults();
    return Clamped(Run(x));
}

void CompiledFormula::EvaluateSeries(const double* xs, std::size_t count, double* values, std::uint8_t* codes,
                                     std::size_t& done) const
{
    done = 0;
    if (!compiled_ || CheckXRange || steps_.empty() || !leavesFlagsClear_) {
        for (; done < count; ++done) {
            values[done] = Evaluate(xs[done]);
            codes[done] = FormulaError;
        }
        return;
    }
    // Every evaluation starts from clear flags, and none of these leaves any raised.
    ClearStaleFaults();
    for (; done < count; ++done) {
        values[done] = Clamped(Run(xs[done]));
        codes[done] = FormulaError;
    }
}

double CompiledFormula::Clamped(double r)
{
    if (std::isgreater(r, FormulaLimit)) {
        FormulaError = 4;
        return FormulaLimit;
    }
    return r;
}

double CompiledFormula::Run(double x) const
{
    FormulaError = 0;
    // The top value lives in `top`; the values below it in `below`, the last at below[pending - 1].
    double below[MaxPendingValues + 1];
    double* next = below;
    double top = 0;
    const Step* step = steps_.data();

#define ROSETTARIUM_FORMS(Name, Operation)                                                                             \
    case Code::Name:                                                                                                   \
        top = Operation(*--next, top);                                                                                 \
        break;                                                                                                         \
    case Code::Name##RightConstant:                                                                                    \
        top = Operation(top, step->value);                                                                             \
        break;                                                                                                         \
    case Code::Name##RightX:                                                                                           \
        top = Operation(top, x);                                                                                       \
        break;                                                                                                         \
    case Code::Name##LeftConstant:                                                                                     \
        top = Operation(step->value, top);                                                                             \
        break;                                                                                                         \
    case Code::Name##LeftX:                                                                                            \
        top = Operation(x, top);                                                                                       \
        break;                                                                                                         \
    case Code::Name##ConstantX:                                                                                        \
        *next++ = top;                                                                                                 \
        top = Operation(step->value, x);                                                                               \
        break;                                                                                                         \
    case Code::Name##XConstant:                                                                                        \
        *next++ = top;                                                                                                 \
        top = Operation(x, step->value);                                                                               \
        break;

    for (;; ++step) {
        switch (step->code) {
        case Code::PushConstant:
            *next++ = top;
            top = step->value;
            break;
        case Code::PushX:
            *next++ = top;
            top = x;
            break;
        case Code::PushP:
            *next++ = top;
            top = ParamP;
            break;
        case Code::PushQ:
            *next++ = top;
            top = ParamQ;
            break;
        case Code::PushR:
            *next++ = top;
            top = ParamR;
            break;
        case Code::Negate:
            top = -top;
            break;
        case Code::Magnitude:
            top = std::fabs(top);
            break;
        case Code::IntegerPart:
            top = IntegerPartBelow(top);
            break;
            ROSETTARIUM_FORMS(Sum, OperatorSum)
            ROSETTARIUM_FORMS(Difference, OperatorDifference)
            ROSETTARIUM_FORMS(Product, OperatorProduct)
            ROSETTARIUM_FORMS(Quotient, OperatorQuotient)
            ROSETTARIUM_FORMS(Power, OperatorPower)
        case Code::ShortProductRightConstant:
            top = OperatorShortProduct(top, step->value);
            break;
        case Code::ShortProductLeftConstant:
            top = OperatorShortProduct(step->value, top);
            break;
        case Code::ShortProductConstantX:
            *next++ = top;
            top = OperatorShortProduct(step->value, x);
            break;
        case Code::ShortProductXConstant:
            *next++ = top;
            top = OperatorShortProduct(x, step->value);
            break;
        case Code::Operator: {
            Operands operands{top, top};
            switch (step->form) {
            case Form::Stacked:
                operands.left = *--next;
                break;
            case Form::RightConstant:
                operands.right = step->value;
                break;
            case Form::RightX:
                operands.right = x;
                break;
            case Form::LeftConstant:
                operands.left = step->value;
                break;
            case Form::LeftX:
                operands.left = x;
                break;
            case Form::ConstantX:
                *next++ = top;
                operands = {step->value, x};
                break;
            case Form::XConstant:
                *next++ = top;
                operands = {x, step->value};
                break;
            }
            top = ApplyOperator(step->op, operands.left, operands.right);
            break;
        }
        case Code::Sine:
            top = SineValue(top);
            break;
        case Code::Cosine:
            top = CosineValue(top);
            break;
        case Code::Tangent:
            top = TangentValue(top);
            break;
        case Code::SquareRoot:
            top = SquareRootValue(top);
            break;
        case Code::Square:
            top = SquareValue(top);
            break;
        case Code::Exponential:
            top = ExponentialValue(top);
            break;
        case Code::Logarithm:
            top = LogarithmValue(top);
            break;
        case Code::Absolute:
            top = std::fabs(top);
            break;
        case Code::Function:
            top = FunctionValue(step->position, top);
            break;
        case Code::UserFunction: {
            const OpenLevels open(step->levels);
            top = FunctionValue(step->position, top);
            break;
        }
        case Code::CodeOne:
            FormulaError = 1;
            break;
        case Code::Overflow:
            RaiseArithmeticFault(FE_OVERFLOW);
        case Code::End:
            return top;
        }
    }
#undef ROSETTARIUM_FORMS
}
