// rosettarium-cli eval: evaluates the formula given on the command line, or every line of
// standard input, and prints VALUE, CODE and P per formula (or the fault and its message).
#include "cli/commands.h"
#include "cli/standard_output.h"

#include "cp1252/cp1252.h"
#include "formula/fktint.h"
#include "plotting/anglereading.h"
#include "plotting/plotrun.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct EvalOptions {
    double x = 0;
    double p = 0;
    double q = 0;
    double r = 0;
    std::optional<std::string> formula;
};

// A whole argument in C-locale notation.
bool ParseNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end;
}

// Options first or mixed with the formula; "--" ends the options, so a formula may start with "--".
std::optional<EvalOptions> ParseOptions(const Arguments& args)
{
    EvalOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg.size() >= 2 && arg.compare(0, 2, "--") == 0) {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            double* target = arg == "--x"   ? &options.x
                             : arg == "--p" ? &options.p
                             : arg == "--q" ? &options.q
                             : arg == "--r" ? &options.r
                                            : nullptr;
            if (target == nullptr || ++i == args.size() || !ParseNumber(args[i], *target))
                return std::nullopt;
            continue;
        }
        if (options.formula)
            return std::nullopt;
        options.formula = arg;
    }
    return options;
}

// Shortest text that reads back as the same double; every not-a-number prints as nan.
std::string FormatNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Returns false when the answer could not be written.
bool EvaluateAndPrint(const std::string& utf8, const EvalOptions& options)
{
    ParamP = options.p;
    ParamQ = options.q;
    ParamR = options.r;
    const std::string formula = Utf8ToCp1252(utf8);
    // The window turns the angle W into X; here the formula goes to the interpreter as it stands.
    if (formula.find('W') != std::string::npos && AngleToX(formula) != formula)
        std::fprintf(stderr,
                     "rosettarium-cli eval: the interpreter knows X, not W: the window turns the angle W into X "
                     "(use X and --x here, or check and render for formulas in W)\n");
    try {
        const double value = EvalFormula(formula, options.x);
        std::printf("%s\t%d\t%s\n", FormatNumber(value).c_str(), FormulaError, FormatNumber(ParamP).c_str());
    } catch (const ArithmeticFault& fault) {
        std::printf("fault\t%d\t%s\t%s\n", FormulaError, FormatNumber(ParamP).c_str(), fault.what());
    }
    // A script may wait for each answer before it writes the next line.
    return FlushStandardOutput();
}

} // namespace

int RunEvalCommand(const Arguments& args)
{
    const std::optional<EvalOptions> options = ParseOptions(args);
    if (!options) {
        PrintUsage();
        return 2;
    }
    if (options->formula)
        return EvaluateAndPrint(*options->formula, *options) ? 0 : 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!EvaluateAndPrint(line, *options))
            return 1;
    }
    return 0;
}
