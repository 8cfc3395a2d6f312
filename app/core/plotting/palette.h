// The colours and pens of a picture: the light and dark schemes, the pins' palette, the family's
// scale and the widths of the curves' pens.
#pragma once

#include "plot/color.h"

#include <cstddef>
#include <cstdint>

struct CurveFamily;

// The colours of a picture. Light is the program's own (white, a red grid, a blue curve); dark is
// for a dark desktop: the labels (in the grid colour) keep at least 4.5:1 against the background and
// the grid and curve lines at least 3:1, and the finer rings come from the grid colour by the same
// blending with the background.
enum class ColorScheme { Light, Dark };

struct SchemeColours {
    TColor background;
    TColor foreground;
    TColor grid;
    TColor curve;
};
SchemeColours ColoursOf(ColorScheme scheme);

// The colour of pin index (of MaxPins).
TColor PinColour(std::size_t index);
// A pin's colour as scheme draws it: on the dark background a colour below 3:1 (the palette's
// black) is drawn in the foreground colour; the others stay.
TColor PinColourIn(TColor colour, ColorScheme scheme);

// The colour of curve index of the family.
TColor FamilyColour(const CurveFamily& family, int index);
// The colour of curve index of the family in scheme: the dark scheme takes the scale's lighter
// part, from where it keeps 3:1 against the dark background up to its yellow.
TColor FamilyColour(const CurveFamily& family, int index, ColorScheme scheme);

// The pens, in pixels before the pixel scale: the live curve's and a pin's, a family curve's.
constexpr std::int32_t CurvePenWidth = 2;
constexpr std::int32_t FamilyPenWidth = 1;
