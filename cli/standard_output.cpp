// Standard output of the commands, checked up to its close.
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr const char* NullDevice = "/dev/null";

bool reported = false;

bool Report(int error)
{
    if (!reported)
        std::fprintf(stderr, "rosettarium-cli: cannot write standard output: %s\n",
                     std::generic_category().message(error != 0 ? error : EIO).c_str());
    reported = true;
    return false;
}

// Whether error is one a write can fail with (and no look-up since, such as isatty's ENOTTY).
bool WriteError(int error)
{
    for (const int known : {ENOSPC, EFBIG, EPIPE, EBADF, EIO, EAGAIN, ENXIO, EINVAL, EPERM, EACCES}) {
        if (error == known)
            return true;
    }
#ifdef EDQUOT
    if (error == EDQUOT)
        return true;
#endif
    return false;
}

} // namespace

void GuardStandardStreams()
{
#ifndef _WIN32
    // Opened for the other direction, so that every use fails as on the closed descriptor.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            open(NullDevice, fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
#endif
}

bool FlushStandardOutput()
{
    // The C library empties the buffer of a failed write: a later flush succeeds with nothing to
    // write, and only errno, unless something since overwrote it, still has the failed write's reason.
    const int earlier = WriteError(errno) ? errno : 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    if (std::fflush(stdout) != 0)
        return Report(errno != 0 ? errno : earlier);
    if (failedBefore || std::ferror(stdout))
        return Report(earlier);
    return !reported;
}

int FinishStandardOutput(int status)
{
    const bool flushed = FlushStandardOutput();
    errno = 0;
    if (std::fclose(stdout) != 0 && flushed)
        Report(errno);
    return reported ? 1 : status;
}
