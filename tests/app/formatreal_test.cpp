// FormatReal: the parameter field's number text, with its rounding of exact halves; GroupedDigits:
// counts with their thousands apart.
#include "plotting/formatreal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(FormatRealTest, RoundsToTheLastDigitAndTrims)
{
    const struct {
        int width;
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        {1, 2, 1.02, "1.02"},
        {1, 2, 1.1, "1.1"},
        {1, 2, 2.0, "2"},
        {1, 2, 100.0, "100"},
        {1, 2, -10.0, "-10"},
        {1, 2, 6.30318, "6.3"},
        {1, 2, 9.996, "10"},
        {1, 2, 0.0, "0"},
        {1, 2, -0.004, "0"},
        {6, 2, 1.5, "  1.5"},
        {1, 0, 10.0, "10"},
        {1, 0, -0.4, "0"},
        // Exact halves (binary fractions) go away from zero.
        {1, 2, 0.125, "0.13"},
        {1, 2, -0.125, "-0.13"},
        {1, 2, 0.375, "0.38"},
        {1, 0, 2.5, "3"},
        {1, 0, -0.5, "-1"},
        // Not an exact half in binary: the nearest decimal decides.
        {1, 2, 1.005, "1"},
        {1, 2, 1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatReal(c.width, c.decimals, c.value), c.text);
    }
}

TEST(FormatRealTest, GroupsDigitsByThousands)
{
    constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Highest = std::numeric_limits<std::int64_t>::max();
    const char* const Narrow = "\u202F";
    const struct {
        std::int64_t value;
        const char* separator;
        const char* text;
    } cases[] = {
        {0, " ", "0"},
        {1, " ", "1"},
        {999, " ", "999"},
        {1000, " ", "1 000"},
        {-1000, " ", "-1 000"},
        {-999, " ", "-999"},
        {-100, " ", "-100"},
        {100000, " ", "100 000"},
        {1234567, " ", "1 234 567"},
        {Lowest, " ", "-9 223 372 036 854 775 808"},
        {Highest, " ", "9 223 372 036 854 775 807"},
        // The window's narrow no-break space is three bytes of UTF-8.
        {1234567, Narrow,
         "1\xE2\x80\xAF"
         "234\xE2\x80\xAF"
         "567"},
        {-1000, Narrow,
         "-1\xE2\x80\xAF"
         "000"},
        {12, Narrow, "12"},
        {1000, "", "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GroupedDigits(c.value, c.separator), c.text);
    }
}

} // namespace
