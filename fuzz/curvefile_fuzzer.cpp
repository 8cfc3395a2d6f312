// Fuzzes the curve file's reader: the input is a whole file. Besides crashes, sanitizer reports and
// exceptions, a curve taken although it breaks a rule of the store, or one that does not come back
// the same from the file the store would write, is a finding.
#include "curves/curvestore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

bool SameCurve(const OwnCurve& a, const OwnCurve& b)
{
    return a.name == b.name && a.formula == b.formula && a.lower == b.lower && a.upper == b.upper &&
           a.param == b.param && a.stepWidth == b.stepWidth;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CurveFileReading reading = ParseCurveFile(bytes, "f");
    std::set<std::string> names;
    for (const OwnCurve& curve : reading.curves) {
        if (!CurveProblem(curve).empty() || !names.insert(curve.name).second)
            std::abort();
    }
    for (const std::string& problem : reading.problems) {
        if (problem.rfind("f: ", 0) != 0 || problem.find('\0') != std::string::npos)
            std::abort();
    }
    const CurveFileReading again = ParseCurveFile(SerialiseCurveFile(reading.curves), "f");
    if (!again.problems.empty() || again.curves.size() != reading.curves.size())
        std::abort();
    for (std::size_t i = 0; i < again.curves.size(); ++i) {
        if (!SameCurve(again.curves[i], reading.curves[i]))
            std::abort();
    }
    return 0;
}
