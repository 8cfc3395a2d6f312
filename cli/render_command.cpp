// rosettarium-cli render: one picture of the plotting run written as PNG, or as SVG or PDF when the
// file name ends in ".svg" or ".pdf" or --format says so, headless; "--out -" writes it to standard
// output. The options stand for the window's fields, check boxes, zoom buttons and curve list.
#include "cli/commands.h"

#include "cli/plot_options.h"
#include "cli/progress.h"
#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "curves/curvestore.h"
#include "files/fileaccess.h"
#include "files/picturefiles.h"
#include "formula/fktint.h"
#include "formula/notetext.h"
#include "plot/bitmap.h"
#include "plotting/cartesian.h"
#include "plotting/extracurves.h"
#include "plotting/plotrun.h"
#include "plotting/zoom.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* Command = "render";
constexpr int Interrupted = 128 + SIGINT;
constexpr const char* PngFormat = "png";
constexpr const char* SvgFormat = "svg";
constexpr const char* PdfFormat = "pdf";
constexpr const char* OutOption = "--out";

struct RenderOptions {
    PlotOptions plot;
    std::optional<std::string> out;
    std::optional<std::string> format;
    bool everyCurve = false; // --curve all: out is a folder
    bool cartesian = false;  // --cartesian: R over W instead of the polar picture
};

enum class PictureFormat { Png, Svg, Pdf };

PictureFormat FormatNamed(const std::string& name)
{
    return name == SvgFormat ? PictureFormat::Svg : name == PdfFormat ? PictureFormat::Pdf : PictureFormat::Png;
}

PictureFormat WantedFormat(const RenderOptions& options)
{
    if (options.format)
        return FormatNamed(*options.format);
    return IsSvgPath(*options.out)   ? PictureFormat::Svg
           : IsPdfPath(*options.out) ? PictureFormat::Pdf
                                     : PictureFormat::Png;
}

const char* Extension(PictureFormat format)
{
    return format == PictureFormat::Svg ? ".svg" : format == PictureFormat::Pdf ? ".pdf" : ".png";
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

// --family P0:P1:N: N curves, P from P0 to P1; "" when read, else the reason.
std::string ReadFamily(const std::string& value, PlotRunInput& input)
{
    const std::size_t colon1 = value.find(':');
    const std::size_t colon2 = colon1 == std::string::npos ? colon1 : value.find(':', colon1 + 1);
    const std::string reason = "--family takes P0:P1:N, N from 1 to " + std::to_string(MaxFamilyCurves);
    if (colon2 == std::string::npos)
        return reason;
    const std::optional<double> first = ParseReal(value.substr(0, colon1));
    const std::optional<double> last = ParseReal(value.substr(colon1 + 1, colon2 - colon1 - 1));
    const std::optional<int> count = ParseInt(value.substr(colon2 + 1));
    if (!first || !last || !count || *count < 1 || *count > MaxFamilyCurves)
        return reason;
    input.family = {*first, *last, *count};
    return {};
}

// Reads the options into options; returns an exit status when they are bad.
std::optional<int> ParseOptions(const Arguments& args, RenderOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (StartsAnotherCurve(name, options.plot)) {
            if (options.plot.curve == std::string(EveryCurveName))
                return BadOptions(Command, "--curve all draws one curve a picture");
            if (const std::string failure = PinCurveSoFar(options.plot); !failure.empty())
                return BadOptions(Command, failure);
        }
        if (const std::optional<std::string> failure = ReadPlotOption(args, i, options.plot)) {
            if (!failure->empty())
                return BadOptions(Command, *failure);
            continue;
        }
        if (name == "--format") {
            options.format = OptionValue(args, i);
            if (!options.format)
                return BadOptions(Command, "missing value for " + name);
            if (*options.format != PngFormat && *options.format != SvgFormat && *options.format != PdfFormat)
                return BadOptions(Command, "--format takes png, svg or pdf");
            continue;
        }
        if (name == "--family") {
            const std::optional<std::string> value = OptionValue(args, i);
            if (!value)
                return BadOptions(Command, "missing value for " + name);
            const std::string failure = ReadFamily(*value, options.plot.input);
            if (!failure.empty())
                return BadOptions(Command, failure);
            continue;
        }
        if (name == "--scale") {
            const std::optional<std::string> value = OptionValue(args, i);
            if (!value)
                return BadOptions(Command, "missing value for " + name);
            const std::string failure = ReadScale(*value, options.plot.input);
            if (!failure.empty())
                return BadOptions(Command, failure);
            continue;
        }
        if (name == "--cartesian") {
            options.cartesian = true;
            continue;
        }
        if (name != "--out")
            return BadOptions(Command, "unknown option " + name);
        options.out = OptionValue(args, i);
        if (!options.out)
            return BadOptions(Command, "missing value for " + name);
        // Bytes that are no UTF-8 would name another file.
        if (!IsUtf8(*options.out))
            return BadOptions(Command, "--out takes a file name in UTF-8");
    }
    if (!options.out)
        return BadOptions(Command, "--out is required");
    if (options.cartesian && (options.plot.fit || options.plot.zoomClicks != 0 || options.plot.input.rotateGrid))
        return BadOptions(Command, "--zoom, --fit and --rotate set the polar grid, which --cartesian does not draw");
    const PlotRunInput& input = options.plot.input;
    if (std::max(input.width, input.height) * input.scale > MaxPictureSide)
        return BadOptions(Command, "the picture may be at most " + std::to_string(MaxPictureSide) +
                                       " pixels a side (--size times --scale)");
    if (options.plot.curve == std::string(EveryCurveName)) {
        if (!input.pins.empty() || input.family.count > 0)
            return BadOptions(Command, "--curve all draws one curve a picture (no pins, no --family)");
        if (const std::string conflict = PlotOptionConflict(options.plot); !conflict.empty())
            return BadOptions(Command, conflict);
        // A picture's name would become a folder of pictures.
        std::error_code error;
        if (options.out->empty() || (options.out->back() != '/' &&
                                     !std::filesystem::is_directory(std::filesystem::u8path(*options.out), error)))
            return BadOptions(Command, "--curve all takes --out FOLDER/ (ending in / or an existing folder)");
        options.everyCurve = true;
        options.plot.curve.reset();
        return std::nullopt; // each curve's options are finished when it is drawn
    }
    const std::string failure = FinishPlotOptions(options.plot);
    if (!failure.empty())
        return BadOptions(Command, failure);
    return std::nullopt;
}

