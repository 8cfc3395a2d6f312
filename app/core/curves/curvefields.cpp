#include "curves/curvefields.h"

#include "cp1252/cp1252.h"

namespace {

template <typename Convert>
CurveFields Converted(const CurveFields& fields, Convert convert)
{
    CurveFields converted = fields;
    for (std::string* text : {&converted.formula, &converted.lower, &converted.upper, &converted.param})
        *text = convert(*text);
    return converted;
}

} // namespace

CurveFields Cp1252Fields(const CurveFields& utf8)
{
    return Converted(utf8, Utf8ToCp1252);
}

CurveFields Utf8Fields(const CurveFields& cp1252)
{
    return Converted(cp1252, Cp1252ToUtf8);
}
