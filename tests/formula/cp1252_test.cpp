/*
 * Converts texts between UTF-8 and Windows-1252 in both directions, and maps unmappable or
 * malformed UTF-8 to "?".
 */
#include "cp1252/cp1252.h"

#include <gtest/gtest.h>

// One pair of the same text in both encodings, as byte strings.
struct Cp1252Case {
    const char* utf8;
    const char* cp1252;
};

TEST(Cp1252, ConvertsBothWays)
{
    const Cp1252Case cases[] = {
        {"SIN(W)", "SIN(W)"},     {"\xC3\x84hrenkurve", "\xC4hrenkurve"}, // Ä
        {"2\xC2\xB7X", "2\xB7X"},                                         // middle dot
        {"\xC3\x89", "\xC9"},                                             // É
        {"\xE2\x82\xAC", "\x80"},                                         // euro sign
        {"\xC5\xB8", "\x9F"},                                             // Ÿ
    };
    // Each pair is checked in both directions, so each mapping must be one to one.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, UnmappableAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1252("\xCE\x94"), "?");           // Greek Delta
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80X"), "?X"); // emoji
    // A stray byte and a lead byte with no continuation each become one "?".
    EXPECT_EQ(Utf8ToCp1252("\xFF\xC3"), "??");          // stray and truncated bytes
}
