// Fuzzes the widget-free plotting run onto its bitmap; the input is read as plotrun_input.h says.
// An ArithmeticFault is an expected outcome; a crash, a sanitizer report or a time-out is a finding.
#include "formula/fktint.h"
#include "plot/bitmap.h"
#include "plotrun_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<PlotRunInput> input = DecodePlotRunInput(data, size);
    if (!input)
        return -1;
    try {
        Bitmap picture;
        RunPlotInto(picture, *input);
    } catch (const ArithmeticFault&) {
    }
    return 0;
}
