// rosettarium-cli render tests: exit codes, the PNG written or not, and the field conventions
// (upper-cased formula, P starting at 0) checked by comparing pictures.
#include "plot/color.h"
#include "plotting/extracurves.h"
#include "plotting/palette.h"
#include "plotting/plotrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include <csignal>
#include <sys/types.h>

namespace {

// Only the exit code and the error stream are kept; anything printed on standard output is
// dropped.
struct Outcome {
    int exitCode;
    QString errors;
};

// Runs the render subcommand with args and returns once it ends or after 60 seconds. A timeout is
// recorded as a test failure, but the outcome is still read and returned.
Outcome Render(const QStringList& args)
{
    QProcess process;
    // The "render" subcommand goes first, so each case lists only its options.
    process.start(QStringLiteral(ROSETTARIUM_CLI), QStringList{"render"} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Builds a formula whose argument becomes tiny only while the formula is evaluated. Each of the 31
// steps divides by 10^10, so the result is 10^-310. That is below the smallest normal double, and
// its reciprocal, 10^310, is beyond the largest.
QString FaultFormula()
{
    // 1e-310 by repeated division: Gamma's 1/x overflows.
    QString formula = "GAMMA(1";
    // Thirty-one divisors give GAMMA(1/10000000000/…/10000000000) with 31 copies of the divisor.
    for (int i = 0; i < 31; ++i)
        formula += "/10000000000";
    return formula + ")";
}

// Each test gets a fresh temporary folder, which is removed with the fixture, so files from one
// test never satisfy another test's checks.
class CliRenderTest : public testing::Test {
protected:
    // Only builds a path inside the temporary folder; it neither creates nor checks the file.
    QString Out(const QString& name) const { return dir_.filePath(name); }

private:
    // Kept private so tests reach the folder only through Out.
    QTemporaryDir dir_;
};

// The expected sizes show how the size options combine. With no --size the picture is 759 x 690,
// and --scale multiplies both sides: scale 2 gives 1518 x 1380, and 2048x100 at scale 4 gives 8192
// x 400.
TEST_F(CliRenderTest, WritesThePictureAndExitsZero)
{
    const struct {
        const char* name;
        QStringList args;
        QSize size;
    } cases[] = {
        {"defaults", {}, QSize(759, 690)},
        {"every option",
         {"--formula", "2*sin(2*w)", "--from", "0", "--to", "180", "--p", "2", "--zoom", "-3", "--no-grid", "--rotate",
          "--size", "320x200"},
         QSize(320, 200)},
        {"library curve", {"--curve", "Kleeblatt"}, QSize(759, 690)},
        {"umlaut in a curve name", {"--curve", "Blüte 3"}, QSize(759, 690)},
        {"view options", {"--step", "0.1", "--negative", "mirror", "--scale", "2"}, QSize(1518, 1380)},
        {"largest picture", {"--size", "2048x100", "--scale", "4"}, QSize(8192, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so spaces and the umlaut in a name are also written
        // as a file name.
        const QString out = Out(QString("%1.png").arg(c.name));
        const Outcome outcome = Render(c.args + QStringList{"--out", out});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        // A file that was never written loads as a null image of size 0 x 0, so this check also
        // catches a missing picture.
        EXPECT_EQ(QImage(out).size(), c.size);
    }
}

// Each case must be refused with exit code 2 before any file is written. The numbers sit just past
// the accepted limits: a zoom of 10001, a height of 8193, 4097 x 2 = 8194 pixels after scaling,
// 201 family curves, and ten --formula options (nine pins besides the live curve).
TEST_F(CliRenderTest, BadOptionsExitTwoAndWriteNothing)
{
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"unknown option", {"--colour", "red"}},
        {"missing value", {"--formula"}},
        {"unknown curve", {"--curve", "Keine Kurve"}},
        {"zoom not a number", {"--zoom", "3x"}},
        {"zoom beyond the bound", {"--zoom", "10001"}},
        {"zoom at the smallest integer, whose magnitude has no int", {"--zoom", "-2147483648"}},
        {"zoom of 400 digits", {"--zoom", QString(400, '9')}},
        {"size of 400 digits", {"--size", QString(400, '9') + "x100"}},
        {"size without height", {"--size", "300"}},
        {"size zero", {"--size", "0x100"}},
        {"size beyond the bound", {"--size", "100x8193"}},
        {"stray argument", {"extra"}},
        {"step not offered", {"--step", "0.3"}},
        {"step written otherwise", {"--step", "1.0"}},
        {"step missing", {"--step"}},
        {"negative mode unknown", {"--negative", "flip"}},
        {"scale zero", {"--scale", "0"}},
        {"scale beyond four", {"--scale", "5"}},
        {"scale not a number", {"--scale", "2x"}},
        {"scale missing", {"--scale"}},
        {"size times scale beyond the bound", {"--size", "4097x100", "--scale", "2"}},
        {"every curve with a formula", {"--curve", "all", "--formula", "COS(W)"}},
        {"every curve after a formula", {"--formula", "COS(W)", "--curve", "all"}},
        {"every curve with a family", {"--curve", "all", "--family", "0:1:2"}},
        {"nine curves besides the live one",
         {"--formula", "1", "--formula", "1", "--formula", "1", "--formula", "1", "--formula", "1",
          "--formula", "1", "--formula", "1", "--formula", "1", "--formula", "1", "--formula", "1"}},
        {"a pin of an unknown curve", {"--curve", "Keine Kurve", "--formula", "W"}},
        {"family without its count", {"--family", "0:1"}},
        {"family of no curve", {"--family", "0:1:0"}},
        {"family of 201 curves", {"--family", "0:1:201"}},
        {"family bound no number", {"--family", "P:1:5"}},
        {"family missing", {"--family"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = Out("bad.png");
        // --out comes before the case's options, so a case such as "missing value" can end the
        // list with an option that has no value.
        EXPECT_EQ(Render(QStringList{"--out", out} + c.args).exitCode, 2);
        EXPECT_FALSE(QFile::exists(out));
    }
    // Without any --out the run is refused with code 2 as well.
    EXPECT_EQ(Render({"--formula", "W"}).exitCode, 2);
}

// A name with a byte that is no UTF-8 cannot be written as typed: refused, nothing is written.
TEST_F(CliRenderTest, FileNameNotInUtf8ExitsTwo)
{
    // The absolute path of the test's own folder, whose emptiness is checked afterwards.
    const QString dir = QFileInfo(Out("picture.png")).absolutePath();
    // Inside the shell, $0 is the CLI and $1 is the folder. exec replaces the shell, so the exit
    // code read below is the CLI's own.
    QProcess process;
    // The shell passes the byte 0xFF, which a QString argument cannot carry.
    process.start(QStringLiteral("sh"), {"-c", "exec \"$0\" render --out \"$1/$(printf '\\377').png\"",
                                         QStringLiteral(ROSETTARIUM_CLI), dir});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    // An empty folder means nothing was written, not even under some other name.
    EXPECT_TRUE(QDir(dir).isEmpty());
}

// An overflow while evaluating the formula has its own exit code, 3. The message is expected on
// the error stream, and no picture is left behind.
TEST_F(CliRenderTest, ArithmeticFaultExitsThreeWithItsMessage)
{
    const QString out = Out("fault.png");
    const Outcome outcome = Render({"--formula", FaultFormula(), "--out", out});
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_TRUE(outcome.errors.contains("Floating point overflow")) << outcome.errors.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliRenderTest, UnwritableFileExitsOne)
{
    // The parent folders do not exist, so the write itself fails; that gives code 1, not the code
    // 2 used for bad options.
    EXPECT_EQ(Render({"--out", Out("missing/dir/picture.png")}).exitCode, 1);
}

// Each case renders twice, once as typed and once in the normalised form. The two pictures must be
// equal pixel for pixel. For example, formula P with --p P+1 evaluates P+1 with P = 0, which draws
// the same as the constant formula 1.
TEST_F(CliRenderTest, FieldsAreReadAsTheWindowReadsThem)
{
    const struct {
        const char* name;
        QStringList typed;
        QStringList same;
    } cases[] = {
        {"formula and bounds upper-cased",
         {"--formula", "sin(w)+1", "--from", "pi", "--to", "2*pi"},
         {"--formula", "SIN(W)+1", "--from", "PI", "--to", "2*PI"}},
        {"accented letters upper-cased", {"--formula", "é*w/3"}, {"--formula", "É*W/3"}},
        {"P starts at 0", {"--formula", "P", "--p", "P+1"}, {"--formula", "1"}},
        {"curve loads its formula", {"--curve", "Kleeblatt"}, {"--formula", "2*SIN(2*W)"}},
        {"view defaults", {"--step", "1", "--negative", "skip", "--scale", "1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Render(c.typed + QStringList{"--out", Out("typed.png")}).exitCode, 0);
        ASSERT_EQ(Render(c.same + QStringList{"--out", Out("same.png")}).exitCode, 0);
        // QImage equality compares size, format and every pixel.
        EXPECT_EQ(QImage(Out("typed.png")), QImage(Out("same.png")));
    }
}

// The pixel at world radius r and angle degrees of the 759 x 690 picture, within reach pixels.
bool ColourNear(const QImage& image, double r, double degrees, QRgb colour)
{
    // The pixel found may lie up to Reach pixels from the computed point in x and in y, a 5 x 5
    // square, to allow for rounding and line width.
    constexpr int Reach = 2;
    // 305 pixels stand for 2.4 world units. Radius 1 at 0 degrees gives 127.08 pixels, which is
    // pixel (506, 345).
    const double pixels = r / 2.4 * 305;
    const double a = degrees * 3.14159265358979 / 180;
    // Column 379 and row 345 are the picture's centre.
    const int px = 379 + int(std::lround(pixels * std::cos(a)));
    // Screen rows grow downwards, so the sine is subtracted.
    const int py = 345 - int(std::lround(pixels * std::sin(a)));
    // valid() keeps the search inside the image when a point lies near its edge.
    for (int y = py - Reach; y <= py + Reach; ++y)
        for (int x = px - Reach; x <= px + Reach; ++x)
            if (image.valid(x, y) && image.pixel(x, y) == colour)
                return true;
    return false;
}

// Every curve but the last is pinned in the pin colours, in order, and the last stays the live
// blue curve. A radius of 0 checks the centre pixel, where that colour must not appear.
TEST_F(CliRenderTest, SeveralCurvesPinAllButTheLast)
{
    // Colours are ARGB and fully opaque.
    constexpr QRgb Blue = 0xFF0000FF;
    constexpr QRgb Orange = 0xFFE69F00; // the first pin
    constexpr QRgb Green = 0xFF009E73;  // the second
    const struct {
        const char* behaviour;
        QStringList args;
        // In the second case --p 2 holds for the first P, so the orange pin has radius 2, and the
        // --p 1 after the second P makes the live curve radius 1. In the third case Kleeblatt's
        // 2*SIN(2*W) gives 2*sin(40°) ≈ 1.2856 at 20 degrees.
        double orange, green, blue; // radii, 0 for none
    } cases[] = {
        {"formulas in order", {"--formula", "1", "--formula", "1.5", "--formula", "2"}, 1, 1.5, 2},
        {"options so far hold for the next curve",
         {"--p", "2", "--formula", "P", "--formula", "P", "--p", "1"},
         2,
         0,
         1},
        {"a formula and a library curve", {"--formula", "0.5", "--curve", "Kleeblatt"}, 0.5, 0, 1.2855752193730785},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const Outcome outcome = Render(c.args + QStringList{"--out", Out("pins.png")});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        const QImage image(Out("pins.png"));
        // At 200 degrees, 2*W is 400 degrees, which has the same sine as 40 degrees. Both angles
        // hit every curve here at the same radius, on opposite sides of the centre.
        for (const double degrees : {20.0, 200.0}) {
            EXPECT_EQ(ColourNear(image, c.orange, degrees, Orange), c.orange > 0);
            EXPECT_EQ(ColourNear(image, c.green, degrees, Green), c.green > 0);
            EXPECT_TRUE(ColourNear(image, c.blue, degrees, Blue));
        }
    }
}

// The family 0.5:2:4 draws the formula P for four values spread evenly from 0.5 to 2, in steps of
// (2 − 0.5) / 3 = 0.5. The live curve keeps its own --p of 0.25 in blue.
TEST_F(CliRenderTest, FamilyDrawsTheLiveFormulaForEachP)
{
    const Outcome outcome = Render({"--formula", "P", "--family", "0.5:2:4", "--p", "0.25", "--out", Out("f.png")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    const QImage image(Out("f.png"));
    const CurveFamily family{0.5, 2, 4};
    EXPECT_TRUE(ColourNear(image, 0.25, 300, 0xFF0000FF));
    // With the formula P, each member's radius equals its P.
    const double radii[] = {0.5, 1.0, 1.5, 2.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ColourNear(image, radii[i], 300, PixelOf(FamilyColour(family, i)))) << i;
}

// Each option must change the picture compared with a run that lacks only that option.
TEST_F(CliRenderTest, OptionsThatChangeThePicture)
{
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"zoom click", {"--zoom", "-1"}},
        {"finer step", {"--formula", "5*SIN(40*W)", "--step", "0.1"}},
        {"mirrored negative radii", {"--formula", "1+2*COS(W)", "--negative", "mirror"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The baseline keeps a --formula only when it is the case's first pair. The zoom case is
        // therefore compared with the default picture, and the other two with their formula alone.
        const QStringList formula = c.args.mid(0, 2).contains("--formula") ? c.args.mid(0, 2) : QStringList{};
        ASSERT_EQ(Render(formula + QStringList{"--out", Out("start.png")}).exitCode, 0);
        ASSERT_EQ(Render(c.args + QStringList{"--out", Out("changed.png")}).exitCode, 0);
        EXPECT_NE(QImage(Out("changed.png")), QImage(Out("start.png")));
    }
}

} // namespace

namespace {

// Each --out ends one picture, and the options before it apply to that picture only. Each file
// from the combined run must match, byte for byte, the file a separate run with only that
// picture's options writes.
TEST_F(CliRenderTest, EveryOutEndsOnePictureWithItsOwnOptions)
{
    struct Row {
        const char* behaviour;
        // An argument starting with @ stands for a file name inside the test folder.
        QStringList together; // one process; each --out below names the row's file
        QList<QStringList> alone;
    };
    const Row rows[] = {
        {"two pictures, options fresh for each",
         {"--formula", "2*SIN(2*W)", "--out", "@1.png", "--rotate", "--out", "@2.png"},
         {{"--formula", "2*SIN(2*W)"}, {"--rotate"}}},
        {"options after the last --out belong to it",
         {"--no-grid", "--out", "@1.png", "--out", "@2.svg", "--zoom", "3"},
         {{"--no-grid"}, {"--zoom", "3"}}},
        {"an option value that reads --out is a value", {"--p", "--out", "--out", "@1.png"}, {{"--p", "--out"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.behaviour);
        // A copy, because the @ placeholders are rewritten in place.
        QStringList together = row.together;
        QStringList files;
        for (QString& arg : together)
            if (arg.startsWith('@')) {
                // For example, "@1.png" becomes the path of together1.png.
                arg = Out("together" + arg.mid(1));
                files << arg;
            }
        ASSERT_EQ(Render(together).exitCode, 0);
        ASSERT_EQ(files.size(), row.alone.size());
        for (int i = 0; i < files.size(); ++i) {
            // mid(8) drops the eight letters of "together", so together1.png is paired with
            // alone1.png.
            const QString alone = Out("alone" + QFileInfo(files[i]).fileName().mid(8));
            ASSERT_EQ(Render(row.alone[i] + QStringList{"--out", alone}).exitCode, 0);
            QFile a(files[i]), b(alone);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            // Comparing raw bytes also covers the SVG row, which QImage would not compare.
            EXPECT_EQ(a.readAll(), b.readAll()) << i;
        }
    }
}

// --curve all writes one file per library curve into the folder given. The file names use ASCII
// letters and digits only, with hyphens between words.
TEST_F(CliRenderTest, CurveAllWritesEveryLibraryCurveIntoTheFolder)
{
    const QString folder = Out("bibliothek");
    // The trailing "/" asks for a folder that does not exist yet.
    ASSERT_EQ(Render({"--curve", "all", "--no-grid", "--out", folder + "/"}).exitCode, 0);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // The library holds 83 curves here, one file each.
    EXPECT_EQ(files.size(), 83);
    for (const QString& file : files)
        EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]+(-[A-Za-z0-9]+)*\\.png$").match(file).hasMatch())
            << file.toStdString();
    // Rendering one library curve alone must match its file in the folder. The name shows how
    // names are mapped: ä becomes ae and the space becomes a hyphen.
    ASSERT_EQ(Render({"--curve", "Vierblättriges Kleeblatt", "--no-grid", "--out", Out("alone.png")}).exitCode, 0);
    EXPECT_EQ(QImage(folder + "/Vierblaettriges-Kleeblatt.png"), QImage(Out("alone.png")));

    ASSERT_EQ(Render({"--curve", "all", "--format", "svg", "--out", Out("vektor/")}).exitCode, 0);
    // --format svg switches every file of the folder run to SVG.
    EXPECT_EQ(QDir(Out("vektor")).entryList({"*.svg"}, QDir::Files).size(), 83);
    // An existing folder needs no "/".
    ASSERT_EQ(Render({"--curve", "all", "--format", "svg", "--out", Out("vektor")}).exitCode, 0);
}

// --curve all accepts only a folder. A file or a name without "/" is refused with code 2; a path
// through a file is accepted but fails to write, with code 1. Every case must print an error.
TEST_F(CliRenderTest, CurveAllRefusesAnythingButAFolder)
{
    // Writes start.png first, so the first and third rows refer to a file that exists.
    ASSERT_EQ(Render({"--out", Out("start.png")}).exitCode, 0);
    const struct {
        const char* behaviour;
        QString out;
        int exitCode;
    } rows[] = {
        {"an existing file", Out("start.png"), 2},
        {"a new name without /", Out("neu.png"), 2},
        {"a file with / after it", Out("start.png/"), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        const Outcome outcome = Render({"--curve", "all", "--out", row.out});
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_FALSE(outcome.errors.isEmpty());
    }
    // The refused new name must not be created as a file or a folder.
    EXPECT_FALSE(QFileInfo::exists(Out("neu.png")));
}

// A run of hours (4 * 10^10 samples) stops at Ctrl+C with a message and nothing written, for a
// PNG, an SVG and every library curve alike.
TEST_F(CliRenderTest, CtrlCStopsALongRunAndWritesNothing)
{
    // The range runs from the smallest to the largest 32-bit integer at a step of 0.1.
    const QStringList longRun{"--formula", "W", "--from", "-2147483648", "--to", "2147483647", "--step", "0.1"};
    const struct {
        const char* behaviour;
        QStringList args;
    } rows[] = {
        {"PNG", longRun + QStringList{"--out", Out("lang.png")}},
        {"SVG", longRun + QStringList{"--out", Out("lang.svg")}},
        {"every library curve",
         QStringList{"--curve", "all", "--from", "-2147483648", "--to", "2147483647", "--out", Out("alle/")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        QProcess process;
        process.start(QStringLiteral(ROSETTARIUM_CLI), QStringList{"render"} + row.args);
        ASSERT_TRUE(process.waitForStarted());
        // Still running after 1.5 seconds shows the run is underway when the signal arrives.
        EXPECT_FALSE(process.waitForFinished(1500)) << "still drawing";
        // SIGINT is the signal a terminal sends on Ctrl+C; kill takes the POSIX process id.
        kill(static_cast<pid_t>(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished(10000)) << "stopped soon after Ctrl+C";
        // A normal exit means the program handled the signal and ended itself rather than being
        // killed by it.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // 130 is 128 plus SIGINT's number, 2, the shell convention for a run ended by Ctrl+C.
        EXPECT_EQ(process.exitCode(), 130);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("interrupted;"));
        // Hidden files are listed too, so no partial or temporary file may remain in the test
        // folder.
        EXPECT_EQ(QDir(Out("")).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The folder run may leave the folder itself, but no file inside it.
        EXPECT_TRUE(QDir(Out("alle")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// On a terminal (script gives the command one) a run that takes a while shows its samples, one
// line redrawn, and clears it at the end.
TEST_F(CliRenderTest, ALongRunShowsItsProgressOnATerminal)
{
    // script runs the command on a pseudo-terminal. -q keeps script's own notes out of the output,
    // -e returns the command's exit code, -c names the command, and /dev/null discards the
    // typescript.
    QProcess process;
    process.start("script",
                  {"-qec", QString(ROSETTARIUM_CLI) + " render --formula W --to 300000000 --out '" + Out("p.png") + "'",
                   "/dev/null"});
    // Skipped, not failed, where script is not installed.
    if (!process.waitForStarted())
        GTEST_SKIP() << "no script command to give the run a terminal";
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString shown = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << shown.toStdString();
    // W from 0 to 300000000 at the default step of 1 gives 300000001 samples, ends included. Each
    // redraw starts with a carriage return.
    EXPECT_TRUE(shown.contains(QRegularExpression("\\rrosettarium-cli render: \\d+ of 300000001 samples \\(\\d+ %\\)")))
        << shown.left(300).toStdString();
    // At most 101 redraws, one for each whole percent from 0 to 100, shows the line is redrawn
    // only when the share grows.
    EXPECT_LE(shown.count("samples"), 101) << "redrawn when the share grows";
    // The last character is a carriage return, which leaves the cursor at the start of the cleared
    // line.
    EXPECT_TRUE(shown.endsWith("\r")) << "the line cleared";
    EXPECT_TRUE(QFileInfo::exists(Out("p.png")));
}

// measure, the run behind --fit and animate's first frames show their samples on a terminal as
// render does: none of them is silent for the length of a huge range.
TEST_F(CliRenderTest, EveryLongRunShowsItsProgressOnATerminal)
{
    // %1 is the subcommand and %2 the sample count shown.
    const QString sample = "\\rrosettarium-cli %1: \\d+ of %2 samples \\(\\d+ %\\)";
    const struct {
        const char* behaviour;
        QString command;
        QStringList patterns;
        // When true, the shown shares must fall back at least once.
        bool twoRuns; // the share starts again: the fit's run, then the picture's
    } rows[] = {
        {"measure", "measure --formula W --to 300000000", {sample.arg("measure", "300000001")}, false},
        {"render --fit",
         "render --fit --formula W --to 100000000 --size 100x100 --out '" + Out("fit.png") + "'",
         {sample.arg("render", "100000001")},
         true},
        {"animate --fit",
         "animate --fit --formula W --to 100000000 --size 100x100 --p-from 0 --p-to 0.01 --p-step 0.01 --mode once "
         "--out '" +
             Out("fit.gif") + "'",
         {sample.arg("animate", "100000001"), sample.arg("animate", "200000002"),
          "\\] 0/2 frame 1: \\d+ % of 100000001 samples"},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        QProcess process;
        // Each command runs on its own pseudo-terminal, as in the previous test.
        process.start("script", {"-qec", QString(ROSETTARIUM_CLI) + " " + row.command, "/dev/null"});
        if (!process.waitForStarted())
            GTEST_SKIP() << "no script command to give the run a terminal";
        ASSERT_TRUE(process.waitForFinished(300000));
        const QString shown = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 0) << shown.right(300).toStdString();
        for (const QString& pattern : row.patterns)
            EXPECT_TRUE(shown.contains(QRegularExpression(pattern))) << pattern.toStdString();
        // The shares are collected in the order they were printed.
        if (row.twoRuns) {
            QList<int> shares;
            for (const QRegularExpressionMatch& match : QRegularExpression("\\((\\d+) %\\)").globalMatch(shown))
                shares.append(match.captured(1).toInt());
            // A sequence that is not ascending shows the share dropped at least once, so the
            // picture's run started again from 0 after the fit's run.
            EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()) == false) << "two runs, each from its start";
        }
    }
}

} // namespace
