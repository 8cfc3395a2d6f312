#include "plotrun.h"

QImage RunPlot(const PlotRunInput& input)
{
    QImage image(input.width, input.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

double ZoomInStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor / 1.1L);
}

double ZoomOutStep(double zoomFactor)
{
    return static_cast<double>(zoomFactor * 1.1L);
}
