// rosettarium-cli render: one picture of the plotting run written as PNG, or as SVG when the file
// name ends in ".svg" or --format says so, headless; "--out -" writes it to standard output. The
// options stand for the window's fields, check boxes, zoom buttons and curve list.
#include "commands.h"

#include "canvas.h"
#include "fktint.h"
#include "plot_options.h"
#include "plotrun.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <optional>

namespace {

constexpr const char* StandardOutputName = "-";
constexpr const char* PngFormat = "png";
constexpr const char* SvgFormat = "svg";
constexpr int MaxPictureSide = 8192;

struct RenderOptions {
    PlotOptions plot;
    std::optional<std::string> out;
    std::optional<std::string> format;
};

bool WantsSvg(const RenderOptions& options)
{
    return options.format ? *options.format == SvgFormat : IsSvgPath(*options.out);
}

std::string TargetName(const std::string& out)
{
    return out == StandardOutputName ? "standard output" : out;
}

// --scale N: the picture at N times the pixels, 1 to MaxPixelScale; "" when read, else the reason.
std::string ReadScale(const std::string& value, PlotRunInput& input)
{
    for (int scale = 1; scale <= MaxPixelScale; ++scale) {
        if (value == std::to_string(scale)) {
            input.scale = scale;
            return {};
        }
    }
    return "--scale takes 1 to " + std::to_string(MaxPixelScale);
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
        if (const std::optional<std::string> failure = ReadPlotOption(args, i, options.plot)) {
            if (!failure->empty())
                return BadOptions(*failure);
            continue;
        }
        if (name == "--format") {
            options.format = OptionValue(args, i);
            if (!options.format)
                return BadOptions("missing value for " + name);
            if (*options.format != PngFormat && *options.format != SvgFormat)
                return BadOptions("--format takes png or svg");
            continue;
        }
        if (name == "--scale") {
            const std::optional<std::string> value = OptionValue(args, i);
            if (!value)
                return BadOptions("missing value for " + name);
            const std::string failure = ReadScale(*value, options.plot.input);
            if (!failure.empty())
                return BadOptions(failure);
            continue;
        }
        if (name != "--out")
            return BadOptions("unknown option " + name);
        options.out = OptionValue(args, i);
        if (!options.out)
            return BadOptions("missing value for " + name);
        // Bytes that are no UTF-8 would name another file.
        if (!IsUtf8(*options.out))
            return BadOptions("--out takes a file name in UTF-8");
    }
    if (!options.out)
        return BadOptions("--out is required");
    const PlotRunInput& input = options.plot.input;
    if (std::max(input.width, input.height) * input.scale > MaxPictureSide)
        return BadOptions("the picture may be at most " + std::to_string(MaxPictureSide) + " pixels a side (--size times --scale)");
    const std::string failure = FinishPlotOptions(options.plot);
    if (!failure.empty())
        return BadOptions(failure);
    return std::nullopt;
}

} // namespace

int RunRenderCommand(const Arguments& args)
{
    RenderOptions options;
    if (const std::optional<int> status = ParseOptions(args, options))
        return *status;
    ParamP = 0.0;
    const std::string& out = *options.out;
    std::string failure;
    try {
        if (WantsSvg(options)) {
            failure = WriteSvg(out, RunPlotSvg(options.plot.input));
        } else {
            Bitmap picture;
            RunPlotInto(picture, options.plot.input);
            failure = WritePng(out, picture);
        }
    } catch (const ArithmeticFault& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 3;
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "rosettarium-cli render: cannot write %s: %s\n", TargetName(out).c_str(), failure.c_str());
        return 1;
    }
    return 0;
}
