// What every run that draws from a PlotRunInput shares around its drawing (the polar picture, the
// R over W graph, the frames of the W trace): the picture's pixel scale and size, the caller's P
// and Q kept, and the document of a vector canvas.
#pragma once

#include "formula/fktint.h"
#include "plotting/plotrun.h"

#include <cstdint>
#include <string>

// The input's pixel scale, held to 1 … MaxPixelScale.
std::int32_t PictureScale(const PlotRunInput& input);
// A side of the picture in pixels at the input's scale; the canvas cuts what it cannot hold.
std::int32_t ScaledSide(int side, const PlotRunInput& input);

// The caller's P and Q, given back when it ends whatever happens (the formula's ";" writes P).
struct KeptParams {
    double p = ParamP;
    double q = ParamQ;
    KeptParams() = default;
    KeptParams(const KeptParams&) = delete;
    KeptParams& operator=(const KeptParams&) = delete;
    ~KeptParams()
    {
        ParamP = p;
        ParamQ = q;
    }
};

// draw(canvas, width, height) on a VectorPicture (SVG, PDF) of input's size times its scale, with
// width and height before the scale; its document. ParamP and ParamQ are the same afterwards.
template <class VectorPicture, class Draw>
std::string VectorDocument(const PlotRunInput& input, Draw draw)
{
    const KeptParams kept;
    VectorPicture canvas(ScaledSide(input.width, input), ScaledSide(input.height, input));
    const std::int32_t scale = PictureScale(input);
    draw(canvas, canvas.Width() / scale, canvas.Height() / scale);
    return canvas.Document();
}
