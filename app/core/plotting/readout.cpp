// The read-out of a picture: the inverse polar mapping, the nearest sample, the German text.
#include "plotting/readout.h"

#include "numbers/pi.h"
#include "plotting/formatreal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t FullTurnDegrees = 360;
constexpr int AngleDecimals = 1;
constexpr int MaxDecimals = 9;
const std::string NotDrawn = "\u2014";

// Decimals enough to tell two neighbouring pixels of the box apart.
int DecimalsPerPixel(const PolarFrame& frame, int scale)
{
    const double unitsPerPixel =
        std::fabs(frame.radiusAtRim - frame.radiusAtCenter) / std::max(frame.radiusPixels, 1) * scale;
    if (!(unitsPerPixel > 0))
        return 0;
    return std::clamp(static_cast<int>(std::ceil(-std::log10(unitsPerPixel))), 0, MaxDecimals);
}

// A number as the window shows every number: with a decimal point.
std::string ShownNumber(double value, int decimals)
{
    return FormatReal(0, decimals, value);
}

} // namespace

CurveAtAngle CurveAt(const CurveSamples& samples, double angle, double radius)
{
    CurveAtAngle found;
    const auto count = static_cast<std::int64_t>(samples.radii.size());
    if (count == 0 || !std::isfinite(angle))
        return found;
    const std::int64_t turn = FullTurnDegrees * samples.perDegree;
    // The index of the nearest sampled direction, in 0 .. turn - 1, and the first sample of the
    // range in that direction.
    const auto nearest = static_cast<std::int64_t>(std::nearbyint(angle * samples.perDegree)) % turn;
    std::int64_t offset = (nearest - samples.firstIndex) % turn;
    if (offset < 0)
        offset += turn;
    for (std::int64_t i = offset; i < count; i += turn) {
        const double r = samples.radii[static_cast<std::size_t>(i)];
        if (std::isnan(r))
            continue;
        if (!found.drawn || std::fabs(r - radius) < std::fabs(found.radius - radius))
            found.radius = r;
        found.drawn = true;
    }
    return found;
}

std::optional<PictureReading> ReadPicture(const PlotReadBack& readBack, double px, double py)
{
    const PolarFrame& frame = readBack.frame;
    if (frame.radiusPixels <= 0)
        return std::nullopt;
    const PolarPoint point = UnmapPolar(frame, px, py);
    if (!(point.reach <= frame.radiusPixels))
        return std::nullopt;
    const long double theta = point.angle * Pi / 180;
    return PictureReading{point.angle,
                          point.radius,
                          static_cast<double>(point.radius * std::cos(theta)),
                          static_cast<double>(point.radius * std::sin(theta)),
                          CurveAt(readBack.samples, point.angle, point.radius),
                          DecimalsPerPixel(frame, readBack.scale)};
}

std::string ReadingText(const PictureReading& reading)
{
    // 359.96 degrees shows as 0.0, not as 360.0.
    double angle = reading.angle;
    if (ShownNumber(angle, AngleDecimals) == ShownNumber(FullTurnDegrees, AngleDecimals))
        angle = 0;
    const int d = reading.decimals;
    const std::string curve = reading.curve.drawn ? ShownNumber(reading.curve.radius, d) : NotDrawn;
    return "W = " + ShownNumber(angle, AngleDecimals) + "\u00b0  R = " + ShownNumber(reading.radius, d) +
           "  x = " + ShownNumber(reading.x, d) + "  y = " + ShownNumber(reading.y, d) + "  R(W) = " + curve;
}
