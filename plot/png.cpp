// png: the PNG file of a picture. The chunks are laid out here; zlib deflates the image data and
// gives the chunk checksums. Rows are indexed and deflated one at a time, so no second copy of
// the picture is ever made: in a short process every fresh page costs a page fault.
#include "plot/png.h"

#include "plot/color.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::size_t MaxPaletteColours = 256;
constexpr int FastestLevel = 1;
// Palette rows are runs of few colours: deflate's run-length strategy finds them without a hash
// search, in less time and a quarter fewer bytes than its default (39 KB instead of 52 KB for a
// plot). Its 8 KiB window and small tables keep deflate's state at 40 KiB instead of 256 KiB, so
// fewer fresh pages are touched.
constexpr int WindowBits = 13;
constexpr int MemoryLevel = 7;
constexpr std::uint8_t FilterNone = 0;
constexpr std::uint8_t ColourTypeRgb = 2;
constexpr std::uint8_t ColourTypeIndexed = 3;
constexpr char Signature[] = "\x89PNG\r\n\x1a\n";

// The colours of a picture in the order they first occur.
struct Palette {
    std::array<std::uint32_t, MaxPaletteColours> colours{};
    std::size_t size = 0;

    // Index of rgb, added when new; MaxPaletteColours when the palette is full.
    std::size_t IndexOf(std::uint32_t rgb)
    {
        for (std::size_t i = 0; i < size; ++i)
            if (colours[i] == rgb)
                return i;
        if (size == MaxPaletteColours)
            return MaxPaletteColours;
        colours[size] = rgb;
        return size++;
    }
};

// The row's pixels as palette indices, colours added as they come; false when they are more than
// the palette holds. Runs of one colour are the rule, so a pixel like the one before takes its index.
bool IndexRow(const std::uint32_t* row, std::int32_t width, Palette& palette, std::uint8_t* out)
{
    std::uint32_t previous = 0;
    std::size_t index = MaxPaletteColours;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t rgb = row[x] & 0xFFFFFFu;
        if (rgb != previous || index == MaxPaletteColours) {
            index = palette.IndexOf(rgb);
            if (index == MaxPaletteColours)
                return false;
            previous = rgb;
        }
        out[x] = std::uint8_t(index);
    }
    return true;
}

void RgbRow(const std::uint32_t* row, std::int32_t width, std::uint8_t* out)
{
    for (std::int32_t x = 0; x < width; ++x, out += 3) {
        const ColorChannels channels = ChannelsOfPixel(row[x]);
        out[0] = std::uint8_t(channels.red);
        out[1] = std::uint8_t(channels.green);
        out[2] = std::uint8_t(channels.blue);
    }
}

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, sizeof bytes);
}

// A chunk: length, type, data, and the CRC-32 of type and data.
void AppendChunk(std::string& out, const char (&type)[5], const std::string& data)
{
    AppendBigEndian(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    AppendBigEndian(out, std::uint32_t(crc32_z(crc32_z(0, nullptr, 0), checked, out.size() - typeAt)));
}

std::string HeaderData(const PixelView& view, std::uint8_t colourType)
{
    std::string data;
    AppendBigEndian(data, std::uint32_t(view.width));
    AppendBigEndian(data, std::uint32_t(view.height));
    // 8 bits per sample, deflate, no row filters (they gain nothing on palette indices and cost
    // time on the rest), no interlacing.
    data += {char(8), char(colourType), char(0), char(0), char(0)};
    return data;
}

std::string PaletteData(const Palette& palette)
{
    std::string data;
    for (std::size_t i = 0; i < palette.size; ++i) {
        const ColorChannels channels = ChannelsOfPixel(palette.colours[i]);
        data += {char(channels.red), char(channels.green), char(channels.blue)};
    }
    return data;
}

// The zlib stream of the image data, fed row by row.
class ImageData {
public:
    explicit ImageData(int strategy)
    {
        ok_ = deflateInit2(&stream_, FastestLevel, Z_DEFLATED, WindowBits, MemoryLevel, strategy) == Z_OK;
    }
    ~ImageData() { deflateEnd(&stream_); }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    bool Add(const std::uint8_t* bytes, std::size_t size) { return Deflate(bytes, size, Z_NO_FLUSH); }
    // The whole stream; empty when deflate failed.
    std::string Finish()
    {
        if (!Deflate(nullptr, 0, Z_FINISH))
            return {};
        deflated_.resize(stream_.total_out);
        return std::move(deflated_);
    }

private:
    // Deflates the bytes, the output growing by half whenever it is full.
    bool Deflate(const std::uint8_t* bytes, std::size_t size, int flush)
    {
        if (!ok_)
            return false;
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = uInt(size);
        int status = Z_OK;
        do {
            if (stream_.total_out == deflated_.size())
                deflated_.resize(std::max<std::size_t>(deflated_.size() * 3 / 2, MinimumOutput));
            stream_.next_out = reinterpret_cast<Bytef*>(deflated_.data()) + stream_.total_out;
            stream_.avail_out = uInt(deflated_.size() - stream_.total_out);
            status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR)
                return ok_ = false;
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    }

    static constexpr std::size_t MinimumOutput = 16384;
    z_stream stream_{};
    std::string deflated_;
    bool ok_ = false;
};

// The image data as palette indices, the palette filled as the colours come; empty when the
// picture has more colours than a palette holds (or deflate failed).
std::string IndexedImageData(const PixelView& view, Palette& palette)
{
    // A row is its filter byte and its pixels.
    std::vector<std::uint8_t> row(1 + std::size_t(view.width), FilterNone);
    ImageData image(Z_RLE);
    for (std::int32_t y = 0; y < view.height; ++y)
        if (!IndexRow(view.Row(y), view.width, palette, row.data() + 1) || !image.Add(row.data(), row.size()))
            return {};
    return image.Finish();
}

std::string RgbImageData(const PixelView& view)
{
    std::vector<std::uint8_t> row(1 + std::size_t(view.width) * 3, FilterNone);
    ImageData image(Z_DEFAULT_STRATEGY);
    for (std::int32_t y = 0; y < view.height; ++y) {
        RgbRow(view.Row(y), view.width, row.data() + 1);
        if (!image.Add(row.data(), row.size()))
            return {};
    }
    return image.Finish();
}

} // namespace

std::string EncodePng(const PixelView& view)
{
    if (view.width <= 0 || view.height <= 0)
        return {};
    Palette palette;
    std::string deflated = IndexedImageData(view, palette);
    const bool indexed = !deflated.empty();
    if (!indexed)
        deflated = RgbImageData(view);
    if (deflated.empty())
        return {};
    std::string png(Signature, sizeof Signature - 1);
    AppendChunk(png, "IHDR", HeaderData(view, indexed ? ColourTypeIndexed : ColourTypeRgb));
    if (indexed)
        AppendChunk(png, "PLTE", PaletteData(palette));
    AppendChunk(png, "IDAT", deflated);
    AppendChunk(png, "IEND", {});
    return png;
}

std::string Base64(const std::string& bytes)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (left > 1)
            group |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (left > 2)
            group |= std::uint8_t(bytes[i + 2]);
        out += Digits[(group >> 18) & 63];
        out += Digits[(group >> 12) & 63];
        out += left > 1 ? Digits[(group >> 6) & 63] : '=';
        out += left > 2 ? Digits[group & 63] : '=';
    }
    return out;
}