// The arguments of each picture: every --out ends one, and options after the last --out belong to
// the last picture. An option's value is never taken for an option name.
std::vector<Arguments> PictureArguments(const Arguments& args)
{
    std::vector<Arguments> pictures(1);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::size_t first = i;
        const bool takesValue = TakesPlotValue(args[i]) || args[i] == OutOption || args[i] == "--format" ||
                                args[i] == "--scale" || args[i] == "--family";
        if (takesValue && i + 1 < args.size())
            ++i;
        pictures.back().insert(pictures.back().end(), args.begin() + std::ptrdiff_t(first),
                               args.begin() + std::ptrdiff_t(i + 1));
        if (args[first] == OutOption)
            pictures.emplace_back();
    }
    if (pictures.size() > 1) {
        const Arguments trailing = std::move(pictures.back());
        pictures.pop_back();
        pictures.back().insert(pictures.back().end(), trailing.begin(), trailing.end());
    }
    return pictures;
}

// Samples drawn with a substitute value, when TellNotes has not named them as the first note.
void TellDrawnFaults(const PlotRunWatch& watch, const std::string& label)
{
    for (std::size_t i = 1; i < watch.notes.size(); ++i) {
        if (watch.notes[i].kind == NoteKind::DrawnDespiteFault)
            std::fprintf(stderr, "rosettarium-cli render: %s%s\n",
                         label.empty() ? "" : (EscapeControls(label) + ": ").c_str(),
                         EscapeControls(NoteLine(watch.notes[i], NoteLanguage::English)).c_str());
    }
}

// The first note on the formula and why the picture is empty or odd, to standard error; label names the curve
// among many.
void TellNotes(const PlotRunWatch& watch, const std::string& label, bool drawn)
{
    const std::string prefix =
        "rosettarium-cli render: " + (label.empty() ? std::string() : EscapeControls(label) + ": ");
    if (!watch.notes.empty())
        std::fprintf(stderr, "%s%s\n", prefix.c_str(),
                     EscapeControls(NoteLine(watch.notes.front(), NoteLanguage::English)).c_str());
    if (!drawn)
        return;
    for (const std::string& line : ReasonLines(watch.reasons, NoteLanguage::English))
        std::fprintf(stderr, "%s%s\n", prefix.c_str(), EscapeControls(line).c_str());
}

// The R over W graph of input into document (SVG, PDF) or picture (PNG).
void DrawCartesian(const PlotRunInput& input, PictureFormat format, PlotRunWatch& watch, std::string& document,
                   Bitmap& picture)
{
    if (format == PictureFormat::Svg)
        document = RunCartesianSvg(input, &watch);
    else if (format == PictureFormat::Pdf)
        document = RunCartesianPdf(input, &watch);
    else
        RunCartesianInto(picture, input, nullptr, &watch);
}

