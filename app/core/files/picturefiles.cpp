// The picture files, written through OutputFile.
#include "files/picturefiles.h"

#include "files/outputfile.h"
#include "plot/bitmap.h"
#include "plot/png.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

namespace {

bool EndsWith(const std::string& path, std::string_view ending)
{
    // A path shorter than the ending cannot end with it, and this check keeps the iterator
    // arithmetic below inside the string.
    if (path.size() < ending.size())
        return false;
    // Only the path's characters are lowered, so the ending must be given in lower case:
    // "Plot.SVG" matches ".svg".
    return std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

bool IsSvgPath(const std::string& path)
{
    return EndsWith(path, ".svg");
}

bool IsPdfPath(const std::string& path)
{
    return EndsWith(path, ".pdf");
}

std::string WritePng(const std::string& path, const Bitmap& picture)
{
    return WritePng(path, ViewOf(picture));
}

std::string WritePng(const std::string& path, const PixelView& picture)
{
    const std::string png = EncodePng(picture);
    // An empty encoding is a failure: it returns that reason without writing, so the target stays
    // as it was.
    if (png.empty())
        return PngEncodingFailure;
    return WriteOutputFile(path, png, SyncToDisk::WhenReplacing);
}

std::string WriteSvg(const std::string& path, const std::string& document)
{
    return WriteOutputFile(path, document, SyncToDisk::WhenReplacing);
}

std::string WritePdf(const std::string& path, const std::string& document)
{
    // An empty document is reported as a failure and nothing is written.
    if (document.empty())
        return "The picture could not be made as PDF";
    return WriteOutputFile(path, document, SyncToDisk::WhenReplacing);
}
