// The plotting run: one picture from the texts of the window's fields, drawn off-screen, and the
// picture files (PNG, SVG, PDF) it is exported to. Free of widgets so that the window and
// rosettarium-cli draw and write the same pictures.
#pragma once

#include "curves/curvefields.h"
#include "plot/color.h"
#include "plot/xygraph_frame.h"
#include "plotting/curvesampling.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class Bitmap;
class Canvas;
struct CurveMeasures;
struct PixelView;

// A curve kept as it was drawn, drawn beneath the live curve in a colour of its own.
struct PinnedCurve {
    std::string formula = "W"; // Windows-1252, W is the angle
    std::string lower = "0";   // bounds of W in degrees (formulas, read with P set)
    std::string upper = "360";
    double param = 1.0; // the value P had
    double step = 1.0;
    NegativeRadii negative = NegativeRadii::Skip;
    TColor colour = 0;
};

// At most this many curves are pinned; their colours, in order, stay apart for colour-blind eyes
// and from the live curve's blue and the grid's red.
constexpr std::size_t MaxPins = 8;
TColor PinColour(std::size_t index);

// The live curve drawn for count values of P from first to last, evenly spaced, beneath the pins
// and the live curve, coloured along a perceptually even scale. No family when count is 0.
struct CurveFamily {
    double first = 0.0;
    double last = 1.0;
    int count = 0;
};
constexpr int MaxFamilyCurves = 200;
// P of curve index of the family; the first and the last are first and last exactly.
double FamilyParam(const CurveFamily& family, int index);
// The colour of curve index of the family.
TColor FamilyColour(const CurveFamily& family, int index);

// The colours of a picture. Light is the program's own (white, a red grid, a blue curve); dark is
// for a dark desktop: the labels (in the grid colour) keep at least 4.5:1 against the background and
// the grid and curve lines at least 3:1, and the finer rings come from the grid colour by the same
// blending with the background.
enum class ColorScheme { Light, Dark };

struct SchemeColours {
    TColor background;
    TColor foreground;
    TColor grid;
    TColor curve;
};
SchemeColours ColoursOf(ColorScheme scheme);
// The colour of curve index of the family in scheme: the dark scheme takes the scale's lighter
// part, from where it keeps 3:1 against the dark background up to its yellow.
TColor FamilyColour(const CurveFamily& family, int index, ColorScheme scheme);
// A pin's colour as scheme draws it: on the dark background a colour below 3:1 (the palette's
// black) is drawn in the foreground colour; the others stay.
TColor PinColourIn(TColor colour, ColorScheme scheme);

// The picture of the window's plot box, and of the command line unless asked otherwise.
constexpr int PictureWidth = 759;
constexpr int PictureHeight = 690;

// The fields (Windows-1252; the parameter is evaluated into ParamP) and what else a picture is
// drawn from.
struct PlotRunInput : CurveFields {
    bool showGrid = true;    // "Polarkoordinatengitter"
    bool rotateGrid = false; // "Gitter drehen"
    double zoomFactor = 1.0; // the rim stands for 2.4 * zoomFactor
    int width = PictureWidth;
    int height = PictureHeight;
    double step = 1.0; // degrees between samples: 1, 0.5, 0.2 or 0.1
    NegativeRadii negative = NegativeRadii::Skip;
    // Pixel scale: the picture is width x scale by height x scale pixels with pens, margins and
    // labels grown alike (1 to MaxPixelScale).
    int scale = 1;
    // When set, P takes this value and the parameter field is not evaluated: a picture drawn again
    // exactly as it was shown, even when its parameter text names P.
    std::optional<double> paramValue;
    // Beneath the live curve: the family, then the pins in order; with either, a legend in the top
    // left corner names every curve.
    std::vector<PinnedCurve> pins;
    CurveFamily family;
    ColorScheme scheme = ColorScheme::Light;
};

// What a run leaves for reading its picture back: the polar frame (in the picture's pixels, which
// are scale times the input's) and the curve's samples.
struct PlotReadBack {
    PolarFrame frame;
    int scale = 1;
    CurveSamples samples;
};

// Follows a run while it works and learns what it drew. A run without a watch is never abandoned.
struct PlotRunWatch {
    // Called after every CurveReportSamples samples with the samples done and the samples in all;
    // false abandons the run. It may let other work run meanwhile: P and Q of the run are put
    // back afterwards, and a run begun on the same thread meanwhile abandons this one, since it
    // took over the plotting library.
    std::function<bool(std::int64_t done, std::int64_t total)> progress;
    std::int64_t drawnPoints = 0; // samples accepted and drawn
    bool drawnInside = false;     // some of them inside the rim of the grid
    double largestDrawn = 0;      // the largest |R| drawn of every curve, pins and family too (0: none)
    // FormulaError of the first sample rejected with a code other than 0, else 0, and its W.
    std::uint8_t rejectCode = 0;
    double rejectDegrees = 0;
    // Notes on the formula field (the W turned into X inside a word, what the interpreter read
    // otherwise than written, then the first faulted sample), and on the bounds and P fields.
    std::vector<FormulaNote> notes;
    std::vector<FormulaNote> lowerNotes;
    std::vector<FormulaNote> upperNotes;
    std::vector<FormulaNote> paramNotes;
    // Pinned and family curves that an arithmetic fault ended early (the run goes on without the
    // rest of them), and the first one's message.
    int extraFaults = 0;
    std::string extraFault;
    // When set, receives the numbers of the live curve, also when a fault ends the run.
    CurveMeasures* measures = nullptr;
};

