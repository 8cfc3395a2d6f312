// glyphs: the label font as data. Every Windows-1252 character of the canvas's one font (DejaVu
// Sans standing in for "Verdana", hinted, one bit a pixel) at the pixel sizes the plotting library
// draws (its 8-point labels at pixel scales 1 to 4), with advances and kerning pairs, generated
// from the font engine by tools/glyphgen into glyph_tables.cpp. No font engine runs at draw time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One character's bitmap: width x height bits, rows top to bottom, each row starting on a fresh
// byte, most significant bit first. Its top left pixel lies at (left, top) from the top left corner
// of the text cell when the character's pen position is at the cell's left edge.
struct Glyph {
    std::int16_t advance;
    std::int16_t left;
    std::int16_t top;
    std::uint16_t width;
    std::uint16_t height;
    std::uint32_t bits; // offset into GlyphFace::bits
};

// The pen moves by adjust pixels more between the characters first and second.
struct KernPair {
    std::uint8_t first;
    std::uint8_t second;
    std::int8_t adjust;
};

struct GlyphFace {
    std::int32_t pixelSize;
    std::int32_t ascent;
    std::int32_t height; // ascent plus descent: the height of the text cell
    const Glyph* glyphs; // 256, by Windows-1252 byte
    const std::uint8_t* bits;
    const KernPair* kerns; // ordered by (first, second)
    std::size_t kernCount;
};

extern const char* const GlyphFamily; // the face the tables were drawn from
extern const GlyphFace GlyphFaces[];
extern const std::size_t GlyphFaceCount;

// The canvas's fonts are sized for 96 dots per inch: points x 96 / 72 pixels, rounded, 1 .. 1024.
std::int32_t FontPixelSize(std::int32_t points);

// The extra advance between two characters (0 for most pairs).
std::int32_t KerningOf(const GlyphFace& face, unsigned char first, unsigned char second);

// The face of this pixel size; a size without a table gets the largest smaller face (the smallest
// face below all of them).
const GlyphFace& FaceOfPixelSize(std::int32_t pixels);

// Calls place(glyph, x) for every character of the Windows-1252 text, x being its pen position from
// the start of the text; returns the text's advance width.
template <class Place>
std::int32_t LayOutText(const GlyphFace& face, const std::string& text, Place&& place)
{
    std::int32_t x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (i > 0)
            x += KerningOf(face, static_cast<unsigned char>(text[i - 1]), ch);
        place(face.glyphs[ch], x);
        x += face.glyphs[ch].advance;
    }
    return x;
}

// The advance width of a Windows-1252 text.
std::int32_t TextAdvance(const GlyphFace& face, const std::string& text);

// The length of the longest prefix of text that, followed by end, is at most width wide (0 when
// none is), measured in one pass rather than once per length.
std::size_t FittingPrefix(const GlyphFace& face, const std::string& text, const std::string& end, std::int32_t width);
