// The curve library's lines and the two reads the window makes of them: the sorted list of
// polar names and the formula of a name. The records themselves live in curvedata.cpp.
#include "curves/curvelibrary.h"

#include "curves/curvedata.h"
#include "curves/curveorder.h"

#include <cctype>

namespace {

constexpr const char* PolarKind = "Polar";

} // namespace

const std::vector<std::string>& CurveLibraryLines()
{
    // The static is built on the first call and shared after that. Each record becomes three lines
    // in a row, so record n's name is at index 3(n - 1), its kind one line later and its formula
    // two lines later.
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
    // Walks the lines one record at a time; the i + 2 bound keeps each read of lines[i + 1] within
    // the vector.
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
    // Scans every record on each call, without stopping at the first match.
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        if (lines[i] == name)
            formula = lines[i + 2];
    }
    return formula;
}

std::string CurvePictureName(const std::string& name)
{
    std::string file;
    bool dash = false;
    // A dash is only written just before a kept piece and only when file is not empty. Leading
    // separators are dropped, and a trailing run leaves dash set with nothing after it. For
    // example, " Kreis 4!" becomes "Kreis-4".
    const auto append = [&](const char* text) {
        if (dash && !file.empty())
            file += '-';
        dash = false;
        file += text;
    };
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        const char plain[2] = {ch, '\0'};
        switch (byte) {
        case 0xC4:
            append("Ae");
            break;
        case 0xD6:
            append("Oe");
            break;
        case 0xDC:
            append("Ue");
            break;
        case 0xE4:
            append("ae");
            break;
        case 0xF6:
            append("oe");
            break;
        case 0xFC:
            append("ue");
            break;
        case 0xDF:
            append("ss");
            break;
        default:
            // The byte < 0x80 test keeps isalnum to ASCII, so the locale has no say. Any other
            // byte at or above 0x80, such as an accented letter not handled above, counts as a
            // separator.
            if (byte < 0x80 && std::isalnum(byte))
                append(plain);
            else
                dash = true;
        }
    }
    // Nothing is left when the name holds no ASCII letter or digit and none of the seven special
    // bytes, for example "!!!".
    return file.empty() ? "Kurve" : file;
}
