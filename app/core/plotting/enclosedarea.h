// The area a drawn curve encloses: the union of the regions it bounds, each point counted once,
// against the area it sweeps (1/2 the integral of R^2 dW), which counts a region once for every
// time the curve passes round it.
#pragma once

#include <cstdint>
#include <vector>

// Takes the drawn samples of a curve in rising W and gives the area of the non-zero region of the
// polygon they make. A stretch of drawn points (broken by a sample not drawn, or by the end of the
// range) closes through the pole, as its swept area does, and so does a step across the pole
// (R changing sign), which the picture draws through the pole too. Each such piece is a fan of
// triangles (pole, one point, the next) round the pole, anticlockwise: the winding number of the
// whole is the number of triangles that cover a point, never negative, and its non-zero region is
// their union. A triangle spans one step between two sample angles, and a mirrored point lies
// half a turn on, so each falls in one of the turn's wedges of one step; the wedges do not overlap,
// and within one the union is bounded, ray by ray, by the farthest chord.
class EnclosedArea {
public:
    // perDegree: the samples per degree (a turn is a whole, even number of steps).
    explicit EnclosedArea(std::int32_t perDegree);

    // A drawn sample at W = index / perDegree with signed radius r (a negative one lies opposite W).
    void Add(std::int64_t index, double r);
    // A sample not drawn: the stretch ends.
    void Break();
    // The area of the union of all triangles so far; starts again empty.
    double Finish();

private:
    // A chord of a wedge: 1/R at its first ray and at its second.
    struct Chord {
        double atFirst;
        double atSecond;
    };
    static void KeepFarthest(std::vector<Chord>& chords);
    long double WedgeArea(std::vector<Chord>& chords) const;

    std::int64_t turn_;
    long double stepSine_;
    std::vector<std::vector<Chord>> wedges_;
    std::vector<std::size_t> kept_; // the chords a wedge held when last thinned
    bool have_ = false;
    std::int64_t lastIndex_ = 0;
    double lastR_ = 0.0;
};
