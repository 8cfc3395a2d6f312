// Animated GIF through giflib. The pictures have few colours, so every frame is indexed exactly
// (no dithering). After the first frame only the rectangle that changed is written, its unchanged
// pixels transparent so that they stay as they were and compress to long runs. Indexing goes frame
// after frame (the palette grows as colours are met); the compression of the indexed frames, each
// on a giflib writer of its own, runs on worker threads, and the frames are written in order.
#include "animation/animationfile_formats.h"

#include "files/outputfile.h"
#include "plot/color.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFF;
constexpr int MaxColours = 256;
// Index 0 is the transparent one: a pixel the frame before left as it is.
constexpr GifPixelType Unchanged = 0;
constexpr int CentisecondMs = 10;
constexpr int ColourResolution = 8;
// "Loop forever": the application extension browsers read, with a loop count of 0.
constexpr char LoopApplication[] = "NETSCAPE2.0";
constexpr GifByteType LoopForever[] = {1, 0, 0};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The smallest rectangle holding every pixel of frame that differs from previous (width x height,
// packed rows); empty when none does.
Rect ChangedRect(const std::vector<std::uint32_t>& previous, const PixelView& frame)
{
    std::int32_t top = frame.height;
    std::int32_t bottom = -1;
    std::int32_t left = frame.width;
    std::int32_t right = -1;
    for (std::int32_t y = 0; y < frame.height; ++y) {
        const std::uint32_t* row = frame.Row(y);
        const std::uint32_t* before = previous.data() + std::ptrdiff_t(y) * frame.width;
        std::int32_t x = 0;
        while (x < frame.width && ((row[x] ^ before[x]) & RgbMask) == 0)
            ++x;
        if (x == frame.width)
            continue;
        std::int32_t last = frame.width - 1;
        while (((row[last] ^ before[last]) & RgbMask) == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

int BitsFor(int colours)
{
    int bits = 1;
    while ((1 << bits) < colours)
        ++bits;
    return bits;
}

ColorMapObject* PaletteMap(const std::vector<std::uint32_t>& colours)
{
    const int bits = BitsFor(int(colours.size()));
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        return nullptr;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const ColorChannels channels = ChannelsOfPixel(colours[i]);
        map->Colors[i] = {GifByteType(channels.red), GifByteType(channels.green), GifByteType(channels.blue)};
    }
    return map;
}

// One indexed frame on its way to the file: its control extension, descriptor, palette if it has
// one of its own, and compressed pixels, as bytes.
struct FrameJob {
    Rect rect;
    std::vector<GifPixelType> indices;
    std::vector<std::uint32_t> localColours; // empty: the global palette
    std::int32_t width = 0;
    std::int32_t height = 0;
    int globalBits = 1;
    int delayCs = 0;
    bool done = false;
    std::string bytes;
    std::string failure;
};

int AppendToJob(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<FrameJob*>(gif->UserData)->bytes.append(reinterpret_cast<const char*>(bytes), std::size_t(length));
    return length;
}

// The frame as the file's own writer would put it: a writer of its own, whose screen has a global
// palette of the same size (the code size of a frame without a palette of its own comes from it),
// and the bytes after its header.
void EncodeFrame(FrameJob& job)
{
    int error = 0;
    GifFileType* gif = EGifOpen(&job, &AppendToJob, &error);
    if (!gif) {
        job.failure = GifErrorString(error);
        return;
    }
    ColorMapObject* global = GifMakeMapObject(1 << job.globalBits, nullptr);
    ColorMapObject* local = job.localColours.empty() ? nullptr : PaletteMap(job.localColours);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = job.delayCs;
    control.TransparentColor = Unchanged;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    bool written = global && (local || job.localColours.empty()) &&
                   EGifPutScreenDesc(gif, job.width, job.height, ColourResolution, 0, global) == GIF_OK;
    const std::size_t header = job.bytes.size();
    written =
        written && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
        EGifPutImageDesc(gif, job.rect.left, job.rect.top, job.rect.width, job.rect.height, false, local) == GIF_OK;
    for (std::int32_t y = 0; written && y < job.rect.height; ++y)
        written = EGifPutLine(gif, job.indices.data() + std::ptrdiff_t(y) * job.rect.width, job.rect.width) == GIF_OK;
    if (!written)
        job.failure = GifErrorString(gif->Error ? gif->Error : E_GIF_ERR_NOT_ENOUGH_MEM);
    const std::size_t end = job.bytes.size();
    EGifCloseFile(gif, nullptr);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    job.bytes.resize(end);
    job.bytes.erase(0, header);
    job.indices = {};
}

// Workers compressing frames; Wait gives each frame back done, in the order they came.
class FrameWorkers {
public:
    explicit FrameWorkers(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] { Work(); });
    }

    ~FrameWorkers()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    FrameWorkers(const FrameWorkers&) = delete;
    FrameWorkers& operator=(const FrameWorkers&) = delete;

    void Add(const std::shared_ptr<FrameJob>& job)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            todo_.push_back(job);
        }
        changed_.notify_all();
    }

    bool IsDone(const FrameJob& job)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return job.done;
    }

    void Wait(const FrameJob& job)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return job.done; });
    }

