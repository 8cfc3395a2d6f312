// Output files written whole or not at all: a temporary beside the target renamed over it, the
// target's owner, group and mode carried over, hard links kept by an in-place overwrite that
// starts only once the content is safe, and devices, FIFOs and standard output streamed.
#include "files/outputfile.h"

#include "files/fileaccess.h"
#include "files/heldsignals.h"
#include "files/pathwalk.h"
#include "files/systemreason.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <climits>
#include <csignal>
#include <dirent.h>
#include <mutex>
#include <set>
#include <unistd.h>
#include <utility>
#endif

namespace {

constexpr const char* StandardOutputName = "-";
// A temporary's name: "." + the target's name (cut to this length) + ".tmp" + a unique suffix,
// within the 255 bytes a file name may have.
constexpr std::size_t MaxBaseInTemporary = 200;
constexpr int MaxTemporaryAttempts = 100;

long ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

// A name in the target's folder that no other writer uses at the same time: the process (first,
// so that a stale one can be told from one being written), a counter and the clock: the prefix
// and TemporaryNameGroups groups after the process.
std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%ld-%u-%llx", ProcessId(), counter++, static_cast<unsigned long long>(ticks));
    return TemporaryPrefix(target) + suffix;
}

} // namespace

#ifndef _WIN32

