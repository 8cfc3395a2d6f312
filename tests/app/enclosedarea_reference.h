// The reference for the enclosed area: the fan triangles of a drawn curve (the pole and two drawn
// neighbours on the same side of it) united by GEOS, a polygon library of its own, with no use of
// the wedges that the measurer relies on.
#pragma once

#include <cstdint>
#include <vector>

struct DrawnSample {
    std::int64_t index; // the sample's index: W = index / perDegree degrees
    double r;           // signed radius; a negative one lies opposite W
    bool drawn;
};

// The area of the union of the fan triangles, or NaN where GEOS fails.
double UnionOfFans(std::int32_t perDegree, const std::vector<DrawnSample>& samples);
