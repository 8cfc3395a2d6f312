// PDF export: the document of a plotting run opened and rendered by poppler (pdftoppm, pdftotext)
// against the PNG of the same run, its labels as searchable text, and the file name or --format
// choosing the format.
#include "files/picturefiles.h"
#include "formula/fktint.h"
#include "plotting/plotrun.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Runs the command-line renderer as a child process and inspects what it writes. For the PNG
// comparison, poppler's pdftoppm rasterises the PDF at 96 dpi, and the result is compared pixel by
// pixel with the PNG made from the same arguments. For the text test, pdftotext extracts the
// words. Elsewhere the leading bytes and the MediaBox are read straight from the files. Two tests
// call the library directly: IsPdfPath on path endings, and RunPlotPdf on whether the P and Q
// globals survive a run.
struct ProgramRun {
    // Stays -1 when the program times out, never starts or crashes, so every ASSERT_EQ(..., 0) on
    // a run fails then.
    int exitCode = -1;
    QByteArray output;
};

ProgramRun RunProgram(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    // waitForFinished returns false both on the 60-second timeout and when the program never
    // started; then, as after a crash, the default ProgramRun comes back and any output is
    // dropped.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

int RenderCli(const QStringList& args)
{
    return RunProgram(QStringLiteral(ROSETTARIUM_CLI), QStringList{"render"} + args).exitCode;
}

QString Poppler(const char* tool)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    // A non-fatal expectation, so the helper still returns; callers assert the path is not empty
    // to stop before starting an empty program name.
    EXPECT_FALSE(path.isEmpty()) << tool << " (Debian package poppler-utils) is needed";
    return path;
}

