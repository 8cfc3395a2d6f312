// The picture files: PNG, SVG and PDF written whole or not at all through OutputFile, and which of
// them a file name asks for. Free of Qt.
#pragma once

#include <string>

class Bitmap;
struct PixelView;

// Whether a file name asks for SVG or PDF: it ends in ".svg" or ".pdf", in any case. Every other
// name gets PNG.
bool IsSvgPath(const std::string& path);
bool IsPdfPath(const std::string& path);
// Write the picture file whole or leave the target as it was (paths in UTF-8). Return an empty
// text when done, else the reason of the failure.
std::string WritePng(const std::string& path, const Bitmap& picture);
std::string WritePng(const std::string& path, const PixelView& picture);
// WritePng's reason when the picture cannot be encoded (an empty one).
constexpr const char* PngEncodingFailure = "The picture could not be encoded as PNG";
std::string WriteSvg(const std::string& path, const std::string& document);
std::string WritePdf(const std::string& path, const std::string& document);
