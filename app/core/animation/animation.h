// The parameter animation without its clock: the settings (range of P, tick interval, loop mode),
// one tick of P forwards or backwards, and the P values of one pass for saving the animation.
// Reads the interpreter only to read P texts back; writes no global (the caller keeps P and the
// direction).
#pragma once

#include "curves/curvefields.h"

#include <cstddef>
#include <string>
#include <vector>

enum class AnimationMode {
    Bounce,  // "Hin und zurück": P turns at either end
    Restart, // "Immer wieder von vorn": past the end P starts again at the other end
    Once,    // "Einmal": the animation stops at the end
};

struct AnimationSettings {
    double pFrom = -10.0;
    double pTo = 10.0;
    int intervalMs = 50;
    AnimationMode mode = AnimationMode::Bounce;
    // The size of a saved animation's frames, whatever size the window's picture has.
    int frameWidth = 759;
    int frameHeight = 690;
};

// The sides a saved animation's frames may have.
constexpr int MinAnimationFrameSide = 100;
constexpr int MaxAnimationFrameSide = 4096;

constexpr int MinAnimationIntervalMs = 10;
constexpr int MaxAnimationIntervalMs = 10000;
// The most frames a saved pass may have.
constexpr std::size_t MaxAnimationFrames = 10000;
// The parameter field's format of P.
constexpr int AnimationParamWidth = 1;
constexpr int AnimationParamDecimals = 2;

// Whether the settings can run: a finite range with pFrom < pTo, an interval from
// MinAnimationIntervalMs to MaxAnimationIntervalMs and frame sides from MinAnimationFrameSide to
// MaxAnimationFrameSide.
bool AnimationSettingsValid(const AnimationSettings& settings);

struct AnimationTick {
    double p = 0;           // P after the step, held to the range
    std::string text;       // P as the parameter field shows it
    bool ascending = true;  // the direction for the next tick
    bool finished = false;  // "Einmal" has reached its end
    bool restarted = false; // "Immer wieder von vorn" went on from the other end
};

// One tick from p (the parameter field's value): the step width s is added when ascending, else
// subtracted; then P is held to the range by the mode's rule.
AnimationTick AnimationStep(double p, bool ascending, long double step, const AnimationSettings& settings);
// One tick backwards: the step as if the direction were reversed, with the same rules; the
// direction it leaves is that of the forward ticks.
AnimationTick AnimationStepBack(double p, bool ascending, long double step, const AnimationSettings& settings);

// The value the parameter field's text of a tick stands for (what the next tick starts from).
double AnimationTextValue(const std::string& text);

enum class AnimationPassProblem { None, NoStep, TooManyFrames };

struct AnimationPass {
    std::vector<double> params; // P of each frame; the first is the start value
    AnimationPassProblem problem = AnimationPassProblem::None;
};

// The P values of the frames of one pass from start, as the ticks would show them: "Hin und
// zurück" a whole cycle (to one end, to the other and on to just before the start again);
// "Immer wieder von vorn" until just before P starts again at the other end; "Einmal" up to the
// end. A step width of 0 or more than maxFrames frames give no pass.
AnimationPass AnimationPassParams(double start, bool ascending, long double step, const AnimationSettings& settings,
                                  std::size_t maxFrames);

// Where the window's saved pass begins: the shown P, but for "Immer wieder von vorn" the end the
// animation starts again from, and for "Einmal" with P already at the end it moves to, the other
// end (P von when it moves up), as a pass from the end would be a single frame.
double AnimationPassStart(double shown, bool ascending, long double step, const AnimationSettings& settings);
// Where the window's saved pass begins and the direction it moves in: as AnimationPassStart, but a
// P outside the range (or not a number) that the rule leaves in place starts where the animation's
// first tick from it goes, inside the range, with that tick's direction: a pass shows no P the
// running animation would only have started from.
struct AnimationPassBegin {
    double p = 0;
    bool ascending = true;
};
AnimationPassBegin AnimationPassBeginning(double shown, bool ascending, long double step,
                                          const AnimationSettings& settings);
// Whether p lies in the range, its ends included.
bool AnimationParamInRange(double p, const AnimationSettings& settings);
// Where a start of the clock begins: the shown P, but for "Einmal" with P already at the end it
// moves to, the other end, as the animation would stop at once.
double AnimationRunStart(double shown, bool ascending, long double step, const AnimationSettings& settings);

// Whether the curve of fields (Windows-1252, as a run takes them) can change with P: the formula or
// a bound of the range may read P. Without it every frame of an animation shows the same curve.
bool CurveDependsOnParam(const CurveFields& fields);