// A pixel of the colour or of an antialiased edge of it: the channel stands out from the others.
bool IsTinted(QRgb pixel, int (*channel)(QRgb))
{
    // The channel must beat the mean of the other two by Lead: 2*c - (a+b) >= 128. Pure blue
    // (0,0,255) scores 510, an edge pixel (128,128,255) scores 254, and white scores 0, which is
    // not tinted.
    constexpr int Lead = 64;
    const int others = qRed(pixel) + qGreen(pixel) + qBlue(pixel) - channel(pixel);
    return 2 * channel(pixel) - others >= 2 * Lead;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfExportTest : public testing::Test {
protected:
    QString Out(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(PdfExportTest, PopplerRendersThePdfAsThePng)
{
    const struct {
        const char* name;
        QStringList args;
        // Share of the curve's pixels that poppler colours too: the raster pen's square stamps make
        // a thick diagonal line up to 1.4 times wider than the vector stroke.
        int curveKeptPercent;
    } cases[] = {
        {"clover", {"--curve", "Kleeblatt"}, 95},
        {"turned, zoomed, no grid", {"--formula", "1+SIN(5*W)", "--rotate", "--no-grid", "--zoom", "-2"}, 95},
        {"scale 2, small", {"--curve", "Kleeblatt", "--size", "400x300", "--scale", "2"}, 90},
    };
    const QString pdftoppm = Poppler("pdftoppm");
    ASSERT_FALSE(pdftoppm.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RenderCli(c.args + QStringList{"--out", Out("picture.png")}), 0);
        ASSERT_EQ(RenderCli(c.args + QStringList{"--out", Out("picture.pdf")}), 0);
        // A pixel is 0.75 point: 96 dots per inch give the PNG's size.
        ASSERT_EQ(
            RunProgram(pdftoppm, {"-r", "96", "-png", "-singlefile", Out("picture.pdf"), Out("poppler")}).exitCode, 0);
        // Converted to RGB32, pixel() returns opaque 0xFFRRGGBB values, so exact comparison with
        // qRgb colours holds whatever format each PNG was stored in.
        const QImage raster = QImage(Out("picture.png")).convertToFormat(QImage::Format_RGB32);
        const QImage viewed = QImage(Out("poppler.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(viewed.size(), raster.size());

        int strongDifferences = 0;
        int curve = 0, curveKept = 0, grid = 0, gridKept = 0;
        for (int y = 0; y < raster.height(); ++y) {
            for (int x = 0; x < raster.width(); ++x) {
                const QRgb expected = raster.pixel(x, y);
                const QRgb seen = viewed.pixel(x, y);
                const int difference =
                    std::max({std::abs(qRed(expected) - qRed(seen)), std::abs(qGreen(expected) - qGreen(seen)),
                              std::abs(qBlue(expected) - qBlue(seen))});
                strongDifferences += difference > 128;
                // Only pixels that are exactly the pure curve blue or grid red in the PNG enter
                // the totals; their antialiased edges count for neither.
                if (expected == qRgb(0, 0, 255)) {
                    ++curve;
                    curveKept += IsTinted(seen, qBlue);
                } else if (expected == qRgb(255, 0, 0)) {
                    ++grid;
                    gridKept += IsTinted(seen, qRed);
                }
            }
        }
        // Antialiased edges and poppler's own glyph shapes differ; the geometry must not.
        EXPECT_LT(strongDifferences, raster.width() * raster.height() / 100) << strongDifferences;
        // The lower bounds make the shares below meaningful; with 1000 curve pixels and the 95
        // percent case, more than 950 must read as blue in poppler's picture.
        EXPECT_GT(curve, 500);
        EXPECT_GT(curveKept * 100, curve * c.curveKeptPercent) << curveKept << " of " << curve;
        EXPECT_GT(grid, 1000);
        // The grid is held to 95 percent in every case: of 2000 red pixels, more than 1900 must
        // stay red.
        EXPECT_GT(gridKept, grid * 19 / 20) << gridKept << " of " << grid;
    }
}

TEST_F(PdfExportTest, LabelsAreSearchableText)
{
    const QString pdftotext = Poppler("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty());
    ASSERT_EQ(RenderCli({"--curve", "Kleeblatt", "--out", Out("clover.pdf")}), 0);
    const ProgramRun text = RunProgram(pdftotext, {Out("clover.pdf"), "-"});
    ASSERT_EQ(text.exitCode, 0);
    // Empty parts are skipped and labels are matched as whole words, so 15 is not found inside
    // 315.
    const QStringList words = QString::fromUtf8(text.output).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // The ring labels, the 45-degree and the 15-degree labels.
    for (const char* label : {"0", "0.5", "1", "1.5", "2", "45", "90", "135", "180", "225", "270", "315", "15", "345"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(label))) << label;
}

TEST_F(PdfExportTest, NameOrFormatChoosesPdf)
{
    const struct {
        const char* name;
        QStringList args;
        const char* file;
        const char* magic;
    } rows[] = {
        {"pdf name", {}, "a.pdf", "%PDF-"},
        {"pdf name in capitals", {}, "b.PDF", "%PDF-"},
        {"format over a png name", {"--format", "pdf"}, "c.png", "%PDF-"},
        {"format png over a pdf name", {"--format", "png"}, "d.pdf", "\x89PNG"},
        {"svg name", {}, "e.svg", "<?xml"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(RenderCli(row.args + QStringList{"--size", "300x200", "--out", Out(row.file)}), 0);
        // Only the leading bytes decide, so a name whose ending disagrees with --format shows
        // which of the two won.
        EXPECT_TRUE(FileBytes(Out(row.file)).startsWith(row.magic));
    }
    // A pixel is 0.75 point: 300 x 200 pixels make a page of 225 x 150 points.
    EXPECT_TRUE(FileBytes(Out("a.pdf")).contains("/MediaBox [ 0 0 225 150 ]"));
}

TEST_F(PdfExportTest, StandardOutputGetsThePdf)
{
    const ProgramRun run = RunProgram(QStringLiteral(ROSETTARIUM_CLI), {"render", "--format", "pdf", "--out", "-"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.startsWith("%PDF-"));
    // trimmed() drops trailing whitespace such as a final newline after the %%EOF marker.
    EXPECT_TRUE(run.output.trimmed().endsWith("%%EOF"));
}

TEST(PdfPathTest, NameEndingChoosesPdf)
{
    const struct {
        const char* path;
        bool pdf;
    } rows[] = {
        {"bild.pdf", true}, {"BILD.PDF", true}, {"/tmp/a.b/Bild.Pdf", true}, {"bild.png", false},
        {"bild", false},    {"pdf", false},     {"bild.pdf.png", false},     {"bild.svg", false},
    };
    // The rows give the rule: a case-insensitive .pdf as the last ending; dots in a directory, a
    // bare pdf with no dot and a later .png do not count.
    for (const auto& row : rows)
        EXPECT_EQ(IsPdfPath(row.path), row.pdf) << row.path;
}

TEST(PdfRunTest, RunKeepsPAndQ)
{
    PlotRunInput input;
    input.formula = "P*SIN(2*W)";
    input.param = "P+1";
    // Both are globals; the field P+1 would leave 8 if the run kept its P, so the checks show P
    // and Q as they were before the run.
    ParamP = 7;
    ParamQ = 5;
    const std::string document = RunPlotPdf(input);
    EXPECT_EQ(ParamP, 7);
    EXPECT_EQ(ParamQ, 5);
    EXPECT_EQ(document.compare(0, 5, "%PDF-"), 0);
}

} // namespace