namespace {

constexpr mode_t NewFilePermissions = 0666; // less the umask, as any program creates files
constexpr mode_t PrivatePermissions = 0600; // until the target's own mode is set
constexpr std::size_t CopyChunk = 1 << 16;
constexpr const char* ForeignSpecialFile =
    "it is a FIFO or device of another user in a shared folder, which is not written to";
constexpr const char* DanglingLink = "it is a symbolic link to a missing file";
constexpr const char* TargetChanged = "the file was replaced by another while it was opened";
constexpr const char* PartlyOverwritten = "; the file was partly overwritten";

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool PwriteAll(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = pwrite(fd, data, size, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        offset += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Space for size bytes in fd without changing its content; false (with errno) when there is no
// room. Where the file system cannot reserve, the file is lengthened by writing zeros after its
// end and then cut back, so the blocks are taken before its content is touched.
bool ReserveSpace(int fd, off_t size, off_t oldSize)
{
    if (size <= 0)
        return true;
#ifdef __linux__
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
#endif
    if (size <= oldSize)
        return true;
    static const char zeros[CopyChunk] = {};
    bool written = true;
    for (off_t offset = oldSize; written && offset < size;) {
        const std::size_t piece = static_cast<std::size_t>(std::min<off_t>(size - offset, off_t(CopyChunk)));
        written = PwriteAll(fd, zeros, piece, offset);
        offset += off_t(piece);
    }
    written = written && fsync(fd) == 0;
    const int error = errno;
    if (!written && ftruncate(fd, oldSize) == 0)
        fsync(fd);
    errno = error;
    return written;
}

bool SyncFile(int fd)
{
    return fsync(fd) == 0;
}

bool CloseFile(int fd)
{
    return close(fd) == 0;
}

// Whether the folder is looked through the first time in this process.
bool FirstLookInto(int folder)
{
    static std::mutex guard;
    static std::set<std::pair<dev_t, ino_t>> seen;
    struct stat status {};
    if (fstat(folder, &status) != 0)
        return false;
    const std::lock_guard<std::mutex> lock(guard);
    return seen.insert({status.st_dev, status.st_ino}).second;
}

// Removes the temporaries of name in the folder whose writers are gone (killed while writing).
void RemoveStaleTemporaries(int folder, const std::string& name)
{
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0)
            close(listing);
        return;
    }
    const std::string prefix = TemporaryPrefix(name);
    while (const dirent* entry = readdir(entries)) {
        const std::string found = entry->d_name;
        const long writer = LeftoverWriter(found, prefix, TemporaryNameGroups);
        if (writer == 0 || !WriterIsGone(writer))
            continue;
        // Only this user's own files: in a shared folder another user's name that looks alike stays.
        struct stat status {};
        if (fstatat(folder, found.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid())
            unlinkat(folder, found.c_str(), 0);
    }
    closedir(entries);
}

} // namespace

void OutputFile::Open()
{
    if (path_ == StandardOutputName) {
        fd_ = STDOUT_FILENO;
        return;
    }
    // Walked a name at a time: no link of another user in a shared folder is followed anywhere in
    // the path, and the file found is the one written.
    WalkedPath walked = WalkPath(path_);
    if (!walked.failure.empty())
        return Fail(walked.error == ENOENT && walked.throughLink ? DanglingLink : walked.failure);
    if (!walked.exists) {
        if (walked.throughLink)
            return Fail(DanglingLink);
        if (walked.wantsFolder)
            return Fail(EISDIR);
        return OpenTemporary(walked, nullptr);
    }
    const struct stat status = walked.status;
    if (S_ISDIR(status.st_mode))
        return Fail(EISDIR);
    if (S_ISREG(status.st_mode))
        return OpenTemporary(walked, &status);
    // A FIFO or device another user put in a shared folder may be read by that user, or block.
    if (IsForeignInSharedFolder(walked.folder.Get(), status.st_uid))
        return Fail(ForeignSpecialFile);
    // Without waiting where that is not needed (a device); a FIFO waits for its reader as ever.
    Descriptor opened;
    int error = OpenFound(walked, O_WRONLY | O_NOCTTY | O_NONBLOCK, opened);
    if (error == ENXIO && S_ISFIFO(status.st_mode))
        error = OpenFound(walked, O_WRONLY | O_NOCTTY, opened);
    if (error == FoundReplaced)
        return Fail(TargetChanged);
    if (error != 0)
        return Fail(error);
    const int flags = fcntl(opened.Get(), F_GETFL);
    if (flags < 0 || fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Fail(errno);
    fd_ = opened.Release();
    ownsFd_ = true;
}

void OutputFile::OpenTemporary(WalkedPath& walked, const struct stat* existing)
{
    name_ = walked.name;
    // Where this user may not read the folder: no listing, no sync.
    folderFd_ = ReadableFolder(std::move(walked.folder)).Release();
    struct stat status {};
    if (existing) {
        // The name in the folder must still be the file found through the path.
        if (fstatat(folderFd_, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(status, *existing))
            return Fail(TargetChanged);
    }
    const mode_t permissions = existing ? PrivatePermissions : NewFilePermissions;
#ifdef O_TMPFILE
    // Unnamed until Commit: a process killed while writing leaves nothing behind.
    fd_ = openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, permissions);
    unnamed_ = fd_ >= 0;
#endif
    // What a killed writer left of this target goes now. A new name in a folder of unnamed
    // temporaries is not looked for each time, as a folder of frames gets thousands.
    if (existing || (!unnamed_ && FirstLookInto(folderFd_)))
        RemoveStaleTemporaries(folderFd_, name_);
    for (int attempt = 0; attempt < MaxTemporaryAttempts && fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(name_);
        fd_ = openat(folderFd_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    ownsFd_ = fd_ >= 0;
    if (!ownsFd_) {
        temporary_.clear();
        return Fail(errno);
    }
    mode_ = existing ? Mode::Replace : Mode::Create;
    if (!existing)
        return;
    const bool severalNames = status.st_nlink > 1;
    const bool ownerKept = fchown(fd_, status.st_uid, status.st_gid) == 0;
    // A file of several names, or one whose owner this process cannot give away, keeps its identity
    // only when written in place; the curve file is replaced all the same, so that it is never torn.
    if ((severalNames || !ownerKept) && links_ == HardLinks::Keep) {
        mode_ = Mode::InPlace;
        // The file found now is the one written at the end, whatever its name points to by then.
        targetFd_ = openat(folderFd_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (targetFd_ < 0)
            return Fail(errno);
        struct stat opened {};
        if (fstat(targetFd_, &opened) != 0 || !SameFile(opened, status))
            return Fail(TargetChanged);
        return;
    }
    if (severalNames)
        warning_ = "its other names (hard links) keep the old content";
    if (fchmod(fd_, status.st_mode & 07777) != 0)
        Fail(errno);
}

// Gives the unnamed temporary a name in the folder, so that it can take the target's place.
void OutputFile::NameTemporary()
{
#ifdef O_TMPFILE
    const std::string handle = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < MaxTemporaryAttempts && temporary_.empty(); ++attempt) {
        const std::string name = TemporaryName(name_);
        if (linkat(fd_, "", folderFd_, name.c_str(), AT_EMPTY_PATH) == 0 ||
            linkat(AT_FDCWD, handle.c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
        } else if (errno != EEXIST) {
            return Fail(errno);
        }
    }
    if (temporary_.empty())
        Fail(EEXIST);
#endif
}

void OutputFile::Replace()
{
    if (unnamed_) {
        NameTemporary();
        if (!failure_.empty())
            return;
    }
    ownsFd_ = false;
    if (close(fd_) != 0)
        return Fail(errno);
    if (renameat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0)
        return Fail(errno);
    temporary_.clear();
    // The rename itself reaches the disk only when the folder is flushed.
    if (sync_ == SyncToDisk::Always)
        fsync(folderFd_);
}

void OutputFile::RemoveTemporary()
{
    unlinkat(folderFd_, temporary_.c_str(), 0);
}

void OutputFile::OverwriteInPlace()
{
    // A signal to end the process waits until every name shows the whole new content.
    const HeldSignals held;
    const off_t size = lseek(fd_, 0, SEEK_CUR);
    struct stat target {};
    if (size < 0 || fstat(targetFd_, &target) != 0)
        return Fail(errno);
    if (!ReserveSpace(targetFd_, size, target.st_size))
        return Fail(errno);
    char chunk[CopyChunk];
    bool copied = true;
    for (off_t offset = 0; copied && offset < size;) {
        const ssize_t got = pread(fd_, chunk, sizeof chunk, offset);
        copied = got > 0 && PwriteAll(targetFd_, chunk, static_cast<std::size_t>(got), offset);
        offset += got;
    }
    copied = copied && ftruncate(targetFd_, size) == 0 && fsync(targetFd_) == 0;
    if (!copied)
        Fail(SystemReason(errno) + PartlyOverwritten);
    if (close(targetFd_) != 0)
        Fail(errno);
    targetFd_ = -1;
    Discard();
}

#endif

#ifdef _WIN32
// Windows: the temporary replaces the target through ReplaceFileW, which keeps the target's
// attributes, security descriptor and owner; there are no device files to stream to by name.

namespace {

std::wstring Wide(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string LastSystemError()
{
    return std::system_category().message(static_cast<int>(GetLastError()));
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    constexpr std::size_t MaxPiece = 1 << 30;
    while (size > 0) {
        const int written = _write(fd, data, static_cast<unsigned>(std::min(size, MaxPiece)));
        if (written < 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncFile(int fd)
{
    return _commit(fd) == 0;
}

bool CloseFile(int fd)
{
    return _close(fd) == 0;
}

} // namespace

void OutputFile::RemoveTemporary()
{
    _wunlink(Wide(temporary_).c_str());
}

void OutputFile::Open()
{
    if (path_ == StandardOutputName) {
        fd_ = _fileno(stdout);
        _setmode(fd_, _O_BINARY);
        return;
    }
    const DWORD attributes = GetFileAttributesW(Wide(path_).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(EISDIR);
    const std::string folder = FolderOf(path_);
    for (int attempt = 0; attempt < MaxTemporaryAttempts && fd_ < 0; ++attempt) {
        temporary_ = (folder == "/" ? "" : folder) + "/" + TemporaryName(path_);
        fd_ = _wopen(Wide(temporary_).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    ownsFd_ = fd_ >= 0;
    if (!ownsFd_) {
        temporary_.clear();
        return Fail(errno);
    }
    mode_ = attributes != INVALID_FILE_ATTRIBUTES ? Mode::Replace : Mode::Create;
}

void OutputFile::Replace()
{
    ownsFd_ = false;
    if (!CloseFile(fd_))
        return Fail(errno);
    const std::wstring target = Wide(path_);
    const std::wstring temporary = Wide(temporary_);
    const bool replaced = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
                              ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                              : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        return Fail(LastSystemError());
    temporary_.clear();
}

#endif

OutputFile::OutputFile(std::string path, SyncToDisk sync, HardLinks links)
    : path_(std::move(path)), sync_(sync), links_(links)
{
    Open();
}

OutputFile::~OutputFile()
{
    if (!committed_)
        Discard();
#ifndef _WIN32
    if (targetFd_ >= 0)
        close(targetFd_);
    if (folderFd_ >= 0)
        close(folderFd_);
#endif
}

void OutputFile::Fail(int error)
{
    // A short read or write sets no error number of its own: SystemReason takes 0 for EIO.
    Fail(SystemReason(error));
}

void OutputFile::Fail(const std::string& reason)
{
    if (failure_.empty())
        failure_ = reason;
}

void OutputFile::Write(std::string_view bytes)
{
    if (failure_.empty() && !WriteAll(fd_, bytes.data(), bytes.size()))
        Fail(errno);
}

std::string OutputFile::Commit()
{
    if (committed_ || !failure_.empty())
        return failure_;
    const bool sync =
        mode_ == Mode::Replace || mode_ == Mode::InPlace || (mode_ == Mode::Create && sync_ == SyncToDisk::Always);
    if (sync && !SyncFile(fd_))
        Fail(errno);
    if (failure_.empty() && (mode_ == Mode::Create || mode_ == Mode::Replace))
        Replace();
#ifndef _WIN32
    if (failure_.empty() && mode_ == Mode::InPlace)
        OverwriteInPlace();
#endif
    if (failure_.empty() && ownsFd_) {
        ownsFd_ = false;
        if (!CloseFile(fd_))
            Fail(errno);
    }
    if (!failure_.empty())
        Discard();
    committed_ = failure_.empty();
    return failure_;
}

void OutputFile::Discard()
{
    if (ownsFd_)
        CloseFile(fd_);
    ownsFd_ = false;
    if (!temporary_.empty())
        RemoveTemporary();
    temporary_.clear();
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes, SyncToDisk sync, HardLinks links)
{
    OutputFile file(path, sync, links);
    file.Write(bytes);
    return file.Commit();
}

std::string TemporaryPrefix(const std::string& target)
{
    return "." + LastPartOf(target).substr(0, MaxBaseInTemporary) + ".tmp";
}
