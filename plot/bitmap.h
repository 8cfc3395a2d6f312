// bitmap: the 32-bit pixel buffer that a RasterCanvas draws into, and the pixel memory behind it
// (huge-page allocation and the per-thread pool that recycles released buffers).
#pragma once

#include "plot/color.h"
#include "plot/raster_canvas.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Pixel memory. A buffer of at least half a huge page is aligned to and rounded up to whole huge
// pages (2 MiB) that the kernel is asked to back with huge pages where it can: its first use then
// costs a few page faults instead of one for every 4 KiB. This serves the cold process most: its
// first start picture is drawn in 1.4 ms instead of 3.6 ms, and one picture to PNG takes 13.7 ms
// of CPU instead of 16.0 ms (543 page faults instead of 1052); warm, the start picture takes
// 0.35 ms instead of 0.37 ms.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* pixels, std::size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreePixels(p, n * sizeof(T)); }
    // New pixels are left as they are: every new size is filled at once anyway.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const PixelAllocator<U>&) const
    {
        return false;
    }
};

using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

// A 32-bit bitmap: pixels 0xFFRRGGBB, rows top to bottom, no padding between rows.
// Pixel memory is recycled between bitmaps (a released bitmap's buffer, or the pixels taken from a
// bitmap once they are handed back, serve the next one of the same or a smaller size), which
// spares a large allocation and its page faults for every picture.
class Bitmap {
public:
    Bitmap();
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // New size, every pixel white. Sides are clamped to 0 .. MaxBitmapSide.
    void SetSize(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    RasterCanvas& GetCanvas() { return canvas_; }

    // Row y, 0 <= y < Height().
    std::uint32_t* Scanline(std::int32_t y)
    {
        uniformPixel_.reset(); // the caller may write
        return pixels_.data() + std::size_t(y) * std::size_t(width_);
    }
    const std::uint32_t* Scanline(std::int32_t y) const
    {
        return pixels_.data() + std::size_t(y) * std::size_t(width_);
    }
    // The RGB colour value of a pixel inside the bitmap.
    TColor PixelColor(std::int32_t x, std::int32_t y) const;

    // Every pixel becomes this word.
    void Fill(std::uint32_t pixel);

    // The pixels without a copy, leaving the bitmap 0 x 0. Hand them to ReleasePixels when done
    // so that their memory serves the next bitmap.
    PixelVector TakePixels();

private:
    PixelVector pixels_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    // The word that every pixel is known to hold, so that filling the bitmap with it again is skipped:
    // the plotting run's white background after SetSize's white. Warm, the start picture takes
    // 0.36 ms instead of 0.41 ms; in a cold process the saving is lost in the noise.
    std::optional<std::uint32_t> uniformPixel_;
    RasterCanvas canvas_;
};
constexpr std::int32_t MaxBitmapSide = 16384;

// Pixels taken from a bitmap, back to this thread's pool.
void ReleasePixels(PixelVector&& pixels);

// Pixels 0xFFRRGGBB read in place (the alpha byte is ignored): a bitmap's, a frame's or an image's,
// rowWords words from one row to the next.
struct PixelView {
    const std::uint32_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::size_t rowWords;

    const std::uint32_t* Row(std::int32_t y) const { return pixels + std::size_t(y) * rowWords; }
};

inline PixelView ViewOf(const Bitmap& bitmap)
{
    return {bitmap.Scanline(0), bitmap.Width(), bitmap.Height(), std::size_t(bitmap.Width())};
}
