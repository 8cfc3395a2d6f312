// rosettarium-cli animate: the frames of the GIF and WebP written, read back with giflib and
// libwebp, are the pictures render draws for the P values of each loop mode; delays and looping;
// faulted frames; bad options and failed writes leave no file.
#include "animation/animation.h"
#include "animation_decode.h"
#include "plotting/formatreal.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Exit code and standard error of one CLI run. Standard output is not kept, because these tests
// judge a run only by its files, its code and its notes.
struct Outcome {
    int exitCode;
    QString errors;
};

Outcome RunCli(const QString& command, const QStringList& args)
{
    // The command goes first, so each test names the subcommand and passes only its options.
    QProcess process;
    process.start(QStringLiteral(ROSETTARIUM_CLI), QStringList{command} + args);
    // Waits up to two minutes. If the run does not finish, the expectation fails, and the exit
    // code and errors are still read from whatever state the process has reached.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Small pictures of a curve that turns with P: each P value draws its own picture.
const QStringList Picture = {"--formula", "2*SIN(2*W+20*P)", "--size", "160x120"};
// Faults for P from 1 on (the operand of ARSINH grows past what it takes), draws below.
const QStringList FaultingFromOne = {"--formula", "W/100+P+0*ARSINH(-(10^(10*P)))", "--size", "160x120"};

std::vector<std::uint32_t> RgbPixels(const QImage& image)
{
    // Converting to RGB32 lets a PNG from render and a decoded GIF or WebP frame land in one
    // layout. The mask then drops the top byte, so only red, green and blue take part in
    // comparisons.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Pixels are collected row by row from the top, so two pictures compare equal only when every
    // pixel matches in the same order.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            pixels.push_back(row[x] & 0x00FFFFFF);
    }
    return pixels;
}

// The frame delay the tests take to be the CLI's default when --delay is not given. Unmerged uses
// it to split lengthened WebP frames back apart.
constexpr int DefaultDelayMs = 50;

// libwebp shows a frame like the one before by lengthening that one: as many frames as its delay
// holds.
DecodedAnimation Unmerged(DecodedAnimation animation, int delayMs)
{
    // Builds a fresh frame list in which every decoded frame lasts exactly delayMs.
    std::vector<DecodedFrame> frames;
    for (const DecodedFrame& frame : animation.frames) {
        // A frame is repeated once for each delayMs its delay covers. A 150 ms frame at 50 ms
        // gives shown = 0, 50, 100, so three frames. A delay that is not a multiple rounds up, so
        // 120 ms also gives three. A frame with delay 0 gives none.
        for (int shown = 0; shown < frame.delayMs; shown += delayMs)
            frames.push_back({frame.pixels, delayMs});
    }
    // Only the frames are replaced; the loop count and other fields of the decoded animation stay
    // as read.
    animation.frames = frames;
    return animation;
}

QString PText(double p)
{
    // P is written as text in the same form for --p and for the traces. BounceAtTheEnds shows the
    // form, for example 9.9 as "9.9" and -10 as "-10".
    return QString::fromStdString(FormatReal(1, 2, p));
}

// Each test gets its own temporary folder, which goes away with the fixture, so file names like
// a.gif can repeat across tests.
class CliAnimateTest : public testing::Test {
protected:
    QString Out(const QString& name) const { return dir_.filePath(name); }
    // Everything in the folder except "." and "..", files and folders alike. Tests compare this
    // with an empty list to prove that a refused or failed run left nothing behind.
    QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    // render's picture for P, or nothing when its run faults.
    std::optional<std::vector<std::uint32_t>> Rendered(const QStringList& picture, double p)
    {
        // Every call writes the same render.png and overwrites the last one. This file also shows
        // up in Entries, so tests that expect an empty folder never call Rendered.
        const QString out = Out("render.png");
        const Outcome outcome = RunCli("render", picture + QStringList{"--p", PText(p), "--out", out});
        // Exit code 3 is taken as a faulted run and yields no picture. Any other non-zero code
        // fails the expectation, but the file is still read.
        if (outcome.exitCode == 3)
            return std::nullopt;
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        return RgbPixels(QImage(out));
    }

