// A folder of PNG files frame-00001.png, ... . The frames are written into a new folder beside
// the target and moved into it only when all are written, so an abandoned or failed series
// leaves nothing behind; a missing target folder is created (its parent must exist).
#include "animation/animationfile_formats.h"

#include "files/fileaccess.h"
#include "files/outputfile.h"
#include "files/systemreason.h"
#include "plot/png.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int NameAttempts = 100;

long ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

constexpr const char* StagingInfix = ".part-";

// Removes the staging folders of target that a killed export left: those whose process is gone.
void RemoveStaleStagingFolders(const fs::path& target)
{
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    RemoveLeftovers(parent.u8string(), target.filename().u8string() + StagingInfix, 1, LeftoverKind::Folder);
}

// A new, empty folder beside target, named with the process so that a stale one can be told;
// "" when none can be made, with the reason in error.
fs::path MakeStagingFolder(const fs::path& target, std::error_code& error)
{
    RemoveStaleStagingFolders(target);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        fs::path staging = target;
        staging += StagingInfix + std::to_string(ProcessId()) + "-" + std::to_string(random() % 1000000);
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
            failure_ = SystemReason(error);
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
            return error ? SystemReason(error) : std::string();
        }
        // An existing folder keeps its other files; each frame replaces its namesake at once.
        for (std::size_t number = 1; number <= frames_ && !error; ++number)
            fs::rename(staging_ / FrameFileName(number), target_ / FrameFileName(number), error);
        return error ? SystemReason(error) : std::string();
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
