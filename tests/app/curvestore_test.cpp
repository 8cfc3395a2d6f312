// The own curves' store: the file format, damaged files left untouched, the name rules, import
// merging, setting a damaged file aside, and changes from several writers at once.
#include "curves/curvestore.h"

#include "cp1252/cp1252.h"
#include "files/datafolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so bytes compare exactly with no newline translation; a
// file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Replaces the file's contents with exactly these bytes; the temporary stream closes at the end of
// the statement, so the bytes are on disk before the next line reads the file.
void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Builds an own curve from a UTF-8 name. Only the name is converted to Windows-1252; the formula
// is kept byte for byte as given, and the other fields keep the values OwnCurve starts them with.
OwnCurve Curve(const std::string& name, const std::string& formula = "SIN(3*W)")
{
    OwnCurve curve;
    curve.name = Utf8ToCp1252(name);
    curve.formula = formula;
    return curve;
}

// Turns names back into UTF-8 so expected lists can be written as ordinary literals; the order
// follows the curves as read.
std::vector<std::string> Names(const std::vector<OwnCurve>& curves)
{
    std::vector<std::string> names;
    for (const OwnCurve& curve : curves)
        names.push_back(Cp1252ToUtf8(curve.name));
    return names;
}

// Wraps record text, already joined with ", ", in the top-level object of a version 1 curve file,
// so a case only spells out its records; File("") gives a file with an empty list.
std::string File(const std::string& records)
{
    return "{\"format\": \"rosettarium-curves\", \"version\": 1, \"curves\": [" + records + "]}";
}

// Gives each test its own folder under the system temporary folder. The curve file sits in "data",
// which does not exist at first, so only the store's own writes or an explicit create_directories
// make it.
class CurveStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern
        // must be a writable buffer.
        std::string pattern = (fs::temp_directory_path() / "curvestore-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = folder / "data" / "curves.json";
    }
    // Removes everything the test left, including lock, aside and temporary files and any links.
    void TearDown() override { fs::remove_all(folder); }

    // Each call builds a new store object on the same path, so a test can use two of them to show
    // that one reads from the file what the other wrote.
    CurveStore Store() const { return CurveStore(path.string()); }

    fs::path folder;
    fs::path path;
};

// Every field must survive serialise and parse, and the name must appear in the file as plain
// UTF-8 rather than escapes; the step is compared exactly, so its text must read back to the same
// double.
TEST_F(CurveStoreTest, FileRoundTripsEveryFieldAsReadableUtf8)
{
    OwnCurve curve = Curve("Blüte mit Stiel", "P*SIN(W)·2");
    curve.lower = "-90";
    curve.upper = "2*180";
    curve.param = "P+1";
    curve.stepWidth = -0.05;
    const std::string bytes = SerialiseCurveFile({curve});
    EXPECT_NE(bytes.find("\"name\": \"Blüte mit Stiel\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"version\": 1"), std::string::npos);
    // The second argument labels the reading; each problem starts with it, as the "x: " prefix in
    // later expectations shows.
    const CurveFileReading reading = ParseCurveFile(bytes, "x");
    ASSERT_TRUE(reading.problems.empty());
    ASSERT_EQ(reading.curves.size(), 1u);
    const OwnCurve& read = reading.curves[0];
    EXPECT_EQ(read.name, curve.name);
    EXPECT_EQ(read.formula, curve.formula);
    EXPECT_EQ(read.lower, "-90");
    EXPECT_EQ(read.upper, "2*180");
    EXPECT_EQ(read.param, "P+1");
    EXPECT_EQ(read.stepWidth, -0.05);
}

// A record with only name and formula is no problem; the missing range, parameter and step take 0,
// 360, 1 and 0.02.
TEST_F(CurveStoreTest, OptionalFieldsTakeTheWindowsStartValues)
{
    const CurveFileReading reading = ParseCurveFile(File(R"({"name": "A", "formula": "W"})"), "x");
    ASSERT_EQ(reading.curves.size(), 1u);
    EXPECT_EQ(reading.curves[0].lower, "0");
    EXPECT_EQ(reading.curves[0].upper, "360");
    EXPECT_EQ(reading.curves[0].param, "1");
    EXPECT_EQ(reading.curves[0].stepWidth, 0.02);
}

