// rosettarium-cli check: the notes on formulas, as the window shows them after a run: what was
// not read, where a formula is not what it seems, the first sample that failed. Exits 1 when any
// formula has a note. rosettarium-cli functions: the reference of the formula language.
#include "cli/commands.h"

#include "cli/plot_options.h"
#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "curves/curvestore.h"
#include "formula/notetext.h"
#include "formula/reference.h"
#include "plotting/plotrun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Passed to BadOptions as the command name, so every complaint about the options reads
// "rosettarium-cli check: REASON" and is followed by the usage text on standard error.
constexpr const char* Command = "check";

// Gathers what the arguments ask for. plot collects the shared options read by ReadPlotOption
// (such as --from, --to, --p and --curve), formulas keeps every non-option argument in the order
// given, everyCurve stands for "--curve all", and language switches to German with --german.
struct CheckOptions {
    PlotOptions plot;
    std::vector<std::string> formulas; // as typed (UTF-8)
    bool everyCurve = false;
    NoteLanguage language = NoteLanguage::English;
};

// Prints the notes of one field, each on a line of its own; returns how many.
std::size_t PrintNotes(const std::vector<FormulaNote>& notes, const char* field, NoteLanguage language)
{
    // Each note is escaped so that a control character taken from the typed text cannot break the
    // line layout. The field prefix names the option the note belongs to and is empty for the
    // formula itself, e.g. "  --from position 2: ...".
    for (const FormulaNote& note : notes)
        std::printf("  %s%s\n", field, EscapeControls(NoteLine(note, language)).c_str());
    return notes.size();
}

// Prints the formula and its notes; returns whether it has any.
bool CheckOne(const std::string& heading, const PlotRunInput& input, NoteLanguage language)
{
    // One run gives all the notes: watch holds the notes on the formula, on the lower and upper
    // bound and on P, and the reasons, while fault is non-empty when an arithmetic fault ended the
    // run.
    const PlotRunCheck check = CheckPlotRun(input);
    std::printf("%s\n", heading.c_str());
    std::size_t count = PrintNotes(check.watch.notes, "", language);
    count += PrintNotes(check.watch.lowerNotes, "--from ", language);
    count += PrintNotes(check.watch.upperNotes, "--to ", language);
    count += PrintNotes(check.watch.paramNotes, "--p ", language);
    // A fault and the reasons are never printed together: the reasons are only printed when the
    // run was not ended by a fault. Each printed line counts as one note.
    if (!check.fault.empty()) {
        std::printf("  %s\n", EscapeControls(check.fault).c_str());
        ++count;
    } else {
        for (const std::string& line : ReasonLines(check.watch.reasons, language)) {
            std::printf("  %s\n", EscapeControls(line).c_str());
            ++count;
        }
    }
    // The "no note" line keeps a line under every heading, but it is not counted, so a formula
    // without notes returns false.
    if (count == 0)
        std::printf("  %s\n", language == NoteLanguage::German ? "keine Anmerkung" : "no note");
    return count > 0;
}

// Returns nothing when the options are usable, or the exit status of BadOptions (2) when they are
// not, so the caller can return it directly.
std::optional<int> ParseOptions(const Arguments& args, CheckOptions& options)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Any argument that does not begin with "--" is a formula, and so is every argument after
        // "--". This includes "-" alone and single-dash text such as "-W".
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            options.formulas.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--german") {
            options.language = NoteLanguage::German;
            continue;
        }
        // --formula is refused by name rather than being handed to ReadPlotOption, because check
        // takes its formulas as plain arguments.
        if (arg == "--formula")
            return BadOptions(Command, "the formulas are given as arguments, without --formula");
        // An empty optional means the argument is no plot option, so the search goes on to
        // "unknown option". An empty message means it was read, and a non-empty message is the
        // reason the option is bad.
        if (const std::optional<std::string> failure = ReadPlotOption(args, i, options.plot)) {
            if (!failure->empty())
                return BadOptions(Command, *failure);
            continue;
        }
        return BadOptions(Command, "unknown option " + arg);
    }
    // "all" is only recognised once every argument has been read, so it works wherever --curve
    // appears. It is reset so that no curve named "all" is looked up.
    if (options.plot.curve == std::string("all")) {
        options.everyCurve = true;
        options.plot.curve.reset();
    }
    // There must be something to check: at least one formula, one curve, or all of them.
    if (options.formulas.empty() && !options.plot.curve && !options.everyCurve)
        return BadOptions(Command, "no formula to check");
    return std::nullopt;
}

} // namespace

// Checks the curves first and then the typed formulas, each in the order given, and exits 1 when
// any of them had a note. When FinishPlotOptions rejects one, it returns 2 at once, and the
// results already printed stay on standard output.
int RunCheckCommand(const Arguments& args)
{
    CheckOptions options;
    if (const std::optional<int> status = ParseOptions(args, options))
        return *status;
    bool noted = false;
    std::vector<std::string> curves;
    if (options.everyCurve)
        curves = SortedPolarCurveNames();
    else if (options.plot.curve)
        curves.push_back(*options.plot.curve);
    for (const std::string& curve : curves) {
        // The options are copied for each curve, so what FinishPlotOptions fills in for one curve
        // does not carry over to the next.
        PlotOptions plot = options.plot;
        plot.curve = curve;
        if (const std::string failure = FinishPlotOptions(plot); !failure.empty())
            return BadOptions(Command, failure);
        // CheckOne is on the left of ||, so it runs for every curve. Written as noted ||
        // CheckOne(...), the check would be skipped for every curve after the first one with a
        // note.
        noted =
            CheckOne(EscapeControls(Cp1252ToUtf8(curve)) + ": " + ShownFormula(plot), plot.input, options.language) ||
            noted;
    }
    for (const std::string& formula : options.formulas) {
        PlotOptions plot = options.plot;
        // A typed formula is checked on its own, even when --curve was also given.
        plot.curve.reset();
        // The interpreter gets the upper-cased Windows-1252 text, while typedFormula keeps the
        // argument exactly as typed.
        plot.input.formula = UpperCp1252(formula);
        plot.typedFormula = formula;
        plot.formulaGiven = true;
        if (const std::string failure = FinishPlotOptions(plot); !failure.empty())
            return BadOptions(Command, failure);
        noted = CheckOne(ShownFormula(plot), plot.input, options.language) || noted;
    }
    return noted ? 1 : 0;
}

// Any argument at all is a bad option (exit 2). Otherwise the reference is written to standard
// output unchanged.
int RunFunctionsCommand(const Arguments& args)
{
    if (!args.empty())
        return BadOptions("functions", "takes no arguments");
    std::fputs(ReferenceText().c_str(), stdout);
    return 0;
}
