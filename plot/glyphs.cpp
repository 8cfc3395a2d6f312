// glyphs: font sizes, face choice, kerning look-up and text widths over the glyph tables.
#include "plot/glyphs.h"

#include <algorithm>
#include <vector>

namespace {

// Converts point sizes to pixel sizes, picks a glyph face by pixel size, and measures text.
// Kerning is found by binary search in a face's pair table. TextAdvance and FittingPrefix both
// measure through LayOutText, which adds the kerning between neighbouring characters.
// FittingPrefix lays the text out once, keeps every prefix's advance, then tries lengths from the
// longest down.
constexpr std::int64_t DotsPerInch = 96;
constexpr std::int64_t PointsPerInch = 72;
constexpr std::int64_t MaxFontPixels = 1024;

} // namespace

std::int32_t FontPixelSize(std::int32_t points)
{
    // Rounds to the nearest pixel: 8 points gives (768 + 36) / 72 = 11 pixels.
    const std::int64_t pixels = (std::int64_t(points) * DotsPerInch + PointsPerInch / 2) / PointsPerInch;
    return std::int32_t(std::clamp<std::int64_t>(pixels, 1, MaxFontPixels));
}

const GlyphFace& FaceOfPixelSize(std::int32_t pixels)
{
    // If no face is at most pixels, the first table entry is returned.
    const GlyphFace* chosen = &GlyphFaces[0];
    for (std::size_t i = 0; i < GlyphFaceCount; ++i)
        if (GlyphFaces[i].pixelSize <= pixels && GlyphFaces[i].pixelSize > chosen->pixelSize)
            chosen = &GlyphFaces[i];
    return *chosen;
}

std::int32_t KerningOf(const GlyphFace& face, unsigned char first, unsigned char second)
{
    const KernPair* end = face.kerns + face.kernCount;
    // lower_bound relies on kerns being ordered by (first, second); adjust plays no part in the
    // comparison.
    const KernPair* found =
        std::lower_bound(face.kerns, end, KernPair{first, second, 0}, [](const KernPair& a, const KernPair& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
    return found != end && found->first == first && found->second == second ? found->adjust : 0;
}

std::int32_t TextAdvance(const GlyphFace& face, const std::string& text)
{
    return LayOutText(face, text, [](const Glyph&, std::int32_t) {});
}

// Kerning can make a longer prefix narrower, so every length is measured, from the longest down,
// as a cut one character at a time would.
std::size_t FittingPrefix(const GlyphFace& face, const std::string& text, const std::string& end, std::int32_t width)
{
    const std::int32_t endAdvance = TextAdvance(face, end);
    std::vector<std::int32_t> advance(text.size() + 1, 0); // of each prefix
    // advance[i] is the pen after the i-th glyph, kerning included; advance[0] stays 0.
    LayOutText(face, text, [&, i = std::size_t(0)](const Glyph& glyph, std::int32_t pen) mutable {
        advance[++i] = pen + glyph.advance;
    });
    for (std::size_t length = text.size(); length > 0; --length) {
        // The kerning that joining the prefix's last character to end's first would add.
        const std::int32_t kern = end.empty() ? 0
                                              : KerningOf(face, static_cast<unsigned char>(text[length - 1]),
                                                          static_cast<unsigned char>(end[0]));
        if (advance[length] + kern + endAdvance <= width)
            return length;
    }
    // Reached when no nonempty prefix fits; end alone is never checked against width.
    return 0;
}