// Each case writes one damaged file and expects exactly one problem that names the file and holds
// the given text. A fault in the file as a whole, including bad JSON and bad UTF-8, leaves nothing
// readable. A fault in one record loses only that record, so the good record "Gut" still loads.
TEST_F(CurveStoreTest, DamagedFilesAreNamedLoadWhatIsReadableAndAreNeverWritten)
{
    const std::string good = R"({"name": "Gut", "formula": "W"})";
    // Long enough that quoting it whole would pass the 400-byte limit on messages checked below.
    const std::string longName(10000, 'N');
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
        std::size_t readable;
    } cases[] = {
        {"empty", "", "die Datei ist leer", 0},
        {"truncated", File(good).substr(0, 60), "kein gültiges JSON", 0},
        {"garbage", "\x01\x02garbage", "Zeile 1, Spalte 1: kein gültiges JSON", 0},
        {"syntax error on line 3", "{\n\"format\": \"rosettarium-curves\",\n\"version\" 1}", "Zeile 3, Spalte 11", 0},
        {"10 MB of garbage", std::string(10 << 20, 'x'), "kein gültiges JSON", 0},
        {"deep nesting", std::string(100000, '['), "verschachtelt", 0},
        {"not a curve file", R"({"curves": []})", "keine Kurvendatei", 0},
        {"no version", R"({"format": "rosettarium-curves", "curves": []})", "ohne Formatversion", 0},
        {"unknown version", R"({"format": "rosettarium-curves", "version": 2, "curves": []})",
         "unbekannte Formatversion 2", 0},
        {"curves not a list", R"({"format": "rosettarium-curves", "version": 1, "curves": {}})", "keine Liste", 0},
        {"record without a name", File(good + R"(, {"formula": "W"})"), "Datensatz 2: ohne Namen", 1},
        {"record without a formula", File(good + R"(, {"name": "B"})"), "Datensatz 2 („B“): ohne Formel", 1},
        {"record not an object", File(good + ", 5"), "Datensatz 2: kein Objekt", 1},
        {"duplicate names", File(good + ", " + good), "Datensatz 2 („Gut“): der Name kommt schon", 1},
        {"name of 10000 characters", File(good + R"(, {"name": ")" + longName + R"(", "formula": "W"})"),
         "länger als 200 Zeichen (10000)", 1},
        {"text beyond Windows-1252", File(good + R"(, {"name": "Pi", "formula": "π*W"})"),
         "\"formula\" enthält Zeichen außerhalb von Windows-1252", 1},
        {"control character", File(good + R"(, {"name": "Tab\there", "formula": "W"})"), "Steuerzeichen", 1},
        {"step not a number", File(good + R"(, {"name": "B", "formula": "W", "step": "0.1"})"),
         "\"step\" ist keine Zahl", 1},
        {"step out of range", File(good + R"(, {"name": "B", "formula": "W", "step": 0.3})"), "Schrittweite", 1},
        {"library name", File(good + R"(, {"name": "Kleeblatt", "formula": "W"})"), "Name einer Kurve der Bibliothek",
         1},
        // Numbers beyond a double, which the JSON library refuses by throwing.
        {"step too large", File(good + R"(, {"name": "B", "formula": "W", "step": 1e400})"),
         "Datensatz 2 („B“): \"step\" ist zu groß (1e400)", 1},
        {"negative step too large", File(R"({"name": "B", "formula": "W", "step": -1.5E+999}, )" + good),
         "Datensatz 1 („B“): \"step\" ist zu groß (-1.5E+999)", 1},
        {"version too large", R"({"format": "rosettarium-curves", "version": 1e999, "curves": []})",
         "unbekannte Formatversion 1e999 (gelesen wird Version 1)", 0},
        {"name a number too large", File(good + R"(, {"name": 1e400, "formula": "W"})"),
         "Datensatz 2: \"name\" ist kein Text", 1},
        {"range an integer of 400 digits",
         File(good + R"(, {"name": "B", "formula": "W", "to": 1)" + std::string(400, '0') + "}"),
         "Datensatz 2 („B“): \"to\" ist kein Text", 1},
        {"record a number too large", File(good + ", 1e400"), "Datensatz 2: kein Objekt", 1},
        {"curves a number too large", R"({"format": "rosettarium-curves", "version": 1, "curves": 1e400})",
         "keine Liste", 0},
        {"syntax error after a number too large",
         File(good + R"(, {"name": "B", "formula": "W", "step": 1e400},)" + "\n x"),
         "Zeile 2, Spalte 2: kein gültiges JSON", 0},
        {"many numbers too large in one record",
         File(good + ", [" +
              [] {
                  // Builds an array of 21 numbers beyond a double as one record; it must still
                  // give a single problem for that record.
                  std::string many = "1e400";
                  for (int i = 0; i < 20; ++i)
                      many += ", 2e400";
                  return many;
              }() +
              "]"),
         "Datensatz 2: kein Objekt", 1},
        {"version a long text", R"({"format": "rosettarium-curves", "version": ")" + longName + R"(", "curves": []})",
         "unbekannte Formatversion \"NNNN", 0},
        {"bad UTF-8 in a text", File(good + R"(, {"name": "B\xff", "formula": "W"})"), "kein gültiges JSON", 0},
    };
    // All cases share one path: each overwrites the file, reads it through a new store, then tries
    // an add and a remove.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the folder before the first direct write; on later rounds the call does nothing.
        fs::create_directories(path.parent_path());
        WriteBytes(path, c.bytes);
        CurveStore store = Store();
        const CurveFileReading reading = store.Read();
        ASSERT_EQ(reading.problems.size(), 1u);
        EXPECT_NE(reading.problems[0].find(c.problem), std::string::npos) << reading.problems[0];
        // rfind from position 0 matches only at the start, so the message must begin with the
        // file's path.
        EXPECT_EQ(reading.problems[0].rfind(path.string(), 0), 0u) << "names the file";
        EXPECT_LT(reading.problems[0].size(), 400u) << "a long name is shortened";
        EXPECT_EQ(reading.curves.size(), c.readable);

        // With the file damaged, a change is refused and the refusal repeats the problem.
        const StoreResult result = store.Add(Curve("Neu"));
        EXPECT_EQ(result.status, StoreResult::Refused);
        EXPECT_NE(result.message.find(c.problem), std::string::npos);
        // Even the readable record cannot be removed while another part of the file is damaged.
        EXPECT_EQ(store.Remove("Gut").status, StoreResult::Refused);
        // No refused change may touch the file: its bytes must still be exactly the damaged ones.
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

