// bitmap: the Bitmap's size, fill and pixel access, and its pixel memory: huge-page allocation
// and the per-thread pool of released buffers.
#include "plot/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::uint32_t WhitePixel = 0xFFFFFFFFu;

// The pixel pool (listed with the drawing core's caches in canvas_rules.h): at most this many
// released buffers per thread. It serves every picture after a process's first (the animation, an
// export, several pictures on the command line): warm, the start picture takes 0.36 ms instead of
// 0.50 ms.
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
    return ColorOfPixel(Scanline(y)[x]);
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
