// The plotting run: one picture from the texts of the window's fields, drawn off-screen.
// Free of widgets so that the window and rosettarium-cli draw the same pixels.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

class Canvas;

struct PlotRunInput {
    std::string formula = "W";   // formula field, Windows-1252, W is the angle
    std::string lower = "0";     // lower bound of W in degrees (a formula)
    std::string upper = "360";   // upper bound of W in degrees (a formula)
    std::string param = "1";     // parameter field, evaluated into ParamP
    bool showGrid = true;        // "Polarkoordinatengitter"
    bool rotateGrid = false;     // "Gitter drehen"
    double zoomFactor = 1.0;     // the rim stands for 2.4 * zoomFactor
    int width = 759;
    int height = 690;
};

// Draws the picture. Sets ParamP from the parameter field and ParamQ to 1.
// Throws ArithmeticFault when the formula meets an unguarded fault; no picture is returned then.
QImage RunPlot(const PlotRunInput& input);

// The run without its bitmap: binds the plotting library to canvas, a surface of width x height
// pixels (input's own size is not read), and draws grid and curve onto it. Throws as RunPlot.
void DrawPlotRun(Canvas& canvas, std::int32_t width, std::int32_t height, const PlotRunInput& input);

// One click of the zoom-in button (the rim stands for less) and of the zoom-out button.
double ZoomInStep(double zoomFactor);
double ZoomOutStep(double zoomFactor);

// Replaces every byte from by to, exactly and case-sensitively.
void ReplaceChar(std::string& text, char from, char to);
