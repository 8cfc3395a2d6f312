// The walk of a path one name at a time, with the shared-folder rule applied to every link met.
#ifndef _WIN32

#include "files/pathwalk.h"

#include "files/systemreason.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace {

// As the kernel's own limit on links in one walk.
constexpr int MaxLinks = 40;
// A name made by this walk and taken away or swapped before it was opened is looked at again this
// often before the walk gives up.
constexpr int MaxMakeAttempts = 10;
constexpr mode_t NewFolderPermissions = 0777; // less the umask, as any program makes folders

#ifdef O_PATH
constexpr int LookUpFlags = O_PATH | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int LookUpFlags = O_SEARCH | O_CLOEXEC;
#else
constexpr int LookUpFlags = O_RDONLY | O_CLOEXEC;
#endif

// What one name in a folder holds, not followed: its status, a look-up descriptor (for a link only
// where the system can open links) and, for a link, its text. 0 or the errno.
int LookUp(int folder, const std::string& name, struct stat& status, Descriptor& found, std::string& linkText)
{
#ifdef O_PATH
    found = Descriptor(openat(folder, name.c_str(), LookUpFlags | O_NOFOLLOW));
    if (!found.Valid())
        return errno;
    if (fstat(found.Get(), &status) != 0)
        return errno;
    if (!S_ISLNK(status.st_mode))
        return 0;
    // The text of the very link whose owner was looked at.
    char text[PATH_MAX];
    const ssize_t size = readlinkat(found.Get(), "", text, sizeof text);
    if (size < 0)
        return errno;
    linkText.assign(text, static_cast<std::size_t>(size));
    return 0;
#else
    // Without descriptors of links: a link is read between two looks at it, which must agree.
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISDIR(status.st_mode)) {
        found = Descriptor(openat(folder, name.c_str(), LookUpFlags | O_DIRECTORY | O_NOFOLLOW));
        struct stat opened {};
        if (!found.Valid() || fstat(found.Get(), &opened) != 0)
            return errno;
        return opened.st_dev == status.st_dev && opened.st_ino == status.st_ino ? 0 : EAGAIN;
    }
    if (!S_ISLNK(status.st_mode))
        return 0;
    char text[PATH_MAX];
    const ssize_t size = readlinkat(folder, name.c_str(), text, sizeof text);
    if (size < 0)
        return errno;
    struct stat again {};
    if (fstatat(folder, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_ino != status.st_ino ||
        again.st_uid != status.st_uid)
        return EAGAIN;
    linkText.assign(text, static_cast<std::size_t>(size));
    return 0;
#endif
}

// Whether folder is in /proc, whose links (/proc/self/fd/1, /dev/stdout's target) lead to the open
// files of a process rather than to names: only the kernel can follow them.
bool IsProcessFolder(int folder)
{
#ifdef __linux__
    struct statfs system {};
    return fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
#else
    (void)folder;
    return false;
#endif
}

// The path of an open file, where it has one a walk can find again ("" for a pipe, a socket or a
// file without a name).
std::string PathOfOpenFile(int fd)
{
    char path[PATH_MAX];
    const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    if (size <= 0 || path[0] != '/')
        return "";
    const std::string found(path, static_cast<std::size_t>(size));
    const std::string deleted = " (deleted)";
    if (found.size() >= deleted.size() && found.compare(found.size() - deleted.size(), deleted.size(), deleted) == 0)
        return "";
    return found;
}

Descriptor OpenStart(int start, bool absolute)
{
    if (absolute)
        return Descriptor(open("/", LookUpFlags | O_DIRECTORY));
    if (start >= 0)
        return Descriptor(openat(start, ".", LookUpFlags | O_DIRECTORY));
    return Descriptor(open(".", LookUpFlags | O_DIRECTORY));
}

std::string Joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void Refuse(WalkedPath& walked, int error)
{
    walked.error = error;
    walked.failure = SystemReason(error);
}

// The walk reached the last name, which exists: status and found describe it.
void Arrive(WalkedPath& walked, Descriptor folder, const std::string& name, const struct stat& status, Descriptor found,
            bool wantsFolder)
{
    walked.folder = std::move(folder);
    walked.name = name;
    walked.exists = true;
    walked.status = status;
    walked.found = std::move(found);
    walked.wantsFolder = wantsFolder;
}

} // namespace

Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int Descriptor::Release()
{
    return std::exchange(fd_, -1);
}

bool IsForeignInSharedFolder(int folder, uid_t owner)
{
    struct stat status {};
    if (fstat(folder, &status) != 0)
        return false;
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return shared && owner != geteuid() && owner != status.st_uid;
}

