// The interpreter's back end of the descent in parse.h, the operator characters' levels and number
// tokens. Every operand is computed when it is read; nothing is built.
#include "formula/evaluator.h"

#include "formula/formulanotes.h"
#include "formula/fpfault.h"
#include "formula/parse.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::uint8_t NotAnOperator = 0xFF;

// Level of each character in operator position: 1 to 3, 0 for a closer.
constexpr std::array<std::uint8_t, 256> OperatorLevels = [] {
    std::array<std::uint8_t, 256> levels{};
    for (auto& level : levels)
        level = NotAnOperator;
    for (unsigned char c : std::string_view("+-&#<>;"))
        levels[c] = 1;
    for (unsigned char c : std::string_view("*/%~"))
        levels[c] = 2;
    levels[MiddleDot] = 2;
    levels['^'] = 3;
    levels['\\'] = 3;
    for (unsigned char c : std::string_view(")]|"))
        levels[c] = 0;
    return levels;
}();

// A whole number of more digits exceeds the largest double.
constexpr std::size_t MaxDoubleDigits = 309;

// Up to 15 digits make a whole number below 2^53, and 10^0 .. 10^22 are exact doubles: their
// quotient, rounded once, is the correctly rounded value of the token.
constexpr int MaxExactDigits = 15;
constexpr std::array<double, 23> ExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// Brackets and function calls open at once, across nested F1..F5 calls; bounded by MaxNesting.
thread_local int NestingDepth = 0;

bool IsNumberCharacter(unsigned char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == SmallEAcute;
}

// The number of at most MaxExactDigits digits `whole` with `decimals` of them after the point.
double ExactDecimal(std::uint64_t whole, std::size_t decimals)
{
    // A whole number needs no division (x / 1 is x).
    return decimals == 0 ? static_cast<double>(whole) : static_cast<double>(whole) / ExactPowersOfTen[decimals];
}

// Digits with at most one "." and more of them than make an exact quotient: the decimal value, 0
// for "." alone. Too many digits before the point overflow; a value below the smallest double is 0.
double LongDecimalValue(std::string_view token)
{
    double value = 0;
    if (std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::fixed).ec ==
        std::errc::result_out_of_range) {
        if (token.find_first_not_of("0.") < token.find('.'))
            RaiseArithmeticFault(FE_OVERFLOW);
        return 0;
    }
    return value;
}

// The whole number made of the digits of `prefix`, its decimal point ignored.
double WholeNumberValue(std::string_view prefix)
{
    char digits[MaxDoubleDigits];
    std::size_t count = 0;
    for (const char c : prefix) {
        if (c == '.' || (count == 0 && c == '0'))
            continue;
        if (count == MaxDoubleDigits)
            RaiseArithmeticFault(FE_OVERFLOW);
        digits[count++] = c;
    }
    double value = 0;
    if (std::from_chars(digits, digits + count, value).ec == std::errc::result_out_of_range)
        RaiseArithmeticFault(FE_OVERFLOW);
    return value;
}

// WholeNumberValue of a broken number token that starts at start, noted.
[[gnu::cold]] [[gnu::noinline]] double NotedWholeNumber(const EvalState& s, std::string_view prefix, std::size_t start)
{
    const double value = WholeNumberValue(prefix);
    NoteBrokenNumber(s, start, value);
    return value;
}

// The interpreter's back end of the descent: every step computed when it is read.
struct Interpretation {
    using Value = double;

    static double Number(EvalState& s) { return ScanNumber(s); }
    static double Constant(double value) { return value; }
    static double VariableX(const EvalState& s) { return s.X; }
    static double VariableP() { return ParamP; }
    static double VariableQ() { return ParamQ; }
    static double VariableR() { return ParamR; }
    static double Faulty()
    {
        FormulaError = 1;
        return 0;
    }
    static void SyntaxError() { FormulaError = 1; }
    static double Negate(double v) { return -v; }
    static double Apply(unsigned char op, double left, double right) { return ApplyOperator(op, left, right); }
    static double Magnitude(double e) { return std::fabs(e); }
    static double IntegerPart(double e) { return IntegerPartBelow(e); }
    static double Function(int position, double x) { return FunctionValue(position, x); }
    static bool OpenLevel()
    {
        if (NestingDepth >= MaxNesting)
            return false;
        ++NestingDepth;
        return true;
    }
    static void CloseLevel() { --NestingDepth; }
};

