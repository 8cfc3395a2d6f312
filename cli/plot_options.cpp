// Command-line plot options read as the window reads its fields: the formula and bound fields
// force upper case character by character, the parameter field takes any text.
#include "cli/plot_options.h"

#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "curves/curvestore.h"
#include "formula/fktint.h"
#include "plotting/extracurves.h"
#include "plotting/palette.h"
#include "plotting/zoom.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace {

// ZoomAfterClicks steps once per click, so this bound also limits that loop to 10000 steps.
constexpr int MaxZoomClicks = 10000;

constexpr struct {
    std::string_view name;
    ColorScheme scheme;
} Schemes[] = {{"light", ColorScheme::Light}, {"dark", ColorScheme::Dark}};

// The entry of table whose name is value, if any.
template <typename Table>
auto FindEntry(const Table& table, const std::string& value) -> const std::remove_extent_t<Table>*
{
    // Works for any table whose entries have a name comparable with std::string, and returns the
    // first match.
    const auto entry = std::find_if(std::begin(table), std::end(table), [&](const auto& e) { return value == e.name; });
    return entry == std::end(table) ? nullptr : &*entry;
}

// A side must be a whole integer from 1 to MaxPictureSide: "0", "8193" and "12a" give nothing.
std::optional<int> ParseSide(const std::string& text)
{
    const std::optional<int> side = ParseInt(text);
    if (!side || *side < 1 || *side > MaxPictureSide)
        return std::nullopt;
    return side;
}

// Zoom buttons clicked one at a time, as the window applies them.
double ZoomAfterClicks(int clicks)
{
    // Positive clicks zoom out and negative ones zoom in, each step applied to the factor before
    // it; 0 clicks leave 1.0.
    double zoomFactor = 1.0;
    for (int i = 0; i < clicks; ++i)
        zoomFactor = ZoomOutStep(zoomFactor);
    for (int i = 0; i > clicks; --i)
        zoomFactor = ZoomInStep(zoomFactor);
    return zoomFactor;
}

// Handles every value option but --q; a name it does not match falls to the --size branch, so
// callers pass only names TakesPlotValue accepts. Returns "" when read, else the reason.
std::string ReadValueOption(const std::string& name, const std::string& value, PlotOptions& options)
{
    if (name == "--formula") {
        // The interpreter gets the upper-cased Windows-1252 text; the typed UTF-8 is kept for
        // ShownFormula.
        options.input.formula = UpperCp1252(value);
        options.typedFormula = value;
        options.formulaGiven = true;
    } else if (name == "--curve") {
        // Converted, a name with a character Windows-1252 lacks would name another curve.
        if (!FitsCp1252(value))
            return "unknown curve " + EscapeControls(value) + " (it has characters beyond Windows-1252)";
        // Kept in Windows-1252, the encoding in which FinishPlotOptions and TakeOwnCurve look the
        // name up.
        options.curve = Utf8ToCp1252(value);
    } else if (name == "--from") {
        options.input.lower = UpperCp1252(value);
        options.lowerGiven = true;
    } else if (name == "--to") {
        options.input.upper = UpperCp1252(value);
        options.upperGiven = true;
    } else if (name == "--p") {
        // Converted but not upper-cased: the parameter field takes any text.
        options.input.param = Utf8ToCp1252(value);
        options.paramGiven = true;
    } else if (name == "--zoom") {
        const std::optional<int> clicks = ParseInt(value);
        // The range is checked after parsing, so "20000" and "1.5" are both refused.
        if (!clicks || *clicks < -MaxZoomClicks || *clicks > MaxZoomClicks)
            return "--zoom takes an integer from -" + std::to_string(MaxZoomClicks) + " to " +
                   std::to_string(MaxZoomClicks);
        options.zoomClicks = *clicks;
    } else if (name == "--step") {
        // Matched by exact text, not by number, so "0.50" is refused although it equals 0.5.
        const auto* step = FindEntry(SamplingStepChoices, value);
        if (!step)
            return "--step takes 1, 0.5, 0.2 or 0.1";
        options.input.step = step->degrees;
    } else if (name == "--negative") {
        const auto* negative = FindEntry(NegativeRadiiChoices, value);
        if (!negative)
            return "--negative takes skip or mirror";
        options.input.negative = negative->mode;
    } else if (name == "--scheme") {
        const auto* scheme = FindEntry(Schemes, value);
        if (!scheme)
            return "--scheme takes light or dark";
        options.input.scheme = scheme->scheme;
    } else {
        // WxH splits at the first 'x': "640x480" gives 640 and 480, while "640X480", "640" and
        // "640x480x2" fail; the height is parsed only after a width, so checking the height covers
        // both.
        const std::size_t cross = value.find('x');
        const std::optional<int> width = cross == std::string::npos ? std::nullopt : ParseSide(value.substr(0, cross));
        const std::optional<int> height = width ? ParseSide(value.substr(cross + 1)) : std::nullopt;
        if (!height)
            return "--size takes WxH, each side from 1 to " + std::to_string(MaxPictureSide);
        options.input.width = *width;
        options.input.height = *height;
    }
    return {};
}

