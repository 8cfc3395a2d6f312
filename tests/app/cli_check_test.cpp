// rosettarium-cli check, functions, --help and --version end to end, and the notes that render,
// animate and eval tell on standard error.
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exit code, standard output and standard error of one run, kept as raw bytes.
struct Outcome {
    int exitCode;
    QByteArray output;
    QByteArray errors;
};

Outcome Cli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ROSETTARIUM_CLI), args);
    // Closing the write channel gives the CLI an empty standard input, so a command that reads it
    // cannot wait for input.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CliCheck, NotesWithTheirPlaces)
{
    struct Row {
        const char* behaviour;
        QStringList args;
        int exitCode;
        const char* output;
    };
    // Check echoes each formula, then indents its notes by two spaces. Positions count characters
    // from 1: in "SIN(W))+5" the stray ")" is character 7 and "+5" starts at 8. Any note makes the
    // exit code 1; "no note" gives 0. A "--" ends the options, so "-2" is read as a formula.
    const Row rows[] = {
        {"a correct formula", {"check", "2*SIN(2*W)"}, 0, "2*SIN(2*W)\n  no note\n"},
        {"text never read",
         {"check", "SIN(W))+5"},
         1,
         "SIN(W))+5\n  position 8: \"+5\" was not read: \")\" at position 7 closes no bracket and ends the formula\n"},
        {"a number run into the angle",
         {"check", "2*SIN(3W)"},
         1,
         "2*SIN(3W)\n  position 8: no multiplication sign: write 3*W (only 3 is read)\n"},
        {"nothing inside the grid",
         {"check", "5)+3"},
         1,
         "5)+3\n  position 3: \"+3\" was not read: \")\" at position 2 closes no bracket and ends the formula\n"
         "  no point visible: every radius lies beyond the rim of the grid (--fit shows them)\n"},
        {"an unknown name",
         {"check", "FOO(W)"},
         1,
         "FOO(W)\n  position 1: \"FOO\" is no function name\n  no point drawn\n"},
        {"two operators",
         {"check", "2**SIN(W)"},
         1,
         "2**SIN(W)\n  position 3: an operand is missing before \"*\" (0 is used)\n  no point drawn\n"},
        {"empty", {"check", ""}, 1, "\n  the formula is empty\n  no point drawn\n"},
        {"a division by 0 with its angle", {"check", "1/W"}, 1, "1/W\n  at W = 0°: 1 / 0: division by 0 (code 2)\n"},
        {"lower case is read as the window reads it", {"check", "sin(w)"}, 0, "SIN(W)\n  no note\n"},
        {"the fields' notes",
         {"check", "--p", "1.2.3", "P"},
         1,
         "P\n  --p position 1: \"1.2.3\" is no number: it is read as 12\n  no point drawn: every R outside 0 < R <= 10 "
         "(all R > 10)\n"},
        {"several formulas, German",
         {"check", "--german", "W", "2 3"},
         1,
         "W\n  keine Anmerkung\n2 3\n  Zeichen 1: „2 3“ wird als eine Zahl gelesen: 23\n  kein Punkt gezeichnet: alle "
         "R außerhalb 0 < R ≤ 10 (alle R > 10)\n"},
        {"every R negative",
         {"check", "--", "-2"},
         1,
         "-2\n  no point drawn: every R outside 0 < R <= 10 (all R <= 0; --negative mirror shows them)\n"},
        {"every R negative, mirrored", {"check", "--negative", "mirror", "--", "-2"}, 0, "-2\n  no note\n"},
        {"every R beyond 10, mirrored",
         {"check", "--negative", "mirror", "--", "-20"},
         1,
         "-20\n  no point drawn: every R outside -10 <= R <= 10\n"},
        {"every point at the pole",
         {"check", "--negative", "mirror", "SIN(W)-SIN(W)"},
         1,
         "SIN(W)-SIN(W)\n  no point visible: all at the pole\n"},
        {"a range that runs backwards",
         {"check", "--from", "360", "--to", "0", "1"},
         1,
         "1\n  range \"360\" to \"0\" drawn as 360 to 540 degrees (an upper bound below the lower one or not a "
         "number gives half a turn)\n"},
        {"a function of the angle", {"check", "WURZEL(W)+W3(W)+SINW(W)"}, 0, "WURZEL(W)+W3(W)+SINW(W)\n  no note\n"},
    };
    for (const Row& row : rows) {
        const Outcome outcome = Cli(row.args);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << row.behaviour;
        // The whole standard output is compared, so wording, order and the two-space indent of
        // each note are fixed.
        EXPECT_EQ(QString::fromUtf8(outcome.output), QString::fromUtf8(row.output)) << row.behaviour;
    }
}

