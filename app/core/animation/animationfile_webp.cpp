// Animated lossless WebP through libwebp's animation encoder, which itself writes only the
// rectangle of a frame that changed. The whole file is assembled in memory, then written at once.
#include "animation/animationfile_formats.h"

#include "files/outputfile.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

namespace {

// libwebp reads a loop_count of 0 as repeating without end.
constexpr int LoopForever = 0;
// libwebp's lossless effort from 0 (fastest) to 9 (smallest): the pictures' large plain areas
// compress well already at the fast end.
constexpr int LosslessLevel = 1;
// The alpha byte of each ARGB pixel, ORed in so every frame is fully opaque whatever the source's
// top byte holds.
constexpr std::uint32_t Opaque = 0xFF000000;

// A picture of libwebp's own that frees itself.
struct OwnedPicture {
    WebPPicture picture;
    // WebPPictureInit sets the fields to their defaults, which AddFrame then overrides before
    // allocating the buffer.
    OwnedPicture() { WebPPictureInit(&picture); }
    ~OwnedPicture() { WebPPictureFree(&picture); }
};

class WebpFile : public AnimationFile {
public:
    // Every frame must have the width and height given here, because the encoder is created for
    // that size and AddFrame fills exactly that many pixels from each frame.
    WebpFile(const std::string& path, std::int32_t width, std::int32_t height, int delayMs)
        : path_(path), width_(width), height_(height), delayMs_(delayMs)
    {
        WebPAnimEncoderOptions options;
        WebPAnimEncoderOptionsInit(&options);
        options.anim_params.loop_count = LoopForever;
        encoder_ = WebPAnimEncoderNew(width, height, &options);
        WebPConfigInit(&config_);
        // The config is set up even when the encoder could not be made; failure_ then turns
        // AddFrame and Finish into early returns.
        WebPConfigLosslessPreset(&config_, LosslessLevel);
        if (!encoder_)
            failure_ = "out of memory";
    }

    ~WebpFile() override { WebPAnimEncoderDelete(encoder_); }

    void AddFrame(const PixelView& frame) override
    {
        if (!failure_.empty())
            return;
        OwnedPicture owned;
        WebPPicture& picture = owned.picture;
        // use_argb makes WebPPictureAlloc give a packed 32-bit argb buffer, which the copy below
        // fills.
        picture.use_argb = 1;
        picture.width = width_;
        picture.height = height_;
        if (!WebPPictureAlloc(&picture)) {
            failure_ = "out of memory";
            return;
        }
        for (std::int32_t y = 0; y < height_; ++y) {
            const std::uint32_t* row = frame.Row(y);
            // argb_stride can be wider than width, so each row starts at y times the stride. The
            // ptrdiff_t keeps that product from overflowing int.
            std::transform(row, row + width_, picture.argb + std::ptrdiff_t(y) * picture.argb_stride,
                           [](std::uint32_t pixel) { return pixel | Opaque; });
        }
        // Frame k is stamped at k times delayMs_, so with 40 ms the fourth frame (k = 3) starts at
        // 120 ms.
        if (!WebPAnimEncoderAdd(encoder_, &picture, timestampMs_, &config_))
            failure_ = WebPAnimEncoderGetError(encoder_);
        // The timestamp and count advance even after a failed add; failure_ then stops every later
        // frame.
        timestampMs_ += delayMs_;
        ++frames_;
    }

    std::string Finish() override
    {
        if (failure_.empty() && frames_ == 0)
            failure_ = "no frames";
        if (!failure_.empty())
            return failure_;
        WebPData data;
        WebPDataInit(&data);
        // A null frame at the running timestamp marks where the last frame ends, giving it a full
        // delay before assembly. For 3 frames at 40 ms this is 120.
        if (!WebPAnimEncoderAdd(encoder_, nullptr, timestampMs_, nullptr) || !WebPAnimEncoderAssemble(encoder_, &data))
            return WebPAnimEncoderGetError(encoder_);
        const std::string failure =
            WriteOutputFile(path_, std::string_view(reinterpret_cast<const char*>(data.bytes), data.size),
                            SyncToDisk::WhenReplacing);
        // The assembled bytes belong to data and are released here, after WriteOutputFile has read
        // them.
        WebPDataClear(&data);
        return failure;
    }

private:
    std::string path_;
    std::int32_t width_;
    std::int32_t height_;
    int delayMs_;
    WebPAnimEncoder* encoder_ = nullptr;
    WebPConfig config_;
    int timestampMs_ = 0;
    std::size_t frames_ = 0;
    std::string failure_;
};

} // namespace

std::unique_ptr<AnimationFile> OpenWebpFile(const std::string& path, std::int32_t width, std::int32_t height,
                                            int delayMs)
{
    return std::make_unique<WebpFile>(path, width, height, delayMs);
}
