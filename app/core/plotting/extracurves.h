// The curves a picture draws beneath its live one: the pinned curves and the family, what each is
// read from, and how the run plans and draws them. Free of widgets.
#pragma once

#include "plot/color.h"
#include "plotting/curvesampling.h"
#include "plotting/palette.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A curve kept as it was drawn, drawn beneath the live curve in a colour of its own.
struct PinnedCurve {
    std::string formula = "W"; // Windows-1252, W is the angle
    std::string lower = "0";   // bounds of W in degrees (formulas, read with P set)
    std::string upper = "360";
    double param = 1.0; // the value P had
    double step = 1.0;
    NegativeRadii negative = NegativeRadii::Skip;
    TColor colour = 0;

    double paramQ = 1.0; // the value Q had
};

// At most this many curves are pinned; their colours, in order, stay apart for colour-blind eyes
// and from the live curve's blue and the grid's red.
constexpr std::size_t MaxPins = 8;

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

struct PlotRunInput;
struct PlotRunWatch;

// One curve drawn beneath the live one: its formula read as the interpreter reads it (one for
// the live curve and all of its family), its P and samples, its pen.
struct ExtraCurve {
    std::shared_ptr<const SamplingFormula> formula;
    double param = 0.0;
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int32_t perDegree = 1;
    NegativeRadii negative = NegativeRadii::Skip;
    TColor colour = 0;
    std::int32_t penWidth = CurvePenWidth;
    double paramQ = 1.0;
    bool skipFaulted = false; // as the live curve

    std::int64_t Samples() const { return std::max<std::int64_t>(last - first + 1, 0); }
};

// The family, then the pins of input, in the order they are drawn, their bounds read with their P
// set (ParamP and ParamQ are left as the last curve's); a curve whose bounds meet an arithmetic
// fault is left out, and the watch, when given, learns the fault. The family draws liveFormula,
// the live curve's formula as read for sampling.
std::vector<ExtraCurve> PlanExtraCurves(const PlotRunInput& input,
                                        const std::shared_ptr<const SamplingFormula>& liveFormula, PlotRunWatch* watch);

// Draws the curves; one that meets an arithmetic fault ends there and the others are drawn. The
// watch learns the faults, and report follows the samples of all curves, offset by what came
// before, out of total. Returns the largest |R| drawn of them all.
double DrawExtraCurves(const std::vector<ExtraCurve>& curves, std::int64_t total, PlotRunWatch* watch,
                       const CurveReport& report);
