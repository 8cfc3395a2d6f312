// color: the system colour table of the light theme, a colour value's channels, and the pixel word
// of a colour and back.
#include "plot/color.h"

#include <array>
#include <cstddef>

namespace {

constexpr TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// System colours by index, the light theme of a current desktop.
constexpr std::array<TColor, 31> SystemColors = {
    Rgb(200, 200, 200), // scroll bar
    Rgb(0, 0, 0),       // desktop
    Rgb(153, 180, 209), // active caption
    Rgb(191, 205, 219), // inactive caption
    Rgb(240, 240, 240), // menu
    Rgb(255, 255, 255), // window
    Rgb(100, 100, 100), // window frame
    Rgb(0, 0, 0),       // menu text
    Rgb(0, 0, 0),       // window text
    Rgb(0, 0, 0),       // caption text
    Rgb(180, 180, 180), // active border
    Rgb(244, 247, 252), // inactive border
    Rgb(171, 171, 171), // application workspace
    Rgb(0, 120, 215),   // highlight
    Rgb(255, 255, 255), // highlight text
    Rgb(240, 240, 240), // button face
    Rgb(160, 160, 160), // button shadow
    Rgb(109, 109, 109), // grey text
    Rgb(0, 0, 0),       // button text
    Rgb(0, 0, 0),       // inactive caption text
    Rgb(255, 255, 255), // button highlight
    Rgb(105, 105, 105), // 3-D dark shadow
    Rgb(227, 227, 227), // 3-D light
    Rgb(0, 0, 0),       // tooltip text
    Rgb(255, 255, 225), // tooltip background
    Rgb(0, 0, 0),       // unused
    Rgb(0, 102, 204),   // hot-tracked item
    Rgb(185, 209, 234), // active caption gradient
    Rgb(215, 228, 242), // inactive caption gradient
    Rgb(51, 153, 255),  // menu highlight
    Rgb(240, 240, 240), // menu bar
};

} // namespace

TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color;
    const std::size_t index = std::uint32_t(color) & 0xFFu;
    return index < SystemColors.size() ? SystemColors[index] : 0;
}

ColorChannels ChannelsOf(TColor color)
{
    const std::uint32_t rgb = std::uint32_t(ColorToRGB(color));
    return {rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu};
}

std::uint32_t PixelOf(TColor color)
{
    const ColorChannels channels = ChannelsOf(color);
    return 0xFF000000u | (channels.red << 16) | (channels.green << 8) | channels.blue;
}

TColor ColorOfPixel(std::uint32_t pixel)
{
    const ColorChannels channels = ChannelsOfPixel(pixel);
    return Rgb(channels.red, channels.green, channels.blue);
}
