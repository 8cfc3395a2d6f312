// The plotting run's picture as a QImage, for tests that read its pixels: the core's run on a
// bitmap, copied into an image.
#pragma once

#include "plotting/plotrun.h"

#include <QImage>

// RunPlotInto on a new bitmap; the value P was given goes to paramUsed when that is not null.
QImage RunPicture(const PlotRunInput& input, double* paramUsed = nullptr, PlotReadBack* readBack = nullptr,
                  PlotRunWatch* watch = nullptr);
