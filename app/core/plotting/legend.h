// The legend of a picture with pins or a family: in its top left corner a sample line and
// "formula  (P = ...)" for every curve, each text cut where the grid's labels begin. Drawn through
// the plotting library onto the run's graph.
#pragma once

#include "plotting/palette.h"

struct PlotRunInput;

// The legend of input's pins, family and live curve (drawn with P = paramUsed) in colours.
void DrawLegend(const PlotRunInput& input, double paramUsed, const SchemeColours& colours);