// Members the reader does not use are skipped even when their number is beyond a double, and a
// number too small for a double reads as zero. A step of zero passes the range check that refuses
// 0.3 above.
TEST_F(CurveStoreTest, ANumberTooLargeInAnIgnoredMemberIsIgnoredWithIt)
{
    const CurveFileReading reading = ParseCurveFile(
        File(R"({"name": "A", "formula": "W", "colour": 1e400}, {"name": "B", "formula": "W", "step": 1e-400})"), "x");
    EXPECT_TRUE(reading.problems.empty());
    ASSERT_EQ(Names(reading.curves), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(reading.curves[1].stepWidth, 0.0) << "a number too small is zero";
}

// One store holding the own curve "Eigene", so the own-name case has something to collide with.
// The rules: at most 200 characters, library names refused only in their exact case, an own name
// reported with a status of its own, C0 and C1 controls refused and written out escaped in the
// message, "all" refused only in lower case, names of blanks alone or with a blank at either end
// refused, the no-break space included, and an empty formula refused.
TEST_F(CurveStoreTest, NameRules)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("Eigene")).Ok());
    const struct {
        const char* name;
        OwnCurve curve;
        StoreResult::Status status;
        const char* message;
    } cases[] = {
        {"empty name", Curve(""), StoreResult::Refused, "Der Name ist leer."},
        {"201 characters", Curve(std::string(201, 'a')), StoreResult::Refused, "länger als 200 Zeichen (201)"},
        {"200 characters", Curve(std::string(200, 'a')), StoreResult::Done, ""},
        {"library name", Curve("Kleeblatt"), StoreResult::Refused,
         "„Kleeblatt“ ist der Name einer Kurve der Bibliothek."},
        {"parametric library name", Curve("Kreis"), StoreResult::Refused,
         "„Kreis“ ist der Name einer Kurve der Bibliothek."},
        {"own name", Curve("Eigene"), StoreResult::OwnNameTaken, "Eine eigene Kurve „Eigene“ gibt es schon."},
        {"library name in another case", Curve("kleeblatt"), StoreResult::Done, ""},
        {"control character", Curve("Zeile\neins"), StoreResult::Refused, "Steuerzeichen"},
        {"escape character", Curve("Rot\x1b[31m"), StoreResult::Refused, "„Rot\\x1B[31m“ enthält Steuerzeichen"},
        {"C1 control U+0081", Curve("A\u0081B"), StoreResult::Refused, "„A\\u0081B“ enthält Steuerzeichen"},
        {"C1 control U+009D", Curve("\u009D"), StoreResult::Refused, "Steuerzeichen"},
        {"the command line's word for every curve", Curve("all"), StoreResult::Refused,
         "„all“ steht auf der Kommandozeile für alle Kurven der Bibliothek."},
        {"all in another case", Curve("All"), StoreResult::Done, ""},
        {"a blank", Curve(" "), StoreResult::Refused, "Der Name besteht nur aus Leerzeichen."},
        {"blanks", Curve("   "), StoreResult::Refused, "Der Name besteht nur aus Leerzeichen."},
        {"a no-break space", Curve("\u00A0"), StoreResult::Refused, "Der Name besteht nur aus Leerzeichen."},
        {"all after a blank", Curve(" all"), StoreResult::Refused,
         "Der Name „ all“ beginnt oder endet mit einem Leerzeichen."},
        {"all before a blank", Curve("all "), StoreResult::Refused,
         "Der Name „all “ beginnt oder endet mit einem Leerzeichen."},
        {"an own name padded", Curve(" Eigene "), StoreResult::Refused, "beginnt oder endet mit einem Leerzeichen"},
        {"a no-break space at the end", Curve("Rose\u00A0"), StoreResult::Refused,
         "beginnt oder endet mit einem Leerzeichen"},
        {"blanks inside", Curve("Rose in Rot"), StoreResult::Done, ""},
        {"empty formula", Curve("Leer", ""), StoreResult::Refused, "Die Formel ist leer."},
    };
    // The cases run in order against the same store, so every accepted name stays and is checked
    // below in the order it was added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreResult result = store.Add(c.curve);
        EXPECT_EQ(result.status, c.status) << result.message;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    // Only the names whose status is Done follow "Eigene"; refused names and the own-name
    // collision changed nothing.
    EXPECT_EQ(Names(store.Read().curves),
              (std::vector<std::string>{"Eigene", std::string(200, 'a'), "kleeblatt", "All", "Rose in Rot"}));
    // A rename keeps to the same rules.
    const StoreResult renamed = store.Rename(Utf8ToCp1252("Eigene"), " all");
    EXPECT_EQ(renamed.status, StoreResult::Refused);
    EXPECT_NE(renamed.message.find("beginnt oder endet mit einem Leerzeichen"), std::string::npos) << renamed.message;
}

// However many numbers beyond a double a file holds, each loses its own record only.
TEST_F(CurveStoreTest, EveryNumberTooLargeLosesOnlyItsRecord)
{
    // damaged counts records whose step is beyond a double, readable counts sound ones, problems
    // the messages expected. The first 20 damaged records are named one by one and the rest are
    // summed in one message, so 1000 damaged give 20 + 1 = 21.
    const struct {
        const char* name;
        int damaged;
        int readable;
        std::size_t problems;
    } cases[] = {
        {"one", 1, 2, 1},
        {"seventeen", 17, 5, 17},
        {"twenty, each named", 20, 3, 20},
        {"a thousand, the rest counted", 1000, 4, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string records;
        std::vector<std::string> good;
        // Builds records K0, K1, … as one text, keeping the names of the sound ones in order as
        // the expected result.
        for (int i = 0; i < c.damaged + c.readable; ++i) {
            const std::string name = "K" + std::to_string(i);
            // The good records are spread among the damaged ones.
            const bool damaged = i * c.readable % (c.damaged + c.readable) >= c.readable;
            if (!damaged)
                good.push_back(name);
            // Odd damaged indexes get 1e400 and even ones -7E+999, so both signs and both
            // spellings of the exponent appear.
            records += (i > 0 ? ", " : "") + std::string(R"({"name": ")") + name + R"(", "formula": "W")" +
                       (damaged ? (i % 2 ? R"(, "step": 1e400})" : R"(, "step": -7E+999})") : "}");
        }
        const CurveFileReading reading = ParseCurveFile(File(records), "x");
        // The sound records must load in file order, with none of the damaged ones among them.
        EXPECT_EQ(Names(reading.curves), good);
        ASSERT_EQ(reading.problems.size(), c.problems);
        EXPECT_NE(reading.problems[0].find("\"step\" ist zu groß ("), std::string::npos) << reading.problems[0];
        if (c.damaged == 1000) {
            // 1000 damaged records less the 20 named ones leave 980 for the closing count.
            EXPECT_EQ(reading.problems.back(), "x: und 980 weitere beschädigte Datensätze");
        }
    }
}

// A number of millions of digits is named by its beginning and its count of digits.
TEST_F(CurveStoreTest, ALongNumberIsCutInTheMessage)
{
    // Appends ten digits at a time until the size reaches 2 000 000; that is a multiple of ten, so
    // the text holds exactly 2 000 000 digits beginning 1234567890.
    const std::string digits = [] {
        std::string text;
        while (text.size() < 2000000)
            text += "1234567890";
        return text;
    }();
    // A long number is shown by its first 12 characters, an ellipsis and its digit count grouped
    // by spaces. The negative one keeps its sign among those 12, so 11 digits follow, and its
    // count of 2 000 001 takes in the digit after the point but not the sign or the point. A
    // number of 33 digits plus "e999999", 40 characters, is shown whole.
    const struct {
        const char* name;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"a step of 2 million digits", File(R"({"name": "B", "formula": "W", "step": )" + digits + "}"),
         "x: Datensatz 1 („B“): \"step\" ist zu groß (123456789012…(2 000 000 Ziffern))"},
        {"a negative step with a fraction", File(R"({"name": "B", "formula": "W", "step": -)" + digits + ".5}"),
         "x: Datensatz 1 („B“): \"step\" ist zu groß (-12345678901…(2 000 001 Ziffern))"},
        {"a version of 2 million digits",
         R"({"format": "rosettarium-curves", "version": )" + digits + R"(, "curves": []})",
         "x: unbekannte Formatversion 123456789012…(2 000 000 Ziffern) (gelesen wird Version 1)"},
        {"a number of 40 characters is shown whole",
         File(R"({"name": "B", "formula": "W", "step": )" + digits.substr(0, 33) + "e999999}"),
         "x: Datensatz 1 („B“): \"step\" ist zu groß (" + digits.substr(0, 33) + "e999999)"},
    };
    // Each text must give exactly one problem, matched in full, label included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurveFileReading reading = ParseCurveFile(c.bytes, "x");
        ASSERT_EQ(reading.problems.size(), 1u);
        EXPECT_EQ(reading.problems[0], c.problem);
    }
}

