// Far angles: the direction's pixels from the angle with its whole turns removed must be those of
// the far angle's own extended sine and cosine, ties of the rounding included.
#include "plot/xygraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The pixels as the far angle's own sine and cosine give them (SineCosineOfDegrees keeps nothing
// beyond 720 degrees: it computes them from the angle as given).
PixelPoint FarOffset(float degrees, float distance)
{
    const DegreeSineCosine direction = SineCosineOfDegrees(degrees);
    return {RoundPixel(direction.cosine * distance), RoundPixel(direction.sine * distance)};
}

TEST(DirectionOffsetTest, FarAnglesPointAsTheirReducedAngles)
{
    const struct {
        float degrees, distance;
        std::int32_t x, y;
    } cases[] = {
        {10000, 100, 17, -98},       // 280 degrees
        {-10000, 100, 17, 98},       // -280
        {36000, 250, 250, 0},        // whole turns
        {36090, 250, 0, 250},        // 90
        {-50000.5f, 300, 231, 191},  // -320.5
        {1000000, 100, 17, -98},     // 280
        {1e9f, 200, 35, -197},       // 280
        {123456.7f, 500, 459, -198}, // the float 123456.703125: 336.703125
        {1000000.1f, 400, 70, -394}, // the float 1000000.125: 280.125
        {720.5f, 100, 100, 1},       // 0.5, just beyond the kept angles
        {-3.0e38f, 100, -88, 48},    // no turn left to reduce exactly enough: the far path decides
        {1.0e20f, 0, 0, 0},          // no distance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const PixelPoint p = DirectionOffset(c.degrees, c.distance);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        const PixelPoint far = FarOffset(c.degrees, c.distance);
        EXPECT_EQ(p.x, far.x);
        EXPECT_EQ(p.y, far.y);
    }
}

// Over many far angles and distances, whole degrees, tenths and any floats, and the distances at
// which cos or sin times the distance lies at a rounding tie (60, 30, 120, ... degrees by odd
// distances), every pixel equals the far angle's own.
TEST(DirectionOffsetTest, EveryPixelIsTheFarAnglesOwn)
{
    const struct {
        const char* name;
        double from, step;
        int count;
    } ranges[] = {
        {"whole degrees 720 ..", 720, 1, 10000},
        {"whole degrees below -10000", -10000, -1, 3000},
        {"tenths from 9000", 9000, 0.1, 5000},
        {"tenths from -50000", -50000, -0.1, 3000},
        {"ties at 60 degrees and its turns", 780, 360, 2000},
        {"ties at 30 degrees and its turns", -690, -360, 2000},
        {"ties at 150 degrees, far", 1e6 + 150, 360 * 97, 2000},
        {"whole degrees near 1e9", 1e9, 1, 2000},
        {"steps of 7.3e5 degrees", 1e3, 7.3e5, 5000},
    };
    std::vector<float> distances = {0.0f, 0.5f, 1.0f, 2.0f, 99.5f, 250.0f, 345.0f, 1e4f, 2147483000.0f};
    for (int odd = 1; odd < 100; odd += 2)
        distances.push_back(float(odd));
    std::mt19937 random(20261218);
    std::uniform_real_distribution<float> anyDistance(0.0f, 5000.0f);
    for (int i = 0; i < 20; ++i)
        distances.push_back(anyDistance(random));

    for (const auto& range : ranges) {
        SCOPED_TRACE(range.name);
        int differing = 0;
        for (int i = 0; i < range.count; ++i) {
            const auto degrees = static_cast<float>(range.from + range.step * i);
            for (float distance : distances) {
                const PixelPoint p = DirectionOffset(degrees, distance);
                const PixelPoint far = FarOffset(degrees, distance);
                if (p.x != far.x || p.y != far.y) {
                    if (++differing <= 5)
                        ADD_FAILURE() << degrees << " degrees at " << distance << ": " << p.x << ", " << p.y
                                      << " instead of " << far.x << ", " << far.y;
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }

    std::uniform_real_distribution<float> anyExponent(9.0f, 38.0f);
    int differing = 0;
    for (int i = 0; i < 200000; ++i) {
        const float degrees = (i % 2 ? -1.0f : 1.0f) * std::pow(2.0f, anyExponent(random));
        const float distance = distances[std::size_t(i) % distances.size()];
        const PixelPoint p = DirectionOffset(degrees, distance);
        const PixelPoint far = FarOffset(degrees, distance);
        differing += p.x != far.x || p.y != far.y;
    }
    EXPECT_EQ(differing, 0) << "of any floats";
}

} // namespace
