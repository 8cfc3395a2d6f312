// One tick of the parameter animation: P moves by the step width in its direction and is held to
// the range by the loop mode. With the default settings a tick is exactly the window's original
// one: the sum formed in extended precision, clamped at 10 and -10 with a turn, shown to
// hundredths.
#include "animation/animation.h"

#include "formula/compiledformula.h"
#include "formula/fktint.h"
#include "plotting/anglereading.h"
#include "plotting/formatreal.h"
#include "plotting/plotrun.h"

#include <algorithm>
#include <cmath>

namespace {

// The direction P actually moves in: a negative step width moves against the direction.
bool MovesUp(bool ascending, long double step)
{
    // The direction P really moves: ascending with a step of -0.5 makes P fall, so this is false;
    // a step of 0 is false here and in MovesDown alike, so no end counts as reached.
    return ascending ? step > 0 : step < 0;
}

bool MovesDown(bool ascending, long double step)
{
    return MovesUp(!ascending, step);
}

void Bounce(AnimationTick& tick, const AnimationSettings& settings)
{
    if (tick.p > settings.pTo) {
        tick.p = settings.pTo;
        tick.ascending = !tick.ascending;
    }
    // The negated comparison also catches a NaN P, which is set to pFrom with a turn like a P
    // below the range.
    if (!(tick.p >= settings.pFrom)) {
        tick.p = settings.pFrom;
        tick.ascending = !tick.ascending;
    }
}

// Past an end P is held there first, so the end itself is shown; from the end on it starts again.
void Restart(AnimationTick& tick, double from, bool up, bool down, const AnimationSettings& settings)
{
    // Restart happens only from the end itself. With pTo 10 and a step of 0.1, P 9.95 gives 10.05,
    // which is held at 10 with restarted false; the next tick from 10 goes past again and now
    // jumps to pFrom.
    if (tick.p > settings.pTo) {
        tick.restarted = up && from >= settings.pTo;
        tick.p = tick.restarted ? settings.pFrom : settings.pTo;
    }
    if (!(tick.p >= settings.pFrom)) {
        tick.restarted = down && from <= settings.pFrom;
        tick.p = tick.restarted ? settings.pTo : settings.pFrom;
    }
}

void Once(AnimationTick& tick, bool up, bool down, const AnimationSettings& settings)
{
    // std::clamp passes a NaN through unchanged, hence the separate check below.
    tick.p = std::clamp(tick.p, settings.pFrom, settings.pTo);
    if (std::isnan(tick.p))
        tick.p = settings.pFrom;
    // The end is judged by the value the shown text reads back as, which is what the next tick
    // starts from, so a P whose text reads as the end counts as finished.
    const double shown =
        AnimationTextValue(tick.text = FormatReal(AnimationParamWidth, AnimationParamDecimals, tick.p));
    tick.finished = (up && shown >= settings.pTo) || (down && shown <= settings.pFrom);
}

bool AtEnd(double p, bool up, bool down, const AnimationSettings& settings)
{
    return (up && p >= settings.pTo) || (down && p <= settings.pFrom);
}

} // namespace

bool AnimationSettingsValid(const AnimationSettings& settings)
{
    return std::isfinite(settings.pFrom) && std::isfinite(settings.pTo) && settings.pFrom < settings.pTo &&
           settings.intervalMs >= MinAnimationIntervalMs && settings.intervalMs <= MaxAnimationIntervalMs &&
           settings.frameWidth >= MinAnimationFrameSide && settings.frameWidth <= MaxAnimationFrameSide &&
           settings.frameHeight >= MinAnimationFrameSide && settings.frameHeight <= MaxAnimationFrameSide;
}

AnimationTick AnimationStep(double p, bool ascending, long double step, const AnimationSettings& settings)
{
    const bool up = MovesUp(ascending, step);
    const bool down = MovesDown(ascending, step);
    AnimationTick tick;
    tick.ascending = ascending;
    // The sum is formed in long double and only then narrowed to double; a negative step reverses
    // the move.
    tick.p = static_cast<double>(ascending ? step + p : p - step);
    switch (settings.mode) {
    case AnimationMode::Bounce:
        Bounce(tick, settings);
        break;
    case AnimationMode::Restart:
        Restart(tick, p, up, down, settings);
        break;
    case AnimationMode::Once:
        Once(tick, up, down, settings);
        // Once has already set the text and the finished flag, so it returns here instead of
        // formatting again.
        return tick;
    }
    tick.text = FormatReal(AnimationParamWidth, AnimationParamDecimals, tick.p);
    return tick;
}

