// Text from outside (formulas, file names, options, curve files) reaches the terminal through every
// command with its control characters, bidirectional marks and malformed bytes escaped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both streams are kept as raw bytes, so escapes and malformed UTF-8 can be checked exactly.
struct Outcome {
    int exitCode;
    std::string out;
    std::string errors;
};

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The first character of output a terminal would act on or show reordered, described; "" when
// there is none. Output is UTF-8: a malformed byte counts too (0x9B is CSI to a terminal that is not).
std::string FirstRawControl(const std::string& output)
{
    // Walks the output one UTF-8 sequence at a time, decoding each code point before judging it.
    for (std::size_t i = 0; i < output.size();) {
        const auto byte = static_cast<unsigned char>(output[i]);
        // The lead byte gives the sequence length. Bytes 0x80 to 0xC1 are continuation bytes or
        // overlong leads, so they give 0 and count as malformed; 0x9B is one of them.
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        // A sequence cut off by the end of the output, such as "\xe2\x80", is malformed as well.
        if (length == 0 || i + length > output.size())
            return "malformed byte at " + std::to_string(i);
        // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        std::uint32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(output[i + k]);
            if ((next & 0xC0) != 0x80)
                return "malformed byte at " + std::to_string(i);
            // Each continuation byte adds six bits. For C3 A9, 3 << 6 | 0x29 gives 0xE9, é.
            c = c << 6 | (next & 0x3F);
        }
        // C0 controls other than newline and tab, then DEL and the C1 controls 0x80 to 0x9F.
        const bool control = (c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7F && c <= 0x9F);
        // The embeddings and overrides, the isolates, the left-to-right and right-to-left marks,
        // and the Arabic letter mark.
        const bool bidi =
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
        if (control || bidi)
            return "U+" + std::to_string(c) + " (decimal) at " + std::to_string(i);
        i += length;
    }
    return "";
}

// Each test gets its own temporary folder, which holds the CLI's data folder and the captured
// streams.
class CliTerminalTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder.
        std::string pattern = (fs::temp_directory_path() / "cli-terminal-XXXXXX").string();
        // data() gives mkdtemp the writable buffer it needs.
        folder = mkdtemp(pattern.data());
    }
    // Removes the folder with everything the runs wrote into it.
    void TearDown() override { fs::remove_all(folder); }

    // Runs the CLI with its data folder in the test's folder; arguments are bytes, not text.
    Outcome Run(const std::vector<std::string>& args) const
    {
        // The child's streams go to files in the folder, and the parent reads them after the child
        // ends.
        const fs::path out = folder / "stdout", errors = folder / "stderr";
        // fork and execv pass each argument as a byte string, so malformed UTF-8 such as 0x9B
        // reaches the program unchanged.
        const pid_t child = fork();
        if (child == 0) {
            // Only the child's environment changes, so its data folder lies in the test folder.
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
            // 127 signals a child that could not be set up or started.
            if (!freopen(out.c_str(), "w", stdout) || !freopen(errors.c_str(), "w", stderr))
                _exit(127);
            // The CLI path is the program and also its argv[0]; execv does not modify the strings,
            // which makes the const_cast harmless.
            std::vector<char*> argv{const_cast<char*>(ROSETTARIUM_CLI)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            // On success execv does not return; the child becomes the CLI.
            execv(argv[0], argv.data());
            // _exit skips atexit handlers and the stdio buffers copied from the parent.
            _exit(127);
        }
        int status = 0;
        // Blocks until the child ends.
        waitpid(child, &status, 0);
        // -1 stands for a child ended by a signal rather than by exit.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(errors)};
    }

    // A path inside the test folder.
    std::string In(const std::string& name) const { return (folder / name).string(); }

    // Set in SetUp before any test body runs.
    fs::path folder;
};