// Draws one picture and writes it; returns the exit status (0, 1 write failed, 3 arithmetic fault,
// 130 interrupted by Ctrl+C).
int WritePicture(PlotRunInput input, const std::string& out, PictureFormat format, bool fit,
                 const std::string& label = {}, bool cartesian = false)
{
    ParamP = 0.0;
    std::string failure;
    PlotRunWatch watch;
    try {
        std::string document;
        Bitmap picture;
        {
            const InterruptibleDrawing interruptible;
            if (fit) {
                SampleProgress fitting(Command);
                if (const std::optional<double> zoom = FitZoomFactor(LargestDrawnRadius(input, fitting.Callback())))
                    input.zoomFactor = *zoom;
            }
            SampleProgress progress(Command);
            watch.progress = progress.Callback();
            if (cartesian)
                DrawCartesian(input, format, watch, document, picture);
            else if (format == PictureFormat::Svg)
                document = RunPlotSvg(input, &watch);
            else if (format == PictureFormat::Pdf)
                document = RunPlotPdf(input, &watch);
            else
                RunPlotInto(picture, input, nullptr, &watch);
        }
        failure = format == PictureFormat::Svg   ? WriteSvg(out, document)
                  : format == PictureFormat::Pdf ? WritePdf(out, document)
                                                 : WritePng(out, picture);
    } catch (const ArithmeticFault& fault) {
        TellNotes(watch, label, false);
        std::fprintf(stderr, "%s\n", EscapeControls(fault.what()).c_str());
        return 3;
    } catch (const PlotRunAbandoned&) {
        std::fprintf(stderr, "rosettarium-cli render: interrupted; %s not written\n", TargetName(out).c_str());
        return Interrupted;
    }
    TellNotes(watch, label, true);
    TellDrawnFaults(watch, label);
    if (watch.extraFaults > 0)
        std::fprintf(stderr, "rosettarium-cli render: %d pinned or family curves ended early: %s\n", watch.extraFaults,
                     EscapeControls(watch.extraFault).c_str());
    if (!failure.empty()) {
        std::fprintf(stderr, "rosettarium-cli render: cannot write %s: %s\n", TargetName(out).c_str(),
                     EscapeControls(failure).c_str());
        return 1;
    }
    return 0;
}

// Every library curve into the folder options.out (made when missing), one file each, named by
// CurvePictureName; the first failing status is returned after all are tried.
int WriteEveryCurve(const RenderOptions& options)
{
    const std::filesystem::path folder = std::filesystem::u8path(*options.out);
    // Made as every output is walked: no link of another user in a shared folder is followed.
    if (const std::string failure = MakeFolder(*options.out, ExistingFolder::Accept); !failure.empty()) {
        std::fprintf(stderr, "rosettarium-cli render: cannot make the folder %s: %s\n",
                     TargetName(*options.out).c_str(), EscapeControls(failure).c_str());
        return 1;
    }
    const PictureFormat format = options.format ? FormatNamed(*options.format) : PictureFormat::Png;
    std::set<std::string> taken;
    int status = 0;
    for (const std::string& name : SortedPolarCurveNames()) {
        PlotOptions plot = options.plot;
        plot.curve = name;
        FinishPlotOptions(plot);
        std::string file = CurvePictureName(name);
        for (int n = 2; !taken.insert(file).second; ++n)
            file = CurvePictureName(name) + "-" + std::to_string(n);
        const std::string path = (folder / std::filesystem::u8path(file + Extension(format))).u8string();
        const int written = WritePicture(plot.input, path, format, plot.fit, Cp1252ToUtf8(name), options.cartesian);
        if (written == Interrupted)
            return written;
        if (status == 0)
            status = written;
    }
    return status;
}

} // namespace

int RunRenderCommand(const Arguments& args)
{
    // All pictures' options are read first: a mistake in any of them draws none.
    std::vector<RenderOptions> pictures;
    for (const Arguments& picture : PictureArguments(args)) {
        pictures.emplace_back();
        if (const std::optional<int> status = ParseOptions(picture, pictures.back()))
            return *status;
    }
    int status = 0;
    for (const RenderOptions& options : pictures) {
        const int written = options.everyCurve ? WriteEveryCurve(options)
                                               : WritePicture(options.plot.input, *options.out, WantedFormat(options),
                                                              options.plot.fit, {}, options.cartesian);
        if (written == Interrupted)
            return written;
        if (status == 0)
            status = written;
    }
    return status;
}
