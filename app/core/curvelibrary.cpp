// The curve library's lines and the two reads the window makes of them: the sorted list of
// polar names and the formula of a name. The records themselves live in curvedata.cpp.
#include "curvelibrary.h"

#include "curvedata.h"
#include "curveorder.h"

namespace {

constexpr const char* PolarKind = "Polar";

} // namespace

const std::vector<std::string>& CurveLibraryLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> all;
        all.reserve(3 * CurveRecords.size());
        for (const CurveRecord& record : CurveRecords) {
            all.emplace_back(record.name);
            all.emplace_back(record.kind);
            all.emplace_back(record.formula);
        }
        return all;
    }();
    return lines;
}

std::vector<std::string> SortedPolarCurveNames()
{
    const std::vector<std::string>& lines = CurveLibraryLines();
    std::vector<std::string> names;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        if (lines[i + 1] == PolarKind)
            names.push_back(lines[i]);
    }
    SortCurveNames(names);
    return names;
}

std::optional<std::string> CurveFormula(const std::string& name)
{
    const std::vector<std::string>& lines = CurveLibraryLines();
    std::optional<std::string> formula;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        if (lines[i] == name)
            formula = lines[i + 2];
    }
    return formula;
}
