// The zoom of a picture: what its rim stands for, one click of the zoom buttons and the zoom that
// fits a curve inside the rim.
#pragma once

#include <optional>

// The radius the rim stands for at zoom 1; at zoom z it stands for RimRadius * z.
constexpr long double RimRadius = 2.4L;

// One click of the zoom-in button (the rim stands for less) and of the zoom-out button.
double ZoomInStep(double zoomFactor);
double ZoomOutStep(double zoomFactor);

// The zoom at which a curve whose largest drawn |R| is largestRadius lies just inside the rim: the
// fewest zoom-out clicks from 1 after which the rim holds it, or, when the rim at 1 holds it, the
// most zoom-in clicks after which it still does (clicks as ZoomInStep and ZoomOutStep make them).
// None when nothing was drawn (largestRadius not above 0).
std::optional<double> FitZoomFactor(double largestRadius);
