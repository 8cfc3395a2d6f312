// Reading a function call and the values of the 72 names, selected by position in FunctionNames.
// A value starts at 0; a domain error gives 0 with code 2. A function of the plain argument uses
// the platform's double routine; arithmetic around it runs in extended precision.
#include "formula/functiontable.h"

#include "formula/evalfault.h"
#include "formula/formulanotes.h"
#include "formula/fpfault.h"
#include "formula/specialnames.h"
#include "numbers/pi.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The generator MCARLO draws from, seeded with a fixed value when a thread first uses it, so that
// every program run draws the same numbers.
constexpr std::uint_fast64_t McarloSeed = 5489;
thread_local std::mt19937_64 RandomSource(McarloSeed);

static_assert(FunctionNames.size() == 369);

// Where each character occurs in FunctionNames, grouped by character in ascending position:
// the substring search compares only at these places.
struct CharacterIndex {
    std::array<std::uint16_t, 257> first{}; // positions[first[c] .. first[c + 1] - 1] hold c
    std::array<std::uint16_t, FunctionNames.size()> positions{};
};

constexpr CharacterIndex BuildCharacterIndex()
{
    CharacterIndex index;
    for (const char c : FunctionNames)
        ++index.first[static_cast<unsigned char>(c) + 1];
    for (std::size_t c = 0; c < 256; ++c)
        index.first[c + 1] += index.first[c];
    std::array<std::uint16_t, 256> next{};
    for (std::size_t c = 0; c < 256; ++c)
        next[c] = index.first[c];
    for (std::size_t p = 0; p < FunctionNames.size(); ++p)
        index.positions[next[static_cast<unsigned char>(FunctionNames[p])]++] = static_cast<std::uint16_t>(p);
    return index;
}

constexpr CharacterIndex NameCharacters = BuildCharacterIndex();

// 1-based position of the first occurrence of `name` in FunctionNames, 0 if there is none.
int FirstOccurrence(std::string_view name)
{
    const auto c = static_cast<unsigned char>(name[0]);
    for (std::size_t k = NameCharacters.first[c]; k < NameCharacters.first[c + 1]; ++k) {
        const std::size_t p = NameCharacters.positions[k];
        if (p + name.size() > FunctionNames.size())
            return 0; // every later place is further right
        std::size_t i = 1;
        while (i < name.size() && FunctionNames[p + i] == name[i])
            ++i;
        if (i == name.size())
            return static_cast<int>(p) + 1;
    }
    return 0;
}
static_assert(NamePosition("SQRT") == 5 && NamePosition("W5") == 368);

// Decimal literals that fix the values of LG, LD and GAUSS; full-precision log10(e), log2(e) and
// sqrt(2 pi) would change them in the last digits.
constexpr Extended Log10OfE = 0.4342944819033L;
constexpr Extended Log2OfE = 1.442695040889L;
constexpr Extended GaussDivisor = 2.506628274631L;

constexpr double HyperbolicLimit = 50; // SINH, COSH, TANH, COTH; also the exponent bound of WP and EXPP
constexpr double GaussLimit = 50;      // GAUSS clamps its argument to +-50
constexpr double FracLimit = 1e10;     // FRAC refuses |x| from here on
constexpr double ArccotSmall = 1e-10;  // ARCCOT switches to pi/2 - arctan x at and below this |x|
constexpr double HoursPerDay = 24;

// COSH, TANH and COTH beyond their range: FormulaLimit with their own code.
double HyperbolicOverflow(std::uint8_t code)
{
    FormulaError = code;
    return FormulaLimit;
}

// The degree functions work on x pi/180.
Extended Radians(double degrees)
{
    return degrees * Pi / 180;
}

// x = 0: uniform in [0, 1); otherwise a whole number uniform in 0 .. n - 1 for n = trunc(x),
// and for negative n its mirror image n + 1 .. 0.
double Mcarlo(double x)
{
    if (x == 0)
        return static_cast<double>(RandomSource() >> 11) * 0x1p-53;
    const long long n = std::llrint(std::trunc(x));
    CheckFaults(); // beyond the 64-bit range
    if (n == 0)
        return 0;
    const unsigned long long range =
        n > 0 ? static_cast<unsigned long long>(n) : 0ULL - static_cast<unsigned long long>(n);
    const auto draw =
        static_cast<double>(std::uniform_int_distribution<unsigned long long>(0, range - 1)(RandomSource));
    return n > 0 ? draw : -draw;
}

