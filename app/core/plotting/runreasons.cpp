// Why a picture is empty or odd, counted from the live curve's samples and put in words.
#include "plotting/runreasons.h"

#include "cp1252/cp1252.h"
#include "plotting/formatreal.h"

#include <cmath>

namespace {

// The largest |R| the accept rule draws.
constexpr double MaxRadius = 10.0;

bool German(NoteLanguage language)
{
    return language == NoteLanguage::German;
}

std::string Degrees(double value)
{
    return FormatReal(0, 2, value);
}

std::string RangeText(const RunReasons& r, NoteLanguage language)
{
    if (!r.rangeReplaced)
        return {};
    const std::string lower = Cp1252ToUtf8(r.typedLower);
    const std::string upper = Cp1252ToUtf8(r.typedUpper);
    if (German(language))
        return "„" + lower + " bis " + upper + "“ gezeichnet als " + Degrees(r.drawnFrom) + "° … " +
               Degrees(r.drawnTo) +
               "° („bis“ unter „von“ oder keine Zahl: ein halber "
               "Umlauf ab „von“)";
    return "range \"" + lower + "\" to \"" + upper + "\" drawn as " + Degrees(r.drawnFrom) + " to " +
           Degrees(r.drawnTo) + " degrees (an upper bound below the lower one or not a number gives half a turn)";
}

std::string EmptyText(const RunReasons& r, NoteLanguage language)
{
    const bool german = German(language);
    // Samples below -10 count with the non-positive ones, so a curve of R = -12 only gets the "R
    // <= 0" wording, and a mirror hint only when some fell in -10 … 0.
    const std::int64_t nonPositive = r.belowMin + r.negative + r.zero;
    const std::int64_t numeric = r.aboveMax + nonPositive;
    // Anything drawn, or every rejection unreadable, leaves this reason empty.
    if (r.drawn > 0 || numeric == 0)
        return {}; // nothing numeric: the notes and the fault code say why
    std::string text = german ? (r.unreadable > 0 ? "alle berechneten R außerhalb " : "alle R außerhalb ")
                              : (r.unreadable > 0 ? "every R computed outside " : "every R outside ");
    // Mirrored, negative radii within 10 are drawn, so only the bound on |R| is named and no hint
    // follows.
    if (r.mirrored)
        return text + (german ? "−10 ≤ R ≤ 10" : "-10 <= R <= 10");
    text += german ? "0 < R ≤ 10" : "0 < R <= 10";
    const std::string mirrorHint = r.negative > 0 ? (german ? " – „Negative Radien → gegenüber zeichnen“ zeigt sie"
                                                            : "; --negative mirror shows them")
                                                  : std::string();
    // For example aboveMax 5 and nothing else gives numeric 5, so "(all R > 10)".
    if (r.aboveMax == numeric)
        return text + (german ? " (alle R > 10)" : " (all R > 10)");
    if (nonPositive == numeric)
        return text + (german ? " (alle R ≤ 0" : " (all R <= 0") + mirrorHint + ")";
    // A mix of R > 10 with R <= 0 gets a parenthesis only when negative radii could be mirrored; a
    // mix without them, such as R > 10 with R = 0, ends after the bound.
    if (!mirrorHint.empty())
        return text + (german ? " (R > 10 und R ≤ 0" : " (R > 10 and R <= 0") + mirrorHint + ")";
    return text;
}

std::string HiddenText(const RunReasons& r, NoteLanguage language)
{
    // Speaks only when every drawn sample lies at the pole or beyond the rim; one visible sample
    // silences it.
    if (r.drawn == 0 || r.atPole + r.beyondRim < r.drawn)
        return {};
    const bool german = German(language);
    if (r.beyondRim == 0)
        return german ? "kein Punkt sichtbar: alle im Pol" : "no point visible: all at the pole";
    if (r.atPole == 0)
        return german ? "kein Punkt sichtbar: alle außerhalb des Gitters – "
                        "„Einpassen“ zeigt sie"
                      : "no point visible: every radius lies beyond the rim of the grid (--fit shows them)";
    return german ? "kein Punkt sichtbar: alle im Pol oder außerhalb des Gitters – "
                    "„Einpassen“ zeigt die äußeren"
                  : "no point visible: all at the pole or beyond the rim of the grid (--fit shows the outer ones)";
}

} // namespace

ReasonTally::ReasonTally(RunReasons& reasons, NegativeRadii negative, double poleRadius, double rimRadius)
    : reasons_(reasons), poleRadius_(poleRadius), rimRadius_(rimRadius)
{
    // Set before any Take, because the branches below read it to decide whether negative and zero
    // radii were rejected.
    reasons_.mirrored = negative == NegativeRadii::Mirror;
}

void ReasonTally::Take(const SampleSeries& series)
{
    for (std::size_t i = 0; i < series.count; ++i) {
        const double r = series.radii[i];
        // Drawn samples are judged only by their place against pole and rim, never by their R
        // value.
        if (series.drawn[i]) {
            ++reasons_.drawn;
            const double size = std::fabs(r);
            if (size < poleRadius_)
                ++reasons_.atPole;
            else if (size > rimRadius_)
                ++reasons_.beyondRim;
        } else if (std::isnan(r) || (series.codes[i] != 0 && series.codes[i] != 3)) {
            // A faulted sample's R is a stand-in; code 3, which INT leaves at every use, is not a fault.
            ++reasons_.unreadable;
        } else if (r > MaxRadius) {
            // The order of the branches decides the count: size beyond 10 is tested before the
            // sign, so R = -12 is belowMin even when mirrored.
            ++reasons_.aboveMax;
        } else if (r < -MaxRadius) {
            ++reasons_.belowMin;
        } else if (r < 0 && !reasons_.mirrored) {
            ++reasons_.negative;
        } else if (r == 0 && !reasons_.mirrored) {
            ++reasons_.zero;
        } else {
            // Also takes a mirrored R in -10 … 0 that was not drawn.
            ++reasons_.unreadable; // a radius the accept rule takes, left out for its fault
        }
    }
}

RunReasonTexts ReasonTexts(const RunReasons& reasons, NoteLanguage language)
{
    RunReasonTexts texts;
    texts.range = RangeText(reasons, language);
    texts.empty = EmptyText(reasons, language);
    texts.hidden = HiddenText(reasons, language);
    // True only when some hidden point lies beyond the rim; zooming cannot show points at the
    // pole.
    texts.fitShows = !texts.hidden.empty() && reasons.beyondRim > 0;
    return texts;
}

std::vector<std::string> ReasonLines(const RunReasons& reasons, NoteLanguage language)
{
    const RunReasonTexts texts = ReasonTexts(reasons, language);
    std::vector<std::string> lines;
    if (!texts.range.empty())
        lines.push_back(texts.range);
    // With nothing drawn the hidden reason is not given, and the empty reason, when present,
    // follows "no point drawn: ".
    if (reasons.drawn == 0)
        lines.push_back((German(language) ? "kein Punkt gezeichnet" : "no point drawn") +
                        (texts.empty.empty() ? std::string() : ": " + texts.empty));
    else if (!texts.hidden.empty())
        lines.push_back(texts.hidden);
    return lines;
}
