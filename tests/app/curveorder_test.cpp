// The German curve-name order without Qt: the whole library list against the window's table,
// single comparisons that byte order or a case-sensitive collation would get wrong, and the
// stability that keeps names differing only in case in their given order.
#include "../shared/curve_order.h"

#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "curves/curveorder.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(CurveOrder, LibraryListMatchesTheWindowTable)
{
    std::vector<std::string> expected;
    for (const char* name : CurveOrder)
        expected.push_back(Utf8ToCp1252(name));
    EXPECT_EQ(SortedPolarCurveNames(), expected);
}

struct BeforeRow {
    const char* behaviour;
    const char* a; // Windows-1252
    const char* b;
    bool before;
};

const BeforeRow BeforeRows[] = {
    {"o-umlaut with o, before p", "\xD6l", "Pol", true},
    {"sharp s with ss, before st", "Ma\xDF", "Mast", true},
    {"lower case ignored", "abc", "ABD", true},
    {"case alone is no order", "kreis", "Kreis", false},
    {"case alone is no order, reversed", "Kreis", "kreis", false},
    {"accent after its base letter", "Blute", "Bl\xFCte", true},
    {"blank before digit", "Kreis 4", "Kreis4", true},
    {"digits one by one", "Spirale 10", "Spirale 9", true},
    {"dotless and dotted i as in German", "Ikon", "ikon", false},
    {"empty name first", "", "A", true},
};

TEST(CurveOrder, PairsInGermanOrder)
{
    for (const BeforeRow& row : BeforeRows) {
        SCOPED_TRACE(row.behaviour);
        EXPECT_EQ(CurveNameBefore(row.a, row.b), row.before);
    }
}

TEST(CurveOrder, NamesEqualButForCaseKeepTheirOrder)
{
    std::vector<std::string> names = {"b", "KREIS", "a", "kreis", "Kreis"};
    SortCurveNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "KREIS", "kreis", "Kreis"}));
}

} // namespace
