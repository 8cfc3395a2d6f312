// Fuzzes the command line's plot options: the input, split at its zero bytes, is the argument
// list, read as the picture commands read it. Besides crashes and sanitizer reports, options that
// are taken although they describe no possible run are a finding.
#include "cli/plot_options.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t MaxInputBytes = 4096;
constexpr int MaxSide = 8192;

Arguments SplitAtZeroBytes(const std::uint8_t* data, std::size_t size)
{
    Arguments args;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

bool IsPossibleRun(const PlotRunInput& input)
{
    return input.width >= 1 && input.width <= MaxSide && input.height >= 1 && input.height <= MaxSide &&
           !std::isnan(input.zoomFactor) && input.zoomFactor >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > MaxInputBytes)
        return -1;
    const Arguments args = SplitAtZeroBytes(data, size);
    PlotOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::optional<std::string> failure = ReadPlotOption(args, i, options);
        if (!failure || !failure->empty())
            return 0;
        IsUtf8(args[i]);
    }
    if (FinishPlotOptions(options).empty() && !IsPossibleRun(options.input))
        std::abort();
    return 0;
}
