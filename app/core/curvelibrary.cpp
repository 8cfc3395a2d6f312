#include "curvelibrary.h"

const std::vector<std::string>& CurveLibraryLines()
{
    static const std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> SortedPolarCurveNames()
{
    return {};
}

std::optional<std::string> CurveFormula(const std::string&)
{
    return std::nullopt;
}
