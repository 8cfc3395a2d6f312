// How each special function is computed and how close it comes to the true function: one line per
// name, for the formula reference. The figures are the largest errors measured against 30-digit
// reference values; tests/formula/special_accuracy_test.cpp holds the worst points of each range.
// German, in Windows-1252 like every text of the interpreter.
#pragma once

#include <array>
#include <string_view>

struct SpecialFunctionAccuracy {
    std::string_view name; // as in FunctionNames
    std::string_view text; // method and measured accuracy, one line
};

// The fifteen special-function names in the order of FunctionNames.
extern const std::array<SpecialFunctionAccuracy, 15> SpecialFunctionAccuracies;

// The line for `name`, empty when it is not one of the fifteen.
std::string_view SpecialFunctionAccuracyOf(std::string_view name);
