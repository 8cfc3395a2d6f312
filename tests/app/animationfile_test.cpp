// Animation files: GIF and WebP read back with the libraries' decoders give exactly the frames
// written, with their delays and looping forever; a folder of PNG files holds every frame; a
// failed or abandoned file leaves nothing behind.
#include "animation/animationfile.h"
#include "animation_decode.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

// The frames are 40 by 30, with the top byte of each pixel opaque alpha. Rgb below masks that byte
// off, and Format_RGB32 reads the same words as 0xffRRGGBB.
constexpr int Width = 40;
constexpr int Height = 30;
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Blue = 0xFF0000FF;
constexpr std::uint32_t Red = 0xFFFF0000;

using Pixels = std::vector<std::uint32_t>;

// A white picture with a blue bar at column x and, from frame 2 on, a red dot: a changing
// rectangle, a colour that comes late, and one frame like the one before.
std::vector<Pixels> TestFrames()
{
    std::vector<Pixels> frames;
    // Frames 1 and 2 share the bar at column 10 and differ only by the red dot, which starts at
    // frame 2.
    for (const int x : {3, 10, 10, 25, 4}) {
        Pixels pixels(Width * Height, White);
        for (int y = 5; y < 20; ++y)
            pixels[y * Width + x] = Blue;
        // Row 2, column 30.
        if (frames.size() >= 2)
            pixels[Width * 2 + 30] = Red;
        frames.push_back(pixels);
    }
    return frames;
}

PixelView View(const Pixels& pixels)
{
    // The rows are packed, so the stride equals the width.
    return {pixels.data(), Width, Height, Width};
}

Pixels Rgb(const Pixels& pixels)
{
    // The decoded frames are compared against these alpha-free words.
    Pixels rgb;
    for (const std::uint32_t pixel : pixels)
        rgb.push_back(pixel & 0x00FFFFFF);
    return rgb;
}

// Finish's message is returned, and the tests treat an empty string as success. Open is
// dereferenced unchecked, so the missing-folder cases below rely on the error surfacing from
// Finish.
std::string Write(const std::string& path, const std::vector<Pixels>& frames, int delayMs)
{
    const std::unique_ptr<AnimationFile> file = OpenAnimationFile(path, Width, Height, delayMs);
    for (const Pixels& frame : frames)
        file->AddFrame(View(frame));
    return file->Finish();
}

class AnimationFileTest : public testing::Test {
protected:
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    // Hidden entries are listed too, so a leftover hidden staging file would show.
    QStringList Entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    QTemporaryDir dir_;
};

// The rows show that case does not matter, that a trailing slash means a PNG folder, and that a
// PNG file name or a bare word is unknown.
TEST(AnimationFormatTest, ByTheName)
{
    const struct {
        const char* path;
        AnimationFormat format;
    } cases[] = {
        {"a.gif", AnimationFormat::Gif},         {"A.GIF", AnimationFormat::Gif},
        {"a.webp", AnimationFormat::Webp},       {"dir/a.WebP", AnimationFormat::Webp},
        {"frames/", AnimationFormat::PngFolder}, {"a.png", AnimationFormat::Unknown},
        {"gif", AnimationFormat::Unknown},       {"", AnimationFormat::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnimationFormatOf(c.path), c.format) << c.path;
    // Frame names are numbered from 1 and padded to five digits.
    EXPECT_EQ(FrameFileName(1), "frame-00001.png");
    EXPECT_EQ(FrameFileName(2002), "frame-02002.png");
}

TEST_F(AnimationFileTest, GifAndWebpDecodeToTheFramesWritten)
{
    const std::vector<Pixels> frames = TestFrames();
    const struct {
        const char* name;
        DecodedAnimation (*decode)(const std::string&);
    } formats[] = {{"a.gif", DecodeGif}, {"a.webp", DecodeWebp}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        ASSERT_EQ(Write(Path(format.name), frames, 70), "");
        const DecodedAnimation animation = format.decode(Path(format.name));
        ASSERT_TRUE(animation.read);
        EXPECT_EQ(animation.width, Width);
        EXPECT_EQ(animation.height, Height);
        // A loop count of 0 means the animation loops forever.
        EXPECT_EQ(animation.loopCount, 0);
        ASSERT_EQ(animation.frames.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(animation.frames[i].pixels, Rgb(frames[i])) << "frame " << i;
            EXPECT_EQ(animation.frames[i].delayMs, 70) << "frame " << i;
        }
    }
}

TEST_F(AnimationFileTest, PngFolderHoldsEveryFrame)
{
    const std::vector<Pixels> frames = TestFrames();
    const std::string folder = Path("frames") + "/";
    ASSERT_EQ(Write(folder, frames, 50), "");
    // Only the finished folder remains, with no staging folder beside it.
    EXPECT_EQ(Entries(), QStringList{"frames"});
    // The folder holds exactly one file per frame.
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size(), qsizetype(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage picture(QString::fromStdString(folder + FrameFileName(i + 1)));
        ASSERT_EQ(picture.size(), QSize(Width, Height));
        const QImage expected(reinterpret_cast<const uchar*>(frames[i].data()), Width, Height, QImage::Format_RGB32);
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), expected) << "frame " << i;
    }
    // Into an existing folder: its other files stay.
    const std::string other = folder + "notes.txt";
    // Opening write-only creates an empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(QString::fromStdString(other)).open(QIODevice::WriteOnly);
    ASSERT_EQ(Write(folder, {frames[0]}, 50), "");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(other)));
}

TEST_F(AnimationFileTest, FailedOrAbandonedFilesLeaveNothing)
{
    const std::vector<Pixels> frames = TestFrames();
    // The parent folder does not exist, so each format must report a non-empty message.
    for (const char* name : {"missing/a.gif", "missing/a.webp", "missing/frames/"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(Write(Path(name), frames, 50), "");
    }
    // Each file is destroyed after one frame without Finish, and afterwards the directory must be
    // empty.
    for (const char* name : {"a.gif", "a.webp", "frames/"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<AnimationFile> file = OpenAnimationFile(Path(name), Width, Height, 50);
        file->AddFrame(View(frames[0]));
    }
    EXPECT_EQ(Entries(), QStringList());
}

// A killed export's staging folder goes with the next export to the same folder; one of a process
// still at work stays.
TEST_F(AnimationFileTest, AKilledExportsFramesAreRemovedByTheNext)
{
    // The child exits at once and is reaped, so its pid names a process that has ended.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    // Staging folders are named "<name>.part-<pid>-<n>". The stale folder carries the ended pid,
    // while the live one carries this process's pid.
    const QString stale = QString("frames.part-%1-123").arg(gone);
    const QString live = QString("frames.part-%1-456").arg(getpid());
    for (const QString& name : {stale, live}) {
        ASSERT_TRUE(QDir(QString::fromStdString(Path(""))).mkdir(name));
        QFile(QString::fromStdString(Path("")) + "/" + name + "/frame-00001.png").open(QIODevice::WriteOnly);
    }
    ASSERT_EQ(Write(Path("frames") + "/", TestFrames(), 50), "");
    // The stale folder is gone, while the live one and the finished frames remain.
    EXPECT_EQ(Entries(), (QStringList{"frames", live}));
}

} // namespace
