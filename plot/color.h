// color: the colour values of the canvas layer. A TColor is $00BBGGRR or a system colour; this
// module resolves system colours to the fixed light theme and is the one place that knows how a
// colour splits into channels and becomes a bitmap's pixel word.
#pragma once

#include <cstdint>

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

// The pixel word of a colour value (system colours resolved): 0xFFRRGGBB, a Bitmap's pixel layout.
std::uint32_t PixelOf(TColor color);
// The RGB colour value of a pixel word, its alpha byte ignored.
TColor ColorOfPixel(std::uint32_t pixel);
// The channels of a pixel word, inline: image encoders split every pixel.
inline ColorChannels ChannelsOfPixel(std::uint32_t pixel)
{
    return {(pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu};
}
