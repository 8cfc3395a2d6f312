// EvalFormula over W = 0..360 (X in radians, P = 1, Q = 1) for each formula of the curve library,
// against muparser on the same formulas in its syntax: once with the expression set anew and
// evaluated at every sample (what EvalFormula does, parsing at every call), once parsed once and
// evaluated 361 times (muparser's bytecode). The compiled formula is timed beside them as the
// plotting run uses it: translated once, the samples evaluated as a series. Before timing, EvalFormula and muparser
// must agree wherever both are defined, and the compiled formula must give EvalFormula's bits and code at every sample.
// Per-formula times go to stderr with Google Benchmark's report; stdout gets the summary.
//
// Differences in semantics met in the translation: our "^" is left-associative and a unary minus
// after a bracket or an operator binds tighter than "^" ((-2^2) is 4), while muparser's "^" is
// right-associative and its unary minus binds looser ((-2^2) is -4); no library formula depends on
// either, and a formula's leading minus reads as 0 minus the rest in both. Our |x| is muparser's
// abs(x), PI its _pi; COT is defined for muparser as cos/sin; we accept a missing closing bracket
// at the end, muparser needs it written. Where we substitute a value and an error code (division
// by 0, square root of a negative, results above 1e10), muparser gives inf or nan: such samples are
// not compared.
#include "bench_summary.h"
#include "curves/curvelibrary.h"
#include "formula/compiledformula.h"
#include "formula/fktint.h"
#include "plotting/anglereading.h"
#include "plotting/plotrun.h"

#include <muParser.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace {

struct Translation {
    const char* ours;
    const char* muparser;
};

