// The area a drawn curve encloses: the union of the regions it bounds, each point counted once,
// against the area it sweeps (1/2 the integral of R^2 dW), which counts a region once for every
// time the curve passes round it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Takes the drawn points of a curve in rising W and gives the area of the non-zero region of the
// polygon they make. A stretch of drawn points (broken by a sample not drawn, or by the end of the
// range) closes through the pole, as its swept area does, and so does a step across the pole
// (R changing sign), which the picture draws through the pole too. Each such piece, cut into parts
// of at most a quarter turn, is a star-shaped polygon round the pole with its points in rising
// angle: simple and anticlockwise. The winding number of the whole is then the number of parts
// that cover a point, never negative, and its non-zero region is the parts' union.
class UnionOfParts {
public:
    // quarterTurn: the samples in a quarter turn.
    explicit UnionOfParts(std::size_t quarterTurn);
    ~UnionOfParts();
    UnionOfParts(const UnionOfParts&) = delete;
    UnionOfParts& operator=(const UnionOfParts&) = delete;

    // A drawn point at (x, y), r its signed radius (a negative one lies opposite W).
    void Add(double x, double y, double r);
    // A sample not drawn: the stretch ends.
    void Break();
    // The area of the union of all parts so far; NaN if the union failed (it never has on a curve
    // so far, but a measuring must not end on it).
    double Finish();

private:
    void ClosePart();

    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::size_t quarterTurn_;
    bool failed_ = false;
    std::vector<double> xs_;
    std::vector<double> ys_;
    double lastR_ = 0.0;
};
