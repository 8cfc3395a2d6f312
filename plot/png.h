// png: pictures as PNG bytes. A picture of at most 256 colours (every plotting run) becomes an
// 8-bit palette image, others 8-bit RGB; zlib's fastest level either way, since the large plain
// areas of a plot compress well at any level and the fastest is several times faster.
#pragma once

#include "bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Pixels 0xFFRRGGBB (the alpha byte is ignored), rowWords words from one row to the next.
struct PixelView {
    const std::uint32_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::size_t rowWords;
};

// The PNG file of the pixels; empty when there is nothing to encode (0 x 0) or encoding failed.
std::string EncodePng(const PixelView& view);
std::string EncodePng(const Bitmap& bitmap);

// Base64 (RFC 4648, with padding) of the bytes, for data: addresses.
std::string Base64(const std::string& bytes);
