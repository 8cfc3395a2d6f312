// Decoding for the animation tests: every frame composed onto the canvas as the file says
// (GIF: its rectangle, transparent pixels left as they were; WebP: libwebp's compositing).
#include "animation_decode.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFF;

// Looks for the NETSCAPE2.0 application block followed by a 3-byte data block whose first byte is
// 1. The next two bytes are the loop count, low byte first: 1, 0x2C, 0x01 gives 300. Returns -1
// when no such pair is found.
int LoopCountOf(const SavedImage& image)
{
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1)
            return data.Bytes[1] | (data.Bytes[2] << 8);
    }
    return -1;
}

void DrawGifImage(const GifFileType& gif, const SavedImage& image, int transparent, std::vector<std::uint32_t>& canvas)
{
    // A local colour table takes precedence over the global one.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif.SColorMap;
    const GifImageDesc& desc = image.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
        for (int x = 0; x < desc.Width; ++x) {
            const int index = image.RasterBits[y * desc.Width + x];
            // Transparent pixels keep what earlier frames left on the canvas. NO_TRANSPARENT_COLOR
            // is negative and never equals a byte index, so such a frame covers its whole
            // rectangle.
            if (index == transparent)
                continue;
            const GifColorType colour = map->Colors[index];
            // The frame's rectangle is placed at its offset within the screen-sized canvas, packed
            // as 0x00RRGGBB.
            canvas[std::size_t(desc.Top + y) * gif.SWidth + desc.Left + x] =
                (std::uint32_t(colour.Red) << 16) | (std::uint32_t(colour.Green) << 8) | colour.Blue;
        }
    }
}

} // namespace

DecodedAnimation DecodeGif(const std::string& path)
{
    DecodedAnimation animation;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // If the file cannot be opened, the empty animation is returned with read false.
    if (!gif)
        return animation;
    // DGifSlurp reads every image and its extensions at once. If it fails, read stays false and no
    // frames are given, but the file is still closed below.
    if (DGifSlurp(gif) == GIF_OK) {
        animation.read = true;
        animation.width = gif->SWidth;
        animation.height = gif->SHeight;
        std::vector<std::uint32_t> canvas(std::size_t(gif->SWidth) * gif->SHeight, 0);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            // Only the first image's extension blocks are searched for the loop count.
            if (i == 0 && LoopCountOf(image) >= 0)
                animation.loopCount = LoopCountOf(image);
            GraphicsControlBlock control{};
            // The control block starts zeroed with no transparent index, so a frame is fully
            // opaque with delay 0 unless its extension sets them.
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &control);
            DrawGifImage(*gif, image, control.TransparentColor, canvas);
            // Each frame stores a copy of the whole canvas, with later frames drawn over earlier
            // ones. GIF delays are in hundredths of a second, so 5 becomes 50 ms.
            animation.frames.push_back({canvas, control.DelayTime * 10});
        }
    }
    DGifCloseFile(gif, &error);
    return animation;
}

DecodedAnimation DecodeWebp(const std::string& path)
{
    DecodedAnimation animation;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // RGBA order lets the loop below read bytes 0..2 as red, green and blue and skip alpha.
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return animation;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        animation.read = true;
        animation.width = int(info.canvas_width);
        animation.height = int(info.canvas_height);
        // libwebp reports 0 for an endless loop, which matches DecodedAnimation's meaning of 0.
        animation.loopCount = int(info.loop_count);
        int before = 0;
        while (WebPAnimDecoderHasMoreFrames(decoder)) {
            uint8_t* rgba = nullptr;
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp))
                break;
            DecodedFrame frame;
            frame.pixels.resize(std::size_t(animation.width) * animation.height);
            for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
                const uint8_t* p = rgba + 4 * i;
                frame.pixels[i] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            }
            // A frame's timestamp is when it ends.
            frame.delayMs = timestamp - before;
            // Example: timestamps 100 and 250 give delays of 100 and 150 ms.
            before = timestamp;
            animation.frames.push_back(std::move(frame));
        }
    }
    WebPAnimDecoderDelete(decoder);
    return animation;
}
