// xygraph frame: the current graph's polar frame taken as a value, so that a picture can be read
// back after its run (the exact inverse of MapPolar), and the pixel scale a picture is drawn at.
// Reads the frame globals of xygraph; writes only PixelScale.
#pragma once

#include <cstdint>

struct PolarFrame {
    std::int32_t centerX = 0; // pixel of the pole
    std::int32_t centerY = 0;
    std::int32_t radiusPixels = 0; // radius of the rim circle
    double radiusAtCenter = 0.0;   // world radius at the pole
    double radiusAtRim = 0.0;      // world radius at the rim
    float angleOffset = 0.0f;      // degrees added to every angle (the grid's rotation)
};

// The frame PlotPolarGrid set for the current graph.
PolarFrame CurrentPolarFrame();

struct PolarPoint {
    double radius; // world radius
    double angle;  // degrees as the grid is labelled, 0 <= angle < 360, the rotation taken off
    double reach;  // distance from the pole in pixels (above radiusPixels: beyond the rim)
};
// The world point that MapPolar maps to the pixel position (px, py); fractions of a pixel allowed.
// The pole itself reads as angle 0.
PolarPoint UnmapPolar(const PolarFrame& frame, double px, double py);

// Largest pixel scale a picture may be drawn at.
constexpr std::int32_t MaxPixelScale = 4;
// Sets PixelScale (clamped to 1..MaxPixelScale) for the pictures that follow; sizes given in
// pixels, pen widths and the label font grow with it. The next PlotBeginOnCanvas takes it up.
void PlotSetPixelScale(std::int32_t scale);

// Farthest the pole may be moved either way, in pixels before the scale.
constexpr std::int32_t MaxPoleShift = 1000000;
// Moves the pole of the polar grids that follow right by dx and down by dy pixels (times the pixel
// scale, each clamped to MaxPoleShift); rim, grid, labels and clipping move with it. The next
// PlotBeginOnCanvas puts the pole back in the centre.
void PlotShiftPole(std::int32_t dx, std::int32_t dy);