    // Every frame is render's picture for its P; a faulted P repeats the frame before.
    void ExpectFrames(const DecodedAnimation& animation, const QStringList& picture, const std::vector<double>& params)
    {
        // ASSERT ends the check when the counts differ, so the indexing below stays within both
        // vectors.
        ASSERT_EQ(animation.frames.size(), params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i) + " at P = " + PText(params[i]).toStdString());
            const std::optional<std::vector<std::uint32_t>> expected = Rendered(picture, params[i]);
            // For a faulted P the expected pixels are those of the decoded frame before it. A run
            // of faulted P values therefore must all repeat the last picture that was drawn.
            EXPECT_EQ(animation.frames[i].pixels, expected ? *expected : animation.frames[i - 1].pixels);
        }
    }

private:
    // Created empty for each test and removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir_;
};

// The window's ticks with these settings, starting at from going up.
std::vector<double> TickParams(double from, double to, double step, AnimationMode mode)
{
    // The settings get their ends in ascending order whatever the sign of step. The pass itself
    // starts at from, going up, and is capped at MaxAnimationFrames. For example, TickParams(9.7,
    // 10, 0.1, Bounce) yields 9.7 9.8 9.9 10 10 9.9 9.8 9.7.
    AnimationSettings settings;
    settings.pFrom = std::min(from, to);
    settings.pTo = std::max(from, to);
    settings.mode = mode;
    return AnimationPassParams(from, true, step, settings, MaxAnimationFrames).params;
}

