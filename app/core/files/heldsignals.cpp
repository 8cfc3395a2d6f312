// The signals that end a process, held: blocked in the holding thread and, where their action is
// the default, noted by a handler of this file until the last holder ends, then raised again.
#ifndef _WIN32

#include "files/heldsignals.h"

#include <cerrno>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int Held[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int HeldCount = sizeof Held / sizeof Held[0];

std::mutex guard;
int holders = 0;                      // under guard
struct sigaction previous[HeldCount]; // under guard, while held
bool replaced[HeldCount] = {};        // under guard
volatile std::sig_atomic_t arrived[HeldCount] = {};

extern "C" void NoteArrival(int signal)
{
    for (int i = 0; i < HeldCount; ++i) {
        if (Held[i] == signal)
            arrived[i] = 1;
    }
}

sigset_t HeldSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : Held)
        sigaddset(&set, signal);
    return set;
}

} // namespace

HeldSignals::HeldSignals()
{
    const sigset_t set = HeldSet();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
    const std::lock_guard<std::mutex> lock(guard);
    if (holders++ > 0)
        return;
    for (int i = 0; i < HeldCount; ++i) {
        arrived[i] = 0;
        replaced[i] = false;
        if (sigaction(Held[i], nullptr, &previous[i]) != 0 || (previous[i].sa_flags & SA_SIGINFO) ||
            previous[i].sa_handler != SIG_DFL)
            continue;
        struct sigaction noting {};
        noting.sa_handler = NoteArrival;
        noting.sa_mask = set;
        noting.sa_flags = SA_RESTART;
        replaced[i] = sigaction(Held[i], &noting, nullptr) == 0;
    }
}

HeldSignals::~HeldSignals()
{
    const int savedErrno = errno;
    // What came for this thread meanwhile is delivered now: noted, or to the program's own handler.
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    const std::lock_guard<std::mutex> lock(guard);
    if (--holders == 0) {
        for (int i = 0; i < HeldCount; ++i) {
            if (!replaced[i])
                continue;
            sigaction(Held[i], &previous[i], nullptr);
            replaced[i] = false;
            if (arrived[i])
                kill(getpid(), Held[i]); // ends the process as it was asked to
        }
    }
    errno = savedErrno;
}

#endif
