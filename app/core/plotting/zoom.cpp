// The zoom of a picture: clicks and the fitted zoom.
#include "plotting/zoom.h"

#include <cmath>

namespace {

constexpr long double ZoomStep = 1.1L;
// Fitting the zoom goes at most this many clicks either way from 1 (1.1^1000 is about 1e41).
constexpr int MaxFitClicks = 1000;

// The radius the rim stands for at a zoom, as the polar grid is given it.
double RimAt(double zoomFactor)
{
    return static_cast<float>(RimRadius * zoomFactor);
}

} // namespace

double ZoomInStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor / ZoomStep);
}

double ZoomOutStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor * ZoomStep);
}

std::optional<double> FitZoomFactor(double largestRadius)
{
    if (!(largestRadius > 0) || !std::isfinite(largestRadius))
        return std::nullopt;
    double zoom = 1.0;
    if (largestRadius > RimAt(zoom)) {
        for (int click = 0; click < MaxFitClicks && largestRadius > RimAt(zoom); ++click)
            zoom = ZoomOutStep(zoom);
        return zoom;
    }
    for (int click = 0; click < MaxFitClicks; ++click) {
        const double closer = ZoomInStep(zoom);
        if (largestRadius > RimAt(closer))
            break;
        zoom = closer;
    }
    return zoom;
}