TEST(EscapeControls, EveryControlAndBidiMarkIsWrittenOut)
{
    const struct {
        const char* text;
        const char* escaped;
        const char* keepingLines;
    } rows[] = {
        {"Rose", "Rose", "Rose"},
        {"Grüße €☃", "Grüße €☃", "Grüße €☃"},
        {"\x1b[31m", "\\x1B[31m", "\\x1B[31m"},
        {"\x1b]0;Titel\x07", "\\x1B]0;Titel\\x07", "\\x1B]0;Titel\\x07"},
        {"a\x7f", "a\\x7F", "a\\x7F"},
        {"Zeile\neins\tzwei", "Zeile\\x0Aeins\\x09zwei", "Zeile\neins\\x09zwei"},
        {"\u0085\u009b2J", "\\u0085\\u009B2J", "\\u0085\\u009B2J"},
        {"abc\u202Efdp.exe", "abc\\u202Efdp.exe", "abc\\u202Efdp.exe"},
        {"\u202A\u202B\u202C\u202D", "\\u202A\\u202B\\u202C\\u202D", "\\u202A\\u202B\\u202C\\u202D"},
        {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        {"\u200E\u200F\u061C", "\\u200E\\u200F\\u061C", "\\u200E\\u200F\\u061C"},
        {"raw \x9b"
         "31m",
         "raw \\x9B31m", "raw \\x9B31m"},
        {"\xff\xfe", "\\xFF\\xFE", "\\xFF\\xFE"},
        {"\xe2\x80", "\\xE2\\x80", "\\xE2\\x80"},
        {"\xc2\x9b", "\\u009B", "\\u009B"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(EscapeControls(row.text), row.escaped);
        EXPECT_EQ(EscapeControls(row.text, LineBreaks::Kept), row.keepingLines);
        // Escaped output holds only backslashes, letters and hex digits, none of them controls, so
        // a second pass must leave it as the first made it.
        EXPECT_EQ(EscapeControls(EscapeControls(row.text)), row.escaped) << "escaping twice changes nothing more";
    }
}

// Adding under an own name already held succeeds when the second argument is true; the old record
// is replaced, not doubled.
TEST_F(CurveStoreTest, SavingOverAnOwnCurveReplacesItWhenAsked)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("Rose", "SIN(2*W)")).Ok());
    ASSERT_TRUE(store.Add(Curve("Rose", "SIN(5*W)"), true).Ok());
    const std::vector<OwnCurve> curves = store.Read().curves;
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].formula, "SIN(5*W)");
}

// Rename and Remove look only at own curves: a library name is reported as missing or refused, a
// new name meets the adding rules, and a collision with another own curve is reported as taken.
TEST_F(CurveStoreTest, RenameAndRemoveApplyToOwnCurvesOnly)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("A")).Ok());
    ASSERT_TRUE(store.Add(Curve("B")).Ok());
    EXPECT_EQ(store.Rename("Kleeblatt", "C").message, "Eine eigene Kurve „Kleeblatt“ gibt es nicht.");
    EXPECT_EQ(store.Rename("A", "B").message, "Eine eigene Kurve „B“ gibt es schon.");
    EXPECT_EQ(store.Rename("A", "Lemniskate").status, StoreResult::Refused);
    EXPECT_EQ(store.Rename("A", "").message, "Der Name ist leer.");
    EXPECT_TRUE(store.Rename("A", "C").Ok());
    EXPECT_EQ(store.Remove("Kleeblatt").status, StoreResult::Refused);
    EXPECT_TRUE(store.Remove("B").Ok());
    EXPECT_EQ(Names(store.Read().curves), std::vector<std::string>{"C"});
}

