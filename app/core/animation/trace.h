// Tracing W: the live curve drawn as W runs from the start of its range to its end, frame by
// frame: the part drawn so far as the plotting run draws it, the ray from the pole to the current
// point, the point, and W and R in the top right corner; pins and family stay whole beneath.
// One frame function for the window and rosettarium-cli, and the export through the animation
// encoders. Free of Qt.
#pragma once

#include "animation/animationexport.h"
#include "animation/animationfile.h"
#include "plotting/curvesampling.h"
#include "plotting/plotrun.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class Bitmap;

// How long the whole range takes, and the frames a second (a frame every 40 ms).
constexpr double MinTraceSeconds = 2.0;
constexpr double MaxTraceSeconds = 30.0;
constexpr double DefaultTraceSeconds = 8.0;
constexpr int TraceFramesPerSecond = 25;
constexpr int TraceFrameMs = 1000 / TraceFramesPerSecond;

// The frames of a trace of seconds (cut to 2..30): seconds x 25, the nearest whole number.
std::size_t TraceFrameCount(double seconds);

// A trace read once, so that every frame draws the same curve: the input with P fixed to the
// value the run gives it, and the live curve's samples.
struct TracePlan {
    PlotRunInput input;
    SampleRange range;
    std::size_t frames = 1;
};

// Reads the parameter and bounds of input as a run does (ParamP and ParamQ are the same
// afterwards as before). Throws ArithmeticFault as the run does.
TracePlan PlanTrace(const PlotRunInput& input, std::size_t frames);

// The last sample index frame k (of plan.frames, cut to the last) draws: the range's first for
// frame 0, its last for the last frame, evenly between (rounded, a half to the even index).
std::int64_t TraceIndex(const TracePlan& plan, std::size_t k);

// The current point of a frame: its W in degrees, R as evaluated (NaN when the formula gave no
// number) and whether the accept rule draws it.
struct TracePoint {
    double degrees = 0;
    double radius = 0;
    bool drawn = false;
};

// The corner text of a point, Windows-1252: "W = 90°  R = 1.5"; W with a decimal when the step
// is finer than a degree, R to four decimals, a dash for no number.
std::string TraceLabel(const TracePoint& point, std::int32_t perDegree);

// Draws frame k of plan into bitmap (resized to the input's size times its scale) and returns its
// point. Throws as RunPlotInto: an arithmetic fault of the live curve before W_k leaves a partial
// picture.
TracePoint DrawTraceFrame(Bitmap& bitmap, const TracePlan& plan, std::size_t k, PlotRunWatch* watch = nullptr);

struct TraceExportReport : AnimationExportReport {
    double firstFaultDegrees = 0; // W of the first frame that faulted
};

// Every frame of plan written to path in format (by default the one its name asks for), a frame
// every TraceFrameMs. A frame that faults repeats the one before; leading ones take the first good
// picture. A failure, a cancel or frames that all fault leave nothing at path.
TraceExportReport ExportTrace(const TracePlan& plan, const std::string& path, const AnimationProgress& progress,
                              std::optional<AnimationFormat> format = std::nullopt,
                              const FrameSampleProgress& samples = {});
