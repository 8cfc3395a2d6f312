// Reads animation files back with the libraries' own decoders (giflib, libwebp's demuxer), frame
// by frame as a viewer shows them, for comparing with the pictures they were made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedFrame {
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows of width pixels
    int delayMs = 0;
};

struct DecodedAnimation {
    bool read = false;
    int width = 0;
    int height = 0;
    int loopCount = -1; // 0: forever; -1: no loop information
    std::vector<DecodedFrame> frames;
};

DecodedAnimation DecodeGif(const std::string& path);
DecodedAnimation DecodeWebp(const std::string& path);
