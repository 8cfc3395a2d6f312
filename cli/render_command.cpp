// rosettarium-cli render: one picture of the plotting run written as PNG, or as SVG when the file
// name ends in ".svg", headless. The options stand for the window's fields, check boxes, zoom
// buttons and curve list.
#include "commands.h"

#include "cp1252.h"
#include "curvelibrary.h"
#include "fktint.h"
#include "plotrun.h"

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

constexpr int MaxZoomClicks = 10000;
constexpr int MaxSide = 8192;
constexpr std::string_view ValueOptions[] = {"--formula", "--curve", "--from", "--to", "--p", "--zoom", "--size", "--out"};

struct RenderOptions {
    PlotRunInput input;
    std::optional<std::string> curve;
    bool formulaGiven = false;
    int zoomClicks = 0;
    std::optional<std::string> out;
};

// The fields E7, E5 and E6 force upper case, umlauts included.
std::string UpperCp1252(const std::string& utf8)
{
    return Utf8ToCp1252(QString::fromStdString(utf8).toUpper().toStdString());
}

std::optional<int> ParseInt(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<int> ParseSide(const std::string& text)
{
    const std::optional<int> side = ParseInt(text);
    if (!side || *side < 1 || *side > MaxSide)
        return std::nullopt;
    return side;
}

int BadOptions(const std::string& reason)
{
    std::fprintf(stderr, "rosettarium-cli render: %s\n", reason.c_str());
    PrintUsage();
    return 2;
}

// Reads the options into options; returns an exit status when they are bad.
std::optional<int> ParseOptions(const Arguments& args, RenderOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--no-grid") {
            options.input.showGrid = false;
            continue;
        }
        if (name == "--rotate") {
            options.input.rotateGrid = true;
            continue;
        }
        if (std::find(std::begin(ValueOptions), std::end(ValueOptions), name) == std::end(ValueOptions))
            return BadOptions("unknown option " + name);
        if (i + 1 == args.size())
            return BadOptions("missing value for " + name);
        const std::string& value = args[++i];
        if (name == "--formula") {
            options.input.formula = UpperCp1252(value);
            options.formulaGiven = true;
        } else if (name == "--curve") {
            options.curve = Utf8ToCp1252(value);
        } else if (name == "--from") {
            options.input.lower = UpperCp1252(value);
        } else if (name == "--to") {
            options.input.upper = UpperCp1252(value);
        } else if (name == "--p") {
            options.input.param = Utf8ToCp1252(value);
        } else if (name == "--zoom") {
            const std::optional<int> clicks = ParseInt(value);
            if (!clicks || *clicks < -MaxZoomClicks || *clicks > MaxZoomClicks)
                return BadOptions("--zoom takes an integer from -" + std::to_string(MaxZoomClicks) + " to " +
                                  std::to_string(MaxZoomClicks));
            options.zoomClicks = *clicks;
        } else if (name == "--size") {
            const std::size_t cross = value.find('x');
            const std::optional<int> width = cross == std::string::npos ? std::nullopt : ParseSide(value.substr(0, cross));
            const std::optional<int> height = width ? ParseSide(value.substr(cross + 1)) : std::nullopt;
            if (!height)
                return BadOptions("--size takes WxH, each side from 1 to " + std::to_string(MaxSide));
            options.input.width = *width;
            options.input.height = *height;
        } else {
            // Qt holds file names as text: bytes that are no UTF-8 would name another file.
            if (QString::fromStdString(value).toStdString() != value)
                return BadOptions("--out takes a file name in UTF-8");
            options.out = value;
        }
    }
    if (!options.out)
        return BadOptions("--out is required");
    if (options.curve && options.formulaGiven)
        return BadOptions("--formula and --curve exclude each other");
    return std::nullopt;
}

// Zoom buttons clicked one at a time, as the window applies them.
double ZoomAfterClicks(int clicks)
{
    double zoomFactor = 1.0;
    for (int i = 0; i < clicks; ++i)
        zoomFactor = ZoomOutStep(zoomFactor);
    for (int i = 0; i > clicks; --i)
        zoomFactor = ZoomInStep(zoomFactor);
    return zoomFactor;
}

} // namespace

int RunRenderCommand(const Arguments& args)
{
    RenderOptions options;
    if (const std::optional<int> status = ParseOptions(args, options))
        return *status;
    if (options.curve) {
        const std::optional<std::string> formula = CurveFormula(*options.curve);
        if (!formula) {
            std::fprintf(stderr, "rosettarium-cli render: unknown curve %s\n", Cp1252ToUtf8(*options.curve).c_str());
            return 2;
        }
        options.input.formula = *formula;
    }
    options.input.zoomFactor = ZoomAfterClicks(options.zoomClicks);

    // Glyphs need a QGuiApplication; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char program[] = "rosettarium-cli";
    static char* argv[] = {program, nullptr};
    QGuiApplication application(argc, argv);

    ParamP = 0.0;
    const QString out = QString::fromStdString(*options.out);
    QString failure;
    try {
        failure = IsSvgPath(out) ? WriteSvg(out, RunPlotSvg(options.input)) : WritePng(out, RunPlot(options.input));
    } catch (const ArithmeticFault& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 3;
    }
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "rosettarium-cli render: cannot write %s: %s\n", options.out->c_str(),
                     failure.toStdString().c_str());
        return 1;
    }
    return 0;
}
