// ExportAnimation draws on the calling thread while another encodes: its files must be byte for
// byte those of drawing each frame and adding it at once on one thread, faulted frames included,
// and its progress the same calls.
#include "animation/animationexport.h"
#include "animation/animationfile.h"
#include "formula/fktint.h"
#include "plot/bitmap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, because the
// failed stream's iterator already equals the end iterator, so the check that the export is not
// empty also catches a missing export.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frames drawn and added one after the other on this thread: a faulted frame repeats the last
// good picture, leading faulted frames take the first good one.
void ExportOneByOne(PlotRunInput input, const std::vector<double>& params, const std::string& path, int delayMs)
{
    // The two bitmaps take turns: each draw goes into the bitmap that does not hold the last good
    // picture. A frame that throws partway through therefore never spoils the picture the next
    // frames repeat.
    Bitmap bitmaps[2];
    // Index of the bitmap holding the last good picture, or -1 until a frame draws without a
    // fault.
    int good = -1;
    // Leading faulted frames still owed a copy of the first good picture.
    std::size_t waiting = 0;
    std::unique_ptr<AnimationFile> file;
    for (const double p : params) {
        // With good at -1 or 1 the draw goes into bitmap 0, and with good at 0 it goes into bitmap
        // 1.
        const int drawing = good == 0 ? 1 : 0;
        input.paramValue = p;
        try {
            // An ArithmeticFault leaves good unchanged, so a faulted frame falls through and adds
            // the previous good picture again.
            RunPlotInto(bitmaps[drawing], input);
            good = drawing;
        } catch (const ArithmeticFault&) {
        }
        // No file can be opened yet, because its size comes from the first good picture.
        if (good < 0) {
            ++waiting;
            continue;
        }
        const PixelView view = ViewOf(bitmaps[good]);
        if (!file)
            file = OpenAnimationFile(path, view.width, view.height, delayMs);
        // Pays off the leading faults before the frame itself is added. For params {1.1, 1.2, 1.3,
        // 0.8, ...}, waiting reaches 3, so at 0.8 the same view is added four times.
        for (; waiting > 0; --waiting)
            file->AddFrame(view);
        file->AddFrame(view);
    }
    // If every frame faults, no file is ever opened and this assertion fails.
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Finish(), "");
}

// behaviour is only streamed into failure messages.
struct ExportCase {
    const char* behaviour;
    const char* formula;
    std::vector<double> params;
};

TEST(AnimationExport, FilesAreThoseOfFramesAddedOneByOne)
{
    // Faults from P = 1 on: ARSINH of a very negative argument.
    const char* faultingFromOne = "W/100+P+0*ARSINH(-(10^(10*P)))";
    // Each case runs once as a GIF and once as a WebP, against a reference written by
    // ExportOneByOne.
    const ExportCase cases[] = {
        {"every frame good", "P*SIN(2*W)", {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 1.8, 1.6}},
        {"faulted frames in the middle repeat the one before", faultingFromOne, {0.6, 0.7, 1.1, 1.2, 0.8, 1.3, 0.9}},
        {"leading faulted frames take the first picture", faultingFromOne, {1.1, 1.2, 1.3, 0.8, 0.7, 1.4}},
        {"a single frame", "2*SIN(2*W)", {1.0}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    // n numbers each case and format pair so that no run overwrites another's files.
    int n = 0;
    for (const ExportCase& c : cases) {
        for (const char* ending : {".gif", ".webp"}) {
            PlotRunInput input;
            input.formula = c.formula;
            input.width = 160;
            input.height = 120;
            const std::string exported = folder + "exported" + std::to_string(n) + ending;
            const std::string reference = folder + "reference" + std::to_string(n) + ending;
            ++n;
            std::vector<std::size_t> progress;
            // The callback always returns true, so the export runs to the end, and each done count
            // is recorded in order.
            const AnimationExportReport report =
                ExportAnimation(input, c.params, exported, 40, [&](std::size_t done, std::size_t total) {
                    progress.push_back(done);
                    EXPECT_EQ(total, c.params.size());
                    return true;
                });
            ExportOneByOne(input, c.params, reference, 40);
            EXPECT_EQ(report.failure, "") << c.behaviour;
            EXPECT_FALSE(report.cancelled) << c.behaviour;
            const std::string bytes = FileBytes(exported);
            EXPECT_FALSE(bytes.empty()) << c.behaviour << ending;
            // The comparison uses EXPECT_TRUE, so a mismatch prints only the behaviour and ending,
            // not the bytes of both files.
            EXPECT_TRUE(bytes == FileBytes(reference)) << c.behaviour << ending;
            // One progress call per frame is expected, counting 1 to N with none skipped or
            // repeated; the single frame case expects just {1}.
            std::vector<std::size_t> expected;
            for (std::size_t done = 1; done <= c.params.size(); ++done)
                expected.push_back(done);
            EXPECT_EQ(progress, expected) << c.behaviour;
        }
    }
}

// The callback returns false once done reaches 4, that is, at the fourth of the six frames.
TEST(AnimationExport, ACancelLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/cancelled.gif";
    PlotRunInput input;
    input.formula = "P*SIN(2*W)";
    input.width = 160;
    input.height = 120;
    const AnimationExportReport report = ExportAnimation(input, {0.5, 1.0, 1.5, 2.0, 2.5, 3.0}, path, 40,
                                                         [](std::size_t done, std::size_t) { return done < 4; });
    EXPECT_TRUE(report.cancelled);
    // The stream fails to open only if nothing is left at the path.
    EXPECT_FALSE(std::ifstream(path).good());
}

} // namespace