TEST_F(CliAnimateTest, FramesAreTheRenderPicturesOfEachModesP)
{
    // Each case pairs the pass options with the P values its frames must show. The restart case
    // ends on 0.25 because the pass stops at the upper end rather than stepping past it. The
    // negative-step case counts down from --p-from. The two bounce cases take their expected
    // values from the model through TickParams rather than writing them out.
    const struct {
        const char* name;
        QStringList args;
        std::vector<double> params;
    } cases[] = {
        {"once", {"--p-from", "0", "--p-to", "0.3", "--p-step", "0.1", "--mode", "once"}, {0, 0.1, 0.2, 0.3}},
        {"restart", {"--p-from", "0", "--p-to", "0.25", "--p-step", "0.1", "--mode", "restart"}, {0, 0.1, 0.2, 0.25}},
        {"negative step from the upper end",
         {"--p-from", "0.3", "--p-to", "0", "--p-step", "-0.1", "--mode", "once"},
         {0.3, 0.2, 0.1, 0}},
        {"bounce at 10",
         {"--p-from", "9.7", "--p-to", "10", "--p-step", "0.1"},
         TickParams(9.7, 10, 0.1, AnimationMode::Bounce)},
        {"bounce at -10 with a negative step",
         {"--p-from", "-10", "--p-to", "-9.7", "--p-step", "-0.1"},
         TickParams(-10, -9.7, -0.1, AnimationMode::Bounce)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString gif = Out("a.gif");
        const QString webp = Out("a.webp");
        // The GIF and the WebP come from identical options. Both files are overwritten by the next
        // case, so each check reads only this case's output.
        ASSERT_EQ(RunCli("animate", Picture + c.args + QStringList{"--out", gif}).exitCode, 0);
        ASSERT_EQ(RunCli("animate", Picture + c.args + QStringList{"--out", webp}).exitCode, 0);
        ExpectFrames(DecodeGif(gif.toStdString()), Picture, c.params);
        // The WebP is split at the default delay, so a picture shown twice in a row, like 10 at
        // the bounce turn, comes back as two frames and lines up with params.
        ExpectFrames(Unmerged(DecodeWebp(webp.toStdString()), DefaultDelayMs), Picture, c.params);
    }
}

// The turns at the ends: an end reached exactly is shown again when P is held there and turns.
// The view options shared with render reach every frame: finer sampling, mirrored negative radii.
TEST_F(CliAnimateTest, ViewOptionsReachEveryFrame)
{
    // --step and --negative are render's options. They must shape every frame exactly as render
    // draws them.
    const QStringList viewed = Picture + QStringList{"--step", "0.1", "--negative", "mirror"};
    const QString gif = Out("viewed.gif");
    const QStringList pass = {"--p-from", "0", "--p-to", "0.2", "--p-step", "0.1", "--mode", "once", "--out", gif};
    ASSERT_EQ(RunCli("animate", viewed + pass).exitCode, 0);
    ExpectFrames(DecodeGif(gif.toStdString()), viewed, {0, 0.1, 0.2});
    // Guards the check above: if these options left P = 0 unchanged, frames matching render would
    // prove nothing.
    EXPECT_NE(Rendered(viewed, 0), Rendered(Picture, 0));
}

TEST(CliAnimateTicks, BounceAtTheEnds)
{
    // The ticks are compared as formatted text, so steps like 9.7 + 0.1 + 0.1 need not equal 9.9
    // exactly as doubles.
    std::vector<std::string> texts;
    for (const double p : TickParams(-10, -9.7, -0.1, AnimationMode::Bounce))
        texts.push_back(FormatReal(1, 2, p));
    // Eight ticks for a span of 0.3 at step 0.1. Each end appears twice in a row where the
    // direction turns, and the pass stops before returning to its start value.
    EXPECT_EQ(texts, (std::vector<std::string>{"-10", "-10", "-9.9", "-9.8", "-9.7", "-9.7", "-9.8", "-9.9"}));
    texts.clear();
    for (const double p : TickParams(9.7, 10, 0.1, AnimationMode::Bounce))
        texts.push_back(FormatReal(1, 2, p));
    EXPECT_EQ(texts, (std::vector<std::string>{"9.7", "9.8", "9.9", "10", "10", "9.9", "9.8", "9.7"}));
}

// The model's pass and the command agree on a long default cycle (by the frame count).
TEST_F(CliAnimateTest, DefaultBounceIsTheWholeCycle)
{
    const QString gif = Out("a.gif");
    // No ends or mode are given, so the CLI's defaults apply. The model is run from -10 with
    // default AnimationSettings.
    ASSERT_EQ(RunCli("animate", Picture + QStringList{"--p-step", "0.2", "--out", gif}).exitCode, 0);
    const AnimationPass pass = AnimationPassParams(-10, true, 0.2, AnimationSettings(), MaxAnimationFrames);
    EXPECT_EQ(DecodeGif(gif.toStdString()).frames.size(), pass.params.size());
    // The fixed count catches the case where the model and the command drift together, which the
    // comparison above would not notice.
    EXPECT_EQ(pass.params.size(), 202u);
}

TEST_F(CliAnimateTest, TwentyOneFramesFromZeroToTwo)
{
    // A trailing slash makes --out a folder of PNG frames instead of one animation file.
    const QString folder = Out("frames") + "/";
    ASSERT_EQ(RunCli("animate", Picture + QStringList{"--p-from", "0", "--p-to", "2", "--p-step", "0.1", "--mode",
                                                      "once", "--out", folder})
                  .exitCode,
              0);
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // 0 to 2 by 0.1 gives 21 frames, named from 1 with five digits. frame-00011 is therefore P = 0
    // + 10 × 0.1 = 1.
    ASSERT_EQ(files.size(), 21);
    EXPECT_EQ(files.first(), "frame-00001.png");
    EXPECT_EQ(files.last(), "frame-00021.png");
    EXPECT_EQ(RgbPixels(QImage(folder + "frame-00011.png")), *Rendered(Picture, 1.0));
}

// An own curve brings its step width, as it brings its range and P, unless --p-step is given.
TEST_F(CliAnimateTest, OwnCurveBringsItsStepWidth)
{
    struct DataFolder {
        // The variable is set in this test process and inherited by the CLI children, so the own
        // curve is stored in the temporary folder. The destructor unsets it even when an ASSERT
        // returns early; it does not restore an earlier value.
        explicit DataFolder(const QString& path) { qputenv("XDG_DATA_HOME", path.toUtf8()); }
        ~DataFolder() { qunsetenv("XDG_DATA_HOME"); }
    } data(Out("data"));
    // The own curve is stored with a sampling step of 0.1.
    ASSERT_EQ(RunCli("curves", {"add", "Dreher", "--formula", "2*SIN(2*W+20*P)", "--step", "0.1"}).exitCode, 0);
    const QStringList args = {"--curve", "Dreher", "--size", "160x120", "--p-from",
                              "0",       "--p-to", "2",      "--mode",  "once"};
    struct Case {
        const char* name;
        QStringList step;
        int frames;
    };
    // Without --p-step the curve's own 0.1 spans 0 to 2 in 21 frames. With --p-step 0.2 the same
    // span takes 11 frames: 0, 0.2, …, 2.
    const Case cases[] = {{"its own", {}, 21}, {"given", {"--p-step", "0.2"}, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Out(c.name) + "/";
        ASSERT_EQ(RunCli("animate", args + c.step + QStringList{"--out", folder}).exitCode, 0);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), c.frames);
    }
}

