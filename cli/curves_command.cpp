// rosettarium-cli curves: the names of the library's polar curves in the window list's order,
// then the user's own curves (marked "<TAB>own"), and the changes of the own curves' file. The
// store's messages go to standard error as the window shows them.
#include "cli/commands.h"

#include "cli/plot_options.h"
#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "curves/curveorder.h"
#include "curves/curvestore.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// The name used in messages from BadOptions.
constexpr const char* Command = "curves";
// The exit status for a change the store refused or a file it could not write, matching the status
// list of the subcommands.
constexpr int Refused = 1;
// The tab before "own" lets a script split each listed line into the name and the mark.
constexpr const char* OwnMark = "\town";

// Writes the message to standard error with its control characters escaped but its line breaks
// kept, so a store message of several lines stays readable, and returns 1.
int Refuse(const std::string& message)
{
    std::fprintf(stderr, "rosettarium-cli curves: %s\n", EscapeControls(message, LineBreaks::Kept).c_str());
    return Refused;
}

// While another program writes the curve file, a change says after a second that it waits, and
// gives up after LockTimeoutSeconds (ROSETTARIUM_LOCK_TIMEOUT, in seconds, for a different one).
constexpr double LockTimeoutSeconds = 30;
// The callback in Store stays silent for this many milliseconds of waiting before it prints that
// it waits.
constexpr std::int64_t SayWaitingAfterMs = 1000;

// Read once; a value that is no number of seconds from 0 to a day is said and left for the default.
double LockTimeout()
{
    // The static local is set up once, on the first call. Report and Store both call this
    // function, so a bad value is reported at most once per run.
    static const double timeout = [] {
        const char* text = std::getenv("ROSETTARIUM_LOCK_TIMEOUT");
        // When the variable is unset or empty, the default of 30 seconds applies without any
        // message.
        if (!text || !*text)
            return LockTimeoutSeconds;
        const char* end = text + std::strlen(text);
        double seconds = 0;
        // The whole text must be a number: "2.5" gives 2.5 and "1e3" gives 1000, but "30s" fails
        // because stop does not reach end, " 5" fails on the space, and "-1" and "90000" fail the
        // range check.
        const auto [stop, error] = std::from_chars(text, end, seconds);
        if (error == std::errc() && stop == end && seconds >= 0 && seconds <= 86400)
            return seconds;
        std::fprintf(stderr,
                     "rosettarium-cli curves: ROSETTARIUM_LOCK_TIMEOUT „%s“ ist keine Zahl von Sekunden von 0 bis "
                     "86400; es gelten %g s.\n",
                     text, LockTimeoutSeconds);
        return LockTimeoutSeconds;
    }();
    return timeout;
}

// %g keeps the number short: 30 prints as "30" and 2.5 as "2.5".
std::string SecondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

CurveStore Store()
{
    CurveStore store;
    const double timeout = LockTimeout();
    // The timeout is truncated to whole milliseconds, so 2.5 s becomes 2500 and 0 s becomes 0.
    const auto timeoutMs = static_cast<std::int64_t>(timeout * 1000);
    // The store calls this with the time waited so far and keeps waiting while it returns true.
    // The path is copied into the lambda, and said is mutable, so the notice is printed once per
    // store.
    store.SetLockWait([path = store.Path(), timeout, timeoutMs, said = false](std::int64_t waitedMs) mutable {
        // With a timeout of 0, timeoutMs is 0, so the callback gives up at its first call.
        if (waitedMs >= timeoutMs)
            return false;
        if (!said && waitedMs >= SayWaitingAfterMs) {
            said = true;
            std::fprintf(stderr,
                         "rosettarium-cli curves: Die Kurvendatei %s wird gerade von einem anderen Programm "
                         "geschrieben; es wird bis zu %s s gewartet …\n",
                         EscapeControls(path).c_str(), SecondsText(timeout).c_str());
            // The flush puts the notice out while the program still waits.
            std::fflush(stderr);
        }
        return true;
    });
    return store;
}

// Turns a store result into the exit status. Busy adds how many seconds were waited, any other
// failure is refused with 1, and the message of a success goes to standard output with exit 0.
int Report(const StoreResult& result)
{
    if (result.status == StoreResult::Busy)
        return Refuse(result.message + " Nach " + SecondsText(LockTimeout()) + " s aufgegeben.");
    if (!result.Ok())
        return Refuse(result.message);
    if (!result.message.empty())
        std::printf("%s\n", EscapeControls(result.message, LineBreaks::Kept).c_str());
    return 0;
}

// Problems found while reading the curve file are reported on standard error, but the listing
// still goes on.
void ReportProblems(const CurveFileReading& reading)
{
    for (const std::string& problem : reading.problems)
        std::fprintf(stderr, "rosettarium-cli curves: %s\n", EscapeControls(problem, LineBreaks::Kept).c_str());
}

