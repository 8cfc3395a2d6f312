// Output files written whole or not at all: a temporary beside the target renamed over it, the
// target's owner, group and mode carried over, hard links kept by an in-place overwrite that
// starts only once the content is safe, and devices, FIFOs and standard output streamed.
#include "files/outputfile.h"

#include "files/fileaccess.h"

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
#include <unistd.h>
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

// A name no other writer uses at the same time: the process, a counter and the clock.
std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%ld-%u-%llx", ProcessId(), counter++, static_cast<unsigned long long>(ticks));
    const std::string folder = FolderOf(target);
    return (folder == "/" ? "" : folder) + "/" + TemporaryPrefix(target) + suffix;
}

} // namespace

#ifndef _WIN32

namespace {

constexpr mode_t NewFilePermissions = 0666; // less the umask, as any program creates files
constexpr mode_t PrivatePermissions = 0600; // until the target's own mode is set
constexpr std::size_t CopyChunk = 1 << 16;

// The file a symbolic link finally names, so that the link stays and its target is written.
std::string ResolvedTarget(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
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

// Space for size bytes in fd without changing its length or content; false only when the file
// system says there is no room (a file system without the call reserves nothing).
bool ReserveSpace(int fd, off_t size)
{
#ifdef __linux__
    if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0)
        return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
#else
    (void)fd;
    (void)size;
#endif
    return true;
}

bool SyncFile(int fd)
{
    return fsync(fd) == 0;
}

bool CloseFile(int fd)
{
    return close(fd) == 0;
}

void RemoveFile(const std::string& path)
{
    unlink(path.c_str());
}

} // namespace

void OutputFile::Open()
{
    if (path_ == StandardOutputName) {
        fd_ = STDOUT_FILENO;
        return;
    }
    path_ = ResolvedTarget(path_);
    struct stat status {};
    const bool exists = stat(path_.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        return Fail(errno);
    if (exists && S_ISDIR(status.st_mode))
        return Fail(EISDIR);
    if (exists && !S_ISREG(status.st_mode)) {
        fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        ownsFd_ = fd_ >= 0;
        if (!ownsFd_)
            Fail(errno);
        return;
    }
    for (int attempt = 0; attempt < MaxTemporaryAttempts && fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(path_);
        fd_ = open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                   exists ? PrivatePermissions : NewFilePermissions);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    ownsFd_ = fd_ >= 0;
    if (!ownsFd_) {
        temporary_.clear();
        return Fail(errno);
    }
    mode_ = exists ? Mode::Replace : Mode::Create;
    if (!exists)
        return;
    // A file of several names, or one whose owner this process cannot give away, keeps its identity
    // only when written in place.
    if (status.st_nlink > 1 || fchown(fd_, status.st_uid, status.st_gid) != 0) {
        mode_ = Mode::InPlace;
        return;
    }
    if (fchmod(fd_, status.st_mode & 07777) != 0)
        Fail(errno);
}

void OutputFile::Replace()
{
    ownsFd_ = false;
    if (close(fd_) != 0)
        return Fail(errno);
    if (rename(temporary_.c_str(), path_.c_str()) != 0)
        return Fail(errno);
    temporary_.clear();
}

void OutputFile::OverwriteInPlace()
{
    const off_t size = lseek(fd_, 0, SEEK_CUR);
    if (size < 0)
        return Fail(errno);
    const int target = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (target < 0)
        return Fail(errno);
    char chunk[CopyChunk];
    bool copied = ReserveSpace(target, size);
    for (off_t offset = 0; copied && offset < size;) {
        const ssize_t got = pread(fd_, chunk, sizeof chunk, offset);
        copied = got > 0 && WriteAll(target, chunk, static_cast<std::size_t>(got));
        offset += got;
    }
    copied = copied && ftruncate(target, size) == 0 && fsync(target) == 0;
    if (!copied)
        Fail(errno);
    if (close(target) != 0)
        Fail(errno);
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

void RemoveFile(const std::string& path)
{
    _wunlink(Wide(path).c_str());
}

} // namespace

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
    for (int attempt = 0; attempt < MaxTemporaryAttempts && fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(path_);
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

OutputFile::OutputFile(std::string path, SyncToDisk sync) : path_(std::move(path)), sync_(sync)
{
    Open();
}

OutputFile::~OutputFile()
{
    if (!committed_)
        Discard();
}

void OutputFile::Fail(int error)
{
    // A short read or write sets no error number of its own.
    Fail(std::generic_category().message(error != 0 ? error : EIO));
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
    if (failure_.empty() && mode_ == Mode::InPlace)
        OverwriteInPlace();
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
        RemoveFile(temporary_);
    temporary_.clear();
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes, SyncToDisk sync)
{
    OutputFile file(path, sync);
    file.Write(bytes);
    return file.Commit();
}

std::string TemporaryPrefix(const std::string& target)
{
    return "." + LastPartOf(target).substr(0, MaxBaseInTemporary) + ".tmp";
}
