// Animation files: the frames of a saved animation written as an animated GIF, an animated
// lossless WebP or a folder of PNG files, chosen by the file name. Free of Qt. A file is written
// through OutputFile, so a failed or abandoned animation leaves nothing behind.
#pragma once

#include "plot/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class AnimationFormat { Gif, Webp, PngFolder, Unknown };

// By the name: ".gif" and ".webp" in any case; a name ending in "/" is a folder of PNG files.
AnimationFormat AnimationFormatOf(const std::string& path);

// The name of the PNG file of frame number (counted from 1) in a folder of frames.
std::string FrameFileName(std::size_t number);

class AnimationFile {
public:
    virtual ~AnimationFile() = default;
    // Adds the next frame, shown for delayMs; every frame has the size given at the start. A
    // failure is kept for Finish; later frames are then skipped.
    virtual void AddFrame(const PixelView& frame) = 0;
    // Completes the file: "" when it is written whole, else the first failure's reason and
    // nothing is left at the path. Without Finish nothing is left either.
    virtual std::string Finish() = 0;
};

// The file for path in format (by default the one its name asks for; "-" is standard output), for
// frames of width x height shown delayMs each and looping forever. Nothing for an unknown format.
std::unique_ptr<AnimationFile> OpenAnimationFile(const std::string& path, std::int32_t width, std::int32_t height,
                                                 int delayMs, std::optional<AnimationFormat> format = std::nullopt);
