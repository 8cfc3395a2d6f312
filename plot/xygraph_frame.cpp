// xygraph frame: the polar frame as a value, the inverse of MapPolar, and the pixel scale.
#include "plot/xygraph_frame.h"

#include "numbers/pi.h"
#include "plot/xygraph.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double FullTurn = 360.0L;

} // namespace

PolarFrame CurrentPolarFrame()
{
    return {CenterX, CenterY, RadiusPixels, RadiusAtCenter, RadiusAtRim, AngleOffset};
}

PolarPoint UnmapPolar(const PolarFrame& frame, double px, double py)
{
    // Pixel y grows downwards, angles counterclockwise.
    const long double dx = static_cast<long double>(px) - frame.centerX;
    const long double dy = static_cast<long double>(frame.centerY) - py;
    const long double reach = std::hypot(dx, dy);
    const long double span = static_cast<long double>(frame.radiusAtRim) - frame.radiusAtCenter;
    const long double radius =
        frame.radiusPixels > 0 ? frame.radiusAtCenter + reach / frame.radiusPixels * span : frame.radiusAtCenter;
    long double turned = std::fmod(std::atan2(dy, dx) * 180 / Pi - frame.angleOffset, FullTurn);
    if (turned < 0)
        turned += FullTurn;
    // An angle a hair below a full turn rounds up to it.
    auto angle = static_cast<double>(turned);
    if (angle >= static_cast<double>(FullTurn))
        angle = 0;
    return {static_cast<double>(radius), angle, static_cast<double>(reach)};
}

void PlotSetPixelScale(std::int32_t scale)
{
    if (FirstUse)
        PlotFirstUseInit();
    PixelScale = std::clamp(scale, 1, MaxPixelScale);
}

void PlotShiftPole(std::int32_t dx, std::int32_t dy)
{
    PoleShiftX = std::clamp(dx, -MaxPoleShift, MaxPoleShift);
    PoleShiftY = std::clamp(dy, -MaxPoleShift, MaxPoleShift);
}
