// File lock, whole reads and renames on POSIX systems and Windows.
#include "files/fileaccess.h"

#include "files/pathwalk.h"
#include "files/systemreason.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const std::string& utf8)
{
    // std::filesystem::u8path reads the string as UTF-8, so a non-ASCII name reaches CreateFileW
    // or MoveFileExW intact on Windows instead of going through the local code page.
    return fs::u8path(utf8);
}

// Between two tries of a lock held by another process.
constexpr std::int64_t LockPollMs = 20;

std::int64_t WaitedMs(std::chrono::steady_clock::time_point start)
{
    // The steady clock is used so that a change of the wall clock during the wait neither shortens
    // nor lengthens the time handed to LockWait.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

#ifdef _WIN32
// GetLastError's numbers are not errno values.
std::string SystemReason(unsigned long code)
{
    return std::system_category().message(static_cast<int>(code));
}
#endif

} // namespace

#ifdef _WIN32

FileLock::FileLock(const std::string& lockPath, const LockWait& wait)
{
    // OPEN_ALWAYS creates the lock file when it is missing. Sharing read and write lets every
    // process open the same file and then meet at LockFileEx.
    handle = CreateFileW(PathOf(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = SystemReason(GetLastError());
        handle = nullptr;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        OVERLAPPED whole{};
        // With a wait callback, the lock is only tried, and a lock held elsewhere returns
        // ERROR_LOCK_VIOLATION at once. Without one, LockFileEx blocks until the other holder lets
        // go.
        const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? LOCKFILE_FAIL_IMMEDIATELY : 0);
        // The zeroed OVERLAPPED starts the range at offset 0, and MAXDWORD in both length halves
        // covers the largest range, so the whole file is locked whatever its size.
        if (LockFileEx(handle, flags, 0, MAXDWORD, MAXDWORD, &whole))
            return;
        const DWORD code = GetLastError();
        if (wait && code == ERROR_LOCK_VIOLATION) {
            if (wait(WaitedMs(start))) {
                Sleep(DWORD(LockPollMs));
                continue;
            }
            // Busy is set together with a non-empty error, so a caller that only checks Error()
            // still sees that the lock was not taken.
            busy = true;
        }
        error = SystemReason(code);
        CloseHandle(handle);
        handle = nullptr;
        return;
    }
}

FileLock::~FileLock()
{
    if (handle)
        CloseHandle(handle); // releases the lock
}

std::string RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING, MoveFileExW fails when to exists, which gives the
    // no-replace rule. MOVEFILE_WRITE_THROUGH returns only once the move has been flushed.
    if (MoveFileExW(PathOf(from).c_str(), PathOf(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return "";
    return SystemReason(GetLastError());
}

#else

FileLock::FileLock(const std::string& lockPath, const LockWait& wait)
{
    // Found as every output file is (files/pathwalk.h), and only ever a plain file.
    const WalkedPath walked = WalkPath(lockPath);
    // A failure from walking the path, such as a foreign link in a shared folder, is reported as
    // it stands, and nothing is created.
    if (!walked.failure.empty()) {
        error = walked.failure;
        return;
    }
    // A missing lock file is fine, because openat creates it below. An existing folder is reported
    // with the system's EISDIR text, and any other kind gets a plain description.
    if (walked.exists && !S_ISREG(walked.status.st_mode)) {
        error = S_ISDIR(walked.status.st_mode) ? SystemReason(EISDIR) : "it is not a regular file";
        return;
    }
    // O_NOFOLLOW refuses a link put at the last name after the walk. O_NONBLOCK keeps a FIFO put
    // there from blocking the open.
    descriptor = ::openat(walked.folder.Get(), walked.name.c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat status {};
    // The fstat check catches a non-regular file that took the name between the walk and the open.
    // errno is set to EINVAL only to pick the plain message below. If fstat itself fails, status
    // stays zeroed, so it also counts as not regular and keeps fstat's errno.
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && !S_ISREG(status.st_mode))
        errno = EINVAL;
    if (descriptor < 0 || !S_ISREG(status.st_mode)) {
        error = descriptor < 0 || errno != EINVAL ? SystemReason(errno) : "it is not a regular file";
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
        return;
    }
    // With someone to ask, the lock is tried without blocking and tried again after a pause.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // With a callback, LOCK_NB makes flock return EWOULDBLOCK while another process holds the
        // lock, and the loop polls every LockPollMs. Without one, flock blocks.
        if (::flock(descriptor, wait ? LOCK_EX | LOCK_NB : LOCK_EX) == 0)
            return;
        const int code = errno;
        // A signal that interrupted a blocking flock is not a failure, so the lock is asked for
        // again.
        if (code == EINTR)
            continue;
        if (wait && code == EWOULDBLOCK) {
            if (wait(WaitedMs(start))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(LockPollMs));
                continue;
            }
            busy = true;
        }
        error = SystemReason(code);
        ::close(descriptor);
        descriptor = -1;
        return;
    }
}

