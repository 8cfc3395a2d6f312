// Why a picture shows little or nothing of its curve, or a range other than the one typed: learnt
// from the live curve's samples and its bounds, and put in words once for the window (German) and
// the command line (English).
#pragma once

#include "formula/notetext.h"
#include "plotting/curvesampling.h"

#include <cstdint>
#include <string>
#include <vector>

// What the live curve's samples were, and what became of its bounds.
struct RunReasons {
    bool mirrored = false;       // negative radii drawn opposite
    std::int64_t drawn = 0;      // samples drawn
    std::int64_t unreadable = 0; // not drawn and no R to judge: not a number, faulted (but code 3)
    std::int64_t aboveMax = 0;   // R > 10
    std::int64_t belowMin = 0;   // R < -10
    std::int64_t negative = 0;   // -10 <= R < 0, left out (mirrored they are drawn)
    std::int64_t zero = 0;       // R = 0, left out
    std::int64_t atPole = 0;     // drawn within half a pixel of the pole
    std::int64_t beyondRim = 0;  // drawn beyond the rim of the grid, where lines are cut
    // Set when the upper bound was below the lower one or not a number: the bounds as typed
    // (Windows-1252) and the first and last W drawn instead, in degrees.
    bool rangeReplaced = false;
    std::string typedLower;
    std::string typedUpper;
    double drawnFrom = 0;
    double drawnTo = 0;
};

// Counts the live curve's samples into reasons: drawn ones against the pole (poleRadius, half a
// pixel) and the rim (rimRadius), the others by their R.
class ReasonTally final : public SampleSink {
public:
    ReasonTally(RunReasons& reasons, NegativeRadii negative, double poleRadius, double rimRadius);
    void Take(const SampleSeries& series) override;

private:
    RunReasons& reasons_;
    double poleRadius_;
    double rimRadius_;
};

// The reasons in words (UTF-8), each empty when it does not hold.
struct RunReasonTexts {
    std::string range;     // the range drawn instead of the typed one
    std::string empty;     // why no point was drawn (after "no point drawn: ")
    std::string hidden;    // why none of the points drawn is seen
    bool fitShows = false; // fitting the zoom would show the points
};
RunReasonTexts ReasonTexts(const RunReasons& reasons, NoteLanguage language);

// The reasons as the command line prints them, a line each: the range drawn instead, then "no
// point drawn" with why, or why none of the points is seen.
std::vector<std::string> ReasonLines(const RunReasons& reasons, NoteLanguage language);