TEST_F(CliTerminalTest, NoControlCharacterOrBidiMarkReachesTheTerminalRaw)
{
    // No such folder exists, so writing a path inside it fails with code 1 and the path shows up
    // in the message.
    const std::string missing = "/nonexistent-folder-of-the-test/";
    // A regular file whose name holds CSI; the folder-that-is-a-file row uses it as its output
    // folder.
    std::ofstream(In("file\x1b[31m"), std::ios::binary) << "a file, not a folder";
    const struct {
        const char* behaviour;
        std::vector<std::string> args;
        int exitCode;
        std::string shown; // what the output holds instead
    } rows[] = {
        // Formulas: the heading is the formula as typed, escaped before any upper-casing.
        {"check: CSI in a formula", {"check", "w\x1b[31m"}, 1, "w\\x1B[31m\n"},
        {"check: OSC with BEL", {"check", "W\x1b]0;Titel\x07"}, 1, "W\\x1B]0;Titel\\x07\n"},
        {"check: C1 CSI", {"check", "W\u009b2J"}, 1, "W\\u009B2J\n"},
        {"check: NEL", {"check", "W\u0085"}, 1, "W\\u0085\n"},
        {"check: right-to-left override", {"check", "W+\u202eX"}, 1, "W+\\u202EX\n"},
        {"check: left-to-right embedding", {"check", "\u202aW"}, 1, "\\u202AW\n"},
        {"check: first strong isolate", {"check", "W\u2068"}, 1, "W\\u2068\n"},
        {"check: pop directional isolate", {"check", "W\u2069"}, 1, "W\\u2069\n"},
        {"check: DEL", {"check", "W\x7f"}, 1, "W\\x7F\n"},
        {"check: a malformed byte", {"check", "W\x9b"}, 1, "W\\x9B\n"},
        {"check: a bound with CSI", {"check", "--from", "\x1b[2J", "W"}, 1, "W\n"},
        {"check: a parameter with OSC", {"check", "--p", "\x1b]0;x\x07", "W"}, 1, "W\n"},
        {"measure: CSI in a formula", {"measure", "--formula", "w\x1b[31m"}, 0, "formula    w\\x1B[31m\n"},
        {"measure: bidi mark in a formula", {"measure", "--formula", "W\u202e"}, 0, "formula    W\\u202E\n"},
        {"measure --json: controls as JSON escapes",
         {"measure", "--json", "--formula", "W\x1b\u0085"},
         0,
         "\"formula\": \"W\\u001b?\""},
        {"render: the note on a formula with CSI",
         {"render", "--formula", "W\x1b[31m", "--out", In("a.png")},
         0,
         "position 2: \"\\x1B\" is no operator"},
        {"animate: the note on a formula with OSC",
         {"animate", "--formula", "W\x1b]0;x\x07", "--p-to", "-9.9", "--out", In("a.gif")},
         0,
         "position 2: \"\\x1B\" is no operator"},
        // Paths.
        {"render: a file name with CSI", {"render", "--out", missing + "\x1b[31m.png"}, 1, "\\x1B[31m.png"},
        {"render: a file name with a bidi mark", {"render", "--out", missing + "\u202egnp.exe"}, 1, "\\u202Egnp.exe"},
        {"render: a folder that is a file",
         {"render", "--curve", "all", "--out", In("file\x1b[31m") + "/"},
         1,
         "file\\x1B[31m"},
        {"animate: a file name with BEL", {"animate", "--p-to", "-9.9", "--out", missing + "\x07.gif"}, 1, "\\x07.gif"},
        {"curves import: OSC in the name",
         {"curves", "import", missing + "\x1b]0;x\x07.json"},
         1,
         "\\x1B]0;x\\x07.json"},
        {"curves import: a malformed byte", {"curves", "import", missing + "\x9b.json"}, 1, "\\x9B.json"},
        {"curves export: a bidi isolate", {"curves", "export", missing + "\u2066.json"}, 1, "\\u2066.json"},
        {"curves export: CSI on success", {"curves", "export", In("\x1b[31m.json")}, 0, "\\x1B[31m.json exportiert"},
        // Options and names.
        {"an unknown option", {"render", "--\x1b[31m", "--out", In("b.png")}, 2, "unknown option --\\x1B[31m"},
        {"an unknown subcommand", {"curves", "\u202e"}, 2, "unknown subcommand \\u202E"},
        {"an unknown curve", {"measure", "--curve", "\x1b[31m"}, 2, "unknown curve \\x1B[31m"},
        {"a curve name with CSI", {"curves", "add", "\x1b[31m", "--formula", "W"}, 1, "\\x1B[31m"},
    };
    // Each row must end with its own exit code, keep raw controls out of both streams, and print
    // the escaped form given in shown.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        const Outcome outcome = Run(row.args);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.errors;
        // An empty description means no raw control, bidirectional mark or malformed byte was
        // found.
        EXPECT_EQ(FirstRawControl(outcome.out), "") << outcome.out;
        EXPECT_EQ(FirstRawControl(outcome.errors), "") << outcome.errors;
        // shown may appear on either stream, so the two are searched together.
        EXPECT_NE((outcome.out + outcome.errors).find(row.shown), std::string::npos) << outcome.out << outcome.errors;
    }
}

// The checker itself finds what it is there to find.
TEST(FirstRawControl, FindsEachKind)
{
    // The clean row holds multi-byte letters, the euro sign, a snowman, a newline and a tab. Every
    // other row holds one kind the checker must catch, including the C1 CSI encoded as UTF-8, a
    // bare 0x9B and a truncated three-byte sequence.
    const struct {
        const char* output;
        bool clean;
    } rows[] = {
        {"Grüße €☃\n\tx", true}, {"\x1b[31m", false}, {"a\x07", false},    {"\u0085", false},
        {"\u009b", false},       {"\x9b", false},     {"\u202e", false},   {"\u2066", false},
        {"\u2069", false},       {"\x7f", false},     {"\xe2\x80", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output);
        EXPECT_EQ(FirstRawControl(row.output).empty(), row.clean);
    }
}

} // namespace
