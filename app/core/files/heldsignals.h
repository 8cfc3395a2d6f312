// Holding the signals that end a process (SIGINT, SIGTERM, SIGHUP) while a file is overwritten in
// place, so that it is never left torn: a signal that comes meanwhile is delivered when the last
// holder ends, and ends the process then as it would have. Free of Qt; POSIX systems only.
#pragma once

#ifndef _WIN32

#include <csignal>

// For its lifetime the signals are blocked in this thread, and any of them whose action is still
// the default one (ending the process) is only noted, whichever thread of the process receives it;
// a handler of the program's own is left to run. Holders may nest and be held by several threads.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previousMask_;
};

#endif
