// The colours and pens of a picture.
#include "plotting/palette.h"

#include "plotting/extracurves.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr TColor White = 16777215;
constexpr TColor Black = 0;
constexpr TColor GridRed = 255;
constexpr TColor CurveBlue = 16711680;
// The dark scheme ($00BBGGRR): a blue-grey near black (#1c1e24), a light red grid (#ff6e6e, 6.1:1
// on it) and a light blue curve (#6eafff, 7.3:1).
constexpr TColor DarkBackground = 0x241E1C;
constexpr TColor DarkForeground = 0xE6E6E6;
constexpr TColor DarkGrid = 0x6E6EFF;
constexpr TColor DarkCurve = 0xFFAF6E;
// The Okabe-Ito colours ($00BBGGRR): orange, bluish green, reddish purple, black, sky blue,
// vermillion, yellow, blue; those nearest the live blue and the grid's red come last.
constexpr std::array<TColor, MaxPins> PinPalette = {0x009FE6, 0x739E00, 0xA779CC, 0x000000,
                                                    0xE9B456, 0x005ED5, 0x42E4F0, 0xB27200};
// Viridis at ten even stops (RGB). A family uses it up to FamilyScaleEnd: its last yellow is too
// faint on white.
constexpr std::array<std::uint32_t, 10> Viridis = {0x440154, 0x482878, 0x3E4A89, 0x31688E, 0x26828E,
                                                   0x1F9E89, 0x35B779, 0x6DCD59, 0xB4DE2C, 0xFDE725};
constexpr double FamilyScaleEnd = 0.85;
// On the dark background the scale's darker part is too faint below this place.
constexpr double DarkFamilyScaleStart = 0.4;
// The least contrast of a line against the background (as the web's accessibility guidelines
// reckon it).
constexpr double LineContrast = 3.0;

} // namespace

TColor PinColour(std::size_t index)
{
    return PinPalette[index % PinPalette.size()];
}

TColor FamilyColour(const CurveFamily& family, int index)
{
    return FamilyColour(family, index, ColorScheme::Light);
}

TColor FamilyColour(const CurveFamily& family, int index, ColorScheme scheme)
{
    const int clamped = std::clamp(index, 0, std::max(family.count - 1, 0));
    double along = family.count > 1 ? FamilyScaleEnd * clamped / (family.count - 1) : 0.0;
    if (scheme == ColorScheme::Dark)
        along = DarkFamilyScaleStart +
                (family.count > 1 ? (1.0 - DarkFamilyScaleStart) * clamped / (family.count - 1) : 0.0);
    const double place = along * (Viridis.size() - 1);
    const auto stop = std::min(static_cast<std::size_t>(place), Viridis.size() - 2);
    const double weight = place - double(stop);
    const auto channel = [&](int shift) {
        const double a = (Viridis[stop] >> shift) & 0xFF;
        const double b = (Viridis[stop + 1] >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::nearbyint(a + (b - a) * weight));
    };
    // Viridis holds RGB; a colour value is $00BBGGRR.
    return static_cast<TColor>(channel(16) | channel(8) << 8 | channel(0) << 16);
}

TColor PinColourIn(TColor colour, ColorScheme scheme)
{
    if (scheme == ColorScheme::Light)
        return colour;
    const auto luminance = [](TColor c) {
        const ColorChannels channels = ChannelsOf(c);
        const auto linear = [](std::uint32_t channel) {
            const double value = channel / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(channels.red) + 0.7152 * linear(channels.green) + 0.0722 * linear(channels.blue);
    };
    const double line = luminance(colour);
    const double ground = luminance(DarkBackground);
    const double contrast = (std::max(line, ground) + 0.05) / (std::min(line, ground) + 0.05);
    return contrast >= LineContrast ? colour : DarkForeground;
}

SchemeColours ColoursOf(ColorScheme scheme)
{
    if (scheme == ColorScheme::Dark)
        return {DarkBackground, DarkForeground, DarkGrid, DarkCurve};
    return {White, Black, GridRed, CurveBlue};
}