// WURZEL3, W3 and W5: the real odd root.
double OddRoot(double x, int degree)
{
    const Extended v = x;
    if (std::isgreater(x, 0.0))
        return Stored(std::exp(std::log(v) / degree));
    if (x == 0)
        return 0;
    if (std::isless(x, 0.0))
        return Stored(-std::exp(std::log(-v) / degree));
    return 0;
}

double FourthRoot(double x)
{
    if (std::isgreater(x, 0.0))
        return Stored(std::exp(std::log(Extended(x)) / 4));
    if (std::isless(x, 0.0))
        return DomainError();
    return 0;
}

// arcsin y = arctan2(y, sqrt(1 - y y)) and arccos y = arctan2(sqrt(1 - y y), y): exact at +-1.
Extended Arcsin(Extended y)
{
    return std::atan2(y, std::sqrt(1 - y * y));
}

Extended Arccos(Extended y)
{
    return std::atan2(std::sqrt(1 - y * y), y);
}

// An approximation of the standard normal distribution function.
double Gsumme(double x)
{
    const Extended xx = Extended(x) * x;
    const double s =
        Stored(7 * std::exp(-xx / 2) + 16 * std::exp(-(2 - std::sqrt(2.0L)) * xx) + (7 + Pi / 4 * xx) * std::exp(-xx));
    const double h = Stored(std::sqrt(1 - Extended(s) / 30) / 2);
    if (std::isgreater(x, 0.0))
        return Stored(0.5L + h);
    if (std::isless(x, 0.0))
        return Stored(0.5L - h);
    return x == 0 ? 0.5 : 0.0;
}

// x brought into the range of a day: above 24 into (0, 24], below 0 into [0, 24).
double Time(double x)
{
    if (std::isgreaterequal(x, 0.0) && std::islessequal(x, HoursPerDay))
        return x;
    if (std::isgreater(x, HoursPerDay)) {
        const double r = Stored(std::fmod(x, HoursPerDay));
        return r == 0 ? HoursPerDay : r;
    }
    if (std::isless(x, 0.0)) {
        const double r = Stored(std::fmod(x, HoursPerDay));
        return r == 0 ? 0.0 : Stored(Extended(r) + HoursPerDay);
    }
    return 0;
}

} // namespace