TEST_F(CliAnimateTest, DelayAndLoopForever)
{
    const QStringList args =
        Picture + QStringList{"--p-from", "0", "--p-to", "0.2", "--p-step", "0.1", "--mode", "once", "--delay", "120"};
    ASSERT_EQ(RunCli("animate", args + QStringList{"--out", Out("a.gif")}).exitCode, 0);
    ASSERT_EQ(RunCli("animate", args + QStringList{"--out", Out("a.webp")}).exitCode, 0);
    // The three pictures differ, so the WebP needs no Unmerged here. Each of its frames keeps the
    // full 120 ms.
    for (const DecodedAnimation& animation :
         {DecodeGif(Out("a.gif").toStdString()), DecodeWebp(Out("a.webp").toStdString())}) {
        ASSERT_EQ(animation.frames.size(), 3u);
        // A loop count of 0 is read as looping forever, as the test's name states.
        EXPECT_EQ(animation.loopCount, 0);
        for (const DecodedFrame& frame : animation.frames)
            EXPECT_EQ(frame.delayMs, 120);
    }
}

TEST_F(CliAnimateTest, FaultedFramesRepeatTheFrameBeforeAndAreReported)
{
    const QString gif = Out("a.gif");
    const Outcome outcome =
        RunCli("animate", FaultingFromOne + QStringList{"--p-from", "0.7", "--p-to", "1.2", "--p-step", "0.1", "--mode",
                                                        "once", "--out", gif});
    // The run still succeeds because some frames draw. Faults are only reported.
    EXPECT_EQ(outcome.exitCode, 0);
    // 0.7 to 1.2 by 0.1 gives six frames. P = 1, 1.1 and 1.2 fault, since the formula faults from
    // 1 on, so three of six fault and the first is at 1.
    EXPECT_TRUE(outcome.errors.contains("3 of 6 frames faulted, the first at P = 1 (")) << outcome.errors.toStdString();
    // The three faulted frames must each repeat the picture drawn for 0.9.
    ExpectFrames(DecodeGif(gif.toStdString()), FaultingFromOne, {0.7, 0.8, 0.9, 1, 1.1, 1.2});
}

TEST_F(CliAnimateTest, LeadingFaultedFramesTakeTheFirstPicture)
{
    const QString gif = Out("a.gif");
    const Outcome outcome =
        RunCli("animate", FaultingFromOne + QStringList{"--p-from", "1.1", "--p-to", "0.8", "--p-step", "-0.1",
                                                        "--mode", "once", "--out", gif});
    EXPECT_EQ(outcome.exitCode, 0);
    const DecodedAnimation animation = DecodeGif(gif.toStdString());
    // 1.1 down to 0.8 by -0.1 gives four frames: 1.1 and 1 fault, then 0.9 and 0.8 draw.
    ASSERT_EQ(animation.frames.size(), 4u);
    const std::vector<std::uint32_t> first = *Rendered(FaultingFromOne, 0.9);
    // Frames with no earlier picture take the first one drawn, here 0.9, so frames 0 to 2 match
    // it. Frame 3 at 0.8 is not checked.
    EXPECT_EQ(animation.frames[0].pixels, first);
    EXPECT_EQ(animation.frames[1].pixels, first);
    EXPECT_EQ(animation.frames[2].pixels, first);
}

TEST_F(CliAnimateTest, EveryFrameFaultedWritesNothingAndExitsThree)
{
    // The formula has no P, so it faults for each of the three P values 0, 0.1 and 0.2.
    const Outcome outcome = RunCli("animate", {"--formula", "ARSINH(-10000000000)", "--p-from", "0", "--p-to", "0.2",
                                               "--p-step", "0.1", "--mode", "once", "--out", Out("a.gif")});
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_TRUE(outcome.errors.contains("3 of 3 frames faulted")) << outcome.errors.toStdString();
    // With no frame drawn, not even a partial a.gif may remain.
    EXPECT_EQ(Entries(), QStringList());
}

