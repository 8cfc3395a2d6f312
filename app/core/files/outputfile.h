// Output files: every picture, animation and curve file the program writes goes through here, so
// that a failed write never destroys what was there and never passes for success. Free of Qt.
// "-" is standard output. Devices, FIFOs and sockets are written directly and never replaced.
#pragma once

#include <string>
#include <string_view>

// Data the program reads back (the curve file) is synced always: an empty file after a crash would
// stop it. A picture is synced only when it replaces an existing file, whose content a crash must
// not take; a new picture has nothing to lose, and its sync takes longer than drawing and writing it.
enum class SyncToDisk { Always, WhenReplacing };

// An output file written in pieces. A new name or an existing regular file is written to a
// temporary file beside it that replaces the target only at Commit, with the target's owner,
// group and mode; a file with several names (hard links) is overwritten in place, but only after
// the whole content was written to the temporary and the space for it reserved. "-", a device, a
// FIFO or a socket is written directly as the pieces come. On Windows the temporary replaces the
// target through ReplaceFileW, which keeps its attributes and security; there is no in-place mode.
// With SyncToDisk::Always the content is synced to disk before it takes the target's place, so
// that a crash leaves the old or the new content, never an empty file; with WhenReplacing only
// when it replaces an existing file.
// The first failure is kept: later steps are skipped and never replace its reason.
class OutputFile {
public:
    explicit OutputFile(std::string path, SyncToDisk sync = SyncToDisk::Always);
    // Without a successful Commit the temporary file is removed and the target left as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    // Finishes the file; returns "" when it is written whole, else the first failure's reason.
    std::string Commit();
    // The first failure's reason so far, "" while there is none.
    const std::string& Failure() const { return failure_; }

private:
    enum class Mode { Direct, Create, Replace, InPlace };

    void Open();
    void Fail(int error);
    void Fail(const std::string& reason);
    void Replace();
    void OverwriteInPlace();
    void Discard();

    std::string path_;
    std::string temporary_;
    std::string failure_;
    SyncToDisk sync_;
    Mode mode_ = Mode::Direct;
    int fd_ = -1;
    bool ownsFd_ = false;
    bool committed_ = false;
};

// The start of the name of every temporary file an OutputFile of target writes beside it; one
// that a killed process left behind can be found by it.
std::string TemporaryPrefix(const std::string& target);

// Writes bytes to path as one OutputFile. Returns "" when done, else the first failure's reason
// (the system's text, e.g. "No space left on device").
std::string WriteOutputFile(const std::string& path, std::string_view bytes, SyncToDisk sync = SyncToDisk::Always);
