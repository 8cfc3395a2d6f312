// rosettarium-cli curves: the list with the own curves after the library's, the changes of the
// own curves' file with their exit codes, and render --curve with an own curve's fields.
#include "curves/curvelibrary.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exit code with standard output and standard error as read from the files the child wrote.
struct Outcome {
    int exitCode;
    std::string out;
    std::string errors;
};

std::string ReadBytes(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    // A missing or unreadable file gives an empty string, so comparing before and after also
    // covers a file that was never created.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class CliCurvesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place and creates the folder; its result is not
        // checked.
        std::string pattern = (fs::temp_directory_path() / "cli-curves-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        // The file the tests read and compare: where the CLI keeps own curves when XDG_DATA_HOME
        // points at folder.
        file = folder / "Rosettarium" / "rosettarium" / "curves.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the CLI with its data folder in the test's folder.
    Outcome Run(const std::vector<std::string>& args, const char* lockTimeout = nullptr) const
    {
        const fs::path out = folder / "stdout", errors = folder / "stderr";
        // The environment is set only in the forked child, so these variables never reach the test
        // process or later runs.
        const pid_t child = fork();
        if (child == 0) {
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
            if (lockTimeout)
                setenv("ROSETTARIUM_LOCK_TIMEOUT", lockTimeout, 1);
            // Output goes to files in the test folder, and each run overwrites the ones before.
            // Exit code 127 marks a failed redirect or exec.
            if (!freopen(out.c_str(), "w", stdout) || !freopen(errors.c_str(), "w", stderr))
                _exit(127);
            // argv[0] is the binary path. The pointers stay valid because args outlives execv, and
            // execv takes non-const pointers.
            std::vector<char*> argv{const_cast<char*>(ROSETTARIUM_CLI)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child that did not exit normally, for example one killed by a signal, gives exit code
        // -1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(errors)};
    }

    Outcome Add(const std::string& name, const std::string& formula = "SIN(3*W)") const
    {
        return Run({"curves", "add", name, "--formula", formula});
    }

    fs::path folder;
    fs::path file;
};

TEST_F(CliCurvesTest, ListsOwnCurvesAfterTheLibraryInTheListOrderMarkedOwn)
{
    for (const char* name : {"Zebra", "ähre", "Apfel"})
        ASSERT_EQ(Add(name).exitCode, 0);
    const std::string own = "ähre\town\nApfel\town\nZebra\town\n";
    const Outcome all = Run({"curves"});
    EXPECT_EQ(all.exitCode, 0);
    const std::size_t libraryLines = SortedPolarCurveNames().size();
    // One line per library curve plus one for each of the three own curves.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), std::ptrdiff_t(libraryLines + 3));
    EXPECT_EQ(all.out.substr(all.out.size() - own.size()), own);
    // The list opens with the library's first name.
    EXPECT_EQ(all.out.rfind("Ährenkurve\n", 0), 0u);
    EXPECT_EQ(Run({"curves", "--own"}).out, own);
}

TEST_F(CliCurvesTest, ChangesExitOneWhenRefusedAndTwoOnBadOptions)
{
    ASSERT_EQ(Add("Eigene").exitCode, 0);
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"library name",
         {"curves", "add", "Kleeblatt", "--formula", "W"},
         1,
         "„Kleeblatt“ ist der Name einer Kurve der Bibliothek."},
        {"own name", {"curves", "add", "Eigene", "--formula", "W"}, 1, "Eine eigene Kurve „Eigene“ gibt es schon."},
        {"empty name", {"curves", "add", "", "--formula", "W"}, 1, "Der Name ist leer."},
        {"blank name", {"curves", "add", " ", "--formula", "W"}, 1, "Der Name besteht nur aus Leerzeichen."},
        {"all after a blank",
         {"curves", "add", " all", "--formula", "W"},
         1,
         "Der Name „ all“ beginnt oder endet mit einem Leerzeichen."},
        {"all before a blank",
         {"curves", "add", "all ", "--formula", "W"},
         1,
         "Der Name „all “ beginnt oder endet mit einem Leerzeichen."},
        {"an own name padded", {"curves", "add", "Eigene ", "--formula", "W"}, 1, "beginnt oder endet"},
        {"name of 201 characters",
         {"curves", "add", std::string(201, 'x'), "--formula", "W"},
         1,
         "länger als 200 Zeichen"},
        {"beyond Windows-1252", {"curves", "add", "Pi", "--formula", "π*W"}, 1, "außerhalb von Windows-1252"},
        {"unknown curve removed", {"curves", "remove", "Kleeblatt"}, 1, "Eine eigene Kurve „Kleeblatt“ gibt es nicht."},
        {"import of a missing file", {"curves", "import", "/nonexistent/x.json"}, 1, "gibt es nicht"},
        {"no formula", {"curves", "add", "X"}, 2, "--formula is required"},
        {"step not a number", {"curves", "add", "X", "--formula", "W", "--step", "fast"}, 2, "--step"},
        {"step beyond the spin edit", {"curves", "add", "X", "--formula", "W", "--step", "0.3"}, 2, "--step"},
        {"unknown option", {"curves", "add", "X", "--formula", "W", "--colour", "red"}, 2, "unknown option --colour"},
        {"missing value", {"curves", "add", "X", "--formula"}, 2, "missing value"},
        {"unknown subcommand", {"curves", "rename", "A", "B"}, 2, "unknown subcommand"},
        {"remove without a name", {"curves", "remove"}, 2, "takes one argument"},
    };
    // Every refused change must leave the own curves' file byte for byte as it was after adding
    // "Eigene".
    const std::string before = ReadBytes(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refusals by the rules for names and curves end with 1 and a German message. Option
        // errors end with 2 and an English one.
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
        EXPECT_EQ(ReadBytes(file), before);
    }
}

// Another writer holds the file's lock (an open file description of its own): a change says after
// a second that it waits, gives up after the time set with exit 1 and leaves the file alone.
TEST_F(CliCurvesTest, AChangeWaitsForAnotherWriterThenGivesUp)
{
    ASSERT_EQ(Add("A").exitCode, 0);
    const std::string before = ReadBytes(file);
    // A separate open gives this lock its own open file description. O_CLOEXEC keeps the
    // descriptor out of the forked CLI, while the lock stays held by this process.
    const int other = open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    struct Case {
        const char* timeout;
        bool saysWaiting;
        std::string gaveUp;
    };
    const std::string busy = "Die Kurvendatei " + file.string() + " wird gerade von einem anderen Programm geschrieben";
    // A 1.5 s timeout passes the one-second mark, so "waiting" is said first. A 0.2 s timeout
    // gives up before that, so only the give-up line appears.
    for (const Case& c : {Case{"1.5", true, busy + ". Nach 1.5 s aufgegeben.\n"},
                          Case{"0.2", false, busy + ". Nach 0.2 s aufgegeben.\n"}}) {
        const Outcome outcome = Run({"curves", "add", "B", "--formula", "W"}, c.timeout);
        EXPECT_EQ(outcome.exitCode, 1) << c.timeout;
        const std::string waiting =
            "rosettarium-cli curves: " + busy + "; es wird bis zu " + c.timeout + " s gewartet …\n";
        EXPECT_EQ(outcome.errors, (c.saysWaiting ? waiting : "") + "rosettarium-cli curves: " + c.gaveUp);
        EXPECT_EQ(ReadBytes(file), before);
    }
    close(other);
    // After the lock is released, the same change succeeds within 0.2 s.
    EXPECT_EQ(Run({"curves", "add", "B", "--formula", "W"}, "0.2").exitCode, 0);
    // "30s" is not a number of seconds, so it is reported and 30 s apply. With the lock free, the
    // add succeeds anyway.
    const Outcome unreadable = Run({"curves", "add", "C", "--formula", "W"}, "30s");
    EXPECT_EQ(unreadable.exitCode, 0);
    EXPECT_EQ(unreadable.errors, "rosettarium-cli curves: ROSETTARIUM_LOCK_TIMEOUT „30s“ ist keine Zahl von Sekunden "
                                 "von 0 bis 86400; es gelten 30 s.\n");
}

TEST_F(CliCurvesTest, AddRemoveExportImport)
{
    // The formula is stored as typed, in lower case, and a negative step is accepted.
    ASSERT_EQ(Run({"curves", "add", "Rose", "--formula", "sin(5*w)", "--from", "0", "--to", "180", "--p", "2", "--step",
                   "-0.05"})
                  .exitCode,
              0);
    const std::string saved = ReadBytes(file);
    EXPECT_NE(saved.find("\"formula\": \"sin(5*w)\""), std::string::npos) << "stored as typed:\n" << saved;
    EXPECT_NE(saved.find("\"step\": -0.05"), std::string::npos) << saved;

    const fs::path exported = folder / "export.json";
    const Outcome exportRun = Run({"curves", "export", exported.string()});
    EXPECT_EQ(exportRun.exitCode, 0);
    // Export copies the own curves' file unchanged.
    EXPECT_EQ(ReadBytes(exported), saved);
    const Outcome importRun = Run({"curves", "import", exported.string()});
    EXPECT_EQ(importRun.exitCode, 0);
    // Importing a curve that already exists skips it.
    EXPECT_EQ(importRun.out, "Keine Kurve importiert. 1 Kurve war schon vorhanden und wurde übersprungen.\n");
    EXPECT_EQ(Run({"curves", "remove", "Rose"}).exitCode, 0);
    // Importing again after the remove brings the curve back.
    EXPECT_EQ(Run({"curves", "import", exported.string()}).out, "1 Kurve importiert.\n");
    EXPECT_EQ(Run({"curves", "--own"}).out, "Rose\town\n");
}

TEST_F(CliCurvesTest, RenderTakesAnOwnCurvesFieldsUnlessGiven)
{
    ASSERT_EQ(Run({"curves", "add", "Halbe Rose", "--formula", "p*sin(3*w)", "--from", "90", "--to", "270", "--p", "2"})
                  .exitCode,
              0);
    // Renders with the given options into a file in the test folder and returns the PNG's bytes,
    // so pictures are compared as files.
    const auto picture = [&](std::vector<std::string> args, const char* name) {
        const fs::path out = folder / name;
        args.insert(args.begin(), "render");
        args.insert(args.end(), {"--out", out.string()});
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
        return ReadBytes(out);
    };
    const std::string own = picture({"--curve", "Halbe Rose"}, "own.png");
    // The curve's formula, range and P give the same picture as typing them, even though the
    // formula was stored in lower case.
    EXPECT_EQ(own, picture({"--formula", "P*SIN(3*W)", "--from", "90", "--to", "270", "--p", "2"}, "typed.png"));
    // Given options replace single fields only: --p and --to are set, while --from 90 still comes
    // from the curve.
    EXPECT_EQ(picture({"--curve", "Halbe Rose", "--p", "1", "--to", "360"}, "given.png"),
              picture({"--formula", "P*SIN(3*W)", "--from", "90", "--to", "360", "--p", "1"}, "typed2.png"));
    EXPECT_NE(own, picture({"--curve", "Halbe Rose", "--p", "1"}, "p1.png"));
    const Outcome unknown = Run({"render", "--curve", "Keine", "--out", (folder / "x.png").string()});
    // An unknown curve name is an option error with exit code 2.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.errors.find("unknown curve Keine"), std::string::npos);
}

TEST_F(CliCurvesTest, DamagedFileIsListedAsFarAsReadableAndSetAside)
{
    fs::create_directories(file.parent_path());
    // The second record has no formula, so the file counts as damaged while the first record stays
    // readable.
    const std::string damaged = R"({"format": "rosettarium-curves", "version": 1, "curves": [)"
                                R"({"name": "Gut", "formula": "W"}, {"name": "Ohne Formel"}]})";
    std::ofstream(file, std::ios::binary) << damaged;
    const Outcome list = Run({"curves", "--own"});
    EXPECT_EQ(list.out, "Gut\town\n");
    EXPECT_NE(list.errors.find("Datensatz 2 („Ohne Formel“): ohne Formel"), std::string::npos) << list.errors;
    // A change is refused on a damaged file and leaves its bytes untouched.
    const Outcome add = Add("Neu");
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_NE(add.errors.find("beschädigt"), std::string::npos) << add.errors;
    EXPECT_EQ(ReadBytes(file), damaged);

    // Set-aside moves the file away under a name containing "curves-beiseite-". The readable
    // record "Gut" is kept, as the final list shows.
    const Outcome aside = Run({"curves", "set-aside"});
    EXPECT_EQ(aside.exitCode, 0) << aside.errors;
    EXPECT_NE(aside.out.find("curves-beiseite-"), std::string::npos);
    EXPECT_EQ(Add("Neu").exitCode, 0);
    EXPECT_EQ(Run({"curves", "--own"}).out, "Gut\town\nNeu\town\n");
}

TEST_F(CliCurvesTest, ANumberTooLargeIsADamagedRecordForEveryCommand)
{
    // 1e400 does not fit in a double, so this record is damaged.
    const std::string hostile = R"({"format": "rosettarium-curves", "version": 1, "curves": [)"
                                R"({"name": "Gut", "formula": "W"}, {"name": "B", "formula": "W", "step": 1e400}]})";
    const fs::path incoming = folder / "incoming.json";
    std::ofstream(incoming, std::ios::binary) << hostile;
    // Import of such a file is refused with exit code 1.
    const Outcome import = Run({"curves", "import", incoming.string()});
    EXPECT_EQ(import.exitCode, 1);
    EXPECT_NE(import.errors.find("Datensatz 2 („B“): \"step\" ist zu groß (1e400)"), std::string::npos)
        << import.errors;

    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << hostile;
    // With the same text as the own curves' file: listing reports the record and exits 0, and
    // changes are refused with 1. Render and animate of the good curve still work; an empty
    // message matches any errors. The file stays untouched every time.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"list", {"curves", "--own"}, 0, "ist zu groß"},
        {"add", {"curves", "add", "Neu", "--formula", "W"}, 1, "beschädigt"},
        {"remove", {"curves", "remove", "Gut"}, 1, "beschädigt"},
        {"render", {"render", "--curve", "Gut", "--out", (folder / "gut.png").string()}, 0, ""},
        {"animate", {"animate", "--curve", "Gut", "--p-to", "-9.9", "--out", (folder / "gut.gif").string()}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
        EXPECT_EQ(ReadBytes(file), hostile);
    }
    EXPECT_EQ(Run({"curves", "set-aside"}).exitCode, 0);
    EXPECT_EQ(Run({"curves", "--own"}).out, "Gut\town\n");
}

// A file of millions of digits is read at once and named in a line, however many numbers it holds.
TEST_F(CliCurvesTest, ALongNumberIsCutAndManyNumbersTooLargeLoseOnlyTheirRecords)
{
    // Record 1 carries a step of two million digits. Then 30 good records each alternate with a
    // record whose step overflows, so 31 records are damaged.
    std::string records = R"({"name": "Lang", "formula": "W", "step": )" + std::string(2000000, '7') + "}";
    for (int i = 0; i < 30; ++i)
        records += R"(, {"name": "Gut )" + std::to_string(i) +
                   R"(", "formula": "W"}, {"name": "B", "formula": "W", "step": 1e400})";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        << R"({"format": "rosettarium-curves", "version": 1, "curves": [)" + records + "]}";
    const Outcome list = Run({"curves", "--own"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_NE(list.errors.find("Datensatz 1 („Lang“): \"step\" ist zu groß (777777777777…(2 000 000 Ziffern))"),
              std::string::npos)
        << list.errors.substr(0, 1000);
    // Of the 31 damaged records, 11 are folded into a single closing line.
    EXPECT_NE(list.errors.find("und 11 weitere beschädigte Datensätze"), std::string::npos) << list.errors;
    // Standard error stays under 5000 bytes even though the file holds millions of digits.
    EXPECT_LT(list.errors.size(), 5000u) << "a screenful, not the file";
    std::size_t lines = 0;
    // Counts newlines in standard output, one per listed curve.
    for (std::size_t at = list.out.find('\n'); at != std::string::npos; at = list.out.find('\n', at + 1))
        ++lines;
    EXPECT_EQ(lines, 30u) << "every good record is listed";
}

TEST_F(CliCurvesTest, ANameBeyondWindows1252NamesNoCurve)
{
    ASSERT_EQ(Add("Rose?").exitCode, 0);
    ASSERT_EQ(Add("?").exitCode, 0);
    // File bytes after the two adds, compared after every refused run.
    const std::string before = ReadBytes(file);
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"remove with an emoji", {"curves", "remove", "Rose😀"}, 1, "„Rose😀“ gibt es nicht: der Name enthält Zeichen"},
        {"remove with a byte that is no UTF-8", {"curves", "remove", "\xff"}, 1, "außerhalb von Windows-1252"},
        {"remove with an escape", {"curves", "remove", "\x1b[31m\u20ac\u2603"}, 1, "„\\x1B[31m€☃“ gibt es nicht"},
        {"render with an emoji",
         {"render", "--curve", "Rose😀", "--out", (folder / "x.png").string()},
         2,
         "unknown curve Rose😀 (it has characters beyond Windows-1252)"},
        {"animate with a byte that is no UTF-8",
         {"animate", "--curve", "\xff", "--out", (folder / "x.gif").string()},
         2,
         "beyond Windows-1252"},
        {"render of an unknown name with an escape",
         {"render", "--curve", "\x1b]0;x", "--out", (folder / "x.png").string()},
         2,
         "unknown curve \\x1B]0;x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
        // No raw escape byte may reach standard error, whatever the name held.
        EXPECT_EQ(outcome.errors.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
        EXPECT_EQ(ReadBytes(file), before);
    }
    // None of the refused renders wrote x.png.
    EXPECT_FALSE(fs::exists(folder / "x.png"));
}

} // namespace
