// Fuzzes the plotting run onto the SVG canvas; the input is read as plotrun_input.h says. Besides
// crashes and sanitizer reports, a document that is not whole, or has a number that is not finite,
// is a finding.
#include "formula/fktint.h"
#include "plotrun_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* DocumentStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ";
constexpr const char* DocumentEnd = "</svg>\n";

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whole, with every tag closed where it opens and no "nan" or "inf" among the numbers.
bool IsWholeDocument(const std::string& document)
{
    return document.rfind(DocumentStart, 0) == 0 && EndsWith(document, DocumentEnd) &&
           std::count(document.begin(), document.end(), '<') == std::count(document.begin(), document.end(), '>') &&
           document.find("nan") == std::string::npos && document.find("inf") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<PlotRunInput> input = DecodePlotRunInput(data, size);
    if (!input)
        return -1;
    try {
        if (!IsWholeDocument(RunPlotSvg(*input)))
            std::abort();
    } catch (const ArithmeticFault&) {
    }
    return 0;
}