WalkedPath WalkPath(const std::string& path, MissingFolders missing, int start)
{
    WalkedPath walked;
    if (path.empty()) {
        Refuse(walked, ENOENT);
        return walked;
    }
    Descriptor current = OpenStart(start, path.front() == '/');
    if (!current.Valid()) {
        Refuse(walked, errno);
        return walked;
    }
    // The path still to walk: links met put their text in front of it. reached names the current
    // folder for messages, as the path and the links' texts led there.
    std::string rest = path;
    std::string reached = path.front() == '/' ? "/" : "";
    int links = 0;
    int makeAttempts = 0;
    for (;;) {
        const std::size_t begin = rest.find_first_not_of('/');
        if (begin == std::string::npos) {
            // Nothing after the last folder: the path names that folder itself.
            walked.name = ".";
            walked.exists = fstat(current.Get(), &walked.status) == 0;
            walked.found = Descriptor(dup(current.Get()));
            walked.folder = std::move(current);
            walked.wantsFolder = true;
            return walked;
        }
        const std::size_t end = rest.find('/', begin);
        const std::string name = rest.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const std::string after = end == std::string::npos ? std::string() : rest.substr(end);
        const bool last = after.find_first_not_of('/') == std::string::npos;
        const bool wantsFolder = !after.empty();
        if (name == "." || name == "..") {
            if (name == "..") {
                current = Descriptor(openat(current.Get(), "..", LookUpFlags | O_DIRECTORY));
                if (!current.Valid()) {
                    Refuse(walked, errno);
                    return walked;
                }
                reached = Joined(reached, "..");
            }
            rest = after;
            continue;
        }
        struct stat status {};
        Descriptor found;
        std::string linkText;
        const int error = LookUp(current.Get(), name, status, found, linkText);
        if (error == ENOENT && missing == MissingFolders::Make && (!last || wantsFolder) &&
            ++makeAttempts <= MaxMakeAttempts) {
            // Made, or made by another at the same time: looked at again either way.
            if (mkdirat(current.Get(), name.c_str(), NewFolderPermissions) != 0 && errno != EEXIST) {
                Refuse(walked, errno);
                return walked;
            }
            continue;
        }
        if (error == ENOENT && last) {
            walked.folder = std::move(current);
            walked.name = name;
            walked.wantsFolder = wantsFolder;
            return walked;
        }
        if (error != 0) {
            Refuse(walked, error == EAGAIN ? EBUSY : error);
            return walked;
        }
        if (S_ISLNK(status.st_mode) && IsProcessFolder(current.Get())) {
            // No other user can make a link in /proc; the kernel follows it to the open file.
            if (++links > MaxLinks) {
                Refuse(walked, ELOOP);
                return walked;
            }
            found = Descriptor(openat(current.Get(), name.c_str(), LookUpFlags));
            if (!found.Valid() || fstat(found.Get(), &status) != 0) {
                Refuse(walked, errno);
                return walked;
            }
            const std::string named =
                S_ISREG(status.st_mode) || S_ISDIR(status.st_mode) ? PathOfOpenFile(found.Get()) : "";
            if (!named.empty()) {
                // A file with a name is walked to by that name, so that it is replaced beside itself.
                walked.throughLink = walked.throughLink || last;
                current = OpenStart(-1, true);
                reached = "/";
                rest = named + after;
                continue;
            }
            if (!last || wantsFolder) {
                Refuse(walked, ENOTDIR);
                return walked;
            }
            // A pipe, socket or device of the process: written through the descriptor found.
            Arrive(walked, std::move(current), name, status, std::move(found), false);
            return walked;
        }
        if (S_ISLNK(status.st_mode)) {
            walked.throughLink = walked.throughLink || last;
            if (IsForeignInSharedFolder(current.Get(), status.st_uid)) {
                walked.failure = (last && !wantsFolder ? std::string("it") : Joined(reached, name)) +
                                 " is a symbolic link of another user in a shared folder, which is not followed";
                return walked;
            }
            if (++links > MaxLinks) {
                Refuse(walked, ELOOP);
                return walked;
            }
            if (linkText.empty()) {
                Refuse(walked, ENOENT);
                return walked;
            }
            if (linkText.front() == '/') {
                current = OpenStart(-1, true);
                if (!current.Valid()) {
                    Refuse(walked, errno);
                    return walked;
                }
                reached = "/";
            }
            rest = linkText + after;
            continue;
        }
        if (!last) {
            if (!S_ISDIR(status.st_mode)) {
                Refuse(walked, ENOTDIR);
                return walked;
            }
            current = std::move(found);
            reached = Joined(reached, name);
            rest = after;
            continue;
        }
        if (wantsFolder && !S_ISDIR(status.st_mode)) {
            Refuse(walked, ENOTDIR);
            return walked;
        }
        Arrive(walked, std::move(current), name, status, std::move(found), wantsFolder);
        return walked;
    }
}

Descriptor OpenFolder(const std::string& path, MissingFolders missing, std::string& failure)
{
    if (path.empty()) {
        failure = SystemReason(ENOENT);
        return {};
    }
    // The trailing "/" makes the last name a folder too.
    WalkedPath walked = WalkPath(path + "/", missing);
    failure = walked.failure;
    if (!failure.empty())
        return {};
    if (!walked.exists) {
        failure = SystemReason(ENOENT);
        return {};
    }
    if (!walked.found.Valid()) {
        walked.found = Descriptor(openat(walked.folder.Get(), walked.name.c_str(), LookUpFlags | O_DIRECTORY));
        if (!walked.found.Valid())
            failure = SystemReason(errno);
    }
    return std::move(walked.found);
}

Descriptor ReadableFolder(Descriptor lookUp)
{
    Descriptor readable(openat(lookUp.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return readable.Valid() ? std::move(readable) : std::move(lookUp);
}

int OpenFound(const WalkedPath& walked, int flags, Descriptor& opened)
{
#ifdef O_PATH
    // Through the look-up descriptor: the very file the walk found, whatever its name holds now.
    if (walked.found.Valid())
        opened = Descriptor(open(("/proc/self/fd/" + std::to_string(walked.found.Get())).c_str(), flags | O_CLOEXEC));
    if (!opened.Valid() && (errno == ENOENT || !walked.found.Valid()))
#endif
        opened = Descriptor(openat(walked.folder.Get(), walked.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.Valid())
        return errno;
    struct stat status {};
    if (fstat(opened.Get(), &status) != 0)
        return errno;
    if (status.st_dev != walked.status.st_dev || status.st_ino != walked.status.st_ino) {
        opened = Descriptor();
        return FoundReplaced;
    }
    return 0;
}

#endif
