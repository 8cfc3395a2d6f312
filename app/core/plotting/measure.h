// The numbers of a curve: what the plotting run drew of it, counted (drawn, rejected, faulted),
// its extremes, the area it sweeps and the length of its drawn stretches, and whether it closes.
// Fed sample by sample by the run's curve drawing; reads nothing else of the run.
#pragma once

#include "plotting/enclosedarea.h"
#include "plotting/plotrun.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct CurveMeasures {
    double param = 0.0; // P of the curve
    std::int64_t firstIndex = 0;
    std::int64_t lastIndex = -1; // samples firstIndex..lastIndex at perDegree a degree
    std::int32_t perDegree = 1;
    std::int64_t samples = 0;
    std::int64_t drawn = 0;
    std::int64_t rejected = 0; // not drawn, no code: R outside the accept rule (or not a number)
    std::int64_t faulted = 0;  // not drawn, the interpreter left a code
    std::uint8_t firstFaultCode = 0;
    double firstFaultDegrees = 0.0;
    // "gezeichnet trotz Fehlercode": drawn (counted in drawn) although the interpreter left code 2
    // or 4 and went on with a substitute value.
    std::int64_t drawnFaulted = 0;
    // Signed R of the drawn samples (a mirrored R is negative) and their W in degrees; only when
    // drawn > 0. The first sample of several with the same R is named.
    double maxRadius = 0.0;
    double maxDegrees = 0.0;
    double minRadius = 0.0;
    double minDegrees = 0.0;
    std::int64_t stretches = 0; // runs of drawn samples
    // 1/2 of the integral of R^2 dW (W in radians) and the arc length, each summed over the
    // stretches; a stretch of one sample adds nothing.
    double area = 0.0;
    double length = 0.0;
    // The first and the last drawn point lie within a pixel of the picture of each other.
    bool closes = false;
    // The area the drawn curve encloses, each point once (EnclosedArea); NaN if it could not be
    // found.
    double enclosedArea = 0.0;
};

// Takes the samples of one curve in rising order and measures its drawn stretches: the area by
// Simpson's rule (its 3/8 form for the last three intervals of an odd stretch, a trapezoid for a
// stretch of two samples), the length from the chords at the sample spacing and at twice (three
// times) of it extrapolated to spacing 0, which is exact on circles and leaves an error of the
// fourth order in the spacing.
class CurveMeasurer final : public SampleSink {
public:
    explicit CurveMeasurer(std::int32_t perDegree);

    // Each sample of the series, as Add takes it.
    void Take(const SampleSeries& series) override;

    // Sample index (W = index / perDegree degrees) evaluated to r; drawn says whether the run drew
    // it, code is the interpreter's outcome code.
    void Add(std::int64_t index, double r, bool drawn, std::uint8_t code);

    // The measures, the last stretch closed; pixel is the world length of a pixel of the picture.
    CurveMeasures Finish(double pixel);

private:
    void EndStretch();

    CurveMeasures measures_;
    long double step_; // radians between samples
    long double area_ = 0;
    long double length_ = 0;
    // The stretch being measured: its intervals so far, its last four samples (the newest at the
    // back) and its sums up to its last two even sample numbers.
    std::int64_t intervals_ = -1;
    std::array<long double, 4> halfSquares_{};
    std::array<long double, 4> xs_{};
    std::array<long double, 4> ys_{};
    long double areaEven_ = 0;
    long double areaEvenBefore_ = 0;
    long double lengthEven_ = 0;
    long double lengthEvenBefore_ = 0;
    bool anyDrawn_ = false;
    long double firstX_ = 0;
    long double firstY_ = 0;

    EnclosedArea enclosed_;
};

// The numbers of the live curve of input (pins and family left out), measured by its plotting
// run on a thread of its own, so that this thread's P, Q, outcome code and random numbers stay as
// they were. fault holds the message of an arithmetic fault that ended the run, the measures then
// what was sampled before it. progress, when given, is called as a run's watch calls it (samples
// done, samples in all); false abandons the measuring, and abandoned is set then.
struct CurveMeasuring {
    CurveMeasures measures;
    std::string fault;
    bool abandoned = false;
};
CurveMeasuring MeasurePlotRun(const PlotRunInput& input,
                              const std::function<bool(std::int64_t done, std::int64_t total)>& progress = {});
