// png: the palette pass and the libspng encoder.
#include "png.h"

#include <spng.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t MaxPaletteColours = 256;
constexpr int FastestLevel = 1;

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// The pixels as palette indices with their colours, or false when there are more than 256 colours.
bool ToPalette(const PixelView& view, std::vector<std::uint8_t>& indices, spng_plte& palette)
{
    indices.resize(std::size_t(view.width) * std::size_t(view.height));
    palette.n_entries = 0;
    std::array<std::uint32_t, MaxPaletteColours> colours{};
    std::uint8_t* out = indices.data();
    for (std::int32_t y = 0; y < view.height; ++y) {
        const std::uint32_t* row = view.pixels + std::size_t(y) * view.rowWords;
        for (std::int32_t x = 0; x < view.width; ++x, ++out) {
            const std::uint32_t rgb = row[x] & 0xFFFFFFu;
            // Runs of one colour are the rule: the index of the pixel before is tried first.
            if (x > 0 && rgb == (row[x - 1] & 0xFFFFFFu)) {
                *out = out[-1];
                continue;
            }
            std::uint32_t index = 0;
            while (index < palette.n_entries && colours[index] != rgb)
                ++index;
            if (index == palette.n_entries) {
                if (index == MaxPaletteColours)
                    return false;
                colours[index] = rgb;
                palette.entries[index] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 0};
                ++palette.n_entries;
            }
            *out = std::uint8_t(index);
        }
    }
    return true;
}

std::vector<std::uint8_t> ToRgb(const PixelView& view)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(view.width) * std::size_t(view.height) * 3);
    for (std::int32_t y = 0; y < view.height; ++y) {
        const std::uint32_t* row = view.pixels + std::size_t(y) * view.rowWords;
        for (std::int32_t x = 0; x < view.width; ++x) {
            rgb.push_back(std::uint8_t(row[x] >> 16));
            rgb.push_back(std::uint8_t(row[x] >> 8));
            rgb.push_back(std::uint8_t(row[x]));
        }
    }
    return rgb;
}

} // namespace

std::string EncodePng(const PixelView& view)
{
    if (view.width <= 0 || view.height <= 0)
        return {};
    const Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context)
        return {};
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, FastestLevel);

    std::vector<std::uint8_t> data;
    spng_plte palette{};
    spng_ihdr header{std::uint32_t(view.width), std::uint32_t(view.height), 8, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0};
    if (ToPalette(view, data, palette)) {
        // Row filters gain nothing on palette indices.
        spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
        spng_set_ihdr(context.get(), &header);
        spng_set_plte(context.get(), &palette);
    } else {
        data = ToRgb(view);
        header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
        spng_set_ihdr(context.get(), &header);
    }
    if (spng_encode_image(context.get(), data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return {};
    std::size_t size = 0;
    int error = 0;
    void* png = spng_get_png_buffer(context.get(), &size, &error);
    if (png == nullptr)
        return {};
    std::string bytes(static_cast<const char*>(png), size);
    std::free(png);
    return bytes;
}

std::string EncodePng(const Bitmap& bitmap)
{
    if (bitmap.Width() == 0 || bitmap.Height() == 0)
        return {};
    return EncodePng(PixelView{bitmap.Scanline(0), bitmap.Width(), bitmap.Height(), std::size_t(bitmap.Width())});
}

std::string Base64(const std::string& bytes)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (left > 1)
            group |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (left > 2)
            group |= std::uint8_t(bytes[i + 2]);
        out += Digits[(group >> 18) & 63];
        out += Digits[(group >> 12) & 63];
        out += left > 1 ? Digits[(group >> 6) & 63] : '=';
        out += left > 2 ? Digits[group & 63] : '=';
    }
    return out;
}
