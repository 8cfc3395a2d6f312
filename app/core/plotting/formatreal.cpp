// The parameter field's number text: the plotting library's fixed-point text, padded and trimmed.
// Grouped digits: std::to_string's digits, which also hold the lowest int64 (no negation).
#include "plotting/formatreal.h"

#include "plot/fixedpoint.h"

#include <algorithm>

std::string FormatReal(int width, int decimals, double value)
{
    decimals = std::max(decimals, 0);
    std::string text = FixedPointText(value, decimals);
    if (text.size() < std::size_t(std::max(width, 0)))
        text.insert(0, std::size_t(width) - text.size(), ' ');
    return TrimFixedPointText(std::move(text), decimals);
}

std::string GroupedDigits(std::int64_t value, std::string_view separator)
{
    const std::string digits = std::to_string(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string text = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        if (i > sign && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}
