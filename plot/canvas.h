// canvas: the drawing surface of the plotting library. An abstract Canvas (pen, brush, font,
// text alignment and the primitives), the raster implementation over a 32-bit pixel buffer and
// the Bitmap that owns such a buffer. Shapes and text are rasterised here (text from the glyph
// tables of glyphs.h), so that pictures are the same pixel for pixel on every platform.
//
// Caches of the canvas layer. Each is thread_local: a thread that draws (the window's, an export's)
// has its own, so none needs a lock and none is shared.
// - Pixel pool (canvas.cpp): up to two released pixel buffers, handed to the next bitmaps of the
//   same or a smaller size; spares a 2 MB allocation and its page faults for every picture.
// - Ellipse rows (canvas_raster.cpp): the outline and inside of every row of the ellipses drawn,
//   by box size, up to 2^18 rows; a grid draws the same rings in every picture of an animation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Colour value: $00BBGGRR (red in the low byte), or a negative system colour whose low byte is
// the system colour index (the system colour base is $FF000000).
using TColor = std::int32_t;

constexpr TColor SystemColorButtonFace = static_cast<TColor>(0xFF00000Fu);

// A system colour becomes the RGB value this canvas gives it (a fixed light theme, so that
// pictures do not depend on the desktop); an unknown index gives black; RGB values pass unchanged.
TColor ColorToRGB(TColor color);

// The red, green and blue channels (0 .. 255) of a colour value, system colours resolved first:
// the one place that knows the $00BBGGRR layout.
struct ColorChannels {
    std::uint32_t red;
    std::uint32_t green;
    std::uint32_t blue;
};
ColorChannels ChannelsOf(TColor color);

// Text alignment flags: the reference point of TextOut is this edge or the centre of the text.
constexpr std::uint32_t TextAlignLeft = 0;
constexpr std::uint32_t TextAlignRight = 2;
constexpr std::uint32_t TextAlignCenter = 6;
constexpr std::uint32_t TextAlignTop = 0;
constexpr std::uint32_t TextAlignBottom = 8;

// The one raster operation and the one graphics mode the canvas draws with.
constexpr int RasterOpCopyPen = 13;
constexpr int GraphicsModeCompatible = 1;

struct CanvasPoint {
    std::int32_t x;
    std::int32_t y;
};

// A pixel box whose right and bottom edges are exclusive: it covers x = left .. right - 1 and
// y = top .. bottom - 1. Rectangles, ellipses, fills, text cells and bitmap copies clip through
// this type, so their edge rule lives here only; lines, polygon rows and single pixels test the
// bitmap's bounds as they go.
struct PixelRect {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    // The same box with its corners in order (x1 > x2 or y1 > y2 swapped).
    PixelRect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    PixelRect Intersected(const PixelRect& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
};

enum class PenStyle { Solid };
enum class PenMode { Copy };
enum class BrushStyle { Solid, Clear };

// Width in pixels; a width below 1 draws as 1 and one above MaxPenWidth as MaxPenWidth.
// A pen of width w stamps a w x w square on every pixel of the one-pixel path, its top left corner
// at (x - (w - 1) div 2, y - (w - 1) div 2): width 1 is exactly the one-pixel line, width 2 adds
// the pixels to the right, below and diagonally below right of each path pixel.
struct CanvasPen {
    TColor color = 0;
    std::int32_t width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
};
constexpr std::int32_t MaxPenWidth = 64;

struct CanvasBrush {
    TColor color = 0xFFFFFF;
    BrushStyle style = BrushStyle::Solid;
};

// Size in points at 96 dots per inch: size x 96 / 72 pixels, rounded. Every name draws with the
// one face of the glyph tables ("Verdana" stands for it).
struct CanvasFont {
    std::string name = "Verdana";
    std::int32_t size = 8;
    TColor color = 0;
};

class Bitmap;

// Pixel memory. A buffer of at least half a huge page is aligned to and rounded up to whole huge
// pages (2 MiB) that the kernel is asked to back with huge pages where it can: its first use then
// costs a few page faults instead of one for every 4 KiB.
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

// The drawing surface. Pen, brush and font are read at every call, so callers change them in
// place (as the plotting library's PlotPen, PlotBrush and PlotFont do). Coordinates are pixels,
// x to the right, y downwards; anything outside the surface is cut off.
class Canvas {
public:
    virtual ~Canvas() = default;

