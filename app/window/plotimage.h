// The plotting run at the window's boundary: the core's bitmap handed over as a QImage (without a
// copy) and the picture files written from QImages and QString paths. Nothing is drawn here.
#pragma once

#include "plotting/plotrun.h"

#include <QImage>
#include <QString>

// RunPlotInto of the core on a new bitmap whose pixels the image takes over (QImage::Format_RGB32);
// the value P was given goes to paramUsed when that is not null.
QImage RunPlot(const PlotRunInput& input, double* paramUsed = nullptr, PlotReadBack* readBack = nullptr,
               PlotRunWatch* watch = nullptr);
// The pixels of the bitmap as an image without a copy, leaving the bitmap 0 x 0; a null image for
// a 0 x 0 bitmap. The memory goes back to the pixel pool of the thread that drops the last copy.
QImage TakeImage(Bitmap& bitmap);

bool IsSvgPath(const QString& path);
QString WritePng(const QString& path, const QImage& picture);
QString WriteSvg(const QString& path, const std::string& document);