double FunctionValue(int position, double x)
{
    const Extended v = x;
    switch (position) {
    // Powers and roots.
    case NamePosition("SQR"):
        return SquareValue(x);
    case NamePosition("SQRT"):
    case NamePosition("WURZEL"):
        return SquareRootValue(x);
    case NamePosition("WURZEL3"):
    case NamePosition("W3"):
        return OddRoot(x, 3);
    case NamePosition("W5"):
        return OddRoot(x, 5);
    case NamePosition("WURZEL4"):
    case NamePosition("W4"):
        return FourthRoot(x);
    case NamePosition("WP"): {
        if (std::islessequal(x, 0.0) || ParamP == 0)
            return DomainError();
        const Extended t = std::log(v) / ParamP;
        return std::isgreaterequal(std::fabs(t), HyperbolicLimit) ? DomainError() : Stored(std::exp(t));
    }
    // Exponentials and logarithms; LOG and EXPP take their base from P.
    case NamePosition("EXP"):
    case NamePosition("EHOCH"):
        return ExponentialValue(x);
    case NamePosition("LN"):
        return LogarithmValue(x);
    case NamePosition("LG"):
        return std::islessequal(x, 0.0) ? DomainError() : Stored(std::log(x) * Log10OfE);
    case NamePosition("LD"):
        return std::islessequal(x, 0.0) ? DomainError() : Stored(std::log(x) * Log2OfE);
    case NamePosition("LOG"):
        if (std::islessequal(x, 0.0) || std::islessequal(ParamP, 0.0) || ParamP == 1)
            return DomainError();
        return Stored(std::log(v) / std::log(Extended(ParamP)));
    case NamePosition("EXPP"): {
        if (std::islessequal(ParamP, 0.0))
            return DomainError();
        const Extended t = v * std::log(Extended(ParamP));
        return std::isgreaterequal(t, HyperbolicLimit) ? DomainError() : Stored(std::exp(t));
    }
    // Trigonometric functions of radians.
    case NamePosition("SIN"):
        return SineValue(x);
    case NamePosition("COS"):
        return CosineValue(x);
    case NamePosition("TAN"):
        return TangentValue(x);
    case NamePosition("COT"): {
        const double s = Stored(std::sin(x));
        return s == 0 ? 0.0 : Stored(std::cos(x) / Extended(s));
    }
    case NamePosition("SEC"): {
        const double c = Stored(std::cos(x));
        return c == 0 ? DomainError() : Stored(1 / Extended(c));
    }
    case NamePosition("CSC"): {
        const double s = Stored(std::sin(x));
        return s == 0 ? DomainError() : Stored(1 / Extended(s));
    }
    // Their inverses, in radians.
    case NamePosition("ARCSIN"):
        return std::isgreater(std::fabs(x), 1.0) ? DomainError() : Stored(Arcsin(v));
    case NamePosition("ARCCOS"):
        return std::isgreater(std::fabs(x), 1.0) ? DomainError() : Stored(Arccos(v));
    case NamePosition("ARCTAN"):
        return Stored(std::atan(x));
    case NamePosition("ARCCOT"):
        if (std::isgreater(std::fabs(x), ArccotSmall))
            return Stored(std::atan(1 / v));
        return Stored(Pi / 2 - std::atan(x));
    case NamePosition("ARCSEC"): {
        if (std::isless(std::fabs(x), 1.0))
            return DomainError();
        // (x - 1)(x + 1) is stored: it overflows beyond about 1e154.
        const double w = Stored(std::atan(std::sqrt(Extended(Stored((v - 1) * (v + 1))))));
        if (std::isgreater(x, 0.0))
            return w;
        return std::isless(x, 0.0) ? Stored(Pi - w) : 0.0;
    }
    case NamePosition("ARCCSC"):
        return std::isgreater(x, -1.0) && std::isless(x, 1.0) ? DomainError() : Stored(Arcsin(1 / v));
    // Trigonometric functions of degrees; ARCTANW and ARCSINW give radians in [0, pi).
    case NamePosition("SINW"):
        return Stored(std::sin(Radians(x)));
    case NamePosition("COSW"):
        return Stored(std::cos(Radians(x)));
    case NamePosition("TANW"):
        return Stored(std::cos(Radians(x))) == 0 ? 0.0 : Stored(std::tan(Radians(x)));
    case NamePosition("COTW"): {
        const double s = Stored(std::sin(Radians(x)));
        return s == 0 ? 0.0 : Stored(std::cos(Radians(x)) / s);
    }
    case NamePosition("ARCTANW"): {
        const double w = Stored(std::atan(x));
        return std::isless(w, 0.0) ? Stored(w + Pi) : w;
    }
    case NamePosition("ARCSINW"):
        if (std::isless(std::fabs(x), 1.0)) {
            const double w = Stored(std::atan(v / std::sqrt(1 - v * v)));
            return std::isless(w, 0.0) ? Stored(Pi / 2 - w) : w;
        }
        if (std::fabs(x) == 1)
            return Stored(Pi / 2);
        return std::isgreater(std::fabs(x), 1.0) ? DomainError() : 0.0;
    // Hyperbolic functions and their inverses.
    case NamePosition("SINH"):
        return std::isgreaterequal(std::fabs(x), HyperbolicLimit) ? FormulaLimit : Stored(std::sinh(x));
    case NamePosition("COSH"):
        return std::isgreaterequal(std::fabs(x), HyperbolicLimit) ? HyperbolicOverflow(2) : Stored(std::cosh(x));
    case NamePosition("TANH"):
        return std::isgreaterequal(std::fabs(x), HyperbolicLimit) ? HyperbolicOverflow(1) : Stored(std::tanh(x));
    case NamePosition("COTH"): {
        if (std::isgreaterequal(std::fabs(x), HyperbolicLimit))
            return HyperbolicOverflow(1);
        const double t = Stored(std::tanh(x));
        return t == 0 ? HyperbolicOverflow(1) : Stored(1 / Extended(t));
    }
    case NamePosition("ARSINH"): {
        // x x is stored: it overflows beyond about 1e154.
        const double xx = Stored(v * v);
        return Stored(std::log(v + std::sqrt(Extended(xx) + 1)));
    }
    case NamePosition("ARCOSH"):
        return std::isless(x, 1.0) ? DomainError() : Stored(std::log(v + std::sqrt(v * v - 1)));
    case NamePosition("ARTANH"):
        return std::isgreaterequal(std::fabs(x), 1.0) ? DomainError() : Stored(std::log((1 + v) / (1 - v)) / 2);
    // Magnitude, sign and integer part; SGN, INT and HEAVISIDE write their code on every use.
    case NamePosition("ABS"):
        return std::fabs(x);
    case NamePosition("SGN"):
    case NamePosition("VORZEICHEN"):
        FormulaError = 0;
        return x == 0 ? 0.0 : Stored(v / std::fabs(x));
    case NamePosition("INT"): {
        const double value = std::isgreaterequal(x, 0.0) ? std::trunc(x) : Stored(std::trunc(v - 1));
        FormulaError = 3;
        return value;
    }
    case NamePosition("FRAC"):
        return std::isgreaterequal(std::fabs(x), FracLimit) ? DomainError() : x - std::trunc(x);
    case NamePosition("HEAVISIDE"):
        FormulaError = 3;
        return x == 0 ? 0.5 : Stored((v / std::fabs(x) + 1) / 2);
    // The normal distribution and random numbers.
    case NamePosition("GAUSS"): {
        Extended clamped = v;
        if (std::isgreater(x, GaussLimit) || std::isless(x, -GaussLimit)) {
            clamped = std::copysign(GaussLimit, x);
            FormulaError = 4;
        }
        return Stored(std::exp(-clamped * clamped / 2) / GaussDivisor);
    }
    case NamePosition("GSUMME"):
        return Gsumme(x);
    case NamePosition("MCARLO"):
        return Mcarlo(x);
    // Periodic reductions: the hour of the day and the triangle wave.
    case NamePosition("TIME"):
        return Time(x);
    case NamePosition("SZ"):
        return Stored(Arcsin(std::cos(v - Pi)) + Pi / 2);
    // User functions: a nested evaluation of their texts on this thread.
    case NamePosition("F1"):
        return EvalFormula(UserFunctionTexts[0], x);
    case NamePosition("F2"):
        return EvalFormula(UserFunctionTexts[1], x);
    case NamePosition("F3"):
        return EvalFormula(UserFunctionTexts[2], x);
    case NamePosition("F4"):
        return EvalFormula(UserFunctionTexts[3], x);
    case NamePosition("F5"):
        return EvalFormula(UserFunctionTexts[4], x);
    // Special functions, computed behind SpecialFunctionName.
    case NamePosition("SI"):
    case NamePosition("GAMMA"):
    case NamePosition("CI"):
    case NamePosition("EI"):
    case NamePosition("BETA"):
    case NamePosition("BESSJ0"):
    case NamePosition("BESSJ1"):
    case NamePosition("GAMMALN"):
    case NamePosition("SN"):
    case NamePosition("CN"):
    case NamePosition("DN"):
    case NamePosition("EULERPHI"):
    case NamePosition("AI"):
    case NamePosition("BI"):
    case NamePosition("DIGAMMA"): {
        // Their routines may pass a fault through a finite value: the flags are read every time.
        const double value = SpecialFunctionName(position, x);
        CheckFaults();
        return value;
    }
    default:
        return 0;
    }
}

std::string_view FunctionNameAt(int position)
{
    if (position < 1 || std::size_t(position) > FunctionNames.size() || !IsNamePosition(position))
        return {};
    const std::string_view rest = FunctionNames.substr(std::size_t(position) - 1);
    return rest.substr(0, rest.find(' '));
}

EvaluationFault FaultOfEvaluation(const std::string& text, double x)
{
    const std::mt19937_64 draws = RandomSource;
    const std::uint8_t code = FormulaError;
    const double p = ParamP;
    EvaluationFault fault;
    std::vector<FormulaNote> notes;
    try {
        EvalFormulaNoted(text, x, notes, nullptr, &fault);
    } catch (const ArithmeticFault&) {
        fault = {};
    }
    RandomSource = draws;
    FormulaError = code;
    ParamP = p;
    return fault;
}

int LookupFunction(EvalState& s)
{
    s.Scan = s.Pos;
    do
        ++s.Scan;
    while (s.Scan <= s.Len && s.At(s.Scan) != '(');
    const std::string_view name(s.Text + s.Pos - 1, s.Scan - s.Pos);
    s.Pos = s.Scan + 1;
    return FirstOccurrence(name);
}
