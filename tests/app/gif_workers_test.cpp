// GIF frames compressed on several threads: the file's bytes are those of one thread, whatever the
// number of workers, with frames that bring new colours late, more than a palette holds, repeat
// the frame before or change only a corner.
#include "animation/animationfile_formats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int Width = 64;
constexpr int Height = 48;

using Pixels = std::vector<std::uint32_t>;

// Frame k: a background and a bar whose colours depend on k; from frame 6 on a band of colours
// of its own per pixel (over 255 in all); frame 9 repeats frame 8.
std::vector<Pixels> Frames(int count)
{
    std::vector<Pixels> frames;
    for (int k = 0; k < count; ++k) {
        const int shown = k == 9 ? 8 : k;
        Pixels pixels(Width * Height, 0xFFFFFFFFu);
        for (int y = 4; y < 40; ++y)
            pixels[std::size_t(y * Width + 3 + 5 * shown % 50)] = 0xFF000000u | std::uint32_t(shown * 20);
        if (shown >= 6)
            for (int x = 0; x < Width; ++x)
                for (int y = 42; y < Height; ++y)
                    pixels[std::size_t(y * Width + x)] =
                        0xFF000000u | std::uint32_t((x * 4) << 16 | (y * 5 + shown) << 8 | (x + y) % 7);
        frames.push_back(pixels);
    }
    return frames;
}

std::string Encoded(const std::string& path, const std::vector<Pixels>& frames, unsigned encoders)
{
    const std::unique_ptr<AnimationFile> file = OpenGifFile(path, Width, Height, 40, encoders);
    for (const Pixels& frame : frames)
        file->AddFrame({frame.data(), Width, Height, Width});
    const std::string failure = file->Finish();
    EXPECT_EQ(failure, "");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GifWorkersTest, AnyNumberOfWorkersWritesTheSameBytes)
{
    QTemporaryDir dir;
    const struct {
        int frames;
        unsigned encoders;
    } rows[] = {{1, 2}, {2, 4}, {12, 2}, {12, 3}, {12, 8}, {30, 2}, {30, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.frames) + " frames on " + std::to_string(row.encoders) + " workers");
        const std::vector<Pixels> frames = Frames(row.frames);
        const std::string one = Encoded(dir.filePath("one.gif").toStdString(), frames, 1);
        const std::string many = Encoded(dir.filePath("many.gif").toStdString(), frames, row.encoders);
        ASSERT_GT(one.size(), 13u);
        EXPECT_EQ(one.substr(0, 6), "GIF89a");
        EXPECT_EQ(one.back(), ';');
        EXPECT_TRUE(one == many) << one.size() << " bytes against " << many.size();
    }
}

TEST(GifWorkersTest, AFailureOnTheWayIsReportedWithWorkersToo)
{
    for (const unsigned encoders : {1u, 4u}) {
        SCOPED_TRACE(encoders);
        const std::unique_ptr<AnimationFile> file =
            OpenGifFile("/nonexistent-folder/x.gif", Width, Height, 40, encoders);
        for (const Pixels& frame : Frames(12))
            file->AddFrame({frame.data(), Width, Height, Width});
        EXPECT_NE(file->Finish(), "");
    }
}

} // namespace