// The own curve of options.curve into the input, as the window loads it into its fields.
std::string TakeOwnCurve(PlotOptions& options)
{
    // The curve file is read on each call; any problems met reading it are added to the reason
    // when the name is not found.
    const CurveFileReading reading = CurveStore().Read();
    const auto own = std::find_if(reading.curves.begin(), reading.curves.end(),
                                  [&](const OwnCurve& curve) { return curve.name == *options.curve; });
    if (own == reading.curves.end()) {
        std::string reason = "unknown curve " + EscapeControls(Cp1252ToUtf8(*options.curve));
        for (const std::string& problem : reading.problems)
            reason += "\n" + problem;
        return reason;
    }
    // The stored text goes to UTF-8 and is then upper-cased like typed text; the range and P are
    // taken only where the command line gave none, and P keeps its stored case.
    options.input.formula = UpperCp1252(Cp1252ToUtf8(own->formula));
    if (!options.lowerGiven)
        options.input.lower = UpperCp1252(Cp1252ToUtf8(own->lower));
    if (!options.upperGiven)
        options.input.upper = UpperCp1252(Cp1252ToUtf8(own->upper));
    if (!options.paramGiven)
        options.input.param = own->param;
    // The step width is only recorded here; input.step is left as the options set it.
    options.curveStep = own->stepWidth;
    return {};
}

// --q VALUE: Q of the live curve and its family, a number as the Q slider sets it.
std::string ReadParamQ(const std::string& value, PlotRunInput& input)
{
    // ParseReal refuses trailing text and infinite or NaN values.
    const std::optional<double> q = ParseReal(value);
    if (!q)
        return "--q takes a finite number such as 1, -0.5 or 2e-3, not " + EscapeControls(value);
    input.paramQ = *q;
    return {};
}

} // namespace

// i moves only when a value exists, so a missing value leaves i on the option name.
std::optional<std::string> OptionValue(const Arguments& args, std::size_t& i)
{
    if (i + 1 >= args.size())
        return std::nullopt;
    return args[++i];
}

bool TakesPlotValue(const std::string& name)
{
    // --q is read by ReadParamQ and not by ReadValueOption, so it is checked apart from the table.
    if (name == "--q")
        return true;
    static const std::string ValueOptions[] = {"--formula", "--curve", "--from", "--to",       "--p",
                                               "--zoom",    "--size",  "--step", "--negative", "--scheme"};
    return std::find(std::begin(ValueOptions), std::end(ValueOptions), name) != std::end(ValueOptions);
}

// The flags return "" with i unchanged; a value option moves i onto its value.
std::optional<std::string> ReadPlotOption(const Arguments& args, std::size_t& i, PlotOptions& options)
{
    const std::string& name = args[i];
    if (name == "--no-grid") {
        options.input.showGrid = false;
        return std::string();
    }
    if (name == "--rotate") {
        options.input.rotateGrid = true;
        return std::string();
    }
    if (name == "--fit") {
        options.fit = true;
        return std::string();
    }
    if (name == "--skip-faulted") {
        options.input.skipFaulted = true;
        return std::string();
    }
    if (!TakesPlotValue(name))
        return std::nullopt;
    const std::optional<std::string> value = OptionValue(args, i);
    if (!value)
        return "missing value for " + name;
    if (name == "--q")
        return ReadParamQ(*value, options.input);
    return ReadValueOption(name, *value, options);
}

