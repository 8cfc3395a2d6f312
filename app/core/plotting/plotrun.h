// The plotting run: one picture (PNG, SVG or PDF) from the texts of the window's fields, drawn
// off-screen, and what it learns on the way. Free of widgets so that the window and
// rosettarium-cli draw the same pictures.
#pragma once

#include "curves/curvefields.h"
#include "plot/xygraph_frame.h"
#include "plotting/curvesampling.h"
#include "plotting/extracurves.h"
#include "plotting/palette.h"
#include "plotting/runreasons.h"
// The rooms that the run's header once held, for the callers that still look for them here.
#include "files/picturefiles.h"
#include "plotting/anglereading.h"
#include "plotting/zoom.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class Bitmap;
class Canvas;
struct CurveMeasures;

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

    // The view's centre: the pole (with rim, grid and curves) moved right and down by this many
    // pixels, times the scale; each is held to MaxPoleShift. None puts the pole in the middle.
    int poleShiftX = 0;
    int poleShiftY = 0;

    // Q of the live curve and the family (the Q slider); 1 is what every run set before it.
    double paramQ = 1.0;

    // When set, the live curve ends at this sample index (a frame of the W trace); pins and
    // family are drawn whole.
    std::optional<std::int64_t> liveLastIndex;

    // "Stellen mit Fehlercode auslassen": samples whose evaluation left code 2 or 4 are rejected
    // instead of drawn with the interpreter's substitute value.
    bool skipFaulted = false;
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

    // Samples of the live curve drawn although their evaluation left code 2 or 4 (a note of kind
    // DrawnDespiteFault tells where and why).
    std::int64_t drawnFaulted = 0;

    // Why the picture shows little or nothing, or another range than typed (ReasonTexts words it).
    RunReasons reasons;
};

// Thrown when a run is abandoned; no picture is returned then.
class PlotRunAbandoned : public std::runtime_error {
public:
    PlotRunAbandoned() : std::runtime_error("plotting run abandoned") {}
};

// Draws the picture into bitmap, resized to input's size times its scale (its pixel memory is reused
// from run to run). Sets ParamP from the parameter field and ParamQ to input.paramQ; returns the value P was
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

// The largest |R| a run of input draws, of the live curve, its pins and its family, 0 when it
// draws none; no picture is kept, and ParamP and ParamQ are the same afterwards as before. Throws
// as RunPlotInto; progress, when given, is the run's watch's.
double LargestDrawnRadius(const PlotRunInput& input,
                          const std::function<bool(std::int64_t done, std::int64_t total)>& progress = {});
