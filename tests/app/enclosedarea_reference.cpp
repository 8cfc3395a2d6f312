/*
 * Builds, for each pair of consecutive drawn samples one index apart whose radii are nonzero and
 * of the same sign, the triangle from the pole to their two points, then unites all the triangles
 * with GEOS and returns the area of the union. A negative radius lands opposite W through the sign
 * of r in the cosine and sine products. Each call opens and finishes its own GEOS context. With no
 * triangles the result is 0; where the union or its area fails, NaN.
 */
#include "enclosedarea_reference.h"

#include <geos_c.h>

#include <cmath>
#include <limits>

namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;

struct Point {
    double x;
    double y;
};

Point PointOf(std::int32_t perDegree, const DrawnSample& s)
{
    // Radians from index / perDegree degrees, in long double: index 3 at perDegree 2 is 1.5
    // degrees, 0.02618 radians.
    const long double w = static_cast<long double>(s.index) / perDegree * Pi / 180;
    return {static_cast<double>(s.r * std::cos(w)), static_cast<double>(s.r * std::sin(w))};
}

GEOSGeometry* Triangle(GEOSContextHandle_t geos, Point a, Point b)
{
    GEOSCoordSequence* ring = GEOSCoordSeq_create_r(geos, 4, 2);
    const Point corners[] = {{0, 0}, a, b, {0, 0}};
    for (unsigned i = 0; i < 4; ++i)
        GEOSCoordSeq_setXY_r(geos, ring, i, corners[i].x, corners[i].y);
    // GEOS takes ownership: the ring owns the coordinate sequence and the polygon owns the ring.
    return GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, ring), nullptr, 0);
}

} // namespace

double UnionOfFans(std::int32_t perDegree, const std::vector<DrawnSample>& samples)
{
    GEOSContextHandle_t geos = GEOS_init_r();
    std::vector<GEOSGeometry*> triangles;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const DrawnSample& a = samples[i - 1];
        const DrawnSample& b = samples[i];
        // A pair that crosses the pole, touches it at R = 0, skips an index or has an undrawn end
        // adds no triangle.
        if (a.drawn && b.drawn && b.index == a.index + 1 && (a.r > 0) == (b.r > 0) && a.r != 0 && b.r != 0)
            triangles.push_back(Triangle(geos, PointOf(perDegree, a), PointOf(perDegree, b)));
    }
    double area = 0;
    if (!triangles.empty()) {
        // The collection owns the triangles, so destroying it below frees them too.
        GEOSGeometry* all = GEOSGeom_createCollection_r(geos, GEOS_GEOMETRYCOLLECTION, triangles.data(),
                                                        static_cast<unsigned>(triangles.size()));
        GEOSGeometry* united = GEOSUnaryUnion_r(geos, all);
        if (!united || !GEOSArea_r(geos, united, &area))
            area = std::numeric_limits<double>::quiet_NaN();
        if (united)
            GEOSGeom_destroy_r(geos, united);
        GEOSGeom_destroy_r(geos, all);
    }
    GEOS_finish_r(geos);
    return area;
}
