// R over W: the samples of a plotting run as a Cartesian graph of R against W in degrees, drawn
// with the plotting library on any canvas, so that the window and rosettarium-cli draw the same
// picture. The same sampling, evaluation and accept rule as the polar picture: the accepted band
// is shaded, accepted samples are the curve, rejected ones pale, faulted ones marked below.
#pragma once

#include "plotting/curvesampling.h"
#include "plotting/plotrun.h"

#include <cstdint>
#include <string>

class Bitmap;
class Canvas;

// Where the graph lies in the picture's pixels (scale times the input's) and what its edges
// stand for: x from left to left + width, y from top to top + height (downwards).
struct CartesianFrame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double degreesLeft = 0; // W at the left and right edge
    double degreesRight = 360;
    double radiusBottom = 0; // R at the lower and upper edge
    double radiusTop = 10;
};

// W in degrees to its pixel column and back (the W of a column's left edge), and R to its pixel
// row and back. Pixels are rounded to the nearest, a half to the even one; values far outside
// are cut to the 32-bit range.
std::int32_t CartesianX(const CartesianFrame& frame, double degrees);
double CartesianDegrees(const CartesianFrame& frame, double x);
std::int32_t CartesianY(const CartesianFrame& frame, double radius);
double CartesianRadius(const CartesianFrame& frame, double y);

// Radii beyond this (either sign) widen the graph no further: they run off its edge.
constexpr double CartesianLargestShown = 12.0;

// The samples of the live curve, its bounds read with P and Q set as the run reads them (their
// notes to the watch's bound notes when a watch is given). Throws ArithmeticFault as the run does.
SampleRange LiveSampleRange(const PlotRunInput& input, PlotRunWatch* watch = nullptr);

// Draws the graph of input onto canvas (width x height pixels times input.scale): pins and family
// beneath in their colours with the legend, then the live curve. Returns the value P was given;
// the frame goes to frame when that is not null. The watch learns the notes, the points drawn and
// the first faulted sample, and may abandon the run. ParamP and ParamQ are the run's afterwards.
// Throws ArithmeticFault when the live curve meets an unguarded fault (the picture holds the
// samples before it), and PlotRunAbandoned as the watch says.
double DrawCartesianRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input,
                        CartesianFrame* frame = nullptr, PlotRunWatch* watch = nullptr);

// The graph into bitmap, resized to input's size times its scale. Otherwise as DrawCartesianRun.
double RunCartesianInto(Bitmap& bitmap, const PlotRunInput& input, CartesianFrame* frame = nullptr,
                        PlotRunWatch* watch = nullptr);
// The graph as an SVG or a one-page PDF document; ParamP and ParamQ are the same afterwards as
// before. Throws as DrawCartesianRun.
std::string RunCartesianSvg(const PlotRunInput& input, PlotRunWatch* watch = nullptr);
std::string RunCartesianPdf(const PlotRunInput& input, PlotRunWatch* watch = nullptr);
