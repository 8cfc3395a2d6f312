// The plotting library's drawing context and caches belong to the thread that draws: a picture
// drawn on another thread, even at the same time, neither changes this thread's context nor its
// pictures.
#include "pixels.h"
#include "plot/xygraph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// A polar grid picture of the given size as its pixel words.
std::vector<std::uint32_t> GridPicture(std::int32_t width, std::int32_t height, float rim)
{
    Bitmap bitmap;
    bitmap.SetSize(width, height);
    PlotBeginOnBitmap(bitmap, White, Black, 1.0f);
    PlotAddGraph(0, 100, 0, 100, 10, 10, 10, 10);
    PlotPolarGrid(Red, 0, true, 0.0f, rim, 0.0f);
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        pixels.insert(pixels.end(), bitmap.Scanline(y), bitmap.Scanline(y) + bitmap.Width());
    return pixels;
}

TEST(ThreadContextTest, AnotherThreadLeavesThisThreadsContextAlone)
{
    Bitmap bitmap;
    bitmap.SetSize(120, 90);
    PlotBeginOnBitmap(bitmap, White, Black, 1.0f);
    bool freshThere = false;
    std::int32_t widthThere = 0;
    std::thread other([&] {
        freshThere = FirstUse && PlotCanvas == nullptr;
        GridPicture(300, 200, 2.4f);
        widthThere = AreaWidth;
    });
    other.join();
    EXPECT_TRUE(freshThere);
    EXPECT_EQ(widthThere, 300);
    EXPECT_EQ(AreaWidth, 120);
    EXPECT_EQ(PlotCanvas, &bitmap.GetCanvas());
}

TEST(ThreadContextTest, PicturesDrawnAtTheSameTimeAreThoseDrawnAlone)
{
    const std::vector<std::uint32_t> small = GridPicture(200, 160, 2.4f);
    const std::vector<std::uint32_t> large = GridPicture(400, 300, 7.0f);
    std::vector<std::uint32_t> smallThere;
    std::vector<std::uint32_t> largeHere;
    std::thread other([&] {
        for (int i = 0; i < 20; ++i)
            smallThere = GridPicture(200, 160, 2.4f);
    });
    for (int i = 0; i < 20; ++i)
        largeHere = GridPicture(400, 300, 7.0f);
    other.join();
    EXPECT_EQ(smallThere, small);
    EXPECT_EQ(largeHere, large);
}

} // namespace
