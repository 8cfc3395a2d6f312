// canvas: colour resolution, the canvas state shared by every implementation, and the Bitmap
// with its recycled pixel memory.
#include "canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// System colours by index, the light theme of a current desktop.
constexpr std::array<TColor, 31> SystemColors = {
    Rgb(200, 200, 200), // scroll bar
    Rgb(0, 0, 0),       // desktop
    Rgb(153, 180, 209), // active caption
    Rgb(191, 205, 219), // inactive caption
    Rgb(240, 240, 240), // menu
    Rgb(255, 255, 255), // window
    Rgb(100, 100, 100), // window frame
    Rgb(0, 0, 0),       // menu text
    Rgb(0, 0, 0),       // window text
    Rgb(0, 0, 0),       // caption text
    Rgb(180, 180, 180), // active border
    Rgb(244, 247, 252), // inactive border
    Rgb(171, 171, 171), // application workspace
    Rgb(0, 120, 215),   // highlight
    Rgb(255, 255, 255), // highlight text
    Rgb(240, 240, 240), // button face
    Rgb(160, 160, 160), // button shadow
    Rgb(109, 109, 109), // grey text
    Rgb(0, 0, 0),       // button text
    Rgb(0, 0, 0),       // inactive caption text
    Rgb(255, 255, 255), // button highlight
    Rgb(105, 105, 105), // 3-D dark shadow
    Rgb(227, 227, 227), // 3-D light
    Rgb(0, 0, 0),       // tooltip text
    Rgb(255, 255, 225), // tooltip background
    Rgb(0, 0, 0),       // unused
    Rgb(0, 102, 204),   // hot-tracked item
    Rgb(185, 209, 234), // active caption gradient
    Rgb(215, 228, 242), // inactive caption gradient
    Rgb(51, 153, 255),  // menu highlight
    Rgb(240, 240, 240), // menu bar
};

constexpr std::uint32_t WhitePixel = 0xFFFFFFFFu;

// The pixel pool (see canvas.h): at most this many released buffers per thread.
constexpr std::size_t PoolSize = 2;

struct PixelPool {
    std::vector<PixelVector> buffers;
    ~PixelPool();
};

// Set once the thread's pool is gone: a buffer handed back after that (an image released during the
// thread's exit) is simply freed.
thread_local bool PoolGone = false;

PixelPool::~PixelPool()
{
    PoolGone = true;
}

thread_local PixelPool Pool;

PixelVector TakeBuffer(std::size_t pixels)
{
    if (PoolGone)
        return {};
    std::vector<PixelVector>& buffers = Pool.buffers;
    // The smallest buffer that fits, so that large ones stay for large bitmaps.
    auto fits = buffers.end();
    for (auto it = buffers.begin(); it != buffers.end(); ++it)
        if (it->capacity() >= pixels && (fits == buffers.end() || it->capacity() < fits->capacity()))
            fits = it;
    if (fits == buffers.end())
        return {};
    PixelVector buffer = std::move(*fits);
    buffers.erase(fits);
    return buffer;
}

void ReturnBuffer(PixelVector&& buffer)
{
    if (buffer.capacity() == 0 || PoolGone)
        return;
    std::vector<PixelVector>& buffers = Pool.buffers;
    buffers.push_back(std::move(buffer));
    if (buffers.size() > PoolSize) {
        const auto smallest = std::min_element(buffers.begin(), buffers.end(), [](const auto& a, const auto& b) {
            return a.capacity() < b.capacity();
        });
        buffers.erase(smallest);
    }
}

constexpr std::size_t HugePageBytes = std::size_t(1) << 21;

bool OnHugePages(std::size_t bytes)
{
    return bytes >= HugePageBytes / 2;
}

} // namespace

void* AllocatePixels(std::size_t bytes)
{
    if (!OnHugePages(bytes))
        return ::operator new(bytes);
    const std::size_t rounded = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    void* pixels = std::aligned_alloc(HugePageBytes, rounded);
    if (!pixels)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(pixels, rounded, MADV_HUGEPAGE); // only advice: without it the buffer works the same
#endif
    return pixels;
}

void FreePixels(void* pixels, std::size_t bytes)
{
    if (OnHugePages(bytes))
        std::free(pixels);
    else
        ::operator delete(pixels);
}

TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color;
    const std::size_t index = std::uint32_t(color) & 0xFFu;
    return index < SystemColors.size() ? SystemColors[index] : 0;
}

ColorChannels ChannelsOf(TColor color)
{
    const std::uint32_t rgb = std::uint32_t(ColorToRGB(color));
    return {rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu};
}

std::uint32_t PixelOf(TColor color)
{
    const ColorChannels channels = ChannelsOf(color);
    return 0xFF000000u | (channels.red << 16) | (channels.green << 8) | channels.blue;
}

void Canvas::MoveTo(std::int32_t x, std::int32_t y)
{
    penPos_ = {x, y};
}

void Canvas::LineTo(std::int32_t x, std::int32_t y)
{
    Line(penPos_.x, penPos_.y, x, y);
    penPos_ = {x, y};
}

std::uint32_t Canvas::SetTextAlign(std::uint32_t flags)
{
    return std::exchange(textAlign_, flags);
}

int Canvas::SetROP2(int mode)
{
    return mode == RasterOpCopyPen ? std::exchange(rop2_, mode) : 0;
}

int Canvas::SetGraphicsMode(int mode)
{
    return mode == GraphicsModeCompatible ? std::exchange(graphicsMode_, mode) : 0;
}

Bitmap::Bitmap() : canvas_(*this) {}

Bitmap::~Bitmap()
{
    ReturnBuffer(std::move(pixels_));
}

void Bitmap::SetSize(std::int32_t width, std::int32_t height)
{
    width_ = std::clamp(width, 0, MaxBitmapSide);
    height_ = std::clamp(height, 0, MaxBitmapSide);
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    if (pixels_.capacity() < count) {
        ReturnBuffer(std::move(pixels_));
        pixels_ = TakeBuffer(count);
    }
    pixels_.resize(count);
    uniformPixel_.reset();
    Fill(WhitePixel);
}

void Bitmap::Fill(std::uint32_t pixel)
{
    if (uniformPixel_ == pixel)
        return;
    // A word of four equal bytes (white, black) goes to memset, the fastest fill the platform has.
    const auto byte = static_cast<unsigned char>(pixel);
    if (pixel == byte * 0x01010101u)
        std::memset(pixels_.data(), byte, pixels_.size() * sizeof(std::uint32_t));
    else
        std::fill(pixels_.begin(), pixels_.end(), pixel);
    uniformPixel_ = pixel;
}

TColor Bitmap::PixelColor(std::int32_t x, std::int32_t y) const
{
    const std::uint32_t pixel = Scanline(y)[x];
    return static_cast<TColor>(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16));
}

PixelVector Bitmap::TakePixels()
{
    PixelVector pixels = std::move(pixels_);
    pixels_.clear();
    width_ = 0;
    height_ = 0;
    uniformPixel_.reset();
    return pixels;
}

void ReleasePixels(PixelVector&& pixels)
{
    ReturnBuffer(std::move(pixels));
}
