// Fixed-point text of a real, the one rounding rule of every number the program writes (the
// parameter field and the ring labels): to the nearest unit of the last digit, an exact half away
// from zero. std::to_chars ignores the locale but rounds an exact half to even, so exact halves
// are found in the value's full decimal expansion and rounded through their outer neighbour.
#include "xygraph.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Every double's expansion ends within 1074 digits after the point; its integer part has at most
// 309 digits.
constexpr int ExactDecimals = 1074;
constexpr int MaxIntegerDigits = 309;

std::string PrintFixed(double value, int decimals)
{
    std::string text(std::size_t(MaxIntegerDigits + decimals + 3), '\0');
    const std::to_chars_result end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(std::size_t(end.ptr - text.data()));
    return text;
}

// Whether the digits of value after the decimals-th are exactly 5, 0, 0, ...
bool IsExactHalf(double value, int decimals)
{
    if (!std::isfinite(value))
        return false;
    const std::string exact = PrintFixed(value, ExactDecimals);
    const std::size_t rest = exact.find('.') + 1 + std::size_t(decimals);
    return exact[rest] == '5' && exact.find_first_not_of('0', rest + 1) == std::string::npos;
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
