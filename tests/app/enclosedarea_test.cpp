// The enclosed area wedge by wedge: exact on single triangles, and equal to the union of the same
// fan triangles by GEOS on random curves, mirrored and skipped, over several turns with breaks.
#include "enclosedarea_reference.h"
#include "plotting/enclosedarea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Long double, so that h below is the same degree as PointOf uses in the reference.
constexpr long double Pi = 3.141592653589793238462643383279502884L;

using Sample = DrawnSample;

// Drawn samples go to EnclosedArea in order; each undrawn one breaks the curve there.
double Fast(std::int32_t perDegree, const std::vector<Sample>& samples)
{
    EnclosedArea area(perDegree);
    for (const Sample& s : samples) {
        if (s.drawn)
            area.Add(s.index, s.r);
        else
            area.Break();
    }
    return area.Finish();
}

double Reference(std::int32_t perDegree, const std::vector<Sample>& samples)
{
    return UnionOfFans(perDegree, samples);
}

TEST(EnclosedAreaTest, SingleTrianglesCountOnce)
{
    // Two radii of 2 and 3, one degree apart, span a triangle of 1/2 · 2 · 3 · sin 1°, about
    // 0.0524.
    const double h = static_cast<double>(Pi / 180);
    const double triangle = 0.5 * 2 * 3 * std::sin(h);
    const struct {
        const char* name;
        std::vector<Sample> samples;
        double expected;
    } cases[] = {
        {"one triangle", {{0, 2, true}, {1, 3, true}}, triangle},
        {"one triangle at negative W", {{-5, 2, true}, {-4, 3, true}}, triangle},
        {"the same a turn on", {{0, 2, true}, {1, 3, true}, {360, 2, true}, {361, 3, true}}, triangle},
        {"the same mirrored half a turn on", {{0, 2, true}, {1, 3, true}, {180, -2, true}, {181, -3, true}}, triangle},
        {"one inside another", {{0, 2, true}, {1, 3, true}, {360, 1, true}, {361, 1, true}}, triangle},
        {"two wedges", {{0, 2, true}, {1, 3, true}, {2, 2, true}}, 2 * triangle},
        {"across the pole", {{0, 2, true}, {1, -3, true}}, 0.0},
        {"through the pole", {{0, 2, true}, {1, 0, true}, {2, 3, true}}, 0.0},
        {"broken", {{0, 2, true}, {1, 3, false}, {2, 3, true}}, 0.0},
        {"not one step apart", {{0, 2, true}, {2, 3, true}}, 0.0},
        {"not finite", {{0, 2, true}, {1, std::nan(""), true}, {2, 3, true}}, 0.0},
        {"a single point", {{0, 2, true}}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // perDegree 1, so each index step is one degree; the tolerance is near double precision.
        EXPECT_NEAR(Fast(1, c.samples), c.expected, 1e-15);
    }
    // Two chords that cross: the union is the outer broken line, by the reference.
    const std::vector<Sample> crossing = {{0, 1, true}, {1, 4, true}, {2, 0, false}, {360, 4, true}, {361, 1, true}};
    // The bound is relative to the area, since these chords cross and only GEOS gives the union.
    EXPECT_NEAR(Fast(1, crossing), Reference(1, crossing), 1e-7 * Fast(1, crossing));
    // The area exceeds that of one triangle of radii 1 and 4, so both triangles count in part.
    EXPECT_GT(Fast(1, crossing), 0.5 * 4 * std::sin(h));
}

TEST(EnclosedAreaTest, EqualsTheUnionOfTheParts)
{
    const struct {
        const char* name;
        std::int32_t perDegree;
        std::int64_t first;
        std::int64_t count;
        double negative; // share of negative radii
        double broken;   // share of samples not drawn
        bool mirror;
        double spread; // radii from 1 - spread to 1 + spread, times up to 10
    } cases[] = {
        {"whole degrees, three turns", 1, 0, 1080, 0.0, 0.0, true, 0.9},
        {"half degrees, two turns", 2, 7, 1440, 0.0, 0.0, true, 0.99},
        {"whole degrees, five turns", 1, 0, 1800, 0.0, 0.0, true, 0.9},
        {"one turn, a third negative, mirrored", 1, 0, 360, 0.3, 0.0, true, 0.9},
        {"two turns, negative and broken, mirrored", 1, 3, 720, 0.4, 0.1, true, 0.95},
        {"tenth degrees, negative dropped", 10, 0, 3600, 0.3, 0.05, false, 0.9},
        {"fifth degrees, two turns mirrored with breaks", 5, 11, 3600, 0.5, 0.2, true, 0.99},
    };
    for (const auto& c : cases) {
        // Two seeds per case give two different random curves from the same settings.
        for (std::uint32_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            std::vector<Sample> samples;
            // A smooth-ish radius with random jumps, so that parts meet often but not everywhere.
            double r = 5;
            for (std::int64_t i = 0; i < c.count; ++i) {
                // One sample in five on average jumps to a new radius, between 10(1 − spread) and
                // 10(1 + spread), for example 1 to 19 at a spread of 0.9. Otherwise the radius
                // stays as before, which gives runs of equal radii.
                r = unit(random) < 0.2 ? 10 * (1 - c.spread + 2 * c.spread * unit(random)) : r;
                const bool negative = unit(random) < c.negative;
                const double signed_r = negative ? -r : r;
                // Without mirroring, a negative radius is never drawn, as when negative radii are
                // skipped.
                const bool drawn = unit(random) >= c.broken && (c.mirror || !negative);
                samples.push_back({c.first + i, signed_r, drawn});
            }
            const double reference = Reference(c.perDegree, samples);
            ASSERT_TRUE(std::isfinite(reference));
            // A NaN or zero reference would make the relative bound below say nothing.
            ASSERT_GT(reference, 0.0);
            // The two areas must agree to a relative 1e-7.
            EXPECT_NEAR(Fast(c.perDegree, samples), reference, 1e-7 * reference);
        }
    }
}

} // namespace