    CanvasPen& Pen() { return pen_; }
    CanvasBrush& Brush() { return brush_; }
    CanvasFont& Font() { return font_; }

    // The current position moves to (x, y); nothing is drawn.
    void MoveTo(std::int32_t x, std::int32_t y);
    // A pen line from the current position to (x, y), the pixel (x, y) itself left out; the
    // current position becomes (x, y). A line to the current position draws nothing.
    void LineTo(std::int32_t x, std::int32_t y);
    CanvasPoint PenPos() const { return penPos_; }

    // Filled with the brush (unless clear), outlined with the pen; x2 and y2 are exclusive.
    virtual void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // The ellipse inscribed in the box (x2, y2 exclusive); it touches all four sides of the box.
    virtual void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Closed polygon: filled with the brush (even-odd rule, pixel centres inside the outline) and
    // outlined with pen lines through every point and back to the first. An empty list draws
    // nothing; the current position is left as it is.
    virtual void Polygon(const std::vector<CanvasPoint>& points) = 0;
    virtual void SetPixel(std::int32_t x, std::int32_t y, TColor color) = 0;
    // One line of Windows-1252 text in the font colour, placed by TextAlign(); the text cell
    // (TextWidth x TextHeight) is first filled with the brush unless the brush is clear.
    virtual void TextOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
    virtual std::int32_t TextWidth(const std::string& text) = 0;
    // Height of the text cell: ascent plus descent of the font.
    virtual std::int32_t TextHeight(const std::string& text) = 0;
    // Copies the bitmap's pixels with its top left corner at (x, y).
    virtual void Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap) = 0;

    // Sets the text alignment flags and returns the previous ones.
    std::uint32_t SetTextAlign(std::uint32_t flags);
    std::uint32_t TextAlign() const { return textAlign_; }
    // Only RasterOpCopyPen and GraphicsModeCompatible are supported: each call returns the previous
    // setting, or 0 (failure) and changes nothing for any other value.
    int SetROP2(int mode);
    int SetGraphicsMode(int mode);

protected:
    // The pen line of LineTo, end pixel excluded.
    virtual void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;

private:
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    CanvasPoint penPos_{0, 0};
    std::uint32_t textAlign_ = TextAlignLeft | TextAlignTop;
    int rop2_ = RasterOpCopyPen;
    int graphicsMode_ = GraphicsModeCompatible;
};

// The canvas of a Bitmap: draws straight into its pixels.
class RasterCanvas final : public Canvas {
public:
    explicit RasterCanvas(Bitmap& bitmap) : bitmap_(bitmap) {}

    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
    std::int32_t TextWidth(const std::string& text) override;
    std::int32_t TextHeight(const std::string& text) override;
    void Draw(std::int32_t x, std::int32_t y, const Bitmap& bitmap) override;

protected:
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;

private:
    void FillRect(const PixelRect& box, std::uint32_t pixel);
    // Pixels xFrom .. xTo of row y, cut to the bitmap.
    void FillRow(std::int64_t y, std::int64_t xFrom, std::int64_t xTo, std::uint32_t pixel);
    // The same row drawn with a pen of this width.
    void StrokeRow(std::int64_t y, std::int64_t xFrom, std::int64_t xTo, std::int32_t width, std::uint32_t pixel);
    void Stamp(std::int64_t x, std::int64_t y, std::int32_t width, std::uint32_t pixel);

    Bitmap& bitmap_;
};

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
    // The word that every pixel is known to hold, so that filling the bitmap with it again is skipped.
    std::optional<std::uint32_t> uniformPixel_;
    RasterCanvas canvas_;
};
constexpr std::int32_t MaxBitmapSide = 16384;

// Pixels taken from a bitmap, back to this thread's pool.
void ReleasePixels(PixelVector&& pixels);

// The pixel word of a colour value (system colours resolved).
std::uint32_t PixelOf(TColor color);