TEST(CliCheck, EveryLibraryCurve)
{
    // Every library curve is checked in one run. Exit code 1 shows that at least one of them has
    // notes.
    const Outcome outcome = Cli({"check", "--curve", "all"});
    EXPECT_EQ(outcome.exitCode, 1);
    // 61 library curves must pass with "no note". The two lines below pin the notes of two curves.
    EXPECT_EQ(outcome.output.count("\n  no note\n"), 61);
    // LN of a negative number gives 0 with code 2, and EXP(0) draws a half circle R = 1.
    EXPECT_TRUE(outcome.output.contains("EXP(LN(2^P*COS(P*W))/P)\n  at W = 91° … 270° (180 samples): LN of 0 or a "
                                        "negative number – computed on with 0 and drawn (first LN(-0.0349048))\n"));
    EXPECT_TRUE(outcome.output.contains("TAN(W)/(1+2*COS(2*W)\n  position 8: the bracket \"(\" is never closed\n"));
}

TEST(CliCheck, BadOptions)
{
    // Check needs a formula, takes none through --formula, and --zoom needs a value. Functions
    // takes no argument. All four end with exit code 2.
    EXPECT_EQ(Cli({"check"}).exitCode, 2);
    EXPECT_EQ(Cli({"check", "--formula", "W"}).exitCode, 2);
    EXPECT_EQ(Cli({"check", "--zoom"}).exitCode, 2);
    EXPECT_EQ(Cli({"functions", "x"}).exitCode, 2);
}

TEST(CliCheck, RenderAnimateAndEvalTellTheFirstNote)
{
    QTemporaryDir folder;
    const QString png = folder.filePath("a.png");
    Outcome outcome = Cli({"render", "--formula", "2*SIN(3W)", "--out", png});
    EXPECT_EQ(outcome.exitCode, 0);
    // Render writes its first note with the command prefix and still exits with 0 and writes the
    // picture.
    EXPECT_EQ(outcome.errors,
              "rosettarium-cli render: position 8: no multiplication sign: write 3*W (only 3 is read)\n");
    outcome = Cli({"render", "--formula", "5)+3", "--out", png});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.contains("no point visible: every radius lies beyond the rim"))
        << outcome.errors.constData();
    outcome = Cli({"render", "--formula", "0-1", "--out", png});
    EXPECT_EQ(outcome.exitCode, 0);
    // The same words as check's.
    EXPECT_EQ(outcome.errors, "rosettarium-cli render: no point drawn: every R outside 0 < R <= 10 (all R <= 0; "
                              "--negative mirror shows them)\n");
    outcome = Cli({"render", "--formula", "1", "--from", "360", "--to", "0", "--out", png});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "rosettarium-cli render: range \"360\" to \"0\" drawn as 360 to 540 degrees (an upper "
                              "bound below the lower one or not a number gives half a turn)\n");
    outcome = Cli({"render", "--formula", "2*SIN(2*W)", "--out", folder.filePath("b.svg")});
    EXPECT_EQ(outcome.exitCode, 0);
    // A formula without notes leaves standard error empty.
    EXPECT_EQ(outcome.errors, "");
    outcome = Cli({"animate", "--formula", "P*SIN(2W)", "--p-from", "1", "--p-to", "1.1", "--p-step", "0.1", "--mode",
                   "once", "--size", "60x60", "--out", folder.filePath("c.gif")});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.startsWith("rosettarium-cli animate: position 8: no multiplication sign"))
        << outcome.errors.constData();
    outcome = Cli({"eval", "SIN(W)"});
    EXPECT_EQ(outcome.output, "0\t1\t0\n");
    // Eval warns about W, as shown, yet still prints its result line.
    EXPECT_TRUE(outcome.errors.contains("knows X, not W")) << outcome.errors.constData();
    outcome = Cli({"eval", "WURZEL(4)"});
    EXPECT_EQ(outcome.errors, "");
}

TEST(CliCheck, HelpVersionAndFunctions)
{
    // Each command answers --help with exit 0 and a usage line starting with its own name.
    for (const char* command : {"eval", "render", "animate", "curves", "check", "functions"}) {
        const Outcome outcome = Cli({command, "--help"});
        EXPECT_EQ(outcome.exitCode, 0) << command;
        EXPECT_TRUE(outcome.output.startsWith(QByteArray("usage: rosettarium-cli ") + command)) << command;
    }
    Outcome outcome = Cli({"--version"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.output.startsWith("rosettarium-cli 0.")) << outcome.output.constData();
    outcome = Cli({"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.output.contains("rosettarium-cli check"));
    outcome = Cli({"functions"});
    EXPECT_EQ(outcome.exitCode, 0);
    // Some names of the function list that must appear in the output of functions.
    for (const char* name : {"  SQR ", "  WURZEL ", "  SINW ", "  MCARLO ", "  EULERPHI ", "  F5 ", "Fallen"})
        EXPECT_TRUE(outcome.output.contains(name)) << name;
}

} // namespace