// The library's polar formulas, in library order, and the same in muparser's syntax.
constexpr Translation Translations[] = {
    {"W", "W"},
    {"SIN(W)", "sin(W)"},
    {"W*SIN(1/W)", "W*sin(1/W)"},
    {"W*SIN(COS(W)/W)", "W*sin(cos(W)/W)"},
    {"SIN(COS(W)+W)", "sin(cos(W)+W)"},
    {"SIN(COS(W)-W)", "sin(cos(W)-W)"},
    {"ABS(W)", "abs(W)"},
    {"2/W", "2/W"},
    {"EXP(W/4)", "exp(W/4)"},
    {"SQRT(COS(2*W)+SQRT(COS(2*W)^2+15))", "sqrt(cos(2*W)+sqrt(cos(2*W)^2+15))"},
    {"SQRT(2*COS(2*W)+SQRT(4*COS(2*W)^2+12))", "sqrt(2*cos(2*W)+sqrt(4*cos(2*W)^2+12))"},
    {"SQRT(3*COS(2*W)+SQRT(9*COS(2*W)^2+7))", "sqrt(3*cos(2*W)+sqrt(9*cos(2*W)^2+7))"},
    {"SQRT(4*COS(2*W)+SQRT(16*COS(2*W)^2))", "sqrt(4*cos(2*W)+sqrt(16*cos(2*W)^2))"},
    {"SQRT(3*COS(2*W)+SQRT(18*COS(2*W)^2+1))", "sqrt(3*cos(2*W)+sqrt(18*cos(2*W)^2+1))"},
    {"1/COS(W)-2", "1/cos(W)-2"},
    {"3*SQRT(2*COS(2*W))", "3*sqrt(2*cos(2*W))"},
    {"1/COS(2*W)-2", "1/cos(2*W)-2"},
    {"1/COS(0.7*W)-2", "1/cos(0.7*W)-2"},
    {"SIN(W+COS(2*W)-P)", "sin(W+cos(2*W)-P)"},
    {"SIN(W+COS(2*W+P)-P)", "sin(W+cos(2*W+P)-P)"},
    {"SIN(COS(2*W)-P)", "sin(cos(2*W)-P)"},
    {"SIN(W+P)", "sin(W+P)"},
    {"SQRT(3*COS(2*W)+SQRT(18*COS(2*W)^2+P))", "sqrt(3*cos(2*W)+sqrt(18*cos(2*W)^2+P))"},
    {"SIN(2*COS(W+P)-W)", "sin(2*cos(W+P)-W)"},
    {"W+P", "W+P"},
    {"SIN(W+P)*SIN(P)", "sin(W+P)*sin(P)"},
    {"SIN(W+P*SIN(P))", "sin(W+P*sin(P))"},
    {"SIN(W+SIN(2*P))", "sin(W+sin(2*P))"},
    {"P*SQRT(2*COS(2*W))", "P*sqrt(2*cos(2*W))"},
    {"SIN(2*COS(W+P)-W)-COS(P)", "sin(2*cos(W+P)-W)-cos(P)"},
    {"3*SQRT(2*COS(P*W))", "3*sqrt(2*cos(P*W))"},
    {"2*SIN(2*W)", "2*sin(2*W)"},
    {"W+SIN(2*W)", "W+sin(2*W)"},
    {"W+SIN(P*W)", "W+sin(P*W)"},
    {"4*SIN(W/2+COS(W)-P)", "4*sin(W/2+cos(W)-P)"},
    {"3*SIN(3*W)", "3*sin(3*W)"},
    {"P*SIN(2*W)", "P*sin(2*W)"},
    {"SIN(P*W)", "sin(P*W)"},
    {"2*P*SIN(3*W)/SIN(2*W)", "2*P*sin(3*W)/sin(2*W)"},
    {"COS(W)^3", "cos(W)^3"},
    {"COS(W)^2", "cos(W)^2"},
    {"EXP(COS(2*W))*COS(W)^2", "exp(cos(2*W))*cos(W)^2"},
    {"3*SIN(3*W+P)", "3*sin(3*W+P)"},
    {"ABS(SQRT(W^2*P))", "abs(sqrt(W^2*P))"},
    {"SQRT(P^2/W)", "sqrt(P^2/W)"},
    {"SQRT(SIN(P)^2/W)", "sqrt(sin(P)^2/W)"},
    {"COS(P*W)^2", "cos(P*W)^2"},
    {"3*SIN(5*W+P)", "3*sin(5*W+P)"},
    {"EXP(LN(2^P*COS(P*W))/P)", "exp(ln(2^P*cos(P*W))/P)"},
    {"W^(1/P)", "W^(1/P)"},
    {"-P*COS(W)+4*Q*COS(W)*SIN(W)^2", "-P*cos(W)+4*Q*cos(W)*sin(W)^2"},
    {"P*COT(W)", "P*cot(W)"},
    {"2*COS(W)+P", "2*cos(W)+P"},
    {"1/(1-P*COS(W))", "1/(1-P*cos(W))"},
    {"2*SIN(2*W+P)", "2*sin(2*W+P)"},
    {"P^3*COS(3*W)", "P^3*cos(3*W)"},
    {"P/COS(3*W)", "P/cos(3*W)"},
    {"P*(1+2*COS(2*W))", "P*(1+2*cos(2*W))"},
    {"SQRT(ABS(P^2*COS(W)))", "sqrt(abs(P^2*cos(W)))"},
    {"SIN((2*P+1)*W)/SIN(W)", "sin((2*P+1)*W)/sin(W)"},
    {"P*SIN(W)^3-Q*COS(W)^3", "P*sin(W)^3-Q*cos(W)^3"},
    {"SIN(2*P)*SIN(W)^3-COS(3*P)*COS(W)^3", "sin(2*P)*sin(W)^3-cos(3*P)*cos(W)^3"},
    {"TAN(P*W)", "tan(P*W)"},
    {"1/(P*COSH(W)+P*SINH(W))", "1/(P*cosh(W)+P*sinh(W))"},
    {"P*W*W-2", "P*W*W-2"},
    {"P*(|SIN(2*W)|+1/4*SIN(4*W)^2)", "P*(abs(sin(2*W))+1/4*sin(4*W)^2)"},
    {"P*(SQRT(|SIN(2*W)|)+1/4*SIN(4*W)^2)", "P*(sqrt(abs(sin(2*W)))+1/4*sin(4*W)^2)"},
    {"P*(SIN(2*W)^2+1/2*SIN(4*W)^2)", "P*(sin(2*W)^2+1/2*sin(4*W)^2)"},
    {"2*SIN(P+Q*W)/SIN(P+(Q-1)*W)", "2*sin(P+Q*W)/sin(P+(Q-1)*W)"},
    {"2*P*W/(P*SIN(W)) ", "2*P*W/(P*sin(W))"},
    {"P*(2*SIN(W/2)+1)", "P*(2*sin(W/2)+1)"},
    {"P/COS(W)-TAN(W)*(P*TAN(W)-2)/COS(W)", "P/cos(W)-tan(W)*(P*tan(W)-2)/cos(W)"},
    {"1/COS(2*W)", "1/cos(2*W)"},
    {"SIN(W)^3+COS(W)^3", "sin(W)^3+cos(W)^3"},
    {"SQRT(1-P*SIN(W)^2)", "sqrt(1-P*sin(W)^2)"},
    {"SIN(W)^P+COS(W)^Q", "sin(W)^P+cos(W)^Q"},
    {"TAN(W)/(1+2*COS(2*W)", "tan(W)/(1+2*cos(2*W))"},
    {"-P*COS(W)*(4*SIN(W)^2-1)", "-P*cos(W)*(4*sin(W)^2-1)"},
    {"P/COS(Q-W)", "P/cos(Q-W)"},
    {"((20+SIN(4*W+4.7))+((8+SIN(8*W+1.8))-(20+SIN(4*W+4.7)))*(1+SIN(4*W+P/PI))/2)/5",
     "((20+sin(4*W+4.7))+((8+sin(8*W+1.8))-(20+sin(4*W+4.7)))*(1+sin(4*W+P/_pi))/2)/5"},
    {"3*SIN(2*W)", "3*sin(2*W)"},
    {"4*P*SIN(W)^2*COS(W)", "4*P*sin(W)^2*cos(W)"},
    {"4*SIN(10*W+P)", "4*sin(10*W+P)"},
};

