// The formula reference covers exactly the 72 names of the function table, its examples give
// what it says, and the probes beside every domain text hold against the interpreter.
#include "formula/fktint.h"
#include "formula/functiontable.h"
#include "formula/reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks that the formula reference agrees with the function table and with the interpreter. Names
// from the space-separated FunctionNames are compared with the entries of FunctionReference, and
// examples and probes are run through EvalFormula after the globals ParamP and ParamQ are set.
// ParseOutcome reads outcome texts such as "≈ 3.7201·10⁻⁴⁴ und Code 0" or "Rechenfehler" into an
// Outcome, and ExpectOutcome compares one evaluation against it. Further tests read the domain
// texts themselves: every comparison sign must lie inside a named boundary, each boundary needs
// probes on both sides, and every value, code or call the text states must have a probe that gives
// it.
std::set<std::string> TableNames()
{
    std::set<std::string> names;
    std::size_t start = 0;
    // A trailing space ends the loop without adding a name, but two spaces in a row would insert
    // an empty name. An empty FunctionNames yields an empty set.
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
    // Together with the equality above, this pins the reference to exactly 72 distinct names.
    EXPECT_EQ(TableNames().size(), 72u);
}

TEST(FormulaReference, SpecialFunctionsShowTheirAccuracy)
{
    const std::string text = ReferenceText();
    int shown = 0;
    for (const FunctionEntry& entry : FunctionReference) {
        const std::string accuracy = AccuracyText(entry.name);
        // Entries with an empty accuracy text are skipped and not counted. Exactly 15 must have
        // one, and each must appear right after "Genauigkeit: ".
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
        // The name must appear with two spaces before it and one space after it, not merely
        // somewhere in a longer word.
        EXPECT_NE(text.find(std::string("  ") + entry.name + " "), std::string::npos) << entry.name;
        EXPECT_NE(text.find(entry.example), std::string::npos) << entry.name;
    }
}

// "9", "-1", "0.5", "≈ 1.4142": the value and whether it is rounded.
double ShownValue(std::string text, bool& rounded)
{
    const std::string about = "≈ ";
    // "≈ " is a multi-byte UTF-8 sequence, so the prefix is compared and erased by its byte size.
    // stod throws on text that does not start with a number, which fails the test.
    rounded = text.compare(0, about.size(), about) == 0;
    if (rounded)
        text.erase(0, about.size());
    return std::stod(text);
}

TEST(FormulaReference, ExamplesGiveTheirResults)
{
    for (const FunctionEntry& entry : FunctionReference) {
        // An empty result text means the entry gives no value to check.
        if (*entry.result == 0)
            continue;
        // P and Q are globals the examples may read, and other tests leave them at other values.
        ParamP = 1;
        ParamQ = 1;
        bool rounded = false;
        const double expected = ShownValue(entry.result, rounded);
        const double value = EvalFormula(entry.example, 0);
        // A rounded result gets 5e-4 relative, with a floor of 1. For "≈ 1.4142" the allowed error
        // is 7.07e-4, and for "≈ 0.5" it is 5e-4.
        const double tolerance = rounded ? 5e-4 * std::max(1.0, std::fabs(expected)) : 1e-12;
        EXPECT_NEAR(value, expected, tolerance) << entry.example;
    }
}

