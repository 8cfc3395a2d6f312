// The union of a curve's fan triangles, wedge by wedge. Within a wedge from angle a to b = a + h,
// the ray at t = sin(W - a) / sin(b - W) meets the chord from R = ra at a to R = rb at b at a
// distance d with sin h / (d sin(b - W)) = 1/ra + t/rb: linear in t, so the farthest chord along
// every ray is the lower envelope of the lines 1/ra + t/rb over t >= 0.
#include "plotting/enclosedarea.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;

// Thin a wedge to its envelope once it holds this many chords more than it kept: a curve over
// many turns meets each wedge again and again, and memory stays with the envelope.
constexpr std::size_t ThinAfter = 64;

} // namespace

EnclosedArea::EnclosedArea(std::int32_t perDegree)
    : turn_(std::int64_t(360) * std::max<std::int32_t>(perDegree, 1)),
      stepSine_(std::sin(Pi / 180 / std::max<std::int32_t>(perDegree, 1))), wedges_(static_cast<std::size_t>(turn_)),
      kept_(static_cast<std::size_t>(turn_), 0)
{
}

void EnclosedArea::Add(std::int64_t index, double r)
{
    if (!std::isfinite(r))
        r = 0; // cannot be drawn; ends the fan like the pole
    // Two points on the same side of the pole, one step apart: a triangle; a step across or to
    // the pole adds nothing.
    if (have_ && index == lastIndex_ + 1 && ((lastR_ > 0 && r > 0) || (lastR_ < 0 && r < 0))) {
        std::int64_t wedge = (lastIndex_ + (r < 0 ? turn_ / 2 : 0)) % turn_;
        if (wedge < 0)
            wedge += turn_;
        auto& chords = wedges_[static_cast<std::size_t>(wedge)];
        chords.push_back({1 / std::fabs(lastR_), 1 / std::fabs(r)});
        auto& kept = kept_[static_cast<std::size_t>(wedge)];
        if (chords.size() >= 2 * kept + ThinAfter) {
            KeepFarthest(chords);
            kept = chords.size();
        }
    }
    have_ = true;
    lastIndex_ = index;
    lastR_ = r;
}

void EnclosedArea::Break()
{
    have_ = false;
}

// Leaves the lines on the lower envelope over t >= 0, in rising t: 1/ra rising, 1/rb falling.
void EnclosedArea::KeepFarthest(std::vector<Chord>& chords)
{
    std::sort(chords.begin(), chords.end(), [](const Chord& p, const Chord& q) {
        return p.atFirst < q.atFirst || (p.atFirst == q.atFirst && p.atSecond < q.atSecond);
    });
    std::size_t kept = 0;
    for (const Chord& chord : chords) {
        // Lower at t = 0 than this one and no steeper: this one never shows.
        if (kept > 0 && chord.atSecond >= chords[kept - 1].atSecond)
            continue;
        // The last kept line is hidden if this one meets the one before it no later than it does.
        while (kept >= 2) {
            const Chord& a = chords[kept - 2];
            const Chord& b = chords[kept - 1];
            const long double meetsB = (static_cast<long double>(b.atFirst) - a.atFirst) *
                                       (static_cast<long double>(a.atSecond) - chord.atSecond);
            const long double meetsChord = (static_cast<long double>(chord.atFirst) - a.atFirst) *
                                           (static_cast<long double>(a.atSecond) - b.atSecond);
            if (meetsChord > meetsB)
                break;
            --kept;
        }
        chords[kept++] = chord;
    }
    chords.resize(kept);
}

// The triangle (pole, chord at ray t1, chord at ray t2) has area sin h (t2 - t1) / 2 / (v(t1) v(t2))
// with v(t) = 1/ra + t/rb, and sin h / 2 / (v(t1) / rb) when t2 is the second ray.
long double EnclosedArea::WedgeArea(std::vector<Chord>& chords) const
{
    KeepFarthest(chords);
    long double area = 0;
    long double t1 = 0;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const long double alpha = chords[i].atFirst;
        const long double beta = chords[i].atSecond;
        const long double v1 = alpha + beta * t1;
        if (i + 1 == chords.size()) {
            area += stepSine_ / 2 / (v1 * beta);
            break;
        }
        const long double t2 = (chords[i + 1].atFirst - alpha) / (beta - chords[i + 1].atSecond);
        area += stepSine_ / 2 * (t2 - t1) / (v1 * (alpha + beta * t2));
        t1 = t2;
    }
    return area;
}

double EnclosedArea::Finish()
{
    long double area = 0;
    for (auto& chords : wedges_) {
        if (!chords.empty())
            area += WedgeArea(chords);
        chords.clear();
        chords.shrink_to_fit();
    }
    std::fill(kept_.begin(), kept_.end(), 0);
    have_ = false;
    return static_cast<double>(area);
}
