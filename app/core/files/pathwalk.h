// Paths walked one name at a time, for everything the program writes or makes: each symbolic link
// met, in any part of the path, is followed only under the rule the kernel applies with
// fs.protected_symlinks (in a sticky folder anyone may write to, only a link of this user or of the
// folder's owner), whether the system applies it or not, and what the walk found is held open, so
// that no name can point elsewhere between a look and its use. Free of Qt; POSIX systems only.
#pragma once

#ifndef _WIN32

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// An open file descriptor, closed with its holder.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();

private:
    int fd_ = -1;
};

enum class MissingFolders { Refuse, Make };

struct WalkedPath {
    std::string failure; // "" when the walk reached the last name
    int error = 0;       // the errno of the failure, 0 for a refused link
    Descriptor folder;   // the folder holding the last name, opened for look-up
    std::string name;    // the last name in folder ("." when the path names a folder itself)
    bool exists = false;
    struct stat status {};    // what the name holds, when it exists
    Descriptor found;         // the same, opened for look-up where the system can (else not valid)
    bool throughLink = false; // the path's last name was a link, followed
    bool wantsFolder = false; // the path ends in "/"
};

// Walks path from the working folder (or from start). Missing folders before the last name are an
// error, or made with MissingFolders::Make (with the last name too when wantsFolder).
WalkedPath WalkPath(const std::string& path, MissingFolders missing = MissingFolders::Refuse, int start = -1);

// The folder path names, opened for look-up; with MissingFolders::Make it and its missing parents
// are made. Not valid on failure, whose reason goes to failure.
Descriptor OpenFolder(const std::string& path, MissingFolders missing, std::string& failure);

// Whether a file of owner in folder is another user's in a sticky folder anyone may write to: a
// link of that kind is not followed, a FIFO or device not written.
bool IsForeignInSharedFolder(int folder, uid_t owner);

// A folder opened for reading its entries and syncing, where this user may read it; else the
// look-up descriptor itself.
Descriptor ReadableFolder(Descriptor lookUp);

// Opens what the walk found with flags (without following anything), the very file found: 0 when
// opened, else the errno, or FoundReplaced when the name held another file by then.
constexpr int FoundReplaced = -1;
int OpenFound(const WalkedPath& walked, int flags, Descriptor& opened);

#endif
