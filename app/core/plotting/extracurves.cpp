// The curves beneath the live one: pins and family, planned and drawn.
#include "plotting/extracurves.h"

#include "formula/compiledformula.h"
#include "formula/fktint.h"
#include "plot/xygraph.h"
#include "plotting/anglereading.h"
#include "plotting/plotrun.h"

#include <utility>

namespace {

// The curve's samples for its bounds, read with its P set as the run reads the live curve's.
template <class Bound>
void PlanSamples(ExtraCurve& curve, const Bound& lower, const Bound& upper, double step)
{
    // Bound formulas may read P and Q, so they must be set to this curve's values before either
    // bound is evaluated; ParamP and ParamQ stay as they are left here.
    ParamP = curve.param;
    ParamQ = curve.paramQ;
    const double from = lower(0);
    double to = upper(0);
    // A reversed or NaN upper bound gets ReversedRangeSpan degrees: from 90 and to 30 give to =
    // 270. A NaN lower bound stays NaN, so SampleIndex throws.
    if (!(to >= from))
        to = from + ReversedRangeSpan;
    curve.perDegree = SamplesPerDegree(step);
    curve.first = SampleIndex(from, curve.perDegree);
    curve.last = SampleIndex(to, curve.perDegree);
}

// A pinned or family curve that an arithmetic fault ended, for the watch.
void NoteExtraFault(PlotRunWatch* watch, const ArithmeticFault& fault)
{
    // Every fault is counted, but only the first one's text is kept.
    if (watch && watch->extraFaults++ == 0)
        watch->extraFault = fault.what();
}

} // namespace

double FamilyParam(const CurveFamily& family, int index)
{
    // The ends return first and last exactly, not through the division. Between them, first 0,
    // last 1, count 5, index 2 gives 0 + 1 × 2 / 4 = 0.5.
    if (family.count <= 1 || index <= 0)
        return family.first;
    if (index >= family.count - 1)
        return family.last;
    // The span is taken in long double before scaling by the index.
    const long double span = static_cast<long double>(family.last) - family.first;
    return static_cast<double>(family.first + span * index / (family.count - 1));
}

std::vector<ExtraCurve> PlanExtraCurves(const PlotRunInput& input,
                                        const std::shared_ptr<const SamplingFormula>& liveFormula, PlotRunWatch* watch)
{
    std::vector<ExtraCurve> curves;
    // The curve is taken by value and pushed only when both bounds are read. On an ArithmeticFault
    // it is dropped and only the watch hears of it.
    const auto plan = [&](ExtraCurve curve, const auto& lower, const auto& upper, double step) {
        try {
            PlanSamples(curve, lower, upper, step);
            curves.push_back(std::move(curve));
        } catch (const ArithmeticFault& fault) {
            NoteExtraFault(watch, fault);
        }
    };
    // The family's bounds are translated once and read with each curve's P.
    const int familyCurves = std::min(input.family.count, MaxFamilyCurves);
    if (familyCurves > 0) {
        const CompiledFormula lower(input.lower);
        const CompiledFormula upper(input.upper);
        // The returned callable holds a reference to lower or upper, so it is valid only inside
        // this block.
        const auto read = [](const CompiledFormula& bound) { return [&bound](double x) { return bound.Evaluate(x); }; };
        for (int i = 0; i < familyCurves; ++i) {
            ExtraCurve curve;
            // Family curves share the live formula's single translation and differ only in P.
            curve.formula = liveFormula;
            curve.param = FamilyParam(input.family, i);
            curve.negative = input.negative;
            curve.skipFaulted = input.skipFaulted;
            curve.colour = FamilyColour(input.family, i, input.scheme);
            curve.penWidth = FamilyPenWidth;
            curve.paramQ = input.paramQ;
            plan(std::move(curve), read(lower), read(upper), input.step);
        }
    }
    // Pin bounds are read from text, with each pin's own P set by PlanSamples.
    const auto read = [](const std::string& bound) { return [&bound](double x) { return EvalFormula(bound, x); }; };
    for (const PinnedCurve& pin : input.pins) {
        ExtraCurve curve;
        curve.formula = std::make_shared<const SamplingFormula>(AngleToX(pin.formula));
        curve.param = pin.param;
        curve.negative = pin.negative;
        // skipFaulted comes from the run, not the pin, so pins and family reject alike.
        curve.skipFaulted = input.skipFaulted;
        curve.colour = PinColourIn(pin.colour, input.scheme);
        curve.paramQ = pin.paramQ;
        plan(std::move(curve), read(pin.lower), read(pin.upper), pin.step);
    }
    return curves;
}

double DrawExtraCurves(const std::vector<ExtraCurve>& curves, std::int64_t total, PlotRunWatch* watch,
                       const CurveReport& report)
{
    double largest = 0;
    // Samples of earlier curves offset the report. With curves of 361 and 721 samples, the second
    // curve's report at 256 becomes report(617, 1082).
    std::int64_t before = 0;
    for (const ExtraCurve& curve : curves) {
        PlotPen->color = curve.colour;
        PlotSetLineWidth(curve.penWidth);
        // DrawCurve reads ParamP and ParamQ while evaluating, so they are set per curve.
        ParamP = curve.param;
        ParamQ = curve.paramQ;
        CurveReport offsetReport;
        if (report)
            offsetReport = [&](std::int64_t done, std::int64_t) { report(before + done, total); };
        CurvePicture picture;
        LargestDrawn fit;
        SampleSinks sinks{&picture, &fit};
        try {
            DrawCurve(*curve.formula, {curve.first, curve.last, curve.perDegree, curve.negative, curve.skipFaulted},
                      sinks, offsetReport);
        } catch (const ArithmeticFault& fault) {
            NoteExtraFault(watch, fault);
        }
        largest = std::max(largest, fit.radius);
        // The full planned count is added even after a fault, so later offsets stay on the planned
        // totals.
        before += curve.Samples();
    }
    return largest;
}
