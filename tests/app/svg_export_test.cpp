// Picture export: the SVG of a plotting run rendered by a real viewer (rsvg-convert) against the
// PNG, P left alone by an export, the file name choosing the format, and failed writes that leave
// the target as it was.
#include "files/picturefiles.h"
#include "formula/fktint.h"
#include "window/plotimage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int RunProgram(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    // A program still running after 60 s counts as a failure, -1.
    if (!process.waitForFinished(60000))
        return -1;
    // A crash also gives -1, since exitCode means nothing without a normal exit.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int RenderCli(const QStringList& args)
{
    // ROSETTARIUM_CLI names the program under test. "render" is always the first argument.
    return RunProgram(QStringLiteral(ROSETTARIUM_CLI), QStringList{"render"} + args);
}

// A pixel of the colour or of an antialiased edge of it: the channel stands out from the others.
bool IsTinted(QRgb pixel, int (*channel)(QRgb))
{
    // The channel must exceed the mean of the other two by at least 64. For example, (0,0,255)
    // gives 510 ≥ 128 and an edge (128,128,255) gives 254 ≥ 128, but grey (200,200,200) gives 0.
    constexpr int Lead = 64;
    const int others = qRed(pixel) + qGreen(pixel) + qBlue(pixel) - channel(pixel);
    return 2 * channel(pixel) - others >= 2 * Lead;
}

// Each test gets its own temporary folder, removed afterwards, so outputs never collide.
class SvgExportTest : public testing::Test {
protected:
    QString Out(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(SvgExportTest, ViewerRendersTheSvgAsThePng)
{
    const QString viewer = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    ASSERT_FALSE(viewer.isEmpty()) << "rsvg-convert (Debian package librsvg2-bin) is needed";
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"clover", {"--curve", "Kleeblatt"}},
        {"turned, zoomed, no grid", {"--formula", "1+SIN(5*W)", "--rotate", "--no-grid", "--zoom", "-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RenderCli(c.args + QStringList{"--out", Out("picture.png")}), 0);
        ASSERT_EQ(RenderCli(c.args + QStringList{"--out", Out("picture.svg")}), 0);
        // The white background lets unpainted SVG areas be compared with the opaque PNG.
        ASSERT_EQ(RunProgram(viewer, {"--background-color", "white", "-o", Out("viewer.png"), Out("picture.svg")}), 0);
        // Both images are converted to RGB32 so pixel values compare regardless of the stored
        // format.
        const QImage raster = QImage(Out("picture.png")).convertToFormat(QImage::Format_RGB32);
        const QImage viewed = QImage(Out("viewer.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(viewed.size(), raster.size());

        int strongDifferences = 0;
        int curve = 0, curveKept = 0, grid = 0, gridKept = 0;
        for (int y = 0; y < raster.height(); ++y) {
            for (int x = 0; x < raster.width(); ++x) {
                const QRgb expected = raster.pixel(x, y);
                const QRgb seen = viewed.pixel(x, y);
                // A pixel's difference is its largest channel difference.
                const int difference =
                    std::max({std::abs(qRed(expected) - qRed(seen)), std::abs(qGreen(expected) - qGreen(seen)),
                              std::abs(qBlue(expected) - qBlue(seen))});
                strongDifferences += difference > 128;
                // Pure blue in the raster is taken as curve and pure red as grid. Only those
                // pixels are checked for keeping their tint in the viewer's picture.
                if (expected == qRgb(0, 0, 255)) {
                    ++curve;
                    curveKept += IsTinted(seen, qBlue);
                } else if (expected == qRgb(255, 0, 0)) {
                    ++grid;
                    gridKept += IsTinted(seen, qRed);
                }
            }
        }
        // Antialiased edges and the viewer's own glyphs differ; the geometry must not.
        EXPECT_LT(strongDifferences, raster.width() * raster.height() / 100);
        EXPECT_GT(curve, 500);
        EXPECT_GT(curveKept, curve * 19 / 20) << curveKept << " of " << curve;
        EXPECT_GT(grid, 1000);
        EXPECT_GT(gridKept, grid * 19 / 20) << gridKept << " of " << grid;
    }
}

TEST_F(SvgExportTest, SvgRedrawUsesTheShownPAndKeepsPAndQ)
{
    PlotRunInput shown;
    shown.formula = "P*SIN(2*W)/2";
    shown.param = "P+1";
    ParamP = 1;
    double used = 0;
    RunPlot(shown, &used);
    // With P = 1, the parameter text "P+1" yields 2.
    EXPECT_EQ(used, 2);

    ParamP = 7;
    ParamQ = 5;
    PlotRunInput again = shown;
    again.paramValue = used;
    const std::string redrawn = RunPlotSvg(again);
    // The export must leave the global P and Q as they were.
    EXPECT_EQ(ParamP, 7);
    EXPECT_EQ(ParamQ, 5);

    PlotRunInput fixed = shown;
    fixed.param = "2";
    // The redraw equals the picture drawn with P fixed at 2 and differs from the one at 3, so the
    // shown value is the one used.
    EXPECT_EQ(redrawn, RunPlotSvg(fixed));
    fixed.param = "3";
    EXPECT_NE(redrawn, RunPlotSvg(fixed));
}

TEST(PictureFormatTest, NameEndingChoosesSvg)
{
    const struct {
        const char* path;
        bool svg;
    } rows[] = {
        {"bild.svg", true}, {"BILD.SVG", true}, {"/tmp/a.b/Bild.Svg", true}, {"bild.png", false},
        {"bild", false},    {"svg", false},     {"bild.svg.png", false},     {"bild.svgz", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsSvgPath(QString::fromUtf8(row.path)), row.svg) << row.path;
}

TEST_F(SvgExportTest, FailedWritesGiveAReasonAndLeaveTheTarget)
{
    const QString folder = Out("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = Out("missing/bild.svg");
    const QImage picture = RunPlot(PlotRunInput{});
    const std::string document = RunPlotSvg(PlotRunInput{});

    // A non-empty return is the reason for the failure; an empty one means success.
    EXPECT_FALSE(WritePng(folder, picture).isEmpty());
    EXPECT_FALSE(WriteSvg(folder, document).isEmpty());
    EXPECT_FALSE(WriteSvg(missing, document).isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Only files are listed, so the folder itself does not count. The failed writes must have left
    // no file behind.
    EXPECT_EQ(QDir(Out("")).entryList(QDir::Files), QStringList());
    // The command line reports a failed write as exit code 1.
    EXPECT_EQ(RenderCli({"--out", folder + "/"}), 1);
    EXPECT_EQ(RenderCli({"--out", missing}), 1);

    EXPECT_TRUE(WritePng(Out("bild.png"), picture).isEmpty());
    EXPECT_TRUE(WriteSvg(Out("bild.svg"), document).isEmpty());
    EXPECT_EQ(QImage(Out("bild.png")).size(), picture.size());
    QFile written(Out("bild.svg"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file must hold the SVG text byte for byte.
    EXPECT_EQ(written.readAll().toStdString(), document);
}

TEST_F(SvgExportTest, CliWritesSvgForSvgNamesInAnyCase)
{
    for (const QString name : {"a.svg", "b.SVG"}) {
        ASSERT_EQ(RenderCli({"--curve", "Kleeblatt", "--size", "300x200", "--out", Out(name)}), 0);
        QFile file(Out(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_TRUE(svg.startsWith("<?xml")) << name.toStdString();
        EXPECT_TRUE(svg.contains("width=\"300\" height=\"200\"")) << name.toStdString();
    }
}

} // namespace
