// The curve library: record placement and texts, the order of the polar names, the formula
// look-up by exact name, and the curves command of rosettarium-cli.
#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The library holds three lines for each record (name, kind, formula), so 615 lines make 205
// records, the last of which appears in RecordRows below.
constexpr std::size_t LineCount = 615;
// Only records whose kind line reads "Polar" are counted here, and SortedPolarCurveNames must
// return exactly that many.
constexpr std::size_t PolarCount = 83;

struct RecordRow {
    const char* behaviour;
    std::size_t record; // counted from 1
    const char* name;   // Windows-1252
    const char* kind;
    const char* formula;
};

// Rows cover the exact texts that must survive loading: trailing blanks, Windows-1252 umlaut bytes
// and an unbalanced bracket. Parametric records have empty kind and formula lines.
const RecordRow RecordRows[] = {
    {"first record is parametric", 1, "Lissajousche Kurve", "", ""},
    {"window start curve", 23, "Archimedische Spirale", "Polar", "W"},
    {"formula with Q", 138, "Folium", "Polar", "-P*COS(W)+4*Q*COS(W)*SIN(W)^2"},
    {"name ending in a blank", 158, "SiCi-Spirale (0 < K) ", "", ""},
    {"formula ending in a blank", 178, "Quadratrix", "Polar", "2*P*W/(P*SIN(W)) "},
    {"umlaut in the name", 181, "\xC4hrenkurve", "Polar", "1/COS(2*W)"},
    {"unbalanced bracket kept", 185, "Kurve von Samothrace", "Polar", "TAN(W)/(1+2*COS(2*W)"},
    {"last record", 205, "Bl\xFCte 3", "Polar", "4*SIN(10*W+P)"},
};

TEST(CurveLibrary, RecordsSitAtTheirNumbers)
{
    const std::vector<std::string>& lines = CurveLibraryLines();
    // Asserting the size first keeps the indexing below inside the vector if the library shrinks.
    ASSERT_EQ(lines.size(), LineCount);
    for (const RecordRow& row : RecordRows) {
        SCOPED_TRACE(row.behaviour);
        const std::size_t first = 3 * (row.record - 1);
        EXPECT_EQ(lines[first], row.name);
        EXPECT_EQ(lines[first + 1], row.kind);
        EXPECT_EQ(lines[first + 2], row.formula);
    }
}

TEST(CurveLibrary, NamesAreUnique)
{
    const std::vector<std::string>& lines = CurveLibraryLines();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size(); i += 3)
        names.push_back(lines[i]);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// Pairs that byte order or a careless collation would put the other way round.
struct OrderRow {
    const char* behaviour;
    const char* before;
    const char* after;
};

// Each pair is checked only for relative order in the sorted list, not for adjacency.
const OrderRow OrderRows[] = {
    {"umlaut sorts with its base letter", "\xC4hrenkurve", "Archimedische Spirale"},
    {"bracket before plus", "Archimedische Spirale (parameterh.)", "Archimedische Spirale + Sinus"},
    {"digit before letter", "Kreis 4", "Kreis in Polarkoordinaten"},
    {"case ignored", "Verallgemeinerte Archimedische Spirale", "verallgemeinerte Bohnen-Kurve"},
    {"a-umlaut equals a", "Vierblattkurve 3", "Vierbl\xE4ttriges Kleeblatt"},
    {"u-umlaut equals u", "Freethsche Nierenkurve", "F\xFCnfbl\xE4ttriges Kleeblatt mit Parameter"},
};

TEST(CurveLibrary, PolarNamesInGermanOrder)
{
    const std::vector<std::string> names = SortedPolarCurveNames();
    ASSERT_EQ(names.size(), PolarCount);
    // The first and last entries fix both ends of the German order: the umlaut name sorts as A and
    // comes first.
    EXPECT_EQ(names.front(), "\xC4hrenkurve");
    EXPECT_EQ(names.back(), "Vierbl\xE4ttriges Kleeblatt");
    for (const OrderRow& row : OrderRows) {
        SCOPED_TRACE(row.behaviour);
        const auto before = std::find(names.begin(), names.end(), row.before);
        const auto after = std::find(names.begin(), names.end(), row.after);
        // A missing name stops that row before end iterators could be compared as positions.
        ASSERT_NE(before, names.end());
        ASSERT_NE(after, names.end());
        // Comparing the two iterators compares the names' positions in the sorted list.
        EXPECT_LT(before, after);
    }
}