FileLock::~FileLock()
{
    if (descriptor >= 0)
        ::close(descriptor); // releases the lock
}

namespace {

// The rename itself reaches the disk only when the folder is flushed.
void FlushFolder(int folder)
{
    // The folder is reopened as "." so that the descriptor held by RenameEnd stays open for its
    // owner. A failed open or fsync is ignored, because the rename has already happened.
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// The folder and last name of path for a rename, walked as every output is.
struct RenameEnd {
    // This descriptor is relative to where both rename calls name the entry, so the folder the
    // walk checked is the one the rename acts in.
    Descriptor folder;
    std::string name;
    std::string failure;
};

// The source's failure first, as a rename names it first.
std::string FirstFailure(const RenameEnd& source, const RenameEnd& target)
{
    return source.failure.empty() ? target.failure : source.failure;
}

RenameEnd WalkToFolder(const std::string& path)
{
    RenameEnd end;
    // "a/" yields an empty last part, and "." or ".." name no entry that can be renamed or
    // removed, so each of these gets EINVAL.
    end.name = LastPartOf(path);
    end.folder = OpenFolder(FolderOf(path), MissingFolders::Refuse, end.failure);
    if (end.failure.empty() && (end.name.empty() || end.name == "." || end.name == ".."))
        end.failure = SystemReason(EINVAL);
    return end;
}

// Removes name in folder with all it holds, following no link; depth bounds nested folders.
bool RemoveTreeAt(int folder, const std::string& name, int depth)
{
    struct stat status {};
    // An entry that is already gone counts as removed, so a tree that another remover emptied
    // first still succeeds.
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(folder, name.c_str(), 0) == 0;
    // A zero depth refuses to go deeper, which bounds the recursion and the descriptors it holds
    // open, at most MaxRemovedDepth folders at once.
    if (depth <= 0)
        return false;
    const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* entries = inner >= 0 ? ::fdopendir(inner) : nullptr;
    if (entries == nullptr) {
        if (inner >= 0)
            ::close(inner);
        return false;
    }
    bool removed = true;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string found = entry->d_name;
        // The recursive call comes first in the && on the next line, so every entry is still tried
        // after one of them fails. One failure only keeps the folder itself from being removed.
        if (found != "." && found != "..")
            removed = RemoveTreeAt(::dirfd(entries), found, depth - 1) && removed;
    }
    ::closedir(entries);
    // unlinkat with AT_REMOVEDIR needs the folder to be empty, so it runs only once every entry
    // has gone.
    return removed && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

constexpr int MaxRemovedDepth = 32;

} // namespace

std::string RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    const RenameEnd source = WalkToFolder(from);
    const RenameEnd target = WalkToFolder(to);
    if (const std::string failure = FirstFailure(source, target); !failure.empty())
        return failure;
    const int sourceFolder = source.folder.Get();
    const int targetFolder = target.folder.Get();
#ifdef RENAME_NOREPLACE
    // RENAME_NOREPLACE makes the check for an existing target and the rename one step, so no other
    // process can create to in between.
    if (::renameat2(sourceFolder, source.name.c_str(), targetFolder, target.name.c_str(), RENAME_NOREPLACE) == 0) {
        FlushFolder(targetFolder);
        return "";
    }
    // EINVAL from a file system that does not know the flag, or ENOSYS from a kernel without
    // renameat2, leads to the fallbacks below. Any other error, EEXIST among them, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return SystemReason(errno);
#endif
    // Where the file system cannot rename without replacing: a hard link fails when to exists.
    if (::linkat(sourceFolder, source.name.c_str(), targetFolder, target.name.c_str(), 0) == 0) {
        // linkat has already failed with EEXIST if to existed. After a successful link, the file
        // has both names until the source name is removed.
        if (::unlinkat(sourceFolder, source.name.c_str(), 0) != 0)
            return SystemReason(errno);
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
        // Nor hard links (vfat, some FUSE): the callers hold the store's lock, so nothing of this
        // program makes to between the look and the rename.
        struct stat existing {};
        // Any entry found at to, even a dangling link because of AT_SYMLINK_NOFOLLOW, counts as
        // existing.
        if (::fstatat(targetFolder, target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
            return SystemReason(EEXIST);
        if (::renameat(sourceFolder, source.name.c_str(), targetFolder, target.name.c_str()) != 0)
            return SystemReason(errno);
    } else {
        return SystemReason(errno);
    }
    FlushFolder(targetFolder);
    return "";
}

std::string RenamePath(const std::string& from, const std::string& to)
{
    const RenameEnd source = WalkToFolder(from);
    const RenameEnd target = WalkToFolder(to);
    if (const std::string failure = FirstFailure(source, target); !failure.empty())
        return failure;
    // Unlike RenameWithoutReplacing, this renameat replaces an existing file or empty folder at
    // to, and the folder is not flushed afterwards.
    if (::renameat(source.folder.Get(), source.name.c_str(), target.folder.Get(), target.name.c_str()) != 0)
        return SystemReason(errno);
    return "";
}

void RemoveLeftovers(const std::string& folder, const std::string& prefix, int groups, LeftoverKind kind)
{
    std::string failure;
    const Descriptor found = ReadableFolder(OpenFolder(folder, MissingFolders::Refuse, failure));
    // fdopendir takes over the descriptor it gets and closedir closes it. A second descriptor of
    // "." is therefore opened, so found stays usable for fstatat and RemoveTreeAt.
    const int listing = found.Valid() ? ::openat(found.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        const long writer = LeftoverWriter(name, prefix, groups);
        // A name that only looks like a leftover gives 0 and is skipped. The writer's process is
        // checked before the entry is looked at, so a leftover still being written stays.
        if (writer == 0 || !WriterIsGone(writer))
            continue;
        struct stat status {};
        if (::fstatat(found.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool kindFits = kind == LeftoverKind::Folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
        // Another user's entry in a shared folder is never this program's to remove.
        if (kindFits && status.st_uid == ::geteuid())
            RemoveTreeAt(found.Get(), name, MaxRemovedDepth);
    }
    ::closedir(entries);
}

std::string MakeFolders(const std::string& folder)
{
    std::string failure;
    // OpenFolder creates each missing part as it walks, and only its failure text is kept. The
    // descriptor it returns is closed at once.
    OpenFolder(folder, MissingFolders::Make, failure);
    return failure;
}

std::string MakeFolder(const std::string& folder, ExistingFolder existing)
{
    const WalkedPath walked = WalkPath(folder);
    if (!walked.failure.empty())
        return walked.failure;
    if (walked.exists) {
        if (!S_ISDIR(walked.status.st_mode))
            return SystemReason(ENOTDIR);
        return existing == ExistingFolder::Accept ? "" : SystemReason(EEXIST);
    }
    // Creating through a link to a missing folder would make the folder wherever the link points,
    // so it is refused.
    if (walked.throughLink)
        return "it is a symbolic link to a missing folder";
    // Mode 0777 is reduced by the process umask, as for any folder that is created.
    if (::mkdirat(walked.folder.Get(), walked.name.c_str(), 0777) != 0)
        return SystemReason(errno);
    return "";
}

PathKind KindOf(const std::string& path, std::string& failure)
{
    const WalkedPath walked = WalkPath(path);
    failure = walked.failure;
    // A failed walk also reports Missing, so callers must look at failure before trusting the
    // kind.
    if (!failure.empty() || !walked.exists)
        return PathKind::Missing;
    return S_ISDIR(walked.status.st_mode) ? PathKind::Folder : PathKind::Other;
}

std::string RemoveFolder(const std::string& folder)
{
    const RenameEnd end = WalkToFolder(folder);
    if (!end.failure.empty())
        return end.failure;
    // errno is the one left by the last failing call inside RemoveTreeAt. A folder that is already
    // missing returns "".
    return RemoveTreeAt(end.folder.Get(), end.name, MaxRemovedDepth) ? "" : SystemReason(errno);
}

#endif

FileRead ReadFileWhole(const std::string& path, std::size_t maxBytes)
{
    FileRead read;
    std::error_code code;
    const fs::path file = PathOf(path);
    // A missing file gives exists false with an empty error. An error from exists, such as a
    // denied permission, is reported while exists stays false.
    if (!fs::exists(file, code)) {
        if (code)
            read.error = SystemReason(code);
        return read;
    }
    read.exists = true;
    const std::uintmax_t size = fs::file_size(file, code);
    if (code) {
        read.error = SystemReason(code);
        return read;
    }
    // The cap is checked before any byte is read or allocated. With a maxBytes of 0, every
    // non-empty file is too large.
    if (size > maxBytes) {
        read.tooLarge = true;
        return read;
    }
    std::ifstream stream(file, std::ios::binary);
    read.bytes.resize(std::size_t(size));
    // errno is cleared so that a stream failing at end of file, which sets no errno, can be told
    // apart from a failing read.
    errno = 0;
    if (!stream || !stream.read(read.bytes.data(), std::streamsize(size))) {
        // A file that got shorter while read sets no error number.
        read.error = errno != 0 ? SystemReason(errno) : "the file ended before its size";
        read.bytes.clear();
    }
    return read;
}

long LeftoverWriter(const std::string& name, const std::string& prefix, int groups)
{
    // compare on the first prefix.size() characters tells whether name starts with prefix. A name
    // shorter than prefix compares unequal and gives 0.
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t i = prefix.size();
    long writer = 0;
    const std::size_t idStart = i;
    // At most 9 digits are taken, so writer stays under 10^9 and fits even a 32-bit long. A tenth
    // digit is then left for the group check, which rejects the name.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && i - idStart < 9; ++i)
        writer = writer * 10 + (name[i] - '0');
    if (i == idStart)
        return 0;
    // Each group is a "-" followed by at least one hex digit. With prefix ".curve.tmp" and 2
    // groups, ".curve.tmp4321-7-a3f" gives 4321, while ".curve.tmp4321-7" gives 0 because the
    // second group is missing.
    for (int group = 0; group < groups; ++group) {
        if (i >= name.size() || name[i] != '-')
            return 0;
        const std::size_t start = ++i;
        while (i < name.size() && std::isxdigit(static_cast<unsigned char>(name[i])))
            ++i;
        if (i == start)
            return 0;
    }
    // Anything left after the last group, such as ".curve.tmp4321-7-a3f.bak", makes the name not a
    // leftover.
    return i == name.size() ? writer : 0;
}

bool WriterIsGone(long processId)
{
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    // OpenProcess fails with ERROR_INVALID_PARAMETER when no process has that id. Any other
    // failure, such as denied access, means the process exists.
    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    CloseHandle(process);
    return false;
#else
    // Signal 0 only checks whether the process exists. EPERM means a process of another user,
    // which is not gone. Only ESRCH counts, and ids of 0 or below never do.
    return processId > 0 && kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
#endif
}

#ifdef _WIN32

void RemoveLeftovers(const std::string& folder, const std::string& prefix, int groups, LeftoverKind kind)
{
    std::error_code code;
    // On an error the iterator is the end iterator, so an unreadable or missing folder removes
    // nothing.
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(folder), code)) {
        const long writer = LeftoverWriter(entry.path().filename().u8string(), prefix, groups);
        if (writer == 0 || !WriterIsGone(writer))
            continue;
        const fs::file_status status = entry.symlink_status(code);
        // symlink_status does not follow links, so a link is never taken for the folder or file it
        // points to.
        const bool kindFits = kind == LeftoverKind::Folder ? fs::is_directory(status) : fs::is_regular_file(status);
        if (kindFits)
            fs::remove_all(entry.path(), code);
    }
}

std::string MakeFolders(const std::string& folder)
{
    std::error_code code;
    fs::create_directories(PathOf(folder), code);
    return code ? SystemReason(code) : "";
}

std::string MakeFolder(const std::string& folder, ExistingFolder existing)
{
    std::error_code code;
    // create_directory returns false with no error when something already exists at that path.
    // What exists is checked next.
    if (fs::create_directory(PathOf(folder), code))
        return "";
    if (code)
        return SystemReason(code);
    if (!fs::is_directory(PathOf(folder), code))
        return SystemReason(std::make_error_code(std::errc::not_a_directory));
    return existing == ExistingFolder::Accept ? "" : SystemReason(std::make_error_code(std::errc::file_exists));
}

PathKind KindOf(const std::string& path, std::string& failure)
{
    std::error_code code;
    const fs::file_status status = fs::status(PathOf(path), code);
    // A missing path is not a failure here. status follows links, so a dangling link reports
    // Missing.
    failure = code && code != std::errc::no_such_file_or_directory ? SystemReason(code) : "";
    if (!fs::exists(status))
        return PathKind::Missing;
    return fs::is_directory(status) ? PathKind::Folder : PathKind::Other;
}

std::string RenamePath(const std::string& from, const std::string& to)
{
    std::error_code code;
    fs::rename(PathOf(from), PathOf(to), code);
    return code ? SystemReason(code) : "";
}

std::string RemoveFolder(const std::string& folder)
{
    std::error_code code;
    fs::remove_all(PathOf(folder), code);
    return code ? SystemReason(code) : "";
}

#endif

namespace {

std::size_t LastSeparator(const std::string& path)
{
#ifdef _WIN32
    return path.find_last_of("/\\");
#else
    return path.rfind('/');
#endif
}

} // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = LastSeparator(path);
    // A bare name such as "curve" lies in the current folder.
    if (slash == std::string::npos)
        return ".";
    // The root keeps its separator, so "/a" gives "/" and "a/b" gives "a".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string LastPartOf(const std::string& path)
{
    const std::size_t slash = LastSeparator(path);
    // A path ending in a separator gives an empty last part, and a bare name is its own last part.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
