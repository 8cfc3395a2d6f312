// The choice of an animation file's format by its name, and the names of frame files.
#include "animation/animationfile.h"

#include "animation/animationfile_formats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& ending)
{
    // Only the characters of text are lowered, so ending must be given in lower case; "ANIM.GIF"
    // then matches ".gif".
    return text.size() >= ending.size() &&
           std::equal(ending.rbegin(), ending.rend(), text.rbegin(),
                      [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

} // namespace

AnimationFormat AnimationFormatOf(const std::string& path)
{
    // The trailing slash is checked first, so "frames.gif/" is a folder of PNG files.
    if (!path.empty() && path.back() == '/')
        return AnimationFormat::PngFolder;
    if (EndsWithNoCase(path, ".gif"))
        return AnimationFormat::Gif;
    if (EndsWithNoCase(path, ".webp"))
        return AnimationFormat::Webp;
    return AnimationFormat::Unknown;
}

std::string FrameFileName(std::size_t number)
{
    char name[32];
    // The number is zero-padded to five digits, so 7 gives "frame-00007.png"; larger numbers
    // simply get more digits.
    std::snprintf(name, sizeof name, "frame-%05zu.png", number);
    return name;
}

std::unique_ptr<AnimationFile> OpenAnimationFile(const std::string& path, std::int32_t width, std::int32_t height,
                                                 int delayMs, std::optional<AnimationFormat> format)
{
    // A format given by the caller overrides the name; an unknown one falls through and yields no
    // file.
    switch (format.value_or(AnimationFormatOf(path))) {
    case AnimationFormat::Gif:
        return OpenGifFile(path, width, height, delayMs);
    case AnimationFormat::Webp:
        return OpenWebpFile(path, width, height, delayMs);
    case AnimationFormat::PngFolder:
        return OpenPngFolder(path);
    case AnimationFormat::Unknown:
        break;
    }
    return nullptr;
}
