// The curve library's lines and the two reads the window makes of them: the sorted list of
// polar names and the formula of a name. The records themselves live in curvedata.cpp.
#include "curvelibrary.h"

#include "curvedata.h"
#include "cp1252.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>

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
    // German linguistic order, case-insensitive: "Ährenkurve" sorts with the A's, not after Z.
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto before = [&collator](const std::string& a, const std::string& b) {
        return collator.compare(QString::fromStdString(Cp1252ToUtf8(a)),
                                QString::fromStdString(Cp1252ToUtf8(b))) < 0;
    };

    const std::vector<std::string>& lines = CurveLibraryLines();
    std::vector<std::string> names;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        if (lines[i + 1] == PolarKind)
            names.insert(std::upper_bound(names.begin(), names.end(), lines[i], before), lines[i]);
    }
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