TEST_F(CliAnimateTest, BadOptionsExitTwoAndWriteNothing)
{
    // Each case adds one bad option to an otherwise runnable command with --out a.gif. Each must
    // end with exit code 2.
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"unknown option", {"--speed", "2"}},
        {"unknown mode", {"--mode", "pingpong"}},
        {"step 0", {"--p-step", "0"}},
        {"step not a number", {"--p-step", "fast"}},
        {"infinite end", {"--p-to", "inf"}},
        {"equal ends", {"--p-from", "1", "--p-to", "1"}},
        {"delay too short", {"--delay", "9"}},
        {"delay too long", {"--delay", "10001"}},
        {"too many frames", {"--p-from", "-1000", "--p-to", "1000"}},
        {"formula and curve", {"--formula", "W", "--curve", "Kleeblatt"}},
        {"missing value", {"--p-from"}},
        {"sampling step not offered", {"--step", "0.3"}},
        {"negative radii mode unknown", {"--negative", "flip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunCli("animate", QStringList{"--out", Out("a.gif")} + c.args).exitCode, 2);
    }
    // A .png target is refused for animate, and so is a run with no --out at all.
    EXPECT_EQ(RunCli("animate", {"--out", Out("a.png")}).exitCode, 2);
    EXPECT_EQ(RunCli("animate", {"--p-step", "0.1"}).exitCode, 2);
    // Proves that none of the refused runs above created a file or folder.
    EXPECT_EQ(Entries(), QStringList());
}

TEST_F(CliAnimateTest, FailedWriteExitsOneAndLeavesNothing)
{
    // The folder "missing" does not exist, so writing fails for a GIF, a WebP and a frames folder
    // alike. "missing" itself must not be created either.
    for (const QString& out : {Out("missing/a.gif"), Out("missing/a.webp"), Out("missing/frames/")}) {
        SCOPED_TRACE(out.toStdString());
        const Outcome outcome =
            RunCli("animate", Picture + QStringList{"--p-from", "0", "--p-to", "0.2", "--p-step", "0.1", "--out", out});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.errors.contains("cannot write")) << outcome.errors.toStdString();
    }
    EXPECT_EQ(Entries(), QStringList());
}

// P is rounded to hundredths in every frame: a finer step is refused with that reason, whether it
// would leave P standing (0.004) or move it by a hundredth all the same (0.006).
TEST_F(CliAnimateTest, AStepFinerThanTheHundredthsOfPIsRefused)
{
    // For each row: the step, the ends, the expected exit code, a piece of standard error (an
    // empty piece matches any text) and the number of frame files. 0.01 over 0 to 0.1 gives 11
    // frames, and 0.02 gives 6: 0, 0.02, …, 0.1.
    const struct {
        const char* step;
        const char* from;
        const char* to;
        int exitCode;
        const char* message;
        int frames;
    } rows[] = {
        {"0.004", "0", "1", 2, "--p-step 0.004 is finer than the hundredths P is rounded to", 0},
        {"0.006", "0", "1", 2, "--p-step 0.006 is finer than the hundredths P is rounded to", 0},
        {"-0.0099", "1", "0", 2, "--p-step -0.0099 is finer", 0},
        {"1e-300", "0", "1", 2, "--p-step 1e-300 is finer", 0},
        {"0.01", "0", "0.1", 0, "", 11},
        {"-0.01", "0.1", "0", 0, "", 11},
        {"0.02", "0", "0.1", 0, "", 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        // Each row writes to its own folder named after its step, so counts never mix. A refused
        // row leaves no folder, and the listing of a missing folder holds 0 files.
        const QString out = Out(QString("frames%1/").arg(row.step));
        const Outcome outcome =
            RunCli("animate", {"--formula", "W", "--size", "100x100", "--p-from", row.from, "--p-to", row.to,
                               "--p-step", row.step, "--mode", "once", "--out", out});
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(row.message)) << outcome.errors.toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), row.frames);
    }
}

// Standard error is no terminal here: no progress bar, only warnings.
TEST_F(CliAnimateTest, NoProgressBarWithoutATerminal)
{
    const Outcome outcome = RunCli("animate", Picture + QStringList{"--p-from", "0", "--p-to", "0.2", "--p-step", "0.1",
                                                                    "--out", Out("a.gif")});
    EXPECT_EQ(outcome.exitCode, 0);
    // A "#" would come from a progress bar.
    EXPECT_FALSE(outcome.errors.contains("#"));
    // Any note would begin with "rosettarium-cli animate:", so this also shows that the formula
    // raises no warning.
    EXPECT_FALSE(outcome.errors.contains("animate"));
}

} // namespace