private:
    void Work()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !todo_.empty(); });
            if (stop_)
                return;
            const std::shared_ptr<FrameJob> job = std::move(todo_.front());
            todo_.pop_front();
            lock.unlock();
            try {
                EncodeFrame(*job);
            } catch (const std::exception& e) {
                job->failure = e.what();
            }
            lock.lock();
            job->done = true;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<FrameJob>> todo_;
    bool stop_ = false;
    std::vector<std::thread> threads_; // last: they start once the rest is there
};

class GifFile : public AnimationFile {
public:
    GifFile(const std::string& path, std::int32_t width, std::int32_t height, int delayMs, unsigned encoders)
        : out_(path, SyncToDisk::WhenReplacing), width_(width), height_(height),
          delayCs_(static_cast<int>(std::nearbyint(double(delayMs) / CentisecondMs))),
          window_(std::size_t(encoders) * FramesPerWorker)
    {
        if (encoders > 1)
            workers_ = std::make_unique<FrameWorkers>(encoders);
        colours_.push_back(0); // the transparent index's own colour is never shown
        int error = 0;
        gif_ = EGifOpen(this, &GifFile::Output, &error);
        if (!gif_)
            Fail(error);
        else
            EGifSetGifVersion(gif_, true);
    }

    ~GifFile() override
    {
        workers_.reset();
        if (gif_)
            EGifCloseFile(gif_, nullptr);
    }

    void AddFrame(const PixelView& frame) override
    {
        if (!failure_.empty())
            return;
        const bool first = previous_.empty();
        Rect rect = first ? Rect{0, 0, width_, height_} : ChangedRect(previous_, frame);
        // A frame like the one before still takes its time: one transparent pixel.
        if (rect.width == 0)
            rect = {0, 0, 1, 1};
        Index(frame, rect, first);
        if (first && !PutHeader())
            return;
        PutFrame(rect);
        Keep(frame);
    }

