// The parameter field's number text: the plotting library's fixed-point text, padded and trimmed.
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
