// The legend of a picture with pins or a family.
#include "plotting/legend.h"

#include "plot/xycommon.h"
#include "plot/xygraph.h"
#include "plotting/formatreal.h"
#include "plotting/plotrun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Its distance from the picture's corner and from the grid's labels, the length of a curve's
// sample line, all in pixels before the pixel scale.
constexpr std::int32_t LegendMargin = 8;
constexpr std::int32_t LegendSwatch = 20;
constexpr std::int32_t LegendGap = 6;
constexpr std::int32_t LegendRowSpacing = 3;
// The grid's angle labels reach this many label widths beyond its rim.
constexpr std::int32_t RimLabelWidths = 5;
constexpr const char* Ellipsis = "\x85";

// text cut to at most width pixels, its end replaced by an ellipsis where it is cut.
std::string FitText(const std::string& text, std::int32_t width)
{
    if (PlotCanvas->TextWidth(text) <= width)
        return text;
    return text.substr(0, PlotCanvas->FittingPrefix(text, Ellipsis, width)) + Ellipsis;
}

std::string ParamText(double p)
{
    return FormatReal(0, 6, p);
}

// Q is named only where it is not the 1 that every curve had before Q could be set.
std::string QText(double q)
{
    return q == 1.0 ? std::string() : ", Q = " + ParamText(q);
}

} // namespace

void DrawLegend(const PlotRunInput& input, double paramUsed, const SchemeColours& colours)
{
    struct Row {
        std::string formula;
        std::string param;
        TColor colour;
        const CurveFamily* family;
    };
    std::vector<Row> rows;
    for (const PinnedCurve& pin : input.pins)
        rows.push_back({pin.formula, "P = " + ParamText(pin.param) + QText(pin.paramQ),
                        PinColourIn(pin.colour, input.scheme), nullptr});
    if (input.family.count > 0) {
        const int count = std::min(input.family.count, MaxFamilyCurves);
        rows.push_back({input.formula,
                        "P = " + ParamText(input.family.first) + " \x85 " + ParamText(input.family.last) +
                            ", n = " + std::to_string(count) + QText(input.paramQ),
                        0, &input.family});
    }
    rows.push_back({input.formula, "P = " + ParamText(paramUsed) + QText(input.paramQ), colours.curve, nullptr});

    const PolarFrame frame = CurrentPolarFrame();
    const std::int64_t labelReach = std::int64_t(frame.radiusPixels) + RimLabelWidths * CharWidth;
    const std::int32_t left = AreaLeft + LegendMargin * PixelScale;
    const std::int32_t textLeft = left + (LegendSwatch + LegendGap) * PixelScale;
    const std::int32_t rowHeight = CharHeight + LegendRowSpacing * PixelScale;
    std::int32_t top = AreaTop + LegendMargin * PixelScale;
    for (const Row& row : rows) {
        const std::int32_t middle = top + rowHeight / 2;
        // Where the ring of the grid's labels meets the row's lower edge, the free width ends.
        const std::int64_t below = std::int64_t(frame.centerY) - (top + rowHeight);
        std::int64_t freeRight = AreaLeft + AreaWidth;
        if (below < labelReach && below > -labelReach)
            freeRight = frame.centerX - std::int64_t(std::sqrt(double(labelReach * labelReach - below * below)));
        if (row.family) {
            const int count = std::min(row.family->count, MaxFamilyCurves);
            const std::int32_t pieces = std::min(count, LegendSwatch);
            PlotSetLineWidth(CurvePenWidth);
            for (std::int32_t k = 0; k < pieces; ++k) {
                const int index = pieces > 1 ? int(std::int64_t(k) * (count - 1) / (pieces - 1)) : 0;
                const std::int32_t x1 = left + k * LegendSwatch * PixelScale / pieces;
                const std::int32_t x2 = left + (k + 1) * LegendSwatch * PixelScale / pieces;
                DrawLine(FamilyColour(*row.family, index, input.scheme), x1, middle, x2, middle);
            }
        } else {
            PlotSetLineWidth(CurvePenWidth);
            DrawLine(row.colour, left, middle, left + LegendSwatch * PixelScale, middle);
        }
        const std::string param = "  (" + row.param + ")";
        const auto room =
            static_cast<std::int32_t>(std::max<std::int64_t>(freeRight - textLeft - PlotCanvas->TextWidth(param), 0));
        DrawTextAt(colours.foreground, FitText(row.formula, room) + param, textLeft, middle, 1, 0);
        top += rowHeight;
    }
}
