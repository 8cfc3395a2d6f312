// The numbers of a curve, measured while its samples are drawn: one pass, four samples of memory.
#include "plotting/measure.h"

#include "plot/bitmap.h"

#include <cmath>
#include <thread>

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;

long double Chord(long double x1, long double y1, long double x2, long double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

} // namespace

// step_ is the angle between neighbouring samples in radians: with perDegree 10 it is π/1800 ≈
// 0.001745.
CurveMeasurer::CurveMeasurer(std::int32_t perDegree) : step_(Pi / 180 / perDegree), enclosed_(perDegree)
{
    measures_.perDegree = perDegree;
}

void CurveMeasurer::Add(std::int64_t index, double r, bool drawn, std::uint8_t code)
{
    ++measures_.samples;
    const double degrees = static_cast<double>(SampleDegrees(index, measures_.perDegree));
    // An undrawn sample closes the running stretch in both the area sums and the enclosed area, so
    // the next drawn sample starts a new stretch.
    if (!drawn) {
        EndStretch();
        enclosed_.Break();
        // Code 0 counts as rejected, any other code as faulted; the post-increment test keeps the
        // code and angle of only the first faulted sample.
        if (code == 0) {
            ++measures_.rejected;
        } else if (measures_.faulted++ == 0) {
            measures_.firstFaultCode = code;
            measures_.firstFaultDegrees = degrees;
        }
        return;
    }
    if (IsSubstituteCode(code))
        ++measures_.drawnFaulted;
    // The first drawn sample sets both extremes, since drawn is already 1 when the second test
    // reads it; strict comparisons keep the earliest of equal radii.
    if (measures_.drawn++ == 0 || r > measures_.maxRadius) {
        measures_.maxRadius = r;
        measures_.maxDegrees = degrees;
    }
    if (measures_.drawn == 1 || r < measures_.minRadius) {
        measures_.minRadius = r;
        measures_.minDegrees = degrees;
    }
    // The point where the run draws it: a mirrored R lands opposite, at the same x and y.
    const long double w = SampleDegrees(index, measures_.perDegree) * Pi / 180;
    const long double x = r * std::cos(w);
    const long double y = r * std::sin(w);
    enclosed_.Add(index, r);
    if (!anyDrawn_) {
        anyDrawn_ = true;
        firstX_ = x;
        firstY_ = y;
    }
    // The four-sample window shifts left with the newest at index 3; it is not cleared between
    // stretches, so Finish still finds the last drawn point there.
    for (std::size_t i = 0; i + 1 < xs_.size(); ++i) {
        halfSquares_[i] = halfSquares_[i + 1];
        xs_[i] = xs_[i + 1];
        ys_[i] = ys_[i + 1];
    }
    halfSquares_[3] = 0.5L * r * r;
    xs_[3] = x;
    ys_[3] = y;
    // intervals_ rests at -1 outside a stretch: a stretch's first sample lifts it to 0 and resets
    // the sums, its second to 1.
    if (++intervals_ == 0) {
        ++measures_.stretches;
        areaEven_ = areaEvenBefore_ = lengthEven_ = lengthEvenBefore_ = 0;
        return;
    }
    if (intervals_ % 2 == 0) {
        // Simpson over the last two intervals; the chords of both against the chord across them.
        areaEvenBefore_ = areaEven_;
        areaEven_ += step_ / 3 * (halfSquares_[1] + 4 * halfSquares_[2] + halfSquares_[3]);
        lengthEvenBefore_ = lengthEven_;
        const long double twoChords = Chord(xs_[1], ys_[1], xs_[2], ys_[2]) + Chord(xs_[2], ys_[2], xs_[3], ys_[3]);
        // The chord sum's error shrinks with the square of the spacing, so (4·L(h) − L(2h))/3
        // cancels it.
        lengthEven_ += (4 * twoChords - Chord(xs_[1], ys_[1], xs_[3], ys_[3])) / 3;
    }
}

void CurveMeasurer::Take(const SampleSeries& series)
{
    for (std::size_t i = 0; i < series.count; ++i)
        Add(series.start + std::int64_t(i), series.radii[i], series.drawn[i], series.codes[i]);
}

void CurveMeasurer::EndStretch()
{
    // Two samples take the trapezoid and one chord; one sample (0) or no open stretch (-1) adds
    // nothing. For five intervals, Simpson covers the first two and the 3/8 rule the last three.
    if (intervals_ == 1) {
        area_ += step_ / 2 * (halfSquares_[2] + halfSquares_[3]);
        length_ += Chord(xs_[2], ys_[2], xs_[3], ys_[3]);
    } else if (intervals_ > 0 && intervals_ % 2 == 0) {
        area_ += areaEven_;
        length_ += lengthEven_;
    } else if (intervals_ > 0) {
        // Odd: Simpson up to three intervals before the end, its 3/8 rule over the last three.
        area_ += areaEvenBefore_ +
                 3 * step_ / 8 * (halfSquares_[0] + 3 * halfSquares_[1] + 3 * halfSquares_[2] + halfSquares_[3]);
        const long double threeChords = Chord(xs_[0], ys_[0], xs_[1], ys_[1]) + Chord(xs_[1], ys_[1], xs_[2], ys_[2]) +
                                        Chord(xs_[2], ys_[2], xs_[3], ys_[3]);
        // (9·L(h) − L(3h))/8 is the same extrapolation at three times the spacing.
        length_ += lengthEvenBefore_ + (9 * threeChords - Chord(xs_[0], ys_[0], xs_[3], ys_[3])) / 8;
    }
    // Back at -1, a further call adds nothing, as a run of undrawn samples needs.
    intervals_ = -1;
}

CurveMeasures CurveMeasurer::Finish(double pixel)
{
    EndStretch();
    measures_.area = static_cast<double>(area_);
    measures_.length = static_cast<double>(length_);
    // With pixel 0 the curve closes only when its last drawn point equals its first.
    measures_.closes = anyDrawn_ && Chord(firstX_, firstY_, xs_[3], ys_[3]) <= pixel;
    measures_.enclosedArea = enclosed_.Finish();
    return measures_;
}

CurveMeasuring MeasurePlotRun(const PlotRunInput& input,
                              const std::function<bool(std::int64_t done, std::int64_t total)>& progress)
{
    PlotRunInput live = input;
    live.pins.clear();
    live.family = CurveFamily();
    CurveMeasuring measuring;
    // The worker is joined at once; exceptions are caught inside it, because one escaping a
    // thread's function ends the program.
    std::thread worker([&] {
        PlotRunWatch watch;
        watch.measures = &measuring.measures;
        watch.progress = progress;
        try {
            Bitmap picture;
            // The bitmap only receives the drawing; the numbers arrive through watch.measures,
            // filled even when a fault ends the curve.
            RunPlotInto(picture, live, nullptr, &watch);
        } catch (const PlotRunAbandoned&) {
            measuring.abandoned = true;
        } catch (const std::exception& fault) {
            measuring.fault = fault.what();
        }
    });
    worker.join();
    return measuring;
}
