// Animated GIF through giflib. The pictures have few colours, so every frame is indexed exactly
// (no dithering). After the first frame only the rectangle that changed is written, its unchanged
// pixels transparent so that they stay as they were and compress to long runs.
#include "animation/animationfile_formats.h"

#include "files/outputfile.h"
#include "plot/color.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFF;
constexpr int MaxColours = 256;
// Index 0 is the transparent one: a pixel the frame before left as it is.
constexpr GifPixelType Unchanged = 0;
constexpr int CentisecondMs = 10;
constexpr int ColourResolution = 8;
// "Loop forever": the application extension browsers read, with a loop count of 0.
constexpr char LoopApplication[] = "NETSCAPE2.0";
constexpr GifByteType LoopForever[] = {1, 0, 0};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The smallest rectangle holding every pixel of frame that differs from previous (width x height,
// packed rows); empty when none does.
Rect ChangedRect(const std::vector<std::uint32_t>& previous, const PixelView& frame)
{
    std::int32_t top = frame.height;
    std::int32_t bottom = -1;
    std::int32_t left = frame.width;
    std::int32_t right = -1;
    for (std::int32_t y = 0; y < frame.height; ++y) {
        const std::uint32_t* row = frame.Row(y);
        const std::uint32_t* before = previous.data() + std::ptrdiff_t(y) * frame.width;
        std::int32_t x = 0;
        while (x < frame.width && ((row[x] ^ before[x]) & RgbMask) == 0)
            ++x;
        if (x == frame.width)
            continue;
        std::int32_t last = frame.width - 1;
        while (((row[last] ^ before[last]) & RgbMask) == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

int BitsFor(int colours)
{
    int bits = 1;
    while ((1 << bits) < colours)
        ++bits;
    return bits;
}

class GifFile : public AnimationFile {
public:
    GifFile(const std::string& path, std::int32_t width, std::int32_t height, int delayMs)
        : out_(path, SyncToDisk::WhenReplacing), width_(width), height_(height),
          delayCs_(static_cast<int>(std::nearbyint(double(delayMs) / CentisecondMs)))
    {
        colours_.push_back(0); // the transparent index's own colour is never shown
        int error = 0;
        gif_ = EGifOpen(this, &GifFile::Output, &error);
        if (!gif_)
            Fail(error);
        else
            EGifSetGifVersion(gif_, true);
    }

    ~GifFile() override
    {
        if (gif_)
            EGifCloseFile(gif_, nullptr);
    }

    void AddFrame(const PixelView& frame) override
    {
        if (!failure_.empty())
            return;
        const bool first = previous_.empty();
        Rect rect = first ? Rect{0, 0, width_, height_} : ChangedRect(previous_, frame);
        // A frame like the one before still takes its time: one transparent pixel.
        if (rect.width == 0)
            rect = {0, 0, 1, 1};
        Index(frame, rect, first);
        if (first && !PutHeader())
            return;
        if (!PutFrame(rect))
            return;
        Keep(frame);
    }

    std::string Finish() override
    {
        if (failure_.empty() && previous_.empty())
            failure_ = "no frames";
        if (gif_) {
            int error = 0;
            if (EGifCloseFile(gif_, &error) != GIF_OK)
                Fail(error);
            gif_ = nullptr;
        }
        if (!failure_.empty())
            return failure_;
        return out_.Commit();
    }

private:
    static int Output(GifFileType* gif, const GifByteType* bytes, int length)
    {
        auto* file = static_cast<GifFile*>(gif->UserData);
        file->out_.Write(std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(length)));
        return file->out_.Failure().empty() ? length : 0;
    }

    void Fail(int error)
    {
        if (!failure_.empty())
            return;
        failure_ = !out_.Failure().empty() ? out_.Failure() : GifErrorString(error);
    }

    // Indices of the rectangle's pixels into indices_, growing the palette by new colours.
    void Index(const PixelView& frame, const Rect& rect, bool first)
    {
        indices_.resize(std::size_t(rect.width) * std::size_t(rect.height));
        GifPixelType* out = indices_.data();
        for (std::int32_t y = rect.top; y < rect.top + rect.height; ++y) {
            const std::uint32_t* row = frame.Row(y) + rect.left;
            const std::uint32_t* before = first ? nullptr : previous_.data() + std::ptrdiff_t(y) * width_ + rect.left;
            std::uint32_t lastColour = ~0u;
            GifPixelType lastIndex = Unchanged;
            for (std::int32_t x = 0; x < rect.width; ++x) {
                const std::uint32_t colour = row[x] & RgbMask;
                if (before && colour == (before[x] & RgbMask)) {
                    *out++ = Unchanged;
                    continue;
                }
                if (colour != lastColour) {
                    lastColour = colour;
                    lastIndex = IndexOf(colour);
                }
                *out++ = lastIndex;
            }
        }
    }

    GifPixelType IndexOf(std::uint32_t colour)
    {
        const auto found = indexOf_.find(colour);
        if (found != indexOf_.end())
            return found->second;
        const GifPixelType index = colours_.size() < MaxColours ? NewColour(colour) : Nearest(colour);
        indexOf_.emplace(colour, index);
        return index;
    }

    GifPixelType NewColour(std::uint32_t colour)
    {
        colours_.push_back(colour);
        return GifPixelType(colours_.size() - 1);
    }

    // A picture of more than 255 colours: the nearest one already in the palette.
    GifPixelType Nearest(std::uint32_t colour) const
    {
        const auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
        long best = std::numeric_limits<long>::max();
        GifPixelType bestIndex = 1;
        for (std::size_t i = 1; i < colours_.size(); ++i) {
            long distance = 0;
            for (const int shift : {0, 8, 16}) {
                const long d = channel(colour, shift) - channel(colours_[i], shift);
                distance += d * d;
            }
            if (distance < best) {
                best = distance;
                bestIndex = GifPixelType(i);
            }
        }
        return bestIndex;
    }

    ColorMapObject* PaletteMap() const
    {
        const int bits = BitsFor(int(colours_.size()));
        ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
        if (!map)
            return nullptr;
        for (std::size_t i = 0; i < colours_.size(); ++i) {
            const ColorChannels channels = ChannelsOfPixel(colours_[i]);
            map->Colors[i] = {GifByteType(channels.red), GifByteType(channels.green), GifByteType(channels.blue)};
        }
        return map;
    }

    // Screen, global palette (the first frame's colours) and the loop extension.
    bool PutHeader()
    {
        ColorMapObject* map = PaletteMap();
        globalColours_ = colours_.size();
        const bool written = map && EGifPutScreenDesc(gif_, width_, height_, ColourResolution, 0, map) == GIF_OK &&
                             EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                             EGifPutExtensionBlock(gif_, sizeof LoopApplication - 1, LoopApplication) == GIF_OK &&
                             EGifPutExtensionBlock(gif_, sizeof LoopForever, LoopForever) == GIF_OK &&
                             EGifPutExtensionTrailer(gif_) == GIF_OK;
        GifFreeMapObject(map);
        if (!written)
            Fail(gif_->Error);
        return written;
    }

    bool PutFrame(const Rect& rect)
    {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = delayCs_;
        control.TransparentColor = Unchanged;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        // Colours met after the first frame come with the frame as its own palette.
        ColorMapObject* local = colours_.size() > globalColours_ ? PaletteMap() : nullptr;
        bool written = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
                       EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, local) == GIF_OK;
        for (std::int32_t y = 0; written && y < rect.height; ++y)
            written = EGifPutLine(gif_, indices_.data() + std::ptrdiff_t(y) * rect.width, rect.width) == GIF_OK;
        GifFreeMapObject(local);
        if (!written)
            Fail(gif_->Error);
        return written;
    }

    void Keep(const PixelView& frame)
    {
        previous_.resize(std::size_t(width_) * std::size_t(height_));
        for (std::int32_t y = 0; y < height_; ++y)
            std::copy_n(frame.Row(y), width_, previous_.data() + std::ptrdiff_t(y) * width_);
    }

    OutputFile out_;
    GifFileType* gif_ = nullptr;
    std::int32_t width_;
    std::int32_t height_;
    int delayCs_;
    std::string failure_;
    std::vector<std::uint32_t> colours_;
    std::unordered_map<std::uint32_t, GifPixelType> indexOf_;
    std::size_t globalColours_ = 0;
    std::vector<std::uint32_t> previous_;
    std::vector<GifPixelType> indices_;
};

} // namespace

std::unique_ptr<AnimationFile> OpenGifFile(const std::string& path, std::int32_t width, std::int32_t height,
                                           int delayMs)
{
    return std::make_unique<GifFile>(path, width, height, delayMs);
}