// Import keeps a free name and otherwise appends " (n)" with the next free n. "A" collides with
// the held curve and becomes "A (2)", the library name "Kleeblatt" becomes "Kleeblatt (2)", and
// "Neu" and the 200-character name are free: 4 imported, 2 renamed.
TEST_F(CurveStoreTest, ImportMergesWithNumberedNamesAndCounts)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("A")).Ok());
    const fs::path incoming = folder / "incoming.json";
    const std::string full(200, 'L');
    WriteBytes(incoming, SerialiseCurveFile({Curve("A", "W"), Curve("Kleeblatt"), Curve("Neu"), Curve(full)}));

    EXPECT_EQ(store.Import(incoming.string()).message, "4 Kurven importiert, davon 2 umbenannt.");
    EXPECT_EQ(Names(store.Read().curves), (std::vector<std::string>{"A", "A (2)", "Kleeblatt (2)", "Neu", full}));
    // "A" with yet another formula goes on to "A (3)"; the 200-character name has no room for a
    // suffix, so it is cut to 196 characters before " (2)", giving 196 + 4 = 200.
    WriteBytes(incoming, SerialiseCurveFile({Curve("A", "2*W"), Curve(full, "3*W")}));
    EXPECT_EQ(store.Import(incoming.string()).message, "2 Kurven importiert, davon 2 umbenannt.");
    EXPECT_EQ(Names(store.Read().curves), (std::vector<std::string>{"A", "A (2)", "Kleeblatt (2)", "Neu", full, "A (3)",
                                                                    full.substr(0, 196) + " (2)"}));
}

// Identical: the same fields under the curve's name or under a name an earlier import gave it.
TEST_F(CurveStoreTest, ImportingTheSameCurvesAgainSkipsThemAndSaysSo)
{
    // Each case is one import into the same store. A is added and Kleeblatt becomes "Kleeblatt
    // (2)"; the same two again are skipped; A is skipped and B added; A with formula W differs and
    // becomes "A (2)"; the same again matches "A (2)" and is skipped; B with W becomes "B (2)".
    struct Case {
        std::vector<OwnCurve> incoming;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{Curve("A"), Curve("Kleeblatt")}, "2 Kurven importiert, davon 1 umbenannt."},
        {{Curve("A"), Curve("Kleeblatt")},
         "Keine Kurve importiert. 2 Kurven waren schon vorhanden und wurden übersprungen."},
        {{Curve("A"), Curve("B")}, "1 Kurve importiert. 1 Kurve war schon vorhanden und wurde übersprungen."},
        {{Curve("A", "W")}, "1 Kurve importiert, davon 1 umbenannt."},
        {{Curve("A", "W")}, "Keine Kurve importiert. 1 Kurve war schon vorhanden und wurde übersprungen."},
        {{Curve("B", "W")}, "1 Kurve importiert, davon 1 umbenannt."},
    };
    CurveStore store = Store();
    const fs::path incoming = folder / "incoming.json";
    for (const Case& c : cases) {
        WriteBytes(incoming, SerialiseCurveFile(c.incoming));
        EXPECT_EQ(store.Import(incoming.string()).message, c.message);
    }
    EXPECT_EQ(Names(store.Read().curves), (std::vector<std::string>{"A", "Kleeblatt (2)", "B", "A (2)", "B (2)"}));
}

// Numbered names in long series, cut names crossing from " (9)" to " (10)", series shared by names
// that only share their cut, and curves held under numbered names with gaps. A file names each
// curve once, so a series grows over several imports.
TEST_F(CurveStoreTest, ImportNumbersLongAndSharedSeries)
{
    // x fills the 200-character limit, so its numbered names are cut: to 196 characters for " (2)"
    // to " (9)" and to 195 from " (10)" on.
    const std::string x(200, 'x');
    const std::string y = x.substr(0, 196) + "yyyy";  // shares x's numbered names from " (2)"
    const std::string z = x.substr(0, 195) + "zzzzz"; // shares x's numbered names from " (10)"
    const std::string added = "1 Kurve importiert.";
    const std::string renamed = "1 Kurve importiert, davon 1 umbenannt.";
    const std::string skipped = "Keine Kurve importiert. 1 Kurve war schon vorhanden und wurde übersprungen.";
    struct Import {
        OwnCurve curve;
        std::string message;
    };
    std::vector<Import> series;
    // Eleven imports of x, each with a formula of its own: the first is added under x, the other
    // ten become " (2)" to " (11)".
    for (int i = 1; i <= 11; ++i)
        series.push_back({Curve(x, std::to_string(i) + "*W"), i == 1 ? added : renamed});
    // Then y twice and z twice, with formulas 12*W to 15*W; the first of each pair is free and
    // added, the second collides, which the comparison with the previous import's name tells.
    for (const std::string& name : {y, y, z, z})
        series.push_back({Curve(name, std::to_string(series.size() + 1) + "*W"),
                          name == series.back().curve.name ? renamed : added});
    // The whole series again: each curve is now held under its own name or under the numbered name
    // the first round gave it, so every import must be skipped.
    std::vector<Import> again = series;
    for (Import& import : again)
        import.message = skipped;
    series.insert(series.end(), again.begin(), again.end());
    // After x and its " (2)" to " (11)" come y, then y's second curve, whose 196-character cut is
    // x's and so takes " (12)" at 195 characters, then z, and z's second curve, whose
    // 196-character cut ends in "z" and takes " (2)" of its own.
    std::vector<std::string> seriesNames = {x};
    for (int n = 2; n <= 9; ++n)
        seriesNames.push_back(x.substr(0, 196) + " (" + std::to_string(n) + ")");
    for (const std::string n : {"10", "11"})
        seriesNames.push_back(x.substr(0, 195) + " (" + n + ")");
    seriesNames.insert(seriesNames.end(), {y, x.substr(0, 195) + " (12)", z, x.substr(0, 195) + "z (2)"});

    struct Case {
        std::vector<OwnCurve> held;
        std::vector<Import> imports;
        std::vector<std::string> names;
    };
    // Each case starts from a file holding some curves, then imports one curve at a time. The held
    // "A (3)" and "A (02)" carry formulas 3*W and 5*W, yet imports with those formulas are
    // renamed, not skipped, and go to "A (2)" and "A (4)"; likewise a held "B (10)" with formula W
    // leaves "B (2)" to the import of B with W.
    const std::vector<Case> cases = {
        {{}, series, seriesNames},
        {{Curve("A"), Curve("A (3)", "3*W"), Curve("A (02)", "5*W")},
         {{Curve("A", "3*W"), renamed},
          {Curve("A", "3*W"), skipped},
          {Curve("A", "5*W"), renamed},
          {Curve("A", "6*W"), renamed}},
         {"A", "A (3)", "A (02)", "A (2)", "A (4)", "A (5)"}},
        {{Curve("B (10)", "W"), Curve("B")},
         {{Curve("B", "W"), renamed}, {Curve("B", "2*W"), renamed}},
         {"B (10)", "B", "B (2)", "B (3)"}},
    };
    const fs::path incoming = folder / "incoming.json";
    for (const Case& c : cases) {
        // Removes the file so the previous case's curves do not carry over; the folder stays.
        fs::remove(path);
        CurveStore store = Store();
        for (const OwnCurve& curve : c.held)
            ASSERT_TRUE(store.Add(curve).Ok()) << curve.name;
        for (const Import& import : c.imports) {
            WriteBytes(incoming, SerialiseCurveFile({import.curve}));
            // One curve per file, since a file names each curve once; the formula in the failure
            // output tells which import went wrong.
            EXPECT_EQ(store.Import(incoming.string()).message, import.message) << import.curve.formula;
        }
        EXPECT_EQ(Names(store.Read().curves), c.names);
    }
}

