// Progress on standard error for the commands that run the plotting run.
#include "cli/progress.h"

#include <csignal>
#include <cstdio>
#include <utility>

#ifdef _WIN32
#include <io.h>
// The Windows names for the POSIX isatty and fileno.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// No progress line appears before a run has taken this long.
constexpr std::chrono::milliseconds ProgressDelay{500};
// The number of columns the destructor overwrites with spaces to clear the line.
constexpr int ProgressLineWidth = 79;

// A volatile sig_atomic_t is the type a signal handler may portably set.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int)
{
    interrupted = 1;
}

} // namespace

bool InterruptAsked()
{
    return interrupted != 0;
}

// Installs the handler and keeps the one before it; the destructor puts that back, or the default
// when installing failed and SIG_ERR was kept.
InterruptibleDrawing::InterruptibleDrawing() : previous_(std::signal(SIGINT, OnInterrupt)) {}

InterruptibleDrawing::~InterruptibleDrawing()
{
    std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_);
}

bool StandardErrorIsTerminal()
{
    return isatty(fileno(stderr)) != 0;
}

std::string ProgressLine(const std::string& command, std::int64_t done, std::int64_t total)
{
    // Integer division: 250 of 1000 gives 25, and a total of 0 gives 0.
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    char text[160];
    std::snprintf(text, sizeof text, "\rrosettarium-cli %s: %lld of %lld samples (%d %%)", command.c_str(),
                  static_cast<long long>(done), static_cast<long long>(total), percent);
    return text;
}

SampleProgress::SampleProgress(std::string command) : SampleProgress(std::move(command), StandardErrorIsTerminal()) {}

SampleProgress::SampleProgress(std::string command, bool terminal)
    : command_(std::move(command)), terminal_(terminal), start_(std::chrono::steady_clock::now())
{
}

// A carriage return, spaces and another carriage return leave the cursor at the start of an empty
// line.
SampleProgress::~SampleProgress()
{
    if (shown_)
        std::fprintf(stderr, "\r%*s\r", ProgressLineWidth, "");
}

// After Ctrl+C it returns false before drawing anything, which tells the run to stop; a terminal's
// line is redrawn only after the delay and when the percentage changes.
bool SampleProgress::Update(std::int64_t done, std::int64_t total)
{
    if (interrupted)
        return false;
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    if (terminal_ && percent != percent_ && std::chrono::steady_clock::now() - start_ > ProgressDelay) {
        shown_ = true;
        percent_ = percent;
        std::fputs(ProgressLine(command_, done, total).c_str(), stderr);
        std::fflush(stderr);
    }
    return true;
}

std::function<bool(std::int64_t, std::int64_t)> SampleProgress::Callback()
{
    return [this](std::int64_t done, std::int64_t total) { return Update(done, total); };
}

// Each part is offset by the parts before it: part 1 of 3 with 500 of 1000 done reports 1500 of
// 3000, 50 %.
std::function<bool(std::int64_t, std::int64_t)> SampleProgress::Callback(std::size_t part, std::size_t parts)
{
    return [this, part, parts](std::int64_t done, std::int64_t total) {
        const auto before = static_cast<std::int64_t>(part) * total;
        return Update(before + done, static_cast<std::int64_t>(parts) * total);
    };
}
