// rosettarium-cli measure: the numbers of a curve as the plotting run draws it (points drawn,
// rejected and faulted, extremes, area, length, whether it closes), as text or JSON.
#include "cli/commands.h"

#include "cli/plot_options.h"
#include "cli/progress.h"
#include "cp1252/cp1252.h"
#include "curves/curvestore.h"
#include "formula/notetext.h"
#include "plotting/measure.h"

#include <unicode/utf8.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The command's name, passed to BadOptions and shown in the progress line.
constexpr const char* Command = "measure";
// Enough digits for a double to read back the same.
constexpr const char* JsonNumber = "%.17g";
// Ten significant digits for the text report; %g drops trailing zeros, so a step of 0.5 prints as
// 0.5 rather than 0.5000000000.
constexpr const char* TextNumber = "%.10g";

// A %.17g number takes at most 24 characters (sign, 17 digits, point and an exponent such as
// e-308), so 40 bytes hold either format.
std::string Number(const char* format, double value)
{
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A JSON string of utf8; the characters EscapeControls would escape are written as \uNNNN, so that
// the text reads back unchanged and reaches a terminal with no control character.
std::string JsonString(const std::string& utf8)
{
    std::string quoted = "\"";
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    // U8_NEXT moves i past one code point, or past an ill-formed sequence, and leaves the code
    // point in c, or a negative value for bad bytes.
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // The bytes of this one character, so that a well-formed character that needs no escape is
        // copied byte for byte.
        const std::string character = utf8.substr(std::size_t(start), std::size_t(i - start));
        // JSON requires the quote and the backslash to be escaped inside a string.
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += char(c);
        } else if (c < 0) {
            quoted += "\\ufffd";
        } else if (EscapeControls(character) != character) {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += character;
        }
    }
    return quoted + "\"";
}

// The W of the first sample, from its index and the samples per degree.
double FirstDegrees(const CurveMeasures& m)
{
    return static_cast<double>(SampleDegrees(m.firstIndex, m.perDegree));
}

double LastDegrees(const CurveMeasures& m)
{
    return static_cast<double>(SampleDegrees(m.lastIndex, m.perDegree));
}

// The whole object is built in one string and written with a single fputs; the formula is
// converted from Windows-1252 to UTF-8 first.
void PrintJson(const PlotRunInput& input, const CurveMeasuring& measuring)
{
    const CurveMeasures& m = measuring.measures;
    const auto number = [](double value) { return Number(JsonNumber, value); };
    const auto point = [&](double r, double w) { return "{\"r\": " + number(r) + ", \"w\": " + number(w) + "}"; };
    std::string json = "{\n";
    json += "  \"formula\": " + JsonString(Cp1252ToUtf8(input.formula)) + ",\n";
    json += "  \"p\": " + number(m.param) + ",\n";
    json += "  \"from\": " + number(FirstDegrees(m)) + ",\n";
    json += "  \"to\": " + number(LastDegrees(m)) + ",\n";
    // The step is degrees per sample, the inverse of perDegree: 5 samples per degree give 0.2.
    json += "  \"step\": " + number(1.0 / m.perDegree) + ",\n";
    json += "  \"samples\": " + std::to_string(m.samples) + ",\n";
    json += "  \"drawn\": " + std::to_string(m.drawn) + ",\n";
    json += "  \"rejected\": " + std::to_string(m.rejected) + ",\n";
    json += "  \"faulted\": " + std::to_string(m.faulted) + ",\n";
    json += "  \"drawn_faulted\": " + std::to_string(m.drawnFaulted) + ",\n";
    // Present only when some sample faulted; the code's meaning is taken in English from
    // FormulaCodeText.
    json += "  \"first_fault\": " +
            (m.faulted > 0
                 ? "{\"w\": " + number(m.firstFaultDegrees) + ", \"code\": " + std::to_string(m.firstFaultCode) +
                       ", \"meaning\": " + JsonString(FormulaCodeText(m.firstFaultCode, NoteLanguage::English)) + "}"
                 : std::string("null")) +
            ",\n";
    // With nothing drawn there is no extreme radius, so both extremes are null.
    json += "  \"r_max\": " + (m.drawn > 0 ? point(m.maxRadius, m.maxDegrees) : std::string("null")) + ",\n";
    json += "  \"r_min\": " + (m.drawn > 0 ? point(m.minRadius, m.minDegrees) : std::string("null")) + ",\n";
    json += "  \"stretches\": " + std::to_string(m.stretches) + ",\n";
    json += "  \"area\": " + number(m.area) + ",\n";
    json += "  \"length\": " + number(m.length) + ",\n";
    json += "  \"closes\": " + std::string(m.closes ? "true" : "false") + ",\n";
    // Each point once, by the non-zero rule; null if it could not be found.
    json +=
        "  \"enclosed_area\": " + (std::isnan(m.enclosedArea) ? std::string("null") : number(m.enclosedArea)) + ",\n";
    // The last key, so it takes no trailing comma; the run's fault text, if the run stopped on
    // one.
    json += "  \"fault\": " + (measuring.fault.empty() ? std::string("null") : JsonString(measuring.fault)) + "\n";
    json += "}\n";
    std::fputs(json.c_str(), stdout);
}