// 20 000 names that share their first 196 characters imported, then again with fields of their
// own: all fall into one series of numbered names; a third import finds each of them held, each
// further along the series.
TEST_F(CurveStoreTest, ImportOfManyNamesSharingTheirCutFinishes)
{
    // 196 shared characters plus a four-letter tail make names of exactly 200 characters.
    const std::string shared(196, 'n');
    std::vector<OwnCurve> first;
    std::vector<OwnCurve> second;
    for (int i = 0; i < 20000; ++i) {
        std::string name = shared;
        // The tail writes i in base 26 with letters, lowest digit first; 26^4 = 456 976 exceeds 20
        // 000, so all names differ. For i = 27 the tail is "bbaa".
        for (int k = 0, rest = i; k < 4; ++k, rest /= 26)
            name += char('a' + rest % 26);
        first.push_back(Curve(name, "W"));
        // Formulas from 2*W on differ from the first import's W, so every curve of the second
        // import collides with its held name.
        second.push_back(Curve(name, std::to_string(i + 2) + "*W"));
    }
    const fs::path file = folder / "incoming.json";
    CurveStore store = Store();
    WriteBytes(file, SerialiseCurveFile(first));
    EXPECT_EQ(store.Import(file.string()).message, "20000 Kurven importiert.");
    WriteBytes(file, SerialiseCurveFile(second));
    // All names are full length and share their 196-character cut, so the 20 000 renamed curves
    // fall into one series from " (2)" to " (20001)".
    EXPECT_EQ(store.Import(file.string()).message, "20000 Kurven importiert, davon 20000 umbenannt.");
    // Importing the second file again finds each curve held under the numbered name it got, so
    // nothing is added.
    EXPECT_EQ(store.Import(file.string()).message,
              "Keine Kurve importiert. 20000 Kurven waren schon vorhanden und wurden übersprungen.");
    const std::vector<OwnCurve> curves = store.Read().curves;
    ASSERT_EQ(curves.size(), 40000u);
    // Index 20 000 is the first renamed curve; index 20 008 is the ninth, " (10)", cut to 195
    // characters; the last suffix, " (20001)", is eight characters, leaving 192 of the name.
    EXPECT_EQ(curves[20000].name, shared + " (2)");
    EXPECT_EQ(curves[20008].name, shared.substr(0, 195) + " (10)");
    EXPECT_EQ(curves.back().name, shared.substr(0, 192) + " (20001)");
}

// One record whose formula holds a character outside Windows-1252 refuses the whole import: the
// message names that record, the store's file keeps its bytes, and a file that does not exist is
// refused too.
TEST_F(CurveStoreTest, ImportOfADamagedFileAddsNothingAndNamesTheRecord)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("A")).Ok());
    const std::string before = ReadBytes(path);
    const fs::path incoming = folder / "incoming.json";
    WriteBytes(incoming, File(R"({"name": "Gut", "formula": "W"}, {"name": "Wurzel", "formula": "√W"})"));
    const StoreResult result = store.Import(incoming.string());
    EXPECT_EQ(result.status, StoreResult::Refused);
    EXPECT_NE(result.message.find("Datensatz 2 („Wurzel“)"), std::string::npos) << result.message;
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(store.Import((folder / "missing.json").string()).status, StoreResult::Refused);
}

TEST_F(CurveStoreTest, ADamagedRecordsNameReachesNoTerminalRaw)
{
    // The JSON escapes in the first name decode to control characters; the problems show them
    // written out, in the record's label and in the rule's text, and the second name likewise
    // beside its missing formula.
    const CurveFileReading reading =
        ParseCurveFile(File(R"({"name": "Rot\u001b[31m", "formula": "W"}, {"name": "C1\u009b2J"})"), "x");
    ASSERT_EQ(reading.problems.size(), 2u);
    EXPECT_EQ(reading.problems[0], "x: Datensatz 1 („Rot\\x1B[31m“): Der Text „Rot\\x1B[31m“ enthält Steuerzeichen.");
    EXPECT_EQ(reading.problems[1], "x: Datensatz 2 („C1\\u009B2J“): ohne Formel");
}

// On import, "all" is renamed like a library name instead of being refused as it is when adding.
TEST_F(CurveStoreTest, ImportRenamesTheCommandLinesWordForEveryCurve)
{
    CurveStore store = Store();
    const fs::path incoming = folder / "incoming.json";
    WriteBytes(incoming, File(R"({"name": "all", "formula": "W"})"));
    EXPECT_EQ(store.Import(incoming.string()).message, "1 Kurve importiert, davon 1 umbenannt.");
    EXPECT_EQ(Names(store.Read().curves), std::vector<std::string>{"all (2)"});
}

// Export replaces the target and counts the curves the target held before that it no longer has:
// the backup held A, B and C, the store only A, so 2 are gone.
TEST_F(CurveStoreTest, ExportRefusesADamagedFileAndCountsWhatAnOldFileLoses)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("A")).Ok());
    const fs::path backup = folder / "backup.json";
    WriteBytes(backup, SerialiseCurveFile({Curve("A"), Curve("B"), Curve("C")}));
    EXPECT_EQ(store.Export(backup.string()).message,
              "1 Kurve nach " + backup.string() +
                  " exportiert. 2 Kurven, die die Datei vorher hatte, sind nicht mehr darin.");
    const std::string exported = ReadBytes(backup);

    // With the store's file damaged, export is refused with the problem in the message and leaves
    // the earlier export as it was.
    WriteBytes(path, File(R"({"name": "Gut", "formula": "W"}, {"name": "Schlecht"})"));
    const StoreResult result = store.Export(backup.string());
    EXPECT_EQ(result.status, StoreResult::Refused);
    EXPECT_NE(result.message.find("Datensatz 2 („Schlecht“): ohne Formel"), std::string::npos) << result.message;
    EXPECT_EQ(ReadBytes(backup), exported);
}

