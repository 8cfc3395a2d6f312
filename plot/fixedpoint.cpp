// Fixed-point text of a real, the one rounding rule of every number the program writes (the
// parameter field and the ring labels): to the nearest unit of the last digit, an exact half away
// from zero. std::to_chars ignores the locale but rounds an exact half to even, so exact halves
// are found from the value's binary fraction and rounded through their outer neighbour.
#include "plot/fixedpoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Every double's expansion ends within 1074 digits after the point; its integer part has at most
// 309 digits.
constexpr int ExactDecimals = 1074;
constexpr int MantissaBits = 53;
constexpr int MaxIntegerDigits = 309;

std::string PrintFixed(double value, int decimals)
{
    std::string text(std::size_t(MaxIntegerDigits + decimals + 3), '\0');
    const std::to_chars_result end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(std::size_t(end.ptr - text.data()));
    return text;
}

// The number of binary digits after the point of a finite value, 0 for a whole number.
int FractionBits(double value)
{
    if (value == std::trunc(value))
        return 0;
    int exponent = 0;
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(value), &exponent), MantissaBits));
    int trailingZeros = 0;
    for (; (mantissa & 1) == 0; mantissa >>= 1)
        ++trailingZeros;
    return MantissaBits - exponent - trailingZeros;
}

// Whether the digits of value after the decimals-th are exactly 5, 0, 0, ... A value with k binary
// digits after the point has exactly k decimal ones, the last a 5 (2^-k = 5^k / 10^k), so that is
// the case when k is decimals + 1. Runs for every ring label of every picture: no full expansion.
bool IsExactHalf(double value, int decimals)
{
    return std::isfinite(value) && FractionBits(value) == decimals + 1;
}

} // namespace

std::string FixedPointText(double value, std::int32_t decimals)
{
    decimals = std::clamp(decimals, 0, ExactDecimals);
    if (!IsExactHalf(value, decimals))
        return PrintFixed(value, decimals);
    // The neighbour of an exact half away from zero rounds the same way without the tie.
    return PrintFixed(std::nextafter(value, std::copysign(INFINITY, value)), decimals);
}

std::string TrimFixedPointText(std::string text, std::int32_t decimals)
{
    if (decimals > 0) {
        while (text.size() > 1 && text.back() == '0')
            text.pop_back();
        if (text.size() > 1 && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}
