// png: pictures as PNG bytes. A picture of at most 256 colours (every plotting run) becomes an
// 8-bit palette image, others 8-bit RGB; zlib's fastest level either way, since the large plain
// areas of a plot compress well at any level and the fastest is several times faster.
#pragma once

#include "plot/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The PNG file of the pixels; empty when there is nothing to encode (0 x 0) or encoding failed.
std::string EncodePng(const PixelView& view);

// Base64 (RFC 4648, with padding) of the bytes, for data: addresses.
std::string Base64(const std::string& bytes);