TEST(FormulaReference, OperatorExamplesGiveTheirResults)
{
    for (const OperatorEntry& entry : OperatorReference) {
        const std::string example = entry.example;
        // The example is split at the first " = ". The left side is the formula, and the text
        // after the three characters of the separator is the result.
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

// What a probe expects, read from its outcome text.
struct Outcome {
    // Set when the text is "Rechenfehler", which ExpectOutcome matches against a thrown
    // ArithmeticFault.
    bool fault = false;
    int code = 0;
    // False for a bare "Code N", where only the code is checked.
    bool hasValue = false;
    bool rounded = false;
    double value = 0;
};

// "⁻⁴⁴" and the like: the exponent written in superscript digits at text[at...]; moves `at`.
int SuperscriptNumber(const std::string& text, std::size_t& at)
{
    static const std::vector<std::string> digits = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    const std::string minus = "⁻";
    int sign = 1;
    // A superscript minus is optional. The digits that follow are matched greedily, one multi-byte
    // character at a time, so "⁻⁴⁴" reads as 4, then 44, then -44.
    if (text.compare(at, minus.size(), minus) == 0) {
        sign = -1;
        at += minus.size();
    }
    int value = 0;
    bool any = false;
    for (bool found = true; found;) {
        found = false;
        for (int d = 0; d < 10; ++d) {
            if (text.compare(at, digits[d].size(), digits[d]) == 0) {
                value = value * 10 + d;
                at += digits[d].size();
                found = any = true;
                break;
            }
        }
    }
    // With no digit after the position, the test fails and the function returns 0.
    EXPECT_TRUE(any) << "no exponent in " << text;
    return sign * value;
}

// "9", "-0.25", "≈ -3.9868·10¹⁹", "10¹⁰", each maybe followed by " und Code N"; "Code N";
// "Rechenfehler".
Outcome ParseOutcome(const std::string& text)
{
    Outcome outcome;
    if (text == "Rechenfehler") {
        outcome.fault = true;
        return outcome;
    }
    const std::string code = "Code ";
    // The last "Code " is taken, and stoi reads all of its digits, so a two-digit code would parse
    // here.
    const std::size_t codeAt = text.rfind(code);
    EXPECT_NE(codeAt, std::string::npos) << text;
    if (codeAt == std::string::npos)
        return outcome;
    outcome.code = std::stoi(text.substr(codeAt + code.size()));
    // "Code 0" alone ends here, with no value.
    if (codeAt == 0)
        return outcome;
    const std::string joint = " und ";
    // Any value must be joined to the code by " und ".
    EXPECT_EQ(text.compare(codeAt - joint.size(), joint.size(), joint), 0) << text;
    std::string number = text.substr(0, codeAt - joint.size());
    const std::string about = "≈ ";
    outcome.rounded = number.compare(0, about.size(), about) == 0;
    if (outcome.rounded)
        number.erase(0, about.size());
    outcome.hasValue = true;
    const std::string times = "·10";
    // "10¹⁰" has no mantissa. stod would read 10 and then find no "·10", so a "10" followed by a
    // high byte, the start of a superscript digit, is read as a plain power of ten.
    if (number.compare(0, 2, "10") == 0 && number.size() > 2 && static_cast<unsigned char>(number[2]) >= 0x80) {
        std::size_t at = 2;
        outcome.value = std::pow(10.0, SuperscriptNumber(number, at));
        EXPECT_EQ(at, number.size()) << text;
        return outcome;
    }
    std::size_t used = 0;
    outcome.value = std::stod(number, &used);
    // For "-3.9868·10¹⁹", stod stops after -3.9868, so the rest must be "·10" followed by the
    // exponent 19, which gives -3.9868e19.
    if (used < number.size()) {
        EXPECT_EQ(number.compare(used, times.size(), times), 0) << text;
        std::size_t at = used + times.size();
        outcome.value *= std::pow(10.0, SuperscriptNumber(number, at));
        EXPECT_EQ(at, number.size()) << text;
    }
    return outcome;
}

TEST(FormulaReference, OutcomeTextsAreReadAsWritten)
{
    struct Row {
        const char* text;
        bool fault;
        int code;
        bool hasValue;
        bool rounded;
        double value;
    };
    const Row rows[] = {
        {"Rechenfehler", true, 0, false, false, 0},
        {"Code 0", false, 0, false, false, 0},
        {"0 und Code 2", false, 2, true, false, 0},
        {"-0.25 und Code 0", false, 0, true, false, -0.25},
        {"10¹⁰ und Code 4", false, 4, true, false, 1e10},
        {"≈ -3.9868·10¹⁹ und Code 0", false, 0, true, true, -3.9868e19},
        {"≈ 3.7201·10⁻⁴⁴ und Code 0", false, 0, true, true, 3.7201e-44},
    };
    for (const Row& row : rows) {
        const Outcome outcome = ParseOutcome(row.text);
        EXPECT_EQ(outcome.fault, row.fault) << row.text;
        EXPECT_EQ(outcome.code, row.code) << row.text;
        EXPECT_EQ(outcome.hasValue, row.hasValue) << row.text;
        EXPECT_EQ(outcome.rounded, row.rounded) << row.text;
        // The tolerance is relative with a floor of 1, so the exact 0 rows allow 1e-12.
        EXPECT_NEAR(outcome.value, row.value, 1e-12 * std::max(1.0, std::fabs(row.value))) << row.text;
    }
}

std::vector<DomainProbe> ProbesOf(const FunctionEntry& entry)
{
    std::vector<DomainProbe> probes;
    for (const DomainProbe& probe : entry.probes) {
        // Probes with a null outcome are dropped, so every later loop can parse probe.outcome.
        if (probe.outcome)
            probes.push_back(probe);
    }
    return probes;
}

std::vector<DomainBoundary> BoundariesOf(const FunctionEntry& entry)
{
    std::vector<DomainBoundary> boundaries;
    for (const DomainBoundary& boundary : entry.boundaries) {
        if (boundary.named)
            boundaries.push_back(boundary);
    }
    return boundaries;
}

// The outcome of `formula` at x with P = p and Q = 1, as the picture evaluates it.
void ExpectOutcome(const std::string& formula, double x, double p, const std::string& expected,
                   const std::string& where)
{
    // The expected text is parsed before evaluation, so a text ParseOutcome cannot read is
    // reported even when the formula throws.
    ParamP = p;
    ParamQ = 1;
    const Outcome outcome = ParseOutcome(expected);
    SCOPED_TRACE(where + ": " + formula + " at x = " + std::to_string(x) + ", P = " + std::to_string(p) +
                 " should give " + expected);
    double value = 0;
    bool faulted = false;
    try {
        value = EvalFormula(formula, x);
    } catch (const ArithmeticFault&) {
        faulted = true;
    }
    EXPECT_EQ(faulted, outcome.fault);
    // When either side reports a fault, only the fault flags are compared, because a throw leaves
    // no value or code to check.
    if (faulted || outcome.fault)
        return;
    EXPECT_EQ(int(FormulaError), outcome.code);
    if (outcome.hasValue) {
        // A rounded value gets 5e-4 relative with no floor, so a rounded 0 would have to come out
        // exact. Exact values get 1e-12 with a floor of 1.
        const double tolerance =
            outcome.rounded ? 5e-4 * std::fabs(outcome.value) : 1e-12 * std::max(1.0, std::fabs(outcome.value));
        EXPECT_NEAR(value, outcome.value, tolerance);
    }
}

// The outcome at the result limit. It is exempt from the per-entry code check below, provided the
// trap list carries ResultLimitText containing it, which the two assertions at the start of the
// next test require.
const std::string Limited = "10¹⁰ und Code 4";

TEST(FormulaReference, EveryDomainProbeHolds)
{
    ASSERT_NE(std::find_if(TrapReference.begin(), TrapReference.end(),
                           [](const char* trap) { return std::string(trap) == ResultLimitText; }),
              TrapReference.end());
    ASSERT_NE(std::string(ResultLimitText).find(Limited), std::string::npos);
    int probes = 0;
    for (const FunctionEntry& entry : FunctionReference) {
        EXPECT_FALSE(ProbesOf(entry).empty()) << entry.name;
        const std::string domain = entry.domain;
        for (const DomainProbe& probe : ProbesOf(entry)) {
            // A probe without its own formula evaluates the entry's function at X.
            const std::string formula = probe.formula ? probe.formula : std::string(entry.name) + "(X)";
            ExpectOutcome(formula, probe.x, probe.p, probe.outcome, entry.name);
            ++probes;
            // What goes wrong must be said by the text itself (the limit of every result is a trap).
            const Outcome outcome = ParseOutcome(probe.outcome);
            // A fault must be announced by "Rechenfehler" in the entry's own domain text, and a
            // nonzero code by "Code N".
            if (outcome.fault) {
                EXPECT_NE(domain.find("Rechenfehler"), std::string::npos) << entry.name;
            } else if (outcome.code != 0 && probe.outcome != Limited) {
                EXPECT_NE(domain.find("Code " + std::to_string(outcome.code)), std::string::npos)
                    << entry.name << ": " << probe.outcome;
            }
        }
    }
    EXPECT_GT(probes, 300);
}

bool Near(double x, double at)
{
    // The window is 0.6 wide or a tenth of the boundary, whichever is larger: a boundary at 0
    // takes probes within 0.6, and one at 20 takes probes within 2.
    return std::fabs(x - at) <= std::max(0.6, 0.1 * std::fabs(at));
}

TEST(FormulaReference, EveryNamedBoundaryHasProbesOnBothSides)
{
    for (const FunctionEntry& entry : FunctionReference) {
        const std::string domain = entry.domain;
        // rfind with position 0 only matches at the start, so this tests whether the text begins
        // with one of the two phrases.
        const bool everywhere = domain.rfind("alle x", 0) == 0 || domain.rfind("leer", 0) == 0;
        if (!everywhere) {
            EXPECT_FALSE(BoundariesOf(entry).empty()) << entry.name << " names no boundary";
        }
        for (const DomainBoundary& boundary : BoundariesOf(entry)) {
            EXPECT_NE(domain.find(boundary.named), std::string::npos) << entry.name << ": " << boundary.named;
            bool below = false;
            bool above = false;
            for (const DomainProbe& probe : ProbesOf(entry)) {
                // A boundary in P moves P while x stays fixed at boundary.other, and the reverse
                // for a boundary in x. The fixed coordinate must match exactly.
                const double moving = boundary.inP ? probe.p : probe.x;
                const double fixed = boundary.inP ? probe.x : probe.p;
                if (fixed != boundary.other || !Near(moving, boundary.at))
                    continue;
                // A probe exactly at the boundary counts as neither below nor above it.
                below = below || moving < boundary.at;
                above = above || moving > boundary.at;
            }
            EXPECT_TRUE(below && above) << entry.name << ": " << boundary.named << " at " << boundary.at;
        }
    }
}

TEST(FormulaReference, EveryComparisonInADomainIsANamedBoundary)
{
    for (const FunctionEntry& entry : FunctionReference) {
        const std::string domain = entry.domain;
        for (const char* sign : {"<", ">", "≤", "≥", "≠"}) {
            // Every occurrence of the sign is checked. In UTF-8 the bytes of "≤" or "≥" never
            // equal "<" or ">", so the single-byte signs are not found inside them.
            for (std::size_t at = domain.find(sign); at != std::string::npos; at = domain.find(sign, at + 1)) {
                bool covered = false;
                for (const DomainBoundary& boundary : BoundariesOf(entry)) {
                    const std::string named = boundary.named;
                    // An occurrence is covered only when its position lies inside some occurrence
                    // of a named boundary's text.
                    for (std::size_t start = domain.find(named); start != std::string::npos;
                         start = domain.find(named, start + 1))
                        covered = covered || (start <= at && at < start + named.size());
                }
                EXPECT_TRUE(covered) << entry.name << ": " << sign << " in \"" << domain << "\"";
            }
        }
    }
}

// The value in front of each "… und Code N" of a domain text, such as "0" in "sonst 0 und Code 2".
std::vector<std::string> StatedOutcomes(const std::string& domain)
{
    std::vector<std::string> stated;
    const std::string joint = " und Code ";
    for (std::size_t at = domain.find(joint); at != std::string::npos; at = domain.find(joint, at + 1)) {
        // The word before the joint starts after the preceding space, or at position 0 when there
        // is none, since npos + 1 wraps to 0. Only one character of the code is taken, so "sonst 0
        // und Code 2" yields "0 und Code 2".
        const std::size_t start = domain.rfind(' ', at - 1) + 1;
        stated.push_back(domain.substr(start, at - start) + joint + domain.substr(at + joint.size(), 1));
    }
    return stated;
}

TEST(FormulaReference, EveryStatedValueAndCodeIsProbed)
{
    int stated = 0;
    for (const FunctionEntry& entry : FunctionReference) {
        for (const std::string& outcome : StatedOutcomes(entry.domain)) {
            const std::vector<DomainProbe> probes = ProbesOf(entry);
            // The probe must spell the outcome exactly as the domain text does, byte for byte.
            EXPECT_TRUE(std::any_of(probes.begin(), probes.end(),
                                    [&](const DomainProbe& probe) { return outcome == probe.outcome; }))
                << entry.name << ": no probe gives " << outcome;
            ++stated;
        }
    }
    EXPECT_GE(stated, 30);
}

// "TANW(90) ≈ -3.99·10¹⁹ mit Code 0", "COT(0) ist 0", "COTW(180) gibt 10¹⁰ und Code 4": a value the
// text gives for one argument, with its code where it says one.
struct StatedCall {
    double x;
    std::string outcome; // as a probe writes it
};

std::vector<StatedCall> StatedCalls(const FunctionEntry& entry)
{
    std::vector<StatedCall> calls;
    const std::string domain = entry.domain;
    const std::string call = std::string(entry.name) + "(";
    for (std::size_t at = domain.find(call); at != std::string::npos; at = domain.find(call, at + 1)) {
        const std::size_t open = at + call.size();
        const std::size_t close = domain.find(')', open);
        // The argument is whatever stod reads between the parentheses that follow the name.
        const double x = std::stod(domain.substr(open, close - open));
        std::size_t from = close + 1;
        // The first matching verb is skipped. Plain " " comes last, so "TANW(90) ≈ …" starts its
        // value at "≈".
        for (const std::string verb : {" ist ", " gibt ", " "}) {
            if (domain.compare(from, verb.size(), verb) == 0) {
                from += verb.size();
                break;
            }
        }
        std::size_t end = domain.size();
        // The value ends at the first stop found. find returns npos for stops that are missing,
        // and min leaves those out.
        for (const char* stop : {",", ";", " mit Code", " und Code"})
            end = std::min(end, domain.find(stop, from));
        // A call that names no code is taken as code 0, and "mit Code N" is rewritten as "und Code
        // N". For example, "COTW(180) gibt 10¹⁰ und Code 4" becomes x = 180 with "10¹⁰ und Code
        // 4".
        std::string code = " und Code 0";
        for (const std::string said : {" mit Code ", " und Code "}) {
            if (domain.compare(end, said.size(), said) == 0)
                code = " und Code " + domain.substr(end + said.size(), 1);
        }
        calls.push_back({x, domain.substr(from, end - from) + code});
    }
    return calls;
}

TEST(FormulaReference, EveryValueTheTextGivesForACallIsProbed)
{
    int calls = 0;
    for (const FunctionEntry& entry : FunctionReference) {
        for (const StatedCall& call : StatedCalls(entry)) {
            const Outcome said = ParseOutcome(call.outcome);
            ASSERT_TRUE(said.hasValue) << entry.name << ": " << call.outcome;
            bool probed = false;
            for (const DomainProbe& probe : ProbesOf(entry)) {
                const Outcome outcome = ParseOutcome(probe.outcome);
                // The text rounds to three digits; the probe holds the value more closely.
                probed =
                    probed || (probe.x == call.x && !probe.formula && outcome.hasValue && outcome.code == said.code &&
                               std::fabs(outcome.value - said.value) <= 5e-3 * std::fabs(said.value));
            }
            // Only probes at the same x that use the default formula count. The tolerance is
            // relative, so a stated 0 such as "COT(0) ist 0" needs an exact 0.
            EXPECT_TRUE(probed) << entry.name << ": " << call.x << " gives " << call.outcome;
            ++calls;
        }
    }
    EXPECT_EQ(calls, 5);
}

TEST(FormulaReference, OperatorCodesAreAsSaid)
{
    int probed = 0;
    for (const OperatorEntry& entry : OperatorReference) {
        if (!entry.probeFormula)
            continue;
        ExpectOutcome(entry.probeFormula, 0, 1, entry.probeOutcome, entry.symbol);
        // The probe's outcome text must also be quoted in the operator's meaning, so that the text
        // and the probe cannot drift apart.
        EXPECT_NE(std::string(entry.meaning).find(entry.probeOutcome), std::string::npos) << entry.symbol;
        ++probed;
    }
    EXPECT_EQ(probed, 4);
}

TEST(FormulaReference, SymbolValuesAreAsSaid)
{
    const struct {
        const char* formula;
        const char* outcome;
    } rows[] = {
        {"1E5", "1 und Code 1"},        {"K7", "0 und Code 0"},       {"K9", "0 und Code 0"},
        {"R", "0 und Code 0"},          {"É", "≈ 2.7183 und Code 0"}, {"PHI", "≈ 1.618 und Code 0"},
        {"K4", "≈ 0.36788 und Code 0"}, {"1 000", "1000 und Code 0"},
    };
    for (const auto& row : rows) {
        // As with the middle dot, É is handed to the interpreter as its single Windows-1252 byte
        // rather than in UTF-8.
        const std::string formula = row.formula == std::string("É") ? std::string("\xC9") : std::string(row.formula);
        ExpectOutcome(formula, 0, 1, row.outcome, "symbol");
    }
}

TEST(FormulaReference, TheCaseTrapSaysWhereLowerCaseIsRead)
{
    bool found = false;
    for (const char* trap : TrapReference) {
        const std::string text = trap;
        EXPECT_EQ(text.find("Nur Großbuchstaben"), std::string::npos);
        found =
            found || (text.find("sin(W) wird SIN(W)") != std::string::npos && text.find("eval") != std::string::npos);
    }
    EXPECT_TRUE(found);
    // eval hands the text over as it stands: the lower-case name is unknown there.
    ExpectOutcome("sin(X)", 1, 1, "0 und Code 1", "eval");
    // At x = 1 a correctly read SIN would give a nonzero value, so the 0 with code 1 above shows
    // the lower-case name was not read as SIN. SIN(X) at 0 confirms that the upper-case name is
    // known.
    ExpectOutcome("SIN(X)", 0, 1, "0 und Code 0", "eval");
}

} // namespace