    std::string Finish() override
    {
        while (!inFlight_.empty())
            WriteOldest();
        if (failure_.empty() && previous_.empty())
            failure_ = "no frames";
        if (gif_) {
            int error = 0;
            if (EGifCloseFile(gif_, &error) != GIF_OK)
                Fail(error);
            gif_ = nullptr;
        }
        if (!failure_.empty())
            return failure_;
        return out_.Commit();
    }

private:
    static int Output(GifFileType* gif, const GifByteType* bytes, int length)
    {
        auto* file = static_cast<GifFile*>(gif->UserData);
        file->out_.Write(std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(length)));
        return file->out_.Failure().empty() ? length : 0;
    }

    void Fail(int error)
    {
        if (!failure_.empty())
            return;
        failure_ = !out_.Failure().empty() ? out_.Failure() : GifErrorString(error);
    }

    // Indices of the rectangle's pixels into indices_, growing the palette by new colours.
    void Index(const PixelView& frame, const Rect& rect, bool first)
    {
        indices_.resize(std::size_t(rect.width) * std::size_t(rect.height));
        GifPixelType* out = indices_.data();
        for (std::int32_t y = rect.top; y < rect.top + rect.height; ++y) {
            const std::uint32_t* row = frame.Row(y) + rect.left;
            const std::uint32_t* before = first ? nullptr : previous_.data() + std::ptrdiff_t(y) * width_ + rect.left;
            std::uint32_t lastColour = ~0u;
            GifPixelType lastIndex = Unchanged;
            for (std::int32_t x = 0; x < rect.width; ++x) {
                const std::uint32_t colour = row[x] & RgbMask;
                if (before && colour == (before[x] & RgbMask)) {
                    *out++ = Unchanged;
                    continue;
                }
                if (colour != lastColour) {
                    lastColour = colour;
                    lastIndex = IndexOf(colour);
                }
                *out++ = lastIndex;
            }
        }
    }

    GifPixelType IndexOf(std::uint32_t colour)
    {
        const auto found = indexOf_.find(colour);
        if (found != indexOf_.end())
            return found->second;
        const GifPixelType index = colours_.size() < MaxColours ? NewColour(colour) : Nearest(colour);
        indexOf_.emplace(colour, index);
        return index;
    }

    GifPixelType NewColour(std::uint32_t colour)
    {
        colours_.push_back(colour);
        return GifPixelType(colours_.size() - 1);
    }

    // A picture of more than 255 colours: the nearest one already in the palette.
    GifPixelType Nearest(std::uint32_t colour) const
    {
        const auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
        long best = std::numeric_limits<long>::max();
        GifPixelType bestIndex = 1;
        for (std::size_t i = 1; i < colours_.size(); ++i) {
            long distance = 0;
            for (const int shift : {0, 8, 16}) {
                const long d = channel(colour, shift) - channel(colours_[i], shift);
                distance += d * d;
            }
            if (distance < best) {
                best = distance;
                bestIndex = GifPixelType(i);
            }
        }
        return bestIndex;
    }

    // Screen, global palette (the first frame's colours) and the loop extension.
    bool PutHeader()
    {
        ColorMapObject* map = PaletteMap(colours_);
        globalColours_ = colours_.size();
        const bool written = map && EGifPutScreenDesc(gif_, width_, height_, ColourResolution, 0, map) == GIF_OK &&
                             EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                             EGifPutExtensionBlock(gif_, sizeof LoopApplication - 1, LoopApplication) == GIF_OK &&
                             EGifPutExtensionBlock(gif_, sizeof LoopForever, LoopForever) == GIF_OK &&
                             EGifPutExtensionTrailer(gif_) == GIF_OK;
        GifFreeMapObject(map);
        if (!written)
            Fail(gif_->Error);
        return written;
    }

    // The frame goes to a worker; with none, or the window full, the oldest is written first.
    void PutFrame(const Rect& rect)
    {
        auto job = std::make_shared<FrameJob>();
        job->rect = rect;
        job->indices.swap(indices_);
        // Colours met after the first frame come with the frame as its own palette.
        if (colours_.size() > globalColours_)
            job->localColours = colours_;
        job->width = width_;
        job->height = height_;
        job->globalBits = BitsFor(int(globalColours_));
        job->delayCs = delayCs_;
        if (!workers_) {
            EncodeFrame(*job);
            job->done = true;
            inFlight_.push_back(job);
            WriteOldest();
            return;
        }
        workers_->Add(job);
        inFlight_.push_back(job);
        while (inFlight_.size() >= window_ || (!inFlight_.empty() && workers_->IsDone(*inFlight_.front())))
            WriteOldest();
    }

    void WriteOldest()
    {
        const std::shared_ptr<FrameJob> job = std::move(inFlight_.front());
        inFlight_.pop_front();
        if (workers_)
            workers_->Wait(*job);
        if (!failure_.empty())
            return;
        if (!job->failure.empty()) {
            failure_ = job->failure;
            return;
        }
        out_.Write(job->bytes);
        if (!out_.Failure().empty())
            failure_ = out_.Failure();
    }

    void Keep(const PixelView& frame)
    {
        previous_.resize(std::size_t(width_) * std::size_t(height_));
        for (std::int32_t y = 0; y < height_; ++y)
            std::copy_n(frame.Row(y), width_, previous_.data() + std::ptrdiff_t(y) * width_);
    }

    OutputFile out_;
    GifFileType* gif_ = nullptr;
    std::int32_t width_;
    std::int32_t height_;
    int delayCs_;
    std::string failure_;
    std::vector<std::uint32_t> colours_;
    std::unordered_map<std::uint32_t, GifPixelType> indexOf_;
    std::size_t globalColours_ = 0;
    std::vector<std::uint32_t> previous_;
    std::vector<GifPixelType> indices_;
    // Frames at most in flight per worker: enough to keep them busy, bounded in memory.
    static constexpr std::size_t FramesPerWorker = 2;
    std::size_t window_;
    std::deque<std::shared_ptr<FrameJob>> inFlight_;
    std::unique_ptr<FrameWorkers> workers_; // last: joined before the rest goes
};

} // namespace

std::unique_ptr<AnimationFile> OpenGifFile(const std::string& path, std::int32_t width, std::int32_t height,
                                           int delayMs)
{
    const unsigned cores = std::thread::hardware_concurrency();
    return OpenGifFile(path, width, height, delayMs, cores == 0 ? 1 : cores);
}

std::unique_ptr<AnimationFile> OpenGifFile(const std::string& path, std::int32_t width, std::int32_t height,
                                           int delayMs, unsigned encoders)
{
    return std::make_unique<GifFile>(path, width, height, delayMs, std::max(encoders, 1u));
}
