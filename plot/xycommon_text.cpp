// xycommon text output: labels aligned to an anchor point, plain or in a background box.
#include "plot/xycommon.h"

namespace {

// True when the anchor lies inside the drawing area; the right and bottom edges are exclusive, and
// the sums are taken in int64 so they cannot overflow.
bool AnchorInArea(std::int32_t x, std::int32_t y)
{
    return x >= AreaLeft && std::int64_t(x) < std::int64_t(AreaLeft) + AreaWidth && y >= AreaTop &&
           std::int64_t(y) < std::int64_t(AreaTop) + AreaHeight;
}

} // namespace

std::uint32_t TextAlignFlags(std::int32_t hAlign, std::int32_t vAlign)
{
    // -1 ends the text at x, 0 centres it on x, and any other value starts it at x.
    const std::uint32_t horizontal = hAlign == -1 ? TextAlignRight : hAlign == 0 ? TextAlignCenter : TextAlignLeft;
    return horizontal + (vAlign == -1 ? TextAlignBottom : TextAlignTop);
}

void DrawTextAt(TColor color, const std::string& text, std::int32_t x, std::int32_t y, std::int32_t hAlign,
                std::int32_t vAlign)
{
    if (text.empty() || !AnchorInArea(x, y))
        return;
    if (vAlign == 0) {
        // Centring is done by hand: with CharHeight 12, y 100 becomes 94 and the text is then
        // top-aligned.
        y -= CharHeight / 2;
        vAlign = 1;
    }
    PlotCanvas->SetTextAlign(TextAlignFlags(hAlign, vAlign));
    if (color >= 0)
        PlotFont->color = color;
    PlotCanvas->TextOut(x, y, text);
    // Restores left/top alignment for the text calls that follow.
    PlotCanvas->SetTextAlign(TextAlignLeft | TextAlignTop);
}

void DrawTextBox(TColor color, const std::string& text, std::int32_t x, std::int32_t y, std::int32_t hAlign)
{
    if (text.empty() || !AnchorInArea(x, y))
        return;
    PlotCanvas->SetGraphicsMode(GraphicsModeCompatible);
    const std::int32_t indent = 3 * PixelScale;
    const std::int32_t boxHeight = CharHeight;
    const std::int32_t boxWidth = PlotCanvas->TextWidth(text) + 2 * indent;
    // With text width 40 and PixelScale 1, the indent is 3 and boxWidth is 46, so a box centred on
    // x = 100 starts at 77.
    const std::int32_t left = hAlign == 0 ? x - boxWidth / 2 : hAlign < 0 ? x - boxWidth : x;
    const std::int32_t top = y - boxHeight / 2;
    PlotPen->width = PixelScale;
    // A negative colour keeps the current font colour.
    if (color < 0)
        color = PlotFont->color;
    DrawShape(
        PlotBackColor, PlotBackColor,
        {{left, top}, {left + boxWidth, top}, {left + boxWidth, top + boxHeight + 1}, {left, top + boxHeight + 1}});
    PlotFont->color = color;
    PlotBrush->style = BrushStyle::Clear;
    PlotCanvas->SetTextAlign(TextAlignFlags(hAlign, 1));
    // The text sits one indent in from the box's aligned edge; centred text stays at x.
    const std::int32_t tx = hAlign == 1 ? x + indent : hAlign == -1 ? x - indent : x;
    PlotCanvas->TextOut(tx, top, text);
    PlotCanvas->SetTextAlign(TextAlignLeft | TextAlignTop);
}