// Thrown when a run is abandoned; no picture is returned then.
class PlotRunAbandoned : public std::runtime_error {
public:
    PlotRunAbandoned() : std::runtime_error("plotting run abandoned") {}
};

// Draws the picture into bitmap, resized to input's size times its scale (its pixel memory is reused
// from run to run). Sets ParamP from the parameter field and ParamQ to 1; returns the value P was
// given, and puts the frame and samples into readBack when that is not null. Throws ArithmeticFault
// when the formula meets an unguarded fault, and PlotRunAbandoned as the watch says; bitmap then
// holds a partial picture.
double RunPlotInto(Bitmap& bitmap, const PlotRunInput& input, PlotReadBack* readBack = nullptr,
                   PlotRunWatch* watch = nullptr);

// The run without its bitmap: binds the plotting library to canvas, a surface of width x height
// pixels times input.scale (input's own size is not read), and draws grid and curve onto it.
// Returns the value P was given before the curve. Throws as RunPlotInto.
double DrawPlotRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input,
                   PlotReadBack* readBack = nullptr, PlotRunWatch* watch = nullptr);

// The picture as an SVG document: the same run drawn on the vector canvas. ParamP and ParamQ are
// the same afterwards as before. Throws as RunPlotInto.
std::string RunPlotSvg(const PlotRunInput& input, PlotRunWatch* watch = nullptr);
// The picture as a one-page PDF document (a pixel is 0.75 point), the same run drawn on the PDF
// canvas; empty when the document could not be made. Otherwise as RunPlotSvg.
std::string RunPlotPdf(const PlotRunInput& input, PlotRunWatch* watch = nullptr);

// What a run of input would draw and note, without a picture: the run is drawn on a thread of its
// own, so that this thread's P, Q, outcome code and random numbers stay as they were.
struct PlotRunCheck {
    PlotRunWatch watch; // notes, points drawn, first faulted sample
    std::string fault;  // the message of an arithmetic fault that ended the run, else empty
};
// progress, when given, is the run's watch's (called on that thread).
PlotRunCheck CheckPlotRun(const PlotRunInput& input,
                          const std::function<bool(std::int64_t done, std::int64_t total)>& progress = {});

// Whether a file name asks for SVG or PDF: it ends in ".svg" or ".pdf", in any case. Every other
// name gets PNG.
bool IsSvgPath(const std::string& path);
bool IsPdfPath(const std::string& path);
// Write the picture file whole or leave the target as it was (paths in UTF-8). Return an empty
// text when done, else the reason of the failure.
std::string WritePng(const std::string& path, const Bitmap& picture);
std::string WritePng(const std::string& path, const PixelView& picture);
// WritePng's reason when the picture cannot be encoded (an empty one).
constexpr const char* PngEncodingFailure = "The picture could not be encoded as PNG";
std::string WriteSvg(const std::string& path, const std::string& document);
std::string WritePdf(const std::string& path, const std::string& document);

// One click of the zoom-in button (the rim stands for less) and of the zoom-out button.
double ZoomInStep(double zoomFactor);
double ZoomOutStep(double zoomFactor);

// The zoom at which a curve whose largest drawn |R| is largestRadius lies just inside the rim: the
// fewest zoom-out clicks from 1 after which the rim holds it, or, when the rim at 1 holds it, the
// most zoom-in clicks after which it still does (clicks as ZoomInStep and ZoomOutStep make them).
// None when nothing was drawn (largestRadius not above 0).
std::optional<double> FitZoomFactor(double largestRadius);
// The largest |R| a run of input draws, of the live curve, its pins and its family, 0 when it
// draws none; no picture is kept, and ParamP and ParamQ are the same afterwards as before. Throws
// as RunPlotInto; progress, when given, is the run's watch's.
double LargestDrawnRadius(const PlotRunInput& input,
                          const std::function<bool(std::int64_t done, std::int64_t total)>& progress = {});

// The formula field as the interpreter reads it: every W (the angle) becomes X, except a W in a
// word that is one of the 72 function names and is followed by its "(", so that WURZEL(W),
// SINW(W) and W3(W) stay functions of the angle. Words are runs of capital letters and digits,
// read across blanks as the interpreter does. notes, when given, receive a note for every other
// word followed by "(" in which a W becomes X (WURZ(W) turns into XURZ(X)).
std::string AngleToX(const std::string& formula, std::vector<FormulaNote>* notes = nullptr);

// The first faulted sample as a note (none for code 3, which INT and HEAVISIDE leave at every
// use, nor for code 1 when the formula has notes of its own that explain it).
void AddSampleFaultNote(PlotRunWatch& watch);
