// The operating-system services the curve store needs and the standard library lacks: an
// exclusive lock shared between processes, a file replaced whole or not at all, and a file read
// whole up to a size cap. Paths are UTF-8; every failure comes back as the system's reason.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Holds an exclusive lock on lockPath (created when missing, never removed) for its lifetime;
// waits while another process holds it. Error() is "" when the lock is held.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& Error() const { return error; }

private:
    std::string error;
#ifdef _WIN32
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif
};

// Writes bytes to a temporary file in path's folder, flushes it to the disk and renames it over
// path, so that a crash leaves the old file or the new one. Keeps an existing file's mode.
// Returns "" when done, else the reason; path is unchanged then.
std::string ReplaceFile(const std::string& path, std::string_view bytes);

struct FileRead {
    bool exists = false;
    bool tooLarge = false; // more than the cap: bytes holds nothing
    std::string bytes;
    std::string error;     // "" unless reading failed
};

FileRead ReadFileWhole(const std::string& path, std::size_t maxBytes);

// Renames from to to, failing rather than replacing an existing to. "" when done, else the reason.
std::string RenameWithoutReplacing(const std::string& from, const std::string& to);

// Creates the folder and its parents. "" when done, else the reason.
std::string MakeFolders(const std::string& folder);
