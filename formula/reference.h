// The formula language at a glance: every function name with its family, a German one-line
// meaning, its domain and a short example; the operators with their levels; the variables and
// constants; the traps. One table serves the window's reference and `rosettarium-cli functions`.
// Texts are UTF-8 (they are shown, never evaluated; the examples are plain ASCII formulas).
#pragma once

#include <array>
#include <string>

// One evaluation that the domain text promises: "NAME(X)" (or `formula`) at X = x with P = p
// (Q = 1, as in the picture) gives `outcome`: "Code 2", "0 und Code 2", "≈ -3.99·10¹⁹ und Code 0"
// or "Rechenfehler". A null outcome ends the list.
struct DomainProbe {
    double x;
    const char* outcome;
    double p = 0;
    const char* formula = nullptr;
};

// A limit that the domain text names (`named` is a part of it, such as "x ≥ 0"): it lies at
// `at` in x, or in P when `inP` (then `other` is x, else P). Probes lie on both sides of it. A
// null `named` ends the list.
struct DomainBoundary {
    const char* named;
    double at;
    double other = 0;
    bool inP = false;
};

constexpr std::size_t MaxDomainProbes = 16;
constexpr std::size_t MaxDomainBoundaries = 8;

struct FunctionEntry {
    const char* name;
    const char* family;  // one of ReferenceFamilies
    const char* meaning; // German, one line
    const char* domain;  // German: where it is defined, what it gives outside
    const char* example; // a formula without W
    const char* result;  // its value as text ("9", "≈ 0,8415"); empty when it varies
    std::array<DomainProbe, MaxDomainProbes> probes;
    std::array<DomainBoundary, MaxDomainBoundaries> boundaries;
};

constexpr std::size_t FunctionCount = 72;
extern const std::array<FunctionEntry, FunctionCount> FunctionReference;

// The families in the order the reference shows them.
extern const std::array<const char*, 12> ReferenceFamilies;

struct OperatorEntry {
    const char* symbol;
    int level; // 3 binds tightest; 0: closer
    const char* meaning;
    const char* example;
    // What the meaning promises beyond the example: a formula and its outcome as in DomainProbe.
    const char* probeFormula = nullptr;
    const char* probeOutcome = nullptr;
};
extern const std::array<OperatorEntry, 19> OperatorReference;

struct SymbolEntry {
    const char* symbol;
    const char* meaning;
};
extern const std::array<SymbolEntry, 11> SymbolReference;

extern const std::array<const char*, 13> TrapReference;

// The one limit every result goes through; also the last trap.
extern const char* const ResultLimitText;

// How a special function is computed and how accurate it is (UTF-8), empty for the other names.
std::string AccuracyText(const char* name);

// The whole reference as plain text (UTF-8), the functions grouped by family; what the command
// line prints.
std::string ReferenceText();