// The same measures as aligned lines; the formula goes through ShownFormula, so typed control
// characters show escaped.
void PrintText(const PlotOptions& options, const CurveMeasuring& measuring)
{
    const CurveMeasures& m = measuring.measures;
    const auto number = [](double value) { return Number(TextNumber, value); };
    std::printf("formula    %s\n", ShownFormula(options).c_str());
    std::printf("P          %s\n", number(m.param).c_str());
    // With 2 samples per degree the step shows as 0.5; the sample count is cast so that %lld
    // matches on every platform.
    std::printf("W          %s to %s, step %s (%lld samples)\n", number(FirstDegrees(m)).c_str(),
                number(LastDegrees(m)).c_str(), number(1.0 / m.perDegree).c_str(), static_cast<long long>(m.samples));
    std::printf("drawn      %lld\n", static_cast<long long>(m.drawn));
    std::printf("rejected   %lld (R outside the accepted range)\n", static_cast<long long>(m.rejected));
    // The line is left open so that the first fault can be appended before the newline.
    std::printf("faulted    %lld", static_cast<long long>(m.faulted));
    if (m.faulted > 0)
        std::printf(" (first at W = %s: %s)", number(m.firstFaultDegrees).c_str(),
                    FormulaCodeText(m.firstFaultCode, NoteLanguage::English).c_str());
    std::printf("\n");
    std::printf("drawn despite a fault code  %lld (the interpreter left code 2 or 4 and went on with a substitute)\n",
                static_cast<long long>(m.drawnFaulted));
    // The extremes are skipped when nothing was drawn, as JSON writes null for them.
    if (m.drawn > 0) {
        std::printf("R max      %s at W = %s\n", number(m.maxRadius).c_str(), number(m.maxDegrees).c_str());
        std::printf("R min      %s at W = %s\n", number(m.minRadius).c_str(), number(m.minDegrees).c_str());
    }
    std::printf("stretches  %lld\n", static_cast<long long>(m.stretches));
    std::printf("area       %s (1/2 integral of R^2 dW, swept: counted once per pass)\n", number(m.area).c_str());
    // A NaN enclosed area prints as "unknown", the text counterpart of JSON null.
    std::printf("enclosed   %s (area enclosed, each point once)\n",
                std::isnan(m.enclosedArea) ? "unknown" : number(m.enclosedArea).c_str());
    std::printf("length     %s\n", number(m.length).c_str());
    std::printf("closes     %s\n", m.closes ? "yes" : "no");
    if (!measuring.fault.empty())
        std::printf("fault      %s (the numbers count the samples before it)\n",
                    EscapeControls(measuring.fault).c_str());
}

} // namespace

// Reads the options for one curve, completes them, measures the run with progress shown, prints
// the report and returns 3 when the run stopped on a fault, else 0.
int RunMeasureCommand(const Arguments& args)
{
    PlotOptions options;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Checked before ReadPlotOption, so a second --formula or --curve is refused instead of
        // replacing or pinning the first.
        if (StartsAnotherCurve(args[i], options))
            return BadOptions(Command, "one curve: a single --formula or --curve");
        // Nothing means args[i] is no plot option; "" means it was read; anything else is the
        // reason it is bad.
        if (const std::optional<std::string> failure = ReadPlotOption(args, i, options)) {
            if (!failure->empty())
                return BadOptions(Command, *failure);
            continue;
        }
        // After the plot options, --json is the only option left.
        if (args[i] != "--json")
            return BadOptions(Command, "unknown option " + args[i]);
        json = true;
    }
    if (const std::string failure = FinishPlotOptions(options); !failure.empty())
        return BadOptions(Command, failure);
    // The lambda scopes SampleProgress, so its destructor clears the progress line before the
    // report is printed.
    const CurveMeasuring measuring = [&] {
        SampleProgress progress(Command);
        return MeasurePlotRun(options.input, progress.Callback());
    }();
    if (json)
        PrintJson(options.input, measuring);
    else
        PrintText(options, measuring);
    return measuring.fault.empty() ? 0 : 3;
}
