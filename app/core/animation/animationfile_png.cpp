// A folder of PNG files frame-00001.png, ... . The frames are written into a new folder beside
// the target and moved into it only when all are written, so an abandoned or failed series
// leaves nothing behind; a missing target folder is created (its parent must exist).
#include "animation/animationfile_formats.h"

#include "files/outputfile.h"
#include "plot/png.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int NameAttempts = 100;

// A new, empty folder beside target; "" when none can be made, with the reason in error.
fs::path MakeStagingFolder(const fs::path& target, std::error_code& error)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        fs::path staging = target;
        staging += ".part-" + std::to_string(random() % 1000000);
        if (fs::create_directory(staging, error))
            return staging;
        if (error)
            return {};
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

class PngFolder : public AnimationFile {
public:
    explicit PngFolder(const std::string& path) : target_(fs::u8path(path).parent_path())
    {
        std::error_code error;
        if (fs::exists(target_, error) && !fs::is_directory(target_, error))
            error = std::make_error_code(std::errc::not_a_directory);
        if (!error)
            staging_ = MakeStagingFolder(target_, error);
        if (error)
            failure_ = error.message();
    }

    ~PngFolder() override
    {
        if (!staging_.empty()) {
            std::error_code ignored;
            fs::remove_all(staging_, ignored);
        }
    }

    void AddFrame(const PixelView& frame) override
    {
        if (!failure_.empty())
            return;
        const std::string png = EncodePng(frame);
        const fs::path file = staging_ / FrameFileName(++frames_);
        failure_ = png.empty() ? "the frame could not be encoded as PNG"
                               : WriteOutputFile(file.u8string(), png, SyncToDisk::WhenReplacing);
    }

    std::string Finish() override
    {
        if (failure_.empty() && frames_ == 0)
            failure_ = "no frames";
        if (!failure_.empty())
            return failure_;
        std::error_code error;
        if (!fs::exists(target_, error) && !error) {
            fs::rename(staging_, target_, error);
            if (!error)
                staging_.clear();
            return error ? error.message() : std::string();
        }
        // An existing folder keeps its other files; each frame replaces its namesake at once.
        for (std::size_t number = 1; number <= frames_ && !error; ++number)
            fs::rename(staging_ / FrameFileName(number), target_ / FrameFileName(number), error);
        return error ? error.message() : std::string();
    }

private:
    fs::path target_;
    fs::path staging_;
    std::size_t frames_ = 0;
    std::string failure_;
};

} // namespace

std::unique_ptr<AnimationFile> OpenPngFolder(const std::string& path)
{
    return std::make_unique<PngFolder>(path);
}