TEST(CurveLibrary, OnlyPolarRecordsAreListed)
{
    const std::vector<std::string> names = SortedPolarCurveNames();
    for (const char* parametric : {"Kreis", "Lissajousche Kurve", "SiCi-Spirale (0 < K) "})
        EXPECT_EQ(std::find(names.begin(), names.end(), parametric), names.end()) << parametric;
}

struct FormulaRow {
    const char* behaviour;
    const char* name;
    std::optional<std::string> formula;
};

// std::nullopt means the name was not found. An empty string means the record exists but carries
// no formula, as for the parametric "Kreis".
const FormulaRow FormulaRows[] = {
    {"polar curve", "Kleeblatt", "2*SIN(2*W)"},
    {"trailing blank kept", "Quadratrix", "2*P*W/(P*SIN(W)) "},
    {"parametric record carries no formula", "Kreis", ""},
    {"comparison is case-sensitive", "kleeblatt", std::nullopt},
    {"trailing blank of a name matters", "SiCi-Spirale (0 < K)", std::nullopt},
    {"empty name", "", std::nullopt},
};

TEST(CurveLibrary, FormulaByExactName)
{
    for (const FormulaRow& row : FormulaRows) {
        SCOPED_TRACE(row.behaviour);
        EXPECT_EQ(CurveFormula(row.name), row.formula);
    }
}

struct PictureNameRow {
    const char* behaviour;
    const char* name; // Windows-1252
    const char* file;
};

// Each expected file name uses only ASCII letters, digits and dashes. A name reduced to nothing
// falls back to "Kurve".
const PictureNameRow PictureNameRows[] = {
    {"blanks become dashes", "Kreis in Polarkoordinaten", "Kreis-in-Polarkoordinaten"},
    {"umlauts spelt out", "\xC4hrenkurve", "Aehrenkurve"},
    {"sharp s spelt out", "Gro\xDF", "Gross"},
    {"a run of signs is one dash, none at the end", "Archimedische Spirale + Sinus (parameterh.)",
     "Archimedische-Spirale-Sinus-parameterh"},
    {"slash and dots gone", "../a/b", "a-b"},
    {"nothing left", "()", "Kurve"},
};

TEST(CurveLibrary, PictureNamesAreSafeFileNames)
{
    for (const PictureNameRow& row : PictureNameRows) {
        SCOPED_TRACE(row.behaviour);
        EXPECT_EQ(CurvePictureName(row.name), row.file);
    }
}

TEST(CurvesCommand, ListsTheNamesInUtf8OneALine)
{
    QProcess cli;
    cli.start(ROSETTARIUM_CLI, {"curves"});
    // waitForFinished uses Qt's default timeout of 30 seconds here.
    ASSERT_TRUE(cli.waitForFinished());
    EXPECT_EQ(cli.exitCode(), 0);

    QStringList expected;
    // The expected output is built from the same sorted list, converted from Windows-1252 to
    // UTF-8. It has one name per line and a final newline.
    for (const std::string& name : SortedPolarCurveNames())
        expected << QString::fromStdString(Cp1252ToUtf8(name));
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput()), expected.join('\n') + '\n');
}

TEST(CurvesCommand, RefusesArguments)
{
    QProcess cli;
    cli.start(ROSETTARIUM_CLI, {"curves", "extra"});
    ASSERT_TRUE(cli.waitForFinished());
    // Any argument after "curves" is rejected with exit code 2.
    EXPECT_EQ(cli.exitCode(), 2);
}

} // namespace
