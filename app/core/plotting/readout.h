// The read-out of a picture under the mouse: the point in the grid's terms (angle as the grid is
// labelled, radius, x and y) and the curve's own radius at the sample nearest to that angle, from
// what the run left behind, and its text in German number format. Free of widgets.
#pragma once

#include "plotting/plotrun.h"

#include <optional>
#include <string>

struct CurveAtAngle {
    bool drawn = false;  // a sample in this direction (within half a step) was drawn
    double radius = 0.0; // R(W) of the drawn one nearest to the point
};

struct PictureReading {
    double angle;  // degrees, 0 <= angle < 360, as the grid is labelled (its rotation taken off)
    double radius; // world radius
    double x;      // radius x cos angle
    double y;      // radius x sin angle
    CurveAtAngle curve;
    int decimals; // decimals that resolve a pixel of the shown picture
};

// The curve's samples in the direction angle (degrees as the grid is labelled): among the
// revolutions of the sampled range, the drawn sample whose radius is nearest to radius. A
// direction the range does not reach has no drawn sample.
CurveAtAngle CurveAt(const CurveSamples& samples, double angle, double radius);

// The reading at the point (px, py) of the picture, in pixels of the picture the run drew (scale
// times those of the box); nothing outside the rim circle.
std::optional<PictureReading> ReadPicture(const PlotReadBack& readBack, double px, double py);

// "W = 123,4°  R = 1,234  x = -0,567  y = 1,234  R(W) = 1,25" in UTF-8, "—" for R(W) where the
// nearest sample was not drawn.
std::string ReadingText(const PictureReading& reading);
