// raster canvas text: TextOut, TextWidth and TextHeight of RasterCanvas. Labels are drawn from the
// glyph tables (glyphs.h) straight into the bitmap's pixels, each glyph's rows of set bits as runs
// in the font colour.
#include "plot/raster_canvas.h"

#include "plot/bitmap.h"
#include "plot/canvas_rules.h"
#include "plot/glyphs.h"

namespace {

// Row gy of a glyph with its top left pixel at (left, top): every run of set bits.
template <class FillRun>
void GlyphRowRuns(const GlyphFace& face, const Glyph& glyph, std::int32_t gy, FillRun&& fill)
{
    const std::uint8_t* row = face.bits + glyph.bits + std::size_t(gy) * ((glyph.width + 7u) / 8u);
    const auto set = [row](std::int32_t gx) { return (row[gx / 8] & (0x80u >> (gx % 8))) != 0; };
    for (std::int32_t gx = 0; gx < glyph.width;) {
        if (!set(gx)) {
            ++gx;
            continue;
        }
        const std::int32_t start = gx;
        while (gx < glyph.width && set(gx))
            ++gx;
        fill(start, gx);
    }
}

} // namespace

std::int32_t RasterCanvas::TextWidth(const std::string& text)
{
    return TextAdvance(FaceOfFont(Font()), text);
}

std::size_t RasterCanvas::FittingPrefix(const std::string& text, const std::string& end, std::int32_t width)
{
    return ::FittingPrefix(FaceOfFont(Font()), text, end, width);
}

std::int32_t RasterCanvas::TextHeight(const std::string&)
{
    return FaceOfFont(Font()).height;
}

void RasterCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    if (text.empty())
        return;
    const GlyphFace& face = FaceOfFont(Font());
    const PixelRect cell = TextCell(x, y, TextAdvance(face, text), face.height, TextAlign());
    if (cell.Intersected(Bounds()).IsEmpty())
        return;
    if (Brush().style == BrushStyle::Solid)
        FillRect(cell, PixelOf(Brush().color));
    const std::uint32_t pixel = PixelOf(Font().color);
    LayOutText(face, text, [&](const Glyph& glyph, std::int32_t pen) {
        const std::int64_t left = cell.left + pen + glyph.left;
        for (std::int32_t gy = 0; gy < glyph.height; ++gy) {
            const std::int64_t row = cell.top + glyph.top + gy;
            GlyphRowRuns(face, glyph, gy, [&](std::int32_t from, std::int32_t to) {
                FillRect({left + from, row, left + to, row + 1}, pixel);
            });
        }
    });
}