// True only for --formula or --curve when a formula or a curve name is already held.
bool StartsAnotherCurve(const std::string& name, const PlotOptions& options)
{
    return (name == "--formula" || name == "--curve") && (options.formulaGiven || options.curve);
}

// Finishing runs on a copy, so loading an own curve and the zoom steps leave options alone; only
// the pin list, formulaGiven and the curve name change.
std::string PinCurveSoFar(PlotOptions& options)
{
    // Checked first, so a curve over the limit is neither finished nor pinned.
    if (options.input.pins.size() >= MaxPins)
        return "at most " + std::to_string(MaxPins) + " curves besides the live one (the last --formula or --curve)";
    PlotOptions curve = options;
    if (std::string failure = FinishPlotOptions(curve); !failure.empty())
        return failure;
    PinnedCurve pin;
    pin.formula = curve.input.formula;
    pin.lower = curve.input.lower;
    pin.upper = curve.input.upper;
    pin.step = curve.input.step;
    pin.negative = curve.input.negative;
    // The colour is chosen by the pin's index, the count of pins before it.
    pin.colour = PinColour(options.input.pins.size());
    pin.paramQ = curve.input.paramQ;
    // ParamP is set to 0 before P's text is evaluated, as WritePicture does before it draws.
    ParamP = 0.0;
    pin.param = EvalFormula(curve.input.param, 0);
    options.input.pins.push_back(std::move(pin));
    // With these cleared StartsAnotherCurve is false until the next --formula or --curve; the
    // given flags for the range and P stay set.
    options.formulaGiven = false;
    options.curve.reset();
    return {};
}

std::string PlotOptionConflict(const PlotOptions& options)
{
    if (options.curve && options.formulaGiven)
        return "--formula and --curve exclude each other";
    if (options.fit && options.zoomClicks != 0)
        return "--fit and --zoom exclude each other";
    return {};
}

// A library curve, found by CurveFormula, brings only its formula; only when the name is not a
// library curve's is the curve file searched, which also brings the range and P.
std::string FinishPlotOptions(PlotOptions& options)
{
    if (std::string conflict = PlotOptionConflict(options); !conflict.empty())
        return conflict;
    if (options.curve) {
        if (const std::optional<std::string> formula = CurveFormula(*options.curve))
            options.input.formula = *formula;
        else if (std::string reason = TakeOwnCurve(options); !reason.empty())
            return reason;
    }
    // The zoom is recomputed from the clicks on each call, so calling this twice gives the same
    // factor.
    options.input.zoomFactor = ZoomAfterClicks(options.zoomClicks);
    return {};
}

// When the typed text holds anything EscapeControls changes, it is shown escaped as typed;
// otherwise the interpreter's text is converted back to UTF-8. An empty typed text escapes to
// itself, so it falls through to the formula.
std::string ShownFormula(const std::string& typed, const std::string& formulaCp1252)
{
    if (const std::string escaped = EscapeControls(typed); escaped != typed)
        return escaped;
    return EscapeControls(Cp1252ToUtf8(formulaCp1252));
}

std::string ShownFormula(const PlotOptions& options)
{
    return ShownFormula(options.formulaGiven ? options.typedFormula : std::string(), options.input.formula);
}

// Stops at the first ill-formed sequence; an empty text counts as UTF-8.
bool IsUtf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// from_chars takes no leading '+' or space, and out-of-range text is an error, so "+5", " 5", "5 "
// and "" all give nothing.
std::optional<int> ParseInt(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// from_chars for double reads "inf" and "nan", hence the finite check; "1e999" fails as out of
// range.
std::optional<double> ParseReal(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}
