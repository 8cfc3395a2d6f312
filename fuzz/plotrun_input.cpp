// Decoding of the plotting-run fuzzers' input; see plotrun_input.h.
#include "plotrun_input.h"

#include "formula/fktint.h"

#include <cmath>
#include <string>

namespace {

constexpr double MaxSamples = 4000;
// The six zoom bits of the header, less this, cubed, are the clicks of the zoom buttons: a few for
// small codes, tens of thousands (beyond the range of a double) for the largest.
constexpr int ZoomCodeMiddle = 32;
// P when a run starts; the parameter field may read it.
constexpr double StartP = 0.0;
// An empty range gets this many degrees past its lower bound.
constexpr double ReversedRangeSpan = 180;

std::string NextField(const std::string& text, std::size_t& pos)
{
    const std::size_t end = text.find('\n', pos);
    std::string field = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    return field;
}

// Whether a text may call MCARLO: only names that start with "MC" find it. The run draws anew,
// so its range could differ from the estimate.
bool DrawsRandomNumbers(const std::string& text)
{
    return text.find("MC") != std::string::npos;
}

// Mirrors the run's own reading of the fields, from the same P, to estimate how many samples it
// will take. A bound that is not a number passes: the run refuses it at once.
bool RangeIsSmall(const PlotRunInput& input)
{
    if (DrawsRandomNumbers(input.param) || DrawsRandomNumbers(input.lower) || DrawsRandomNumbers(input.upper))
        return false;
    try {
        ParamP = StartP;
        ParamP = EvalFormula(input.param, 0);
        ParamQ = 1.0;
        const double lower = EvalFormula(input.lower, 0);
        double upper = EvalFormula(input.upper, 0);
        if (!(upper >= lower))
            upper = lower + ReversedRangeSpan;
        return !(std::fabs(upper - lower) > MaxSamples);
    } catch (const ArithmeticFault&) {
        return true;
    }
}

} // namespace

std::optional<PlotRunInput> DecodePlotRunInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || size > MaxPlotRunInputBytes)
        return std::nullopt;
    PlotRunInput input;
    input.showGrid = data[0] & 1;
    input.rotateGrid = data[0] & 2;
    input.zoomFactor = 1.0;
    const int zoomCode = (data[0] >> 2) - ZoomCodeMiddle;
    const int clicks = zoomCode * zoomCode * zoomCode;
    for (int i = 0; i < clicks; ++i)
        input.zoomFactor = ZoomOutStep(input.zoomFactor);
    for (int i = 0; i > clicks; --i)
        input.zoomFactor = ZoomInStep(input.zoomFactor);
    input.width = 1 + data[1] % 200;
    input.height = 1 + data[2] % 200;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    std::size_t pos = 0;
    input.formula = NextField(text, pos);
    input.lower = NextField(text, pos);
    input.upper = NextField(text, pos);
    input.param = NextField(text, pos);
    if (!RangeIsSmall(input))
        return std::nullopt;
    ParamP = StartP;
    return input;
}
