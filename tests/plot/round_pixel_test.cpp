// rnd of the plotting library: nearest integer with an exact half to the even one, cut to the
// int32 range, 0 for a value that is not a number.
#include "plot/xygraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoundPixelTest, NearestWithHalvesToEven)
{
    struct Row {
        long double value;
        std::int32_t expected;
    };
    const Row rows[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {2.4999999L, 2},
        {2.5000001L, 3},
        {-7.75L, -8},
        {305.49L, 305},
        {2147483646.5L, 2147483646},
        {2147483647.4L, 2147483647},
        {2147483647.5L, 2147483647},
        {-2147483648.5L, -2147483648},
        {1e30L, 2147483647},
        {-1e30L, -2147483648},
        {std::numeric_limits<long double>::infinity(), 2147483647},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RoundPixel(row.value), row.expected) << static_cast<double>(row.value);
}

} // namespace
