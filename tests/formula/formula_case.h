// Case tables for the interpreter tests: one row per behaviour, evaluated through EvalFormula.
#pragma once

#include "formula/fktint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

struct FormulaCase {
    const char* behaviour;
    std::string formula;  // Windows-1252
    double expected;      // NaN expects NaN
    int code;             // FormulaError afterwards
    double tolerance = 0; // 0: exactly
};

// Evaluates every row with X = x, P = p and Q = 1 and checks value and code.
inline void ExpectCases(const std::vector<FormulaCase>& cases, double x = 0, double p = 0)
{
    constexpr std::size_t ShownLength = 60;
    for (const FormulaCase& c : cases) {
        ParamP = p;
        ParamQ = 1;
        const double value = EvalFormula(c.formula, x);
        const std::string shown = c.formula.substr(0, ShownLength);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value)) << c.behaviour << ": " << shown << " gave " << value;
        else if (c.tolerance == 0)
            EXPECT_EQ(value, c.expected) << c.behaviour << ": " << shown;
        else
            EXPECT_NEAR(value, c.expected, c.tolerance) << c.behaviour << ": " << shown;
        EXPECT_EQ(FormulaError, c.code) << c.behaviour << ": " << shown;
    }
}
