// glyphgen: draws the label font with Qt's font engine and writes plot/glyph_tables.cpp, the glyph
// tables the canvas draws text from. Each character is drawn alone and measured; kerning pairs are
// the difference between a pair's advance and its two characters' advances. Before writing, every
// text the plotting library can draw (tick and spoke labels) and every pair of printable characters
// is drawn whole by the engine and from the tables, and the two must set the same pixels.
// Usage: glyphgen OUTPUT.cpp
#include "cp1252/cp1252.h"
#include "labelfont.h"
#include "plot/glyphs.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The label font's point sizes: 8 points at pixel scales 1 to 4.
constexpr std::int32_t FacePoints[] = {8, 16, 24, 32};
constexpr const char* LabelFontName = "Verdana";
constexpr QRgb Blank = 0xFFFFFFFFu;

struct Pixels {
    std::vector<std::pair<int, int>> set; // (x, y) from the text cell's top left corner
    bool operator==(const Pixels& other) const { return set == other.set; }
};

QString QtText(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// The pixels the engine sets for the text drawn with its cell's top left at the origin.
Pixels EnginePixels(const QFont& font, const std::string& text)
{
    const QFontMetrics metrics(font);
    const int margin = 2 * metrics.height() + 8;
    QImage image(metrics.horizontalAdvance(QtText(text)) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Blank);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(margin, margin + metrics.ascent()), QtText(text));
    }
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != Blank)
                pixels.set.push_back({x - margin, y - margin});
    }
    return pixels;
}

struct FaceData {
    std::int32_t pixelSize = 0;
    std::int32_t ascent = 0;
    std::int32_t height = 0;
    std::vector<Glyph> glyphs;
    std::vector<std::uint8_t> bits;
    std::vector<KernPair> kerns;
};

void AddGlyph(const QFont& font, unsigned char ch, FaceData& face)
{
    const std::string text(1, char(ch));
    const Pixels pixels = EnginePixels(font, text);
    Glyph glyph{};
    glyph.advance = std::int16_t(QFontMetrics(font).horizontalAdvance(QtText(text)));
    glyph.bits = std::uint32_t(face.bits.size());
    if (!pixels.set.empty()) {
        int left = pixels.set.front().first, right = left, top = pixels.set.front().second, bottom = top;
        for (const auto& [x, y] : pixels.set) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        glyph.left = std::int16_t(left);
        glyph.top = std::int16_t(top);
        glyph.width = std::uint16_t(right - left + 1);
        glyph.height = std::uint16_t(bottom - top + 1);
        const std::size_t rowBytes = (glyph.width + 7) / 8;
        face.bits.resize(face.bits.size() + rowBytes * glyph.height, 0);
        for (const auto& [x, y] : pixels.set) {
            const std::size_t at = glyph.bits + std::size_t(y - top) * rowBytes + std::size_t(x - left) / 8;
            face.bits[at] |= std::uint8_t(0x80u >> ((x - left) % 8));
        }
    }
    face.glyphs.push_back(glyph);
}

bool Printable(unsigned char ch)
{
    return ch >= 0x20 && ch != 0x7F && ch != 0x81 && ch != 0x8D && ch != 0x8F && ch != 0x90 && ch != 0x9D;
}

FaceData MakeFace(std::int32_t points)
{
    const QFont font = QtLabelFont(LabelFontName, points);
    const QFontMetrics metrics(font);
    FaceData face;
    face.pixelSize = FontPixelSize(points);
    face.ascent = metrics.ascent();
    face.height = metrics.height();
    for (int ch = 0; ch < 256; ++ch)
        AddGlyph(font, static_cast<unsigned char>(ch), face);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            if (!Printable(a) || !Printable(b))
                continue;
            const std::string pair{char(a), char(b)};
            const int adjust =
                metrics.horizontalAdvance(QtText(pair)) - face.glyphs[a].advance - face.glyphs[b].advance;
            if (adjust != 0)
                face.kerns.push_back({std::uint8_t(a), std::uint8_t(b), std::int8_t(adjust)});
        }
    return face;
}

GlyphFace View(const FaceData& face)
{
    return {face.pixelSize,   face.ascent,       face.height,      face.glyphs.data(),
            face.bits.data(), face.kerns.data(), face.kerns.size()};
}

