/*
 * Converts a curve's field texts between UTF-8 and Windows-1252 and upper-cases field text one
 * character at a time with ICU's simple mapping. UpperCp1252 decodes each UTF-8 character,
 * upper-cases it through FieldUpperCase, encodes it again, and only then converts the whole text.
 * Cp1252Fields and Utf8Fields share Converted, which copies the fields and converts the four
 * texts.
 */
#include "curves/curvefields.h"

#include "cp1252/cp1252.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

template <typename Convert>
CurveFields Converted(const CurveFields& fields, Convert convert)
{
    CurveFields converted = fields;
    // stepWidth is not in this list, so the copy keeps it as it was.
    for (std::string* text : {&converted.formula, &converted.lower, &converted.upper, &converted.param})
        *text = convert(*text);
    return converted;
}

} // namespace

char32_t FieldUpperCase(char32_t character)
{
    return char32_t(u_toupper(UChar32(character)));
}

std::string UpperCp1252(const std::string& utf8)
{
    std::string upper;
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            upper.append(utf8, start, i - start);
            continue;
        }
        // encoded holds U8_MAX_LENGTH bytes, enough for the longest UTF-8 character, so appending
        // one code point cannot run past it.
        uint8_t encoded[U8_MAX_LENGTH];
        int32_t size = 0;
        U8_APPEND_UNSAFE(encoded, size, UChar32(FieldUpperCase(char32_t(c))));
        upper.append(reinterpret_cast<const char*>(encoded), size);
    }
    return Utf8ToCp1252(upper);
}

CurveFields Cp1252Fields(const CurveFields& utf8)
{
    return Converted(utf8, Utf8ToCp1252);
}

CurveFields Utf8Fields(const CurveFields& cp1252)
{
    return Converted(cp1252, Cp1252ToUtf8);
}
