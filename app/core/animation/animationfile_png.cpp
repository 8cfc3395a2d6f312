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

// The folder that holds target and target's name in it.
std::string ParentOf(const fs::path& target)
{
    return target.parent_path().empty() ? std::string(".") : target.parent_path().u8string();
}

// Removes the staging folders of target that a killed export left: those whose process is gone.
void RemoveStaleStagingFolders(const fs::path& target)
{
    RemoveLeftovers(ParentOf(target), target.filename().u8string() + StagingInfix, 1, LeftoverKind::Folder);
}

// A new, empty folder beside target, named with the process so that a stale one can be told;
// "" when none can be made, with the reason in failure.
std::string MakeStagingFolder(const fs::path& target, std::string& failure)
{
    RemoveStaleStagingFolders(target);
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string taken = SystemReason(EEXIST);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        fs::path staging = target;
        staging += StagingInfix + std::to_string(ProcessId()) + "-" + std::to_string(random() % 1000000);
        failure = MakeFolder(staging.u8string(), ExistingFolder::Refuse);
        if (failure.empty())
            return staging.u8string();
        if (failure != taken)
            return "";
    }
    return "";
}

// Every folder step (look, make, rename, remove) goes through files/fileaccess.h, which follows no
// link of another user in a shared folder anywhere in the path.
class PngFolder : public AnimationFile {
public:
    explicit PngFolder(const std::string& path) : target_(fs::u8path(path).parent_path())
    {
        if (KindOf(target_.u8string(), failure_) == PathKind::Other)
            failure_ = SystemReason(ENOTDIR);
        if (failure_.empty())
            staging_ = MakeStagingFolder(target_, failure_);
    }

    ~PngFolder() override
    {
        if (!staging_.empty())
            RemoveFolder(staging_);
    }

    void AddFrame(const PixelView& frame) override
    {
        if (!failure_.empty())
            return;
        const std::string png = EncodePng(frame);
        const std::string file = staging_ + "/" + FrameFileName(++frames_);
        failure_ = png.empty() ? "the frame could not be encoded as PNG"
                               : WriteOutputFile(file, png, SyncToDisk::WhenReplacing);
    }

    std::string Finish() override
    {
        if (failure_.empty() && frames_ == 0)
            failure_ = "no frames";
        if (!failure_.empty())
            return failure_;
        std::string failure;
        const std::string target = target_.u8string();
        const PathKind kind = KindOf(target, failure);
        if (!failure.empty())
            return failure;
        if (kind == PathKind::Missing) {
            failure = RenamePath(staging_, target);
            if (failure.empty())
                staging_.clear();
            return failure;
        }
        // An existing folder keeps its other files; each frame replaces its namesake at once.
        for (std::size_t number = 1; number <= frames_ && failure.empty(); ++number)
            failure = RenamePath(staging_ + "/" + FrameFileName(number), target + "/" + FrameFileName(number));
        return failure;
    }

private:
    fs::path target_;
    std::string staging_;
    std::size_t frames_ = 0;
    std::string failure_;
};

} // namespace

std::unique_ptr<AnimationFile> OpenPngFolder(const std::string& path)
{
    return std::make_unique<PngFolder>(path);
}