constexpr int Samples = 361; // W = 0 .. 360
constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr double ParameterP = 1.0;
constexpr double ParameterQ = 1.0;
// Agreement of two values, relative to the larger of 1 and the value.
constexpr double Tolerance = 1e-9;

// X at each sample, as the plotting run forms it.
const std::array<double, Samples> Angles = [] {
    std::array<double, Samples> angles{};
    for (int w = 0; w < Samples; ++w)
        angles[std::size_t(w)] = static_cast<double>(w * Pi / 180);
    return angles;
}();

// A muparser parser with the variables W, P and Q bound to these doubles and COT defined.
struct MuParser {
    double w = 0;
    double p = ParameterP;
    double q = ParameterQ;
    mu::Parser parser;

    explicit MuParser(const std::string& expression)
    {
        parser.DefineVar("W", &w);
        parser.DefineVar("P", &p);
        parser.DefineVar("Q", &q);
        parser.DefineFun(
            "cot", +[](double x) { return std::cos(x) / std::sin(x); });
        parser.SetExpr(expression);
    }
    MuParser(const MuParser&) = delete;
    MuParser& operator=(const MuParser&) = delete;
};

std::string OurText(const char* formula)
{
    return AngleToX(formula);
}

void Ours(benchmark::State& state, std::string text)
{
    ParamP = ParameterP;
    ParamQ = ParameterQ;
    for (auto _ : state) {
        for (const double x : Angles)
            benchmark::DoNotOptimize(EvalFormula(text, x));
    }
}

