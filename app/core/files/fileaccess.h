// The operating-system services the curve store needs beside its output files: an exclusive
// lock shared between processes, a file read whole up to a size cap and a rename that never
// replaces. Paths are UTF-8; every failure comes back as the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Asked now and then while another process holds a lock, with how long it has been waited for;
// false gives up.
using LockWait = std::function<bool(std::int64_t waitedMs)>;

// Holds an exclusive lock on lockPath (created when missing, never removed) for its lifetime;
// waits while another process holds it, without end unless wait gives up. Error() is "" when the
// lock is held; Busy() says that another process held it until wait gave up.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath, const LockWait& wait = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& Error() const { return error; }
    bool Busy() const { return busy; }

private:
    std::string error;
    bool busy = false;
#ifdef _WIN32
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif
};

struct FileRead {
    bool exists = false;
    bool tooLarge = false; // more than the cap: bytes holds nothing
    std::string bytes;
    std::string error; // "" unless reading failed
};

FileRead ReadFileWhole(const std::string& path, std::size_t maxBytes);

// Renames from to to, failing rather than replacing an existing to. "" when done, else the reason.
std::string RenameWithoutReplacing(const std::string& from, const std::string& to);

// What a writer killed at work left beside its target is named prefix, the writer's process id
// and `groups` groups of hex digits, each after a "-". The process id of such a name, or 0 for any
// other name (a user's own file that merely starts alike).
long LeftoverWriter(const std::string& name, const std::string& prefix, int groups);

// Whether the process is gone, so that what it left can go too.
bool WriterIsGone(long processId);

// Removes from folder the leftovers of prefix (see LeftoverWriter) whose writers are gone and that
// belong to this user (on POSIX systems) and are of the kind asked (a folder goes with its content). What cannot be
// removed stays.
enum class LeftoverKind { File, Folder };
void RemoveLeftovers(const std::string& folder, const std::string& prefix, int groups, LeftoverKind kind);

// On POSIX systems every function below that makes, renames or removes by path walks the path as
// an output file's is walked (files/pathwalk.h): no link of another user in a shared folder is
// followed in any part of it.

// Creates the folder and its parents. "" when done, else the reason.
std::string MakeFolders(const std::string& folder);

// Creates the folder (its parent must exist). "" when made, or when it exists and that is accepted;
// else the reason ("File exists" for an existing folder that is not accepted).
enum class ExistingFolder { Accept, Refuse };
std::string MakeFolder(const std::string& folder, ExistingFolder existing);

// What path names, links followed as for writing; failure is "" unless it cannot be looked at.
enum class PathKind { Missing, Folder, Other };
PathKind KindOf(const std::string& path, std::string& failure);

// Renames from to to, replacing a file or an empty folder to. "" when done, else the reason.
std::string RenamePath(const std::string& from, const std::string& to);

// Removes the folder with everything in it, following no link inside. "" when done, else the reason.
std::string RemoveFolder(const std::string& folder);

// The folder of a path ("." for a bare name, "/" for a name in the root) and its last part; on
// Windows "\" separates too.
std::string FolderOf(const std::string& path);
std::string LastPartOf(const std::string& path);
