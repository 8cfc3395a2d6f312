// canvas: the state that every canvas shares (current position, text alignment, raster operation
// and graphics mode).
#include "plot/canvas.h"

#include <utility>

void Canvas::MoveTo(std::int32_t x, std::int32_t y)
{
    penPos_ = {x, y};
}

void Canvas::LineTo(std::int32_t x, std::int32_t y)
{
    Line(penPos_.x, penPos_.y, x, y);
    penPos_ = {x, y};
}

std::uint32_t Canvas::SetTextAlign(std::uint32_t flags)
{
    return std::exchange(textAlign_, flags);
}

int Canvas::SetROP2(int mode)
{
    return mode == RasterOpCopyPen ? std::exchange(rop2_, mode) : 0;
}

int Canvas::SetGraphicsMode(int mode)
{
    return mode == GraphicsModeCompatible ? std::exchange(graphicsMode_, mode) : 0;
}

// A canvas that measures otherwise: one length at a time.
std::size_t Canvas::FittingPrefix(const std::string& text, const std::string& end, std::int32_t width)
{
    for (std::size_t length = text.size(); length > 0; --length) {
        if (TextWidth(text.substr(0, length) + end) <= width)
            return length;
    }
    return 0;
}
