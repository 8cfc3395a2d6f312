// The formula reference covers exactly the 72 names of the function table, and its examples
// give what it says.
#include "formula/fktint.h"
#include "formula/functiontable.h"
#include "formula/reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

std::set<std::string> TableNames()
{
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < FunctionNames.size()) {
        std::size_t end = FunctionNames.find(' ', start);
        if (end == std::string_view::npos)
            end = FunctionNames.size();
        names.emplace(FunctionNames.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

TEST(FormulaReference, CoversExactlyTheNamesOfTheFunctionTable)
{
    std::set<std::string> described;
    for (const FunctionEntry& entry : FunctionReference)
        EXPECT_TRUE(described.insert(entry.name).second) << entry.name << " twice";
    EXPECT_EQ(described, TableNames());
    EXPECT_EQ(TableNames().size(), 72u);
}

TEST(FormulaReference, SpecialFunctionsShowTheirAccuracy)
{
    const std::string text = ReferenceText();
    int shown = 0;
    for (const FunctionEntry& entry : FunctionReference) {
        const std::string accuracy = AccuracyText(entry.name);
        if (accuracy.empty())
            continue;
        EXPECT_NE(text.find("Genauigkeit: " + accuracy), std::string::npos) << entry.name;
        ++shown;
    }
    EXPECT_EQ(shown, 15);
}

TEST(FormulaReference, EveryFunctionIsInAShownFamilyAndTheText)
{
    const std::string text = ReferenceText();
    for (const FunctionEntry& entry : FunctionReference) {
        EXPECT_NE(std::find_if(ReferenceFamilies.begin(), ReferenceFamilies.end(),
                               [&](const char* family) { return std::string(family) == entry.family; }),
                  ReferenceFamilies.end())
            << entry.name;
        EXPECT_NE(text.find(std::string("  ") + entry.name + " "), std::string::npos) << entry.name;
        EXPECT_NE(text.find(entry.example), std::string::npos) << entry.name;
    }
}

// "9", "-1", "0.5", "≈ 1.4142": the value and whether it is rounded.
double ShownValue(std::string text, bool& rounded)
{
    const std::string about = "≈ ";
    rounded = text.compare(0, about.size(), about) == 0;
    if (rounded)
        text.erase(0, about.size());
    return std::stod(text);
}

TEST(FormulaReference, ExamplesGiveTheirResults)
{
    for (const FunctionEntry& entry : FunctionReference) {
        if (*entry.result == 0)
            continue;
        ParamP = 1;
        ParamQ = 1;
        bool rounded = false;
        const double expected = ShownValue(entry.result, rounded);
        const double value = EvalFormula(entry.example, 0);
        const double tolerance = rounded ? 5e-4 * std::max(1.0, std::fabs(expected)) : 1e-12;
        EXPECT_NEAR(value, expected, tolerance) << entry.example;
    }
}

TEST(FormulaReference, OperatorExamplesGiveTheirResults)
{
    for (const OperatorEntry& entry : OperatorReference) {
        const std::string example = entry.example;
        const std::size_t equals = example.find(" = ");
        ASSERT_NE(equals, std::string::npos) << example;
        std::string formula = example.substr(0, equals);
        // The middle dot is shown in UTF-8; the interpreter reads its Windows-1252 byte.
        const std::string dot = "·";
        if (const std::size_t at = formula.find(dot); at != std::string::npos)
            formula.replace(at, dot.size(), "\xB7");
        ParamP = 1;
        bool rounded = false;
        const double expected = ShownValue(example.substr(equals + 3), rounded);
        EXPECT_NEAR(EvalFormula(formula, 0), expected, 1e-12) << example;
    }
}

} // namespace