AnimationTick AnimationStepBack(double p, bool ascending, long double step, const AnimationSettings& settings)
{
    // Stepping back runs the forward rules with the direction reversed, then flips the resulting
    // direction back, so a turn at an end still leaves the direction of the forward ticks.
    AnimationTick tick = AnimationStep(p, !ascending, step, settings);
    tick.ascending = !tick.ascending;
    return tick;
}

double AnimationTextValue(const std::string& text)
{
    return EvalFormula(text, 0);
}

AnimationPass AnimationPassParams(double start, bool ascending, long double step, const AnimationSettings& settings,
                                  std::size_t maxFrames)
{
    AnimationPass pass;
    // A step of 0 never moves P, so the loop below would never end.
    if (step == 0) {
        pass.problem = AnimationPassProblem::NoStep;
        return pass;
    }
    const bool up = MovesUp(ascending, step);
    // A start outside the range comes back only as far as the range's end.
    const double back = std::clamp(start, settings.pFrom, settings.pTo);
    double p = start;
    int turns = 0;
    pass.params.push_back(start);
    // Once with the start already at the end it moves to is a single-frame pass.
    if (settings.mode == AnimationMode::Once && AtEnd(start, up, !up, settings))
        return pass;
    for (;;) {
        const AnimationTick tick = AnimationStep(p, ascending, step, settings);
        const double shown = AnimationTextValue(tick.text);
        // Turns count the flips of direction. From 0 moving up in -10..10, the pass turns at 10,
        // turns again at -10, and stops when the shown P climbs back to 0, without repeating that
        // start frame.
        turns += tick.ascending != ascending;
        const bool cycleClosed = turns >= 2 && (up ? shown >= back : shown <= back);
        // Stopping before the push keeps the restarted value out, so a Restart pass ends at the
        // end value.
        if (tick.restarted || (settings.mode == AnimationMode::Bounce && cycleClosed))
            return pass;
        // The size is checked before each push, so a pass holds at most maxFrames values; a longer
        // one is dropped whole.
        if (pass.params.size() == maxFrames) {
            pass = {};
            pass.problem = AnimationPassProblem::TooManyFrames;
            return pass;
        }
        pass.params.push_back(shown);
        if (tick.finished)
            return pass;
        // Going on from the shown value rather than tick.p keeps the pass equal to what the
        // running animation shows.
        p = shown;
        ascending = tick.ascending;
    }
}

double AnimationPassStart(double shown, bool ascending, long double step, const AnimationSettings& settings)
{
    if (settings.mode != AnimationMode::Restart)
        return AnimationRunStart(shown, ascending, step, settings);
    // With a step of 0 MovesUp is false, so the pass begins at pTo.
    return MovesUp(ascending, step) ? settings.pFrom : settings.pTo;
}

AnimationPassBegin AnimationPassBeginning(double shown, bool ascending, long double step,
                                          const AnimationSettings& settings)
{
    const double start = AnimationPassStart(shown, ascending, step, settings);
    // A NaN start fails both comparisons, so it also takes the first tick's value and direction.
    if (AnimationParamInRange(start, settings))
        return {start, ascending};
    const AnimationTick tick = AnimationStep(shown, ascending, step, settings);
    return {AnimationTextValue(tick.text), tick.ascending};
}

bool AnimationParamInRange(double p, const AnimationSettings& settings)
{
    return p >= settings.pFrom && p <= settings.pTo;
}

double AnimationRunStart(double shown, bool ascending, long double step, const AnimationSettings& settings)
{
    const bool up = MovesUp(ascending, step);
    const bool down = MovesDown(ascending, step);
    if (settings.mode != AnimationMode::Once || !AtEnd(shown, up, down, settings))
        return shown;
    return up ? settings.pFrom : settings.pTo;
}

bool CurveDependsOnParam(const CurveFields& fields)
{
    // The curve depends on P if the formula or either bound may read it.
    return CompiledFormula(AngleToX(fields.formula)).MayReadParam() || CompiledFormula(fields.lower).MayReadParam() ||
           CompiledFormula(fields.upper).MayReadParam();
}
