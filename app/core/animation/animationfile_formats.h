// The writers behind OpenAnimationFile, one per format (animationfile_gif.cpp, _webp.cpp, _png.cpp).
#pragma once

#include "animation/animationfile.h"

std::unique_ptr<AnimationFile> OpenGifFile(const std::string& path, std::int32_t width, std::int32_t height,
                                           int delayMs);
// The same with frames compressed on `encoders` threads (one: on the caller's); the bytes are the same.
std::unique_ptr<AnimationFile> OpenGifFile(const std::string& path, std::int32_t width, std::int32_t height,
                                           int delayMs, unsigned encoders);
std::unique_ptr<AnimationFile> OpenWebpFile(const std::string& path, std::int32_t width, std::int32_t height,
                                            int delayMs);
std::unique_ptr<AnimationFile> OpenPngFolder(const std::string& path);
