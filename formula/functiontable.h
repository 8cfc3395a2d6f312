// The function names of fktint: the name table, searched by substring, the reading of a call and
// the value of each name by its position in the table. The fifteen special-function names are
// computed behind SpecialFunctionName (specialnames.h).
#pragma once

#include "formula/evaluator.h"
#include "formula/fpfault.h"

#include <stdexcept>
#include <string_view>

// The 72 names separated by single blanks. A function is identified by the 1-based position of
// its name: SQR is 1, SQRT 5, W5 368.
inline constexpr std::string_view FunctionNames =
    "SQR SQRT EXP LN ABS SI SIN COS TAN ARCCOS LG ARCTAN SINH COSH TANH INT SGN F1 F2 F3 F4 COT LD "
    "ARCSIN ARSINH ARCOSH ARTANH SEC GAMMA GAUSS MCARLO CI EI BETA BESSJ0 BESSJ1 WURZEL WURZEL3 "
    "EHOCH WURZEL4 W3 W4 LOG CSC WP F5 VORZEICHEN FRAC EXPP GAMMALN HEAVISIDE SINW COSW TANW COTW "
    "ARCTANW ARCSINW GSUMME SN CN DN EULERPHI AI BI ARCCOT ARCSEC DIGAMMA TIME ARCCSC COTH SZ W5";

// The 1-based position of `name` as a whole entry of FunctionNames. Used in constant expressions
// only, where a name that is not in the table stops the build.
constexpr int NamePosition(std::string_view name)
{
    std::size_t start = 0;
    while (start < FunctionNames.size()) {
        std::size_t end = FunctionNames.find(' ', start);
        if (end == std::string_view::npos)
            end = FunctionNames.size();
        if (FunctionNames.substr(start, end - start) == name)
            return static_cast<int>(start + 1);
        start = end + 1;
    }
    throw std::logic_error("not a function name");
}

// Position in FunctionNames of the first occurrence of the name that starts at Pos and ends before
// the next "(" (0 when it occurs nowhere); Pos moves past that parenthesis.
int LookupFunction(EvalState& s);

// Whether a position found by LookupFunction is where one of the 72 names starts.
inline bool IsNamePosition(int position)
{
    return position == 1 || (position > 1 && FunctionNames[std::size_t(position) - 2] == ' ');
}

// Value of the name at this position for its evaluated argument x.
double FunctionValue(int position, double x);

// The names that formulas use most, inline for FunctionValue and for the compiled formula alike.

inline double DomainError()
{
    FormulaError = 2;
    return 0;
}

inline double SquareValue(double x)
{
    if (x == 0)
        return 0;
    if (std::isgreaterequal(std::fabs(x), FormulaLimit))
        return FormulaLimit;
    return Stored(Extended(x) * x);
}

inline double SquareRootValue(double x)
{
    return std::isless(x, 0.0) ? DomainError() : Stored(std::sqrt(Extended(x)));
}

// EXP clamps its argument to +-ExpArgumentLimit.
constexpr double ExpArgumentLimit = 100;

inline double ExponentialValue(double x)
{
    if (std::isgreater(x, ExpArgumentLimit))
        return Stored(std::exp(ExpArgumentLimit));
    if (std::isless(x, -ExpArgumentLimit))
        return Stored(std::exp(-ExpArgumentLimit));
    return Stored(std::exp(x));
}

inline double LogarithmValue(double x)
{
    return std::islessequal(x, 0.0) ? DomainError() : Stored(std::log(x));
}

inline double SineValue(double x)
{
    return Stored(std::sin(x));
}

inline double CosineValue(double x)
{
    return Stored(std::cos(x));
}

inline double TangentValue(double x)
{
    return Stored(std::cos(x)) == 0 ? 0.0 : Stored(std::tan(x));
}