// An export holds the same bytes as the store's own file.
TEST_F(CurveStoreTest, ExportWritesTheSameFormat)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("Ä")).Ok());
    const fs::path out = folder / "out.json";
    EXPECT_EQ(store.Export(out.string()).message, "1 Kurve nach " + out.string() + " exportiert.");
    EXPECT_EQ(ReadBytes(out), ReadBytes(path));
}

// None gives "Keine Kurve", one "1 Kurve", more the plural; exporting A and B over a file holding
// A and C loses only C.
TEST_F(CurveStoreTest, MessagesCountTheirCurvesInSingularAndPlural)
{
    struct Case {
        std::vector<std::string> own;
        std::vector<std::string> before; // what the export's target held
        std::string exported;
    };
    const std::vector<Case> cases = {
        {{}, {}, "Keine Kurve nach OUT exportiert."},
        {{"A"}, {}, "1 Kurve nach OUT exportiert."},
        {{"A", "B"},
         {"A", "C"},
         "2 Kurven nach OUT exportiert. 1 Kurve, die die Datei vorher hatte, ist nicht mehr darin."},
        {{"A"},
         {"B", "C"},
         "1 Kurve nach OUT exportiert. 2 Kurven, die die Datei vorher hatte, sind nicht mehr darin."},
    };
    for (const Case& c : cases) {
        // Clears the store's folder and the target so each case starts with no curves and, where
        // before is empty, with no earlier target.
        fs::remove_all(path.parent_path());
        const fs::path out = folder / "out.json";
        fs::remove(out);
        CurveStore store = Store();
        for (const std::string& name : c.own)
            ASSERT_TRUE(store.Add(Curve(name)).Ok());
        std::vector<OwnCurve> before;
        for (const std::string& name : c.before)
            before.push_back(Curve(name));
        // With no earlier target nothing is lost, and the message must end after the export count.
        if (!before.empty())
            WriteBytes(out, SerialiseCurveFile(before));
        std::string expected = c.exported;
        // The target's path differs from run to run, so it is put into the expected text here.
        expected.replace(expected.find("OUT"), 3, out.string());
        EXPECT_EQ(store.Export(out.string()).message, expected);
    }
}

// The message of setting aside ends by counting the readable curves carried into the new file:
// none, "die eine" for one, the number for two or more.
TEST_F(CurveStoreTest, SettingAsideCountsTheReadableCurves)
{
    struct Case {
        std::string records;
        std::string ending;
    };
    const std::vector<Case> cases = {
        {R"({"name": "Schlecht"})", " Keine Kurve darin war lesbar; die neue Kurvendatei ist leer."},
        {R"({"name": "Gut", "formula": "W"}, {"name": "Schlecht"})",
         " Die neue Kurvendatei enthält die eine lesbare Kurve."},
        {R"({"name": "Gut", "formula": "W"}, {"name": "Auch", "formula": "W"}, {"name": "Schlecht"})",
         " Die neue Kurvendatei enthält die 2 lesbaren Kurven."},
    };
    for (const Case& c : cases) {
        fs::remove_all(path.parent_path());
        fs::create_directories(path.parent_path());
        WriteBytes(path, File(c.records));
        const std::string message = Store().SetAside().message;
        ASSERT_GE(message.size(), c.ending.size()) << message;
        EXPECT_EQ(message.substr(message.size() - c.ending.size()), c.ending);
    }
}

// The file is set aside through a second store object while the first reads afterwards, so what
// the first reads comes from the new file.
TEST_F(CurveStoreTest, SettingADamagedFileAsideKeepsItAndStartsAfreshWithTheReadableCurves)
{
    fs::create_directories(path.parent_path());
    const std::string damaged = File(R"({"name": "Gut", "formula": "W"}, {"name": "Schlecht"})");
    WriteBytes(path, damaged);
    CurveStore store = Store();
    EXPECT_EQ(Store().SetAside().status, StoreResult::Done);

    // The set-aside copy is found by its name prefix in the store's folder; exactly one must
    // exist, holding the damaged bytes unchanged.
    std::vector<fs::path> asides;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().find("curves-beiseite-") == 0)
            asides.push_back(entry.path());
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ReadBytes(asides[0]), damaged);
    // The new file holds only the readable record, reads without problems, and takes changes
    // again.
    EXPECT_EQ(Names(store.Read().curves), std::vector<std::string>{"Gut"});
    EXPECT_TRUE(store.Read().problems.empty());
    EXPECT_TRUE(store.Add(Curve("Neu")).Ok());
    EXPECT_EQ(store.SetAside().status, StoreResult::Refused) << "a sound file stays where it is";
}

// A plain file stands where the store's folder would have to be made, so the add is refused with a
// message and the plain file keeps its bytes.
TEST_F(CurveStoreTest, AFolderThatCannotBeMadeRefusesTheChange)
{
    fs::create_directories(folder / "data");
    WriteBytes(folder / "data" / "plain", "a file where the folder should be");
    CurveStore blocked((folder / "data" / "plain" / "curves.json").string());
    const StoreResult result = blocked.Add(Curve("B"));
    EXPECT_EQ(result.status, StoreResult::Refused);
    EXPECT_NE(result.message.find("kann nicht angelegt werden"), std::string::npos) << result.message;
    EXPECT_EQ(ReadBytes(folder / "data" / "plain"), "a file where the folder should be");
}