void Compiled(benchmark::State& state, std::string text)
{
    ParamP = ParameterP;
    ParamQ = ParameterQ;
    const CompiledFormula compiled(text);
    std::array<double, Samples> values;
    std::array<std::uint8_t, Samples> codes;
    for (auto _ : state) {
        std::size_t done = 0;
        compiled.EvaluateSeries(Angles.data(), Samples, values.data(), codes.data(), done);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}

void MuparserParseEach(benchmark::State& state, std::string expression)
{
    MuParser mu(expression);
    for (auto _ : state) {
        for (const double x : Angles) {
            mu.w = x;
            mu.parser.SetExpr(expression);
            benchmark::DoNotOptimize(mu.parser.Eval());
        }
    }
}

void MuparserBytecode(benchmark::State& state, std::string expression)
{
    MuParser mu(expression);
    for (auto _ : state) {
        for (const double x : Angles) {
            mu.w = x;
            benchmark::DoNotOptimize(mu.parser.Eval());
        }
    }
}

// Both compute the same value at every sample where both are defined (we give code 0 and a value
// below the clamp, muparser a finite value). Returns the number of samples compared, -1 on a mismatch.
int CompareValues(const Translation& t)
{
    const std::string text = OurText(t.ours);
    MuParser mu(t.muparser);
    int compared = 0;
    for (int w = 0; w < Samples; ++w) {
        ParamP = ParameterP;
        ParamQ = ParameterQ;
        const double ours = EvalFormula(text, Angles[std::size_t(w)]);
        mu.w = Angles[std::size_t(w)];
        double theirs = 0;
        try {
            theirs = mu.parser.Eval();
        } catch (const mu::Parser::exception_type& error) {
            std::cerr << t.muparser << ": " << error.GetMsg() << "\n";
            return -1;
        }
        if (FormulaError != 0 || !(std::fabs(ours) < FormulaLimit) || !std::isfinite(theirs))
            continue;
        if (std::fabs(ours - theirs) > Tolerance * std::max(1.0, std::fabs(ours))) {
            std::cerr << t.ours << " at W = " << w << ": " << ours << " here, " << theirs << " in muparser\n";
            return -1;
        }
        ++compared;
    }
    return compared;
}

// The compiled formula gives EvalFormula's value bits and code at every sample.
bool CompiledAgrees(const Translation& t)
{
    const std::string text = OurText(t.ours);
    const CompiledFormula compiled(text);
    for (const double x : Angles) {
        ParamP = ParameterP;
        ParamQ = ParameterQ;
        const double ours = EvalFormula(text, x);
        const int code = FormulaError;
        ParamP = ParameterP;
        const double replayed = compiled.Evaluate(x);
        if (std::memcmp(&ours, &replayed, sizeof ours) != 0 || code != FormulaError) {
            std::cerr << t.ours << " at X = " << x << ": compiled " << replayed << " code " << int(FormulaError)
                      << ", EvalFormula " << ours << " code " << code << "\n";
            return false;
        }
    }
    return true;
}

double GeometricMean(const std::vector<double>& values)
{
    double logSum = 0;
    for (const double value : values)
        logSum += std::log(value);
    return std::exp(logSum / double(values.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // Every formula of the library has its translation, and nothing else has one.
    std::map<std::string, const Translation*> byFormula;
    for (const Translation& t : Translations)
        byFormula[t.ours] = &t;
    std::vector<const Translation*> formulas;
    for (const std::string& name : SortedPolarCurveNames()) {
        const auto found = byFormula.find(*CurveFormula(name));
        if (found == byFormula.end()) {
            std::cerr << "no muparser translation of " << *CurveFormula(name) << "\n";
            return 1;
        }
        formulas.push_back(found->second);
    }
    if (formulas.size() != std::size(Translations)) {
        std::cerr << "translations and library differ in number\n";
        return 1;
    }

    int compared = 0;
    for (const Translation* t : formulas) {
        const int n = CompareValues(*t);
        if (n < 0)
            return 1;
        compared += n;
        if (!CompiledAgrees(*t))
            return 1;
    }
    const std::size_t samples = formulas.size() * Samples;

    for (const Translation* t : formulas) {
        benchmark::RegisterBenchmark((std::string("ours ") + t->ours).c_str(), Ours, OurText(t->ours));
        benchmark::RegisterBenchmark((std::string("compiled ") + t->ours).c_str(), Compiled, OurText(t->ours));
        benchmark::RegisterBenchmark((std::string("mu-parse ") + t->ours).c_str(), MuparserParseEach,
                                     std::string(t->muparser));
        benchmark::RegisterBenchmark((std::string("mu-bytecode ") + t->ours).c_str(), MuparserBytecode,
                                     std::string(t->muparser));
    }
    MedianReporter reporter;
    RunBenchmarks(argc, argv,
                  {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                   "--benchmark_min_time=0.03"},
                  reporter);

    std::vector<double> ours, compiled, parse, bytecode;
    std::cerr << "\nns per evaluation: EvalFormula | compiled | muparser set + eval | muparser bytecode | formula\n";
    for (const Translation* t : formulas) {
        ours.push_back(reporter.MedianNs(std::string("ours ") + t->ours) / Samples);
        compiled.push_back(reporter.MedianNs(std::string("compiled ") + t->ours) / Samples);
        parse.push_back(reporter.MedianNs(std::string("mu-parse ") + t->ours) / Samples);
        bytecode.push_back(reporter.MedianNs(std::string("mu-bytecode ") + t->ours) / Samples);
        std::cerr << Fixed(ours.back(), 1) << " | " << Fixed(compiled.back(), 1) << " | " << Fixed(parse.back(), 1)
                  << " | " << Fixed(bytecode.back(), 1) << " | " << t->ours << "\n";
    }
    if (std::find(ours.begin(), ours.end(), 0.0) != ours.end() ||
        std::find(compiled.begin(), compiled.end(), 0.0) != compiled.end())
        return 1;
    const double oursMean = GeometricMean(ours);
    const double compiledMean = GeometricMean(compiled);
    const double parseMean = GeometricMean(parse);
    const double bytecodeMean = GeometricMean(bytecode);
    PrintRow("EvalFormula and muparser agree (within 1e-9 relative)",
             std::to_string(compared) + " of " + std::to_string(samples) + " samples",
             "the others undefined in one of them");
    PrintRow("EvalFormula, geometric mean over " + std::to_string(formulas.size()) + " formulas",
             Fixed(oursMean, 1) + " ns/eval");
    PrintRow("muparser, expression set + evaluated per sample", Fixed(parseMean, 1) + " ns/eval",
             "EvalFormula = " + Fixed(oursMean / parseMean, 3) + " ×", "≤ 0.05 ×",
             Verdict(oursMean / parseMean <= 0.05));
    PrintRow("muparser, parsed once, bytecode evaluated", Fixed(bytecodeMean, 1) + " ns/eval",
             "EvalFormula = " + Fixed(oursMean / bytecodeMean, 2) + " ×", "≤ 4 ×",
             Verdict(oursMean / bytecodeMean <= 4));
    PrintRow("Compiled formula (translated once, samples as a series), geometric mean",
             Fixed(compiledMean, 1) + " ns/eval", "= " + Fixed(compiledMean / bytecodeMean, 2) + " × muparser bytecode",
             "≤ 1.0 ×", Verdict(compiledMean / bytecodeMean <= 1.0));
    return 0;
}
