// The export loop: the calling thread draws the frames (its interpreter and plotting library) while a
// thread of the export's own encodes them into the file, a few frames behind. Pictures take turns in
// a small pool: one is drawn, the last good one stays whole for a frame that faults to repeat, and
// the queued ones wait for the encoder, which hands each back when it has added it.
#include "animation/animationexport.h"

#include "animation/animationfile.h"
#include "formula/fktint.h"
#include "plot/bitmap.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Frames drawn ahead of the encoder at most: enough to even out the two threads' pace.
constexpr std::size_t QueuedFrames = 3;
// The queued pictures, the one drawn and the last good one.
constexpr std::size_t PooledPictures = QueuedFrames + 2;

using Picture = std::shared_ptr<Bitmap>;

// Adds queued pictures to an animation file on a thread of its own, in the order queued.
class FrameEncoder {
public:
    explicit FrameEncoder(std::unique_ptr<AnimationFile> file)
        : file_(std::move(file)), pool_(NewPool()), thread_([this] { Encode(); })
    {
    }

    // Abandoned without Finish: the thread ends after the frame it is adding, and the file,
    // unfinished, leaves nothing behind.
    ~FrameEncoder()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    // A picture of the pool that neither the queue nor the encoder holds, and that is not `kept`.
    Picture FreePicture(const Picture& kept)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            for (const Picture& picture : pool_) {
                // Held by the pool alone: the encoder drops its holds under the lock.
                if (picture != kept && picture.use_count() == 1)
                    return picture;
            }
            changed_.wait(lock);
        }
    }

    // Queues the picture to be added `times` times; waits while QueuedFrames pictures are queued.
    void Add(const Picture& picture, std::size_t times)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < QueuedFrames || failure_; });
        RethrowFailure();
        queue_.push_back({picture, times});
        changed_.notify_all();
    }

    // Waits until every queued picture is added, then completes the file.
    std::string Finish()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || failure_; });
        RethrowFailure();
        return file_->Finish();
    }

private:
    struct Queued {
        Picture picture;
        std::size_t times;
    };

    static std::vector<Picture> NewPool()
    {
        std::vector<Picture> pool;
        for (std::size_t i = 0; i < PooledPictures; ++i)
            pool.push_back(std::make_shared<Bitmap>());
        return pool;
    }

    void Encode()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !queue_.empty() || stop_; });
            if (stop_)
                return;
            Queued next = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            try {
                const PixelView view = ViewOf(*next.picture);
                for (std::size_t i = 0; i < next.times; ++i)
                    file_->AddFrame(view);
            } catch (...) {
                lock.lock();
                failure_ = std::current_exception();
                busy_ = false;
                next.picture.reset();
                changed_.notify_all();
                return;
            }
            lock.lock();
            busy_ = false;
            next.picture.reset();
            changed_.notify_all();
        }
    }

    // An exception of the encoder's thread goes on on the drawing thread.
    void RethrowFailure()
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

    std::unique_ptr<AnimationFile> file_;
    std::vector<Picture> pool_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_; // last: it starts once everything it uses is there
};

} // namespace

AnimationExportReport ExportAnimation(PlotRunInput input, const std::vector<double>& params, const std::string& path,
                                      int delayMs, const AnimationProgress& progress,
                                      std::optional<AnimationFormat> format, const FrameSampleProgress& samples)
{
    AnimationExportReport report;
    // Pictures are drawn into the encoder's pool once it exists; until then into this one.
    Picture first = std::make_shared<Bitmap>();
    Picture good;            // the last good picture
    std::size_t waiting = 0; // leading faulted frames, waiting for the first good picture
    std::unique_ptr<FrameEncoder> encoder;
    for (std::size_t frame = 0; frame < params.size(); ++frame) {
        const Picture drawing = encoder ? encoder->FreePicture(good) : first;
        input.paramValue = params[frame];
        PlotRunWatch watch;
        watch.progress = samples;
        try {
            RunPlotInto(*drawing, input, nullptr, samples ? &watch : nullptr);
            good = drawing;
        } catch (const PlotRunAbandoned&) {
            report.cancelled = true;
            return report;
        } catch (const ArithmeticFault& fault) {
            if (report.faulted++ == 0) {
                report.firstFaultP = params[frame];
                report.firstFault = fault.what();
            }
        }
        if (!good) {
            ++waiting;
        } else {
            if (!encoder) {
                const PixelView view = ViewOf(*good);
                std::unique_ptr<AnimationFile> file = OpenAnimationFile(path, view.width, view.height, delayMs, format);
                if (!file) {
                    report.failure = "unknown file format";
                    return report;
                }
                encoder = std::make_unique<FrameEncoder>(std::move(file));
            }
            encoder->Add(good, waiting + 1);
            waiting = 0;
        }
        if (progress && !progress(frame + 1, params.size())) {
            report.cancelled = true;
            return report;
        }
    }
    if (encoder)
        report.failure = encoder->Finish();
    return report;
}