// Prints the library names first unless ownOnly is set, then the own curves sorted with
// SortCurveNames. Names are converted from Windows-1252 for printing.
int List(bool ownOnly)
{
    if (!ownOnly) {
        for (const std::string& name : SortedPolarCurveNames())
            std::printf("%s\n", Cp1252ToUtf8(name).c_str());
    }
    // Listing uses a plain CurveStore, without the lock-wait callback that Store installs for
    // changes.
    const CurveFileReading reading = CurveStore().Read();
    ReportProblems(reading);
    std::vector<std::string> own;
    for (const OwnCurve& curve : reading.curves)
        own.push_back(curve.name);
    SortCurveNames(own);
    for (const std::string& name : own)
        std::printf("%s%s\n", Cp1252ToUtf8(name).c_str(), OwnMark);
    return 0;
}

// A text for the store, or nothing when it holds a character Windows-1252 lacks.
std::optional<std::string> StoreText(const std::string& utf8)
{
    // A text is checked before it is converted, so a character outside Windows-1252 is refused
    // rather than stored as some other text.
    if (!FitsCp1252(utf8))
        return std::nullopt;
    return Utf8ToCp1252(utf8);
}

// Refuses a text that ParseReal cannot read and any value whose magnitude exceeds MaxStepWidth.
std::optional<double> ParseStepWidth(const std::string& text)
{
    const std::optional<double> value = ParseReal(text);
    if (!value || std::fabs(*value) > MaxStepWidth)
        return std::nullopt;
    return value;
}

// args[0] is the name, and after it come option and value pairs, which is why i advances by 2.
int Add(const Arguments& args)
{
    if (args.empty())
        return BadOptions(Command, "add needs a name");
    OwnCurve curve;
    bool formulaGiven = false;
    // Each entry pairs an argument with the field it fills. Conversion waits until every option
    // has been read, so a bad option exits 2 before any encoding refusal (1) can happen.
    std::vector<std::pair<const std::string*, std::string*>> texts{{&args[0], &curve.name}};
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& option = args[i];
        // An even number of arguments means the last option has no value, e.g. "NAME --formula".
        if (i + 1 == args.size())
            return BadOptions(Command, "missing value for " + option);
        const std::string& value = args[i + 1];
        // A repeated option adds a second entry, and because the entries are assigned in order,
        // the last value wins.
        std::string* target = option == "--formula" ? &curve.formula
                              : option == "--from"  ? &curve.lower
                              : option == "--to"    ? &curve.upper
                              : option == "--p"     ? &curve.param
                                                    : nullptr;
        if (target) {
            formulaGiven |= target == &curve.formula;
            texts.emplace_back(&value, target);
        } else if (option == "--step") {
            const std::optional<double> step = ParseStepWidth(value);
            if (!step)
                return BadOptions(Command, "--step takes a number from -0.2 to 0.2");
            curve.stepWidth = *step;
        } else {
            return BadOptions(Command, "unknown option " + option);
        }
    }
    if (!formulaGiven)
        return BadOptions(Command, "--formula is required");
    // The first text that does not fit refuses the whole addition with 1, and the store is never
    // called.
    for (const auto& [utf8, target] : texts) {
        const std::optional<std::string> text = StoreText(*utf8);
        if (!text)
            return Refuse("„" + EscapeControls(*utf8) + "“ enthält Zeichen außerhalb von Windows-1252.");
        *target = *text;
    }
    // Store() brings the lock-wait callback, since adding changes the shared file.
    return Report(Store().Add(curve));
}

// The subcommands that take one argument: a curve name or a file name.
int WithOneArgument(std::string_view command, const Arguments& args)
{
    if (args.size() != 1)
        return BadOptions(Command, std::string(command) + " takes one argument");
    const std::string& argument = args[0];
    // File names for export and import are passed on as typed, with no Windows-1252 conversion.
    if (command == "export")
        return Report(Store().Export(argument));
    if (command == "import")
        return Report(Store().Import(argument));
    // A name with a character Windows-1252 lacks names no curve: converted, it would name another.
    if (!FitsCp1252(argument))
        return Refuse("Eine eigene Kurve „" + EscapeControls(argument) +
                      "“ gibt es nicht: der Name enthält Zeichen außerhalb von Windows-1252.");
    return Report(Store().Remove(Utf8ToCp1252(argument)));
}

} // namespace

// Dispatches on the first argument. A subcommand that is not recognised, "--own" together with
// other arguments, and "set-aside" with arguments all end as "unknown subcommand" with exit 2.
int RunCurvesCommand(const Arguments& args)
{
    // List gets true only in the one case where the single argument is "--own".
    if (args.empty() || (args.size() == 1 && args[0] == "--own"))
        return List(!args.empty());
    const std::string& command = args[0];
    // The arguments after the subcommand name, handed to Add or WithOneArgument.
    const Arguments rest(args.begin() + 1, args.end());
    if (command == "add")
        return Add(rest);
    if (command == "remove" || command == "export" || command == "import")
        return WithOneArgument(command, rest);
    if (command == "set-aside" && rest.empty())
        return Report(Store().SetAside());
    return BadOptions(Command, "unknown subcommand " + command);
}