// The interpreter that also tells the note sink which operation left code 2 or 4. The same
// values and codes; only the noted evaluation uses it.
struct WatchedInterpretation : Interpretation {
    NoteSink* sink;

    double Apply(unsigned char op, double left, double right) const
    {
        const std::uint8_t before = FormulaError;
        const double value = ApplyOperator(op, left, right);
        if (FormulaError != before)
            sink->WatchFault(before, {FaultOperation::Operator, 0, op, 0, left, right, 0, value});
        return value;
    }
    double Function(int position, double x) const
    {
        const std::uint8_t before = FormulaError;
        const double param = ParamP;
        const double q = ParamQ;
        const double value = FunctionValue(position, x);
        if (FormulaError != before) {
            const bool readsQ =
                position == NamePosition("SN") || position == NamePosition("CN") || position == NamePosition("DN");
            sink->WatchFault(before, {FaultOperation::Function, 0, 0, position, x, 0, readsQ ? q : param, value});
        }
        return value;
    }
};

} // namespace

double ParseExpression(EvalState& s)
{
    Interpretation interpretation;
    return ParseExpression(s, interpretation);
}

double ParseExpressionWatched(EvalState& s)
{
    WatchedInterpretation interpretation;
    interpretation.sink = s.Notes;
    return ParseExpression(s, interpretation);
}

OpenLevels::OpenLevels(int levels) : levels_(levels)
{
    NestingDepth += levels;
}

OpenLevels::~OpenLevels()
{
    NestingDepth -= levels_;
}

double IntegerPartBelow(double e)
{
    return std::isgreaterequal(e, 0.0) ? std::trunc(e) : Stored(std::trunc(Extended(e) - 1));
}

bool ReadOperator(EvalState& s)
{
    // The last character is never read as an operator.
    if (s.Pos >= s.Len) {
        s.CurOp = EndMarker;
        s.CurLevel = 0;
        return true;
    }
    s.CurOp = s.At(s.Pos);
    ++s.Pos;
    const std::uint8_t level = OperatorLevels[s.CurOp];
    if (level == NotAnOperator) {
        // Consumed, and it closes the current sub-expression.
        if (s.Notes)
            NoteStrayCharacter(s);
        s.CurLevel = 0;
        return false;
    }
    s.CurLevel = level;
    return true;
}

double ScanNumber(EvalState& s)
{
    // A token of digits with at most one "." is a decimal number; any other token is read up to
    // the character that breaks that form (a second "." or an é): 1.2.3 gives 12, 3.5é gives 35.
    // One pass finds the token's end, that character and the value of few digits.
    std::uint64_t whole = 0;
    int digits = 0;
    std::size_t point = 0;   // position of the ".", 0 for none
    std::size_t breakAt = 0; // position of the character that breaks the form, 0 for none
    s.Scan = s.Pos;
    // The character at Pos, a digit or ".", is taken without a test.
    for (unsigned char c = s.At(s.Scan);; c = s.At(s.Scan)) {
        if (c >= '0' && c <= '9') {
            if (digits <= MaxExactDigits) {
                whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
                ++digits;
            }
        } else if (c == '.' && point == 0) {
            point = s.Scan;
        } else if (breakAt == 0) {
            breakAt = s.Scan;
        }
        if (!IsNumberCharacter(s.At(++s.Scan)))
            break;
    }
    const std::string_view token(s.Text + s.Pos - 1, s.Scan - s.Pos);
    const std::size_t decimals = point == 0 ? 0 : s.Scan - point - 1;
    const std::size_t start = s.Pos;
    s.Pos = s.Scan;
    if (breakAt != 0)
        return s.Notes ? NotedWholeNumber(s, token.substr(0, breakAt - start), start)
                       : WholeNumberValue(token.substr(0, breakAt - start));
    if (digits <= MaxExactDigits && decimals < ExactPowersOfTen.size())
        return ExactDecimal(whole, decimals);
    return LongDecimalValue(token);
}