// The text as the tables draw it, cell at the origin.
Pixels TablePixels(const GlyphFace& face, const std::string& text)
{
    Pixels pixels;
    LayOutText(face, text, [&](const Glyph& glyph, std::int32_t x) {
        const std::size_t rowBytes = (glyph.width + 7) / 8;
        for (int gy = 0; gy < glyph.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                if (face.bits[glyph.bits + gy * rowBytes + gx / 8] & (0x80u >> (gx % 8)))
                    pixels.set.push_back({x + glyph.left + gx, glyph.top + gy});
    });
    std::sort(pixels.set.begin(), pixels.set.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return pixels;
}

// The labels of the polar grid: spoke angles and tick values with their signs and decimals.
std::vector<std::string> LabelTexts()
{
    std::vector<std::string> texts;
    for (int angle = 0; angle < 360; angle += 5)
        texts.push_back(std::to_string(angle));
    for (const char* value : {"0.0001", "0.005", "0.25", "1.5", "12.5", "-0.4", "-2", "-17.75", "1000000", "-123456789",
                              "98765.4321", "20", "300", "4000"})
        texts.push_back(value);
    return texts;
}

// Counts the texts whose table pixels or width differ from the engine's, naming the first few.
int Verify(const QFont& font, const GlyphFace& face, const std::vector<std::string>& texts, const char* what)
{
    const QFontMetrics metrics(font);
    int differing = 0;
    for (const std::string& text : texts) {
        const bool same = TablePixels(face, text) == EnginePixels(font, text) &&
                          TextAdvance(face, text) == metrics.horizontalAdvance(QtText(text));
        if (!same && ++differing <= 5)
            std::fprintf(stderr, "glyphgen: %d px, %s \"%s\" differs\n", face.pixelSize, what,
                         Cp1252ToUtf8(text).c_str());
    }
    return differing;
}

std::vector<std::string> PrintablePairs()
{
    std::vector<std::string> pairs;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            if (Printable(a) && Printable(b))
                pairs.push_back({char(a), char(b)});
    return pairs;
}

void WriteFace(std::ostringstream& out, const FaceData& face, std::size_t index)
{
    out << "\n// " << face.pixelSize << " pixels\nconst Glyph Glyphs" << index << "[256] = {\n";
    for (std::size_t ch = 0; ch < face.glyphs.size(); ++ch) {
        const Glyph& g = face.glyphs[ch];
        out << "    {" << g.advance << ", " << g.left << ", " << g.top << ", " << g.width << ", " << g.height << ", "
            << g.bits << "},\n";
    }
    out << "};\nconst std::uint8_t Bits" << index << "[] = {";
    for (std::size_t i = 0; i < face.bits.size(); ++i)
        out << (i % 24 == 0 ? "\n    " : " ") << int(face.bits[i]) << ',';
    out << "\n};\nconst KernPair Kerns" << index << "[] = {";
    for (std::size_t i = 0; i < face.kerns.size(); ++i)
        out << (i % 8 == 0 ? "\n    " : " ") << '{' << int(face.kerns[i].first) << ", " << int(face.kerns[i].second)
            << ", " << int(face.kerns[i].adjust) << "},";
    if (face.kerns.empty())
        out << "{0, 0, 0}";
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyphgen OUTPUT.cpp\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    std::vector<FaceData> faces;
    int differing = 0;
    const std::vector<std::string> labels = LabelTexts();
    const std::vector<std::string> pairs = PrintablePairs();
    for (const std::int32_t points : FacePoints) {
        faces.push_back(MakeFace(points));
        const QFont font = QtLabelFont(LabelFontName, points);
        const GlyphFace face = View(faces.back());
        differing += Verify(font, face, labels, "label");
        const int pairsDiffering = Verify(font, face, pairs, "pair");
        std::fprintf(stderr, "glyphgen: %d px: %zu kerning pairs, %d of %zu pairs differ\n", face.pixelSize,
                     faces.back().kerns.size(), pairsDiffering, pairs.size());
    }
    if (differing > 0) {
        std::fprintf(stderr, "glyphgen: %d label texts differ from the font engine; nothing written\n", differing);
        return 1;
    }

    const QString family = QFontInfo(QtLabelFont(LabelFontName, FacePoints[0])).family();
    std::ostringstream out;
    out << "// Generated by tools/glyphgen from " << family.toStdString()
        << " (hinted, one bit a pixel); do not edit. Regenerate with\n"
           "// cmake -DROSETTARIUM_GLYPHGEN=ON ... && cmake --build build --target glyph_tables\n"
           "#include \"plot/glyphs.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < faces.size(); ++i)
        WriteFace(out, faces[i], i);
    out << "\n} // namespace\n\nconst char* const GlyphFamily = \"" << family.toStdString()
        << "\";\n\nconst GlyphFace GlyphFaces[] = {\n";
    for (std::size_t i = 0; i < faces.size(); ++i)
        out << "    {" << faces[i].pixelSize << ", " << faces[i].ascent << ", " << faces[i].height << ", Glyphs" << i
            << ", Bits" << i << ", Kerns" << i << ", " << faces[i].kerns.size() << "},\n";
    out << "};\nconst std::size_t GlyphFaceCount = " << faces.size() << ";\n";
    std::ofstream(argv[1]) << out.str();
    return 0;
}
