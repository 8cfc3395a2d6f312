// rosettarium-cli and exploring by moving: --q in render, measure and animate, render --cartesian
// and animate --trace, each written as the core draws it.
#include "animation/trace.h"
#include "animation_decode.h"
#include "plot/bitmap.h"
#include "plotting/cartesian.h"

#include "cli_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

namespace {

QImage ImageOf(const Bitmap& bitmap)
{
    // Copies each row of width 32-bit pixels through the view's Row, so the core's bitmap can be
    // compared with a PNG read back into the same format.
    const PixelView view = ViewOf(bitmap);
    QImage image(view.width, view.height, QImage::Format_RGB32);
    for (std::int32_t y = 0; y < view.height; ++y)
        std::memcpy(image.scanLine(y), view.Row(y), std::size_t(view.width) * sizeof(std::uint32_t));
    return image;
}

QImage Normal(const QString& path)
{
    // A PNG may load in another format. Converting makes QImage equality compare pixel values in
    // the same format.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

class CliCartesianTest : public testing::Test {
protected:
    // Paths inside the test's own temporary folder. Nothing is created until a run writes there.
    QString Out(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(CliCartesianTest, QTakesAFiniteNumberAndRefusesOtherTextWithAReason)
{
    const struct {
        const char* value;
        int exitCode;
    } rows[] = {{"2", 0}, {"-0.5", 0}, {"1e-3", 0}, {"abc", 2}, {"", 2}, {"nan", 2}, {"inf", 2}, {"1,5", 2}, {"2x", 2}};
    for (const auto& row : rows) {
        // The same --q value goes to each of the three commands that accept it. Each must accept
        // or refuse it alike, with the same reason.
        const QStringList commands[] = {
            {"render", "--formula", "Q", "--q", row.value, "--out", Out("q.png")},
            {"measure", "--formula", "Q", "--q", row.value},
            {"animate", "--formula", "Q", "--q", row.value, "--p-from", "0", "--p-to", "0.02", "--out", Out("q.gif")},
        };
        for (const QStringList& command : commands) {
            const CliOutcome outcome = RunCli(command);
            EXPECT_EQ(outcome.exitCode, row.exitCode) << row.value << " " << command.front().toStdString();
            if (row.exitCode == 2) {
                EXPECT_TRUE(outcome.errors.contains("--q takes a finite number")) << outcome.errors.toStdString();
            }
        }
    }
    // With Q as the whole formula, the JSON reports r_max with r 2.5, so the value reaches the
    // evaluation itself.
    EXPECT_TRUE(
        RunCli({"measure", "--formula", "Q", "--q", "2.5", "--json"}).output.contains("\"r_max\": {\"r\": 2.5"));
}

TEST_F(CliCartesianTest, RenderQDrawsThePictureOfTheCoreWithThatQ)
{
    ASSERT_EQ(RunCli({"render", "--formula", "Q*SIN(W)", "--q", "2", "--out", Out("q.png")}).exitCode, 0);
    PlotRunInput input;
    input.formula = "Q*SIN(W)";
    input.paramQ = 2;
    Bitmap bitmap;
    // The core draws with paramQ = 2 and otherwise default input. The CLI's PNG must match this
    // exactly.
    RunPlotInto(bitmap, input);
    EXPECT_EQ(Normal(Out("q.png")), ImageOf(bitmap));
    ASSERT_EQ(RunCli({"render", "--formula", "Q*SIN(W)", "--out", Out("one.png")}).exitCode, 0);
    // Without --q the same formula gives another picture, so the match above depends on Q reaching
    // the plot.
    EXPECT_NE(Normal(Out("one.png")), ImageOf(bitmap));
}

TEST_F(CliCartesianTest, RenderCartesianWritesTheCoresGraphAsPngSvgAndPdf)
{
    const QStringList curve = {"render", "--formula", "2*SIN(2*W)", "--scheme", "dark", "--cartesian"};
    ASSERT_EQ(RunCli(curve + QStringList{"--out", Out("c.png")}).exitCode, 0);
    ASSERT_EQ(RunCli(curve + QStringList{"--out", Out("c.svg")}).exitCode, 0);
    // The .out extension names no format, so --format pdf chooses it. Of the PDF only the header
    // is checked.
    ASSERT_EQ(RunCli(curve + QStringList{"--format", "pdf", "--out", Out("c.out")}).exitCode, 0);
    PlotRunInput input;
    input.formula = "2*SIN(2*W)";
    input.scheme = ColorScheme::Dark;
    Bitmap bitmap;
    RunCartesianInto(bitmap, input);
    EXPECT_EQ(Normal(Out("c.png")), ImageOf(bitmap));
    QFile svg(Out("c.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // The SVG must equal the core's cartesian SVG byte for byte.
    EXPECT_EQ(svg.readAll().toStdString(), RunCartesianSvg(input));
    QFile pdf(Out("c.out"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // Not the polar picture.
    ASSERT_EQ(RunCli({"render", "--formula", "2*SIN(2*W)", "--scheme", "dark", "--out", Out("p.png")}).exitCode, 0);
    // The polar render of the same formula differs, so --cartesian really switches the drawing.
    EXPECT_NE(Normal(Out("p.png")), Normal(Out("c.png")));
}

TEST_F(CliCartesianTest, RenderCartesianRefusesWhatSetsOnlyThePolarGrid)
{
    // --fit, --zoom and --rotate set only the polar grid. Each is refused with --cartesian, exit 2
    // and no file.
    for (const QStringList& extra : {QStringList{"--fit"}, QStringList{"--zoom", "2"}, QStringList{"--rotate"}}) {
        const CliOutcome outcome = RunCli(QStringList{"render", "--cartesian", "--out", Out("c.png")} + extra);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(outcome.errors.contains("--cartesian does not draw")) << outcome.errors.toStdString();
        EXPECT_FALSE(QFile::exists(Out("c.png")));
    }
}

TEST_F(CliCartesianTest, AnimateTraceWritesTheCoresFrames)
{
    const CliOutcome outcome = RunCli({"animate", "--trace", "--formula", "1+COS(W)/2", "--step", "0.5", "--duration",
                                       "2", "--size", "300x280", "--out", Out("frames") + "/"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    EXPECT_EQ(QDir(Out("frames")).entryList(QDir::Files).size(), 50);
    PlotRunInput input;
    input.formula = "1+COS(W)/2";
    input.step = 0.5;
    input.width = 300;
    input.height = 280;
    // The plan is made for the same 50 frames, so frame k of the plan can be compared with file k
    // + 1.
    const TracePlan plan = PlanTrace(input, 50);
    // The first, a middle and the last frame are compared. File names count from 1, hence
    // FrameFileName(k + 1).
    for (std::size_t k : {0u, 24u, 49u}) {
        Bitmap bitmap;
        DrawTraceFrame(bitmap, plan, k);
        const QString name = Out("frames") + "/" + QString::fromStdString(FrameFileName(k + 1));
        EXPECT_EQ(Normal(name), ImageOf(bitmap)) << k;
    }
    // The GIF through the same encoder as the animation of P, a frame every 40 ms.
    ASSERT_EQ(RunCli({"animate", "--trace", "--formula", "1+COS(W)/2", "--duration", "2", "--size", "300x280", "--out",
                      Out("t.gif")})
                  .exitCode,
              0);
    const DecodedAnimation gif = DecodeGif(Out("t.gif").toStdString());
    ASSERT_EQ(gif.frames.size(), 50u);
    // Only the first frame's delay is checked against TraceFrameMs.
    EXPECT_EQ(gif.frames.front().delayMs, TraceFrameMs);
}

TEST_F(CliCartesianTest, AnimateTraceRefusesTheOptionsOfTheAnimationOfP)
{
    const struct {
        QStringList args;
        const char* reason;
    } rows[] = {
        {{"--trace", "--p-from", "1"}, "--p-from belongs to the animation of P"},
        {{"--trace", "--mode", "once"}, "--mode belongs to the animation of P"},
        {{"--trace", "--delay", "40"}, "--delay belongs to the animation of P"},
        {{"--duration", "5"}, "--duration belongs to --trace"},
        {{"--trace", "--duration", "1"}, "--duration takes seconds from 2 to 30"},
        {{"--trace", "--duration", "31"}, "--duration takes seconds from 2 to 30"},
        {{"--trace", "--duration", "x"}, "--duration takes seconds from 2 to 30"},
    };
    for (const auto& row : rows) {
        const CliOutcome outcome = RunCli(QStringList{"animate"} + row.args + QStringList{"--out", Out("t.gif")});
        EXPECT_EQ(outcome.exitCode, 2) << row.reason;
        EXPECT_TRUE(outcome.errors.contains(row.reason)) << outcome.errors.toStdString();
        // A refused run must not have written the GIF.
        EXPECT_FALSE(QFile::exists(Out("t.gif")));
    }
}

} // namespace