TEST_F(CurveStoreTest, NoTemporaryFilesAreLeftBehind)
{
    CurveStore store = Store();
    // What a writer killed in the middle leaves: cleared by the next change.
    fs::create_directories(path.parent_path());
    // A leftover in the name pattern of a killed writer's temporary file, holding a cut-off file,
    // written after the store object was made.
    WriteBytes(path.parent_path() / ".curves.json.tmp4711-0-1f", "{\"format\": \"rosett");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(store.Add(Curve("K" + std::to_string(i))).Ok());
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path()))
        files.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted first; only the curve file and its
    // lock may remain.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"curves.json", "curves.json.lock"}));
}

// The second name is a hard link to the store's file. The add succeeds with a warning naming the
// file, the other name keeps the old bytes, and the curve file ends with a link count of one, so
// the change wrote a new file instead of into the shared one.
TEST_F(CurveStoreTest, AHardLinkOnTheCurveFileIsBrokenWithAWarning)
{
    CurveStore store = Store();
    ASSERT_TRUE(store.Add(Curve("A")).Ok());
    const fs::path second = folder / "zweiter Name.json";
    fs::create_hard_link(path, second);
    const std::string before = ReadBytes(path);
    const StoreResult result = store.Add(Curve("B"));
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.message, "Kurve „B“ gespeichert. Die Datei " + path.string() +
                                  " hatte weitere Namen (harte Links); sie zeigen weiter den alten Stand.");
    EXPECT_EQ(ReadBytes(second), before);
    EXPECT_EQ(Names(store.Read().curves), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(fs::hard_link_count(path), 1u);
}

// curves.json a link to a file elsewhere: the file there is replaced, the link stays, and what a
// killed writer left beside that file goes.
TEST_F(CurveStoreTest, ACurveFileThatIsALinkIsWrittenWhereItPoints)
{
    // curves.json becomes a symbolic link to real.json in another folder, which already holds
    // curve A.
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(path.parent_path());
    WriteBytes(elsewhere / "real.json", SerialiseCurveFile({Curve("A")}));
    fs::create_symlink(elsewhere / "real.json", path);
    // Forks a child that exits at once and is reaped, so its process id belongs to a process that
    // is gone; _exit ends the child without running the test program's exit handlers.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    // A leftover beside the link's target, in the temporary-file pattern with the reaped process's
    // id, holding a cut-off file.
    WriteBytes(elsewhere / (".real.json.tmp" + std::to_string(gone) + "-0-1f"), "{\"format\": \"rosett");
    ASSERT_TRUE(Store().Add(Curve("B")).Ok());
    EXPECT_TRUE(fs::is_symlink(path));
    // The target holds both curves, the link is still a link, and the target's folder holds only
    // real.json, so the leftover was removed.
    EXPECT_EQ(Names(ParseCurveFile(ReadBytes(elsewhere / "real.json"), "x").curves),
              (std::vector<std::string>{"A", "B"}));
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(elsewhere))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"real.json"});
}

// The store's folder behind a second user's link in a sticky folder anyone may write to: no change
// makes a folder, a lock or a file behind it.
TEST_F(CurveStoreTest, AnotherUsersLinkOnTheWayToTheStoreIsNotFollowed)
{
    // Handing the link to another user id with lchown needs root; other runs skip.
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to a second user needs root";
    const fs::path shared = folder / "shared";
    const fs::path victim = folder / "victim";
    fs::create_directories(shared);
    fs::create_directories(victim);
    // shared gets every permission for everyone plus the sticky bit; the link inside points at
    // victim and then belongs to user id 54321.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path link = shared / "d";
    fs::create_symlink(victim, link);
    ASSERT_EQ(lchown(link.c_str(), 54321, 54321), 0);
    const std::string refusal = link.string() + " is a symbolic link of another user in a shared folder";
    // A store directly behind the link and one whose folders would have to be made behind it must
    // both be refused with the link's path in the message, and victim must stay empty.
    for (const fs::path& store : {link / "curves.json", link / "Rosettarium" / "rosettarium" / "curves.json"}) {
        SCOPED_TRACE(store.string());
        const StoreResult result = CurveStore(store.string()).Add(Curve("B"));
        EXPECT_EQ(result.status, StoreResult::Refused);
        EXPECT_NE(result.message.find(refusal), std::string::npos) << result.message;
        EXPECT_TRUE(fs::is_empty(victim));
    }
}

TEST_F(CurveStoreTest, WritersAtTheSameTimeLoseNothing)
{
    constexpr int PerWriter = 40;
    // Each thread builds its own store object on the same path and adds 40 curves under its own
    // prefix; the lambda captures this to reach Store().
    const auto writer = [this](const std::string& prefix) {
        CurveStore store = Store();
        for (int i = 0; i < PerWriter; ++i)
            EXPECT_TRUE(store.Add(Curve(prefix + std::to_string(i))).Ok());
    };
    std::thread first(writer, "A"), second(writer, "B");
    first.join();
    second.join();
    // Both writers' curves must all be in the file, 2 × 40 = 80, so no add overwrote another's.
    EXPECT_EQ(Store().Read().curves.size(), 2u * PerWriter);
}

// UserDataFolder uses XDG_DATA_HOME when set and otherwise HOME plus .local/share, appending the
// same two folder names either way.
TEST(DataFolder, FollowsXdgDataHomeElseTheHomeFolder)
{
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied at once, since the pointer getenv returned may not stay valid after
    // setenv or unsetenv change the environment.
    const std::string saved = savedXdg ? savedXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/data", 1);
    EXPECT_EQ(UserDataFolder(), "/tmp/data/Rosettarium/rosettarium");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataFolder(), std::string(std::getenv("HOME")) + "/.local/share/Rosettarium/rosettarium");
    // Puts the variable back only if it was set before; otherwise unsetenv above already left it
    // unset.
    if (savedXdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
