// Output files: every picture, animation and curve file the program writes goes through here, so
// that a failed write never destroys what was there and never passes for success. Free of Qt.
// "-" is standard output. Devices, FIFOs and sockets are written directly and never replaced.
#pragma once

#include <string>
#include <string_view>

struct WalkedPath;

// Data the program reads back (the curve file) is synced always: an empty file after a crash would
// stop it. A picture is synced only when it replaces an existing file, whose content a crash must
// not take; a new picture has nothing to lose, and its sync takes longer than drawing and writing it.
enum class SyncToDisk { Always, WhenReplacing };

// A file of several names (hard links) is written in place for pictures, so that every name shows
// the new one. The curve file is replaced all the same (its other names keep the old content, and
// Warning says so), so that a crash or a full disk can never tear it.
enum class HardLinks { Keep, Break };

// An output file written in pieces. A new name or an existing regular file is written to a
// temporary file beside it that replaces the target only at Commit, with the target's owner,
// group and mode; a file with several names (hard links) is overwritten in place, but only after
// the whole content was written to the temporary and the space for it reserved. "-", a device, a
// FIFO or a socket is written directly as the pieces come. The target is found once, at the start,
// by a walk of the path a name at a time that follows no link of another user in a shared folder
// (files/pathwalk.h), and the file found then is the one written; a link to a missing file is
// refused, not replaced, and so is a FIFO or device of another user in a shared folder. The
// in-place overwrite holds SIGINT, SIGTERM and SIGHUP until it is done (files/heldsignals.h).
// On Linux the temporary has no name until Commit. On Windows the temporary replaces the
// target through ReplaceFileW, which keeps its attributes and security; there is no in-place mode.
// With SyncToDisk::Always the content is synced to disk before it takes the target's place, so
// that a crash leaves the old or the new content, never an empty file; with WhenReplacing only
// when it replaces an existing file.
// The first failure is kept: later steps are skipped and never replace its reason.
class OutputFile {
public:
    explicit OutputFile(std::string path, SyncToDisk sync = SyncToDisk::Always, HardLinks links = HardLinks::Keep);
    // Without a successful Commit the temporary file is removed and the target left as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    // Finishes the file; returns "" when it is written whole, else the first failure's reason.
    std::string Commit();
    // The first failure's reason so far, "" while there is none.
    const std::string& Failure() const { return failure_; }
    // What a successful write did beside writing the file ("" when nothing): hard links broken.
    const std::string& Warning() const { return warning_; }

private:
    enum class Mode { Direct, Create, Replace, InPlace };

    void Open();
    void Fail(int error);
    void Fail(const std::string& reason);
    void Replace();
    void Discard();
    void RemoveTemporary();
#ifndef _WIN32
    void OpenTemporary(WalkedPath& walked, const struct stat* existing);
    void NameTemporary();
    void OverwriteInPlace();
#endif

    std::string path_;
    std::string temporary_; // on POSIX systems a name in folderFd_, else a path
    std::string failure_;
    std::string warning_;
    SyncToDisk sync_;
    HardLinks links_;
    Mode mode_ = Mode::Direct;
    int fd_ = -1;
    bool ownsFd_ = false;
    bool committed_ = false;
#ifndef _WIN32
    std::string name_;     // the target's name in its folder
    int folderFd_ = -1;    // the target's folder, found once
    int targetFd_ = -1;    // an existing target written in place, opened at the start
    bool unnamed_ = false; // the temporary has no name until Commit
#endif
};

// The start of the name of every temporary file an OutputFile of target writes beside it; one
// that a killed process left behind can be found by it.
std::string TemporaryPrefix(const std::string& target);
// How many "-" groups follow the writer's process id in a temporary's name (see LeftoverWriter).
constexpr int TemporaryNameGroups = 2;

// Writes bytes to path as one OutputFile. Returns "" when done, else the first failure's reason
// (the system's text, e.g. "No space left on device").
std::string WriteOutputFile(const std::string& path, std::string_view bytes, SyncToDisk sync = SyncToDisk::Always,
                            HardLinks links = HardLinks::Keep);
