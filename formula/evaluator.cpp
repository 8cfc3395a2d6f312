// Recursive descent over the normalised formula: operands, the unary minus, the operator run of
// each level and number tokens. Every operand is computed when it is read; nothing is built.
#include "formula/evaluator.h"

#include "formula/formulanotes.h"
#include "formula/fpfault.h"
#include "formula/functiontable.h"

#include <charconv>
#include <string_view>

namespace {

enum class Operand : std::uint8_t { Faulty, Bracket, Bar, Floor, Number, Function, Constant, P, Q, R, X, Euler };

constexpr std::array<Operand, 256> OperandKinds = [] {
    std::array<Operand, 256> kinds{};
    for (unsigned char c : std::string_view("0123456789."))
        kinds[c] = Operand::Number;
    for (unsigned char c : std::string_view("ABCDEFGHIJLMNOSTVW"))
        kinds[c] = Operand::Function;
    kinds['('] = Operand::Bracket;
    kinds['|'] = Operand::Bar;
    kinds['['] = Operand::Floor;
    kinds['K'] = Operand::Constant;
    kinds['P'] = Operand::P;
    kinds['Q'] = Operand::Q;
    kinds['R'] = Operand::R;
    kinds['X'] = Operand::X;
    kinds[CapitalEAcute] = Operand::Euler;
    return kinds;
}();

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

constexpr double NearestPi = 3.141592653589793;
// PHI and É stand for values computed once: computing them at every reading gives the same value.
const double Phi = static_cast<double>((std::sqrt(5.0L) + 1) / 2);
const double Euler = static_cast<double>(std::exp(1.0L));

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

class NestingLevel {
public:
    NestingLevel() { ++NestingDepth; }
    ~NestingLevel() { --NestingDepth; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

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

// K and the digit after it: K0..K6, 0 for K7..K9; any other character counts as 0 and is consumed.
double KConstant(EvalState& s)
{
    const unsigned char digit = s.At(s.Pos + 1);
    s.Pos += 2;
    const int n = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    return n < 7 ? KConstants[n] : 0.0;
}

// P, PI or PHI.
double PConstant(EvalState& s)
{
    if (s.At(s.Pos + 1) == 'I') {
        s.Pos += 2;
        return NearestPi;
    }
    if (s.At(s.Pos + 1) == 'H' && s.At(s.Pos + 2) == 'I') {
        s.Pos += 3;
        return Phi;
    }
    ++s.Pos;
    return ParamP;
}

// "(", "|" or "[" and the expression after it, which ends at any closer or the end of the text.
double BracketOperand(EvalState& s, Operand kind)
{
    const std::size_t opener = s.Pos++;
    const double e = ParseExpression(s);
    if (s.Notes)
        NoteBracketEnd(s, opener);
    if (kind == Operand::Bar)
        return std::fabs(e);
    if (kind == Operand::Floor)
        return std::isgreaterequal(e, 0.0) ? std::trunc(e) : Stored(std::trunc(Extended(e) - 1));
    return e;
}

// <factor> = number | X | P | Q | R | PI | PHI | É | K digit | bracket | function call
// Inlined into ParseTerm, its one caller: a term reads an operand every time.
[[gnu::always_inline]] inline double ParseFactor(EvalState& s)
{
    const Operand kind = OperandKinds[s.At(s.Pos)];
    switch (kind) {
    case Operand::Number:
        return ScanNumber(s);
    case Operand::Constant:
        return KConstant(s);
    case Operand::P:
        return PConstant(s);
    case Operand::Q:
        ++s.Pos;
        return ParamQ;
    case Operand::R:
        ++s.Pos;
        return ParamR;
    case Operand::X:
        ++s.Pos;
        return s.X;
    case Operand::Euler:
        ++s.Pos;
        return Euler;
    case Operand::Faulty:
        // Pos stays: ReadOperator reads the same character next.
        if (s.Notes)
            NoteFaultyOperand(s);
        FormulaError = 1;
        return 0;
    case Operand::Bracket:
    case Operand::Bar:
    case Operand::Floor:
    case Operand::Function:
        break;
    }
    if (NestingDepth >= MaxNesting) {
        FormulaError = 1;
        return 0;
    }
    const NestingLevel level;
    return kind == Operand::Function ? CallFunction(s) : BracketOperand(s, kind);
}

} // namespace

double ParseExpression(EvalState& s)
{
    double v = ParseTerm(s);
    while (s.CurLevel > 0)
        v = OperatorLoop(s, v);
    return v;
}

double ParseTerm(EvalState& s)
{
    double v;
    if (s.At(s.Pos) == '-') {
        ++s.Pos;
        v = -ParseFactor(s);
    } else {
        v = ParseFactor(s);
    }
    ReadOperator(s);
    while (s.CurLevel > s.PendLevel)
        v = OperatorLoop(s, v);
    return v;
}

double OperatorLoop(EvalState& s, double v)
{
    const unsigned char outerOp = s.PendOp;
    const std::uint8_t outerLevel = s.PendLevel;
    do {
        const double left = v;
        s.PendOp = s.CurOp;
        s.PendLevel = s.CurLevel;
        const double right = ParseTerm(s);
        v = ApplyOperator(s.PendOp, left, right);
    } while (s.CurLevel >= s.PendLevel);
    s.PendOp = outerOp;
    s.PendLevel = outerLevel;
    return v;
}

void ReadOperator(EvalState& s)
{
    // The last character is never read as an operator.
    if (s.Pos >= s.Len) {
        s.CurOp = EndMarker;
        s.CurLevel = 0;
        return;
    }
    s.CurOp = s.At(s.Pos);
    ++s.Pos;
    const std::uint8_t level = OperatorLevels[s.CurOp];
    if (level == NotAnOperator) {
        // Consumed, and it closes the current sub-expression.
        if (s.Notes)
            NoteStrayCharacter(s);
        FormulaError = 1;
        s.CurLevel = 0;
        return;
    }
    s.CurLevel = level;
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
