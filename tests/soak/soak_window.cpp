// Soak test of the main window, started by scripts/soak and not by ctest: the animation of P
// driven tick after tick, as fast as it goes, with the fastest step, while curves, zoom and check
// boxes change at random between ticks (fixed seed). Fails when resident memory grew by more than
// 1 MiB from the end of the first minute of ticks to the end; built with AddressSanitizer, it
// leaves memory to LeakSanitizer instead. Resident memory and the heap in use are shown for each
// minute, so that growth of live objects (a cache filling up) can be told from allocator pages.
#include "window/picturemodel.h"
#include "window/usortier.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <random>
#include <unistd.h>

// AddressSanitizer keeps freed memory in its quarantine, so resident memory tells nothing in such a
// build: it is shown but not judged, and LeakSanitizer checks for leaks at the exit.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ADDRESS_SANITIZER
#endif

namespace {

#ifdef SOAK_UNDER_ADDRESS_SANITIZER
constexpr bool MemoryJudged = false;
#else
constexpr bool MemoryJudged = true;
#endif

// Ticks in one minute of animation at the 50 ms interval of Timer3.
constexpr long TicksPerMinute = 60 * 1000 / 50;
constexpr int DefaultMinutes = 10;
constexpr double FastestStep = 0.2;
constexpr long AllowedGrowth = 1L << 20;
constexpr std::mt19937::result_type Seed = 7;
// Each kind of action happens on one tick in this many, on average.
constexpr int ActionOdds = 20;

enum Action { PickCurve, ZoomIn, ZoomOut, ToggleGrid, ToggleTurn };

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Bytes the program holds from the allocator: what its objects take, apart from pages the allocator
// keeps for later.
long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

void ActAtRandom(Tfsortier& window, std::mt19937& random)
{
    auto* LB7 = window.findChild<QListWidget*>("LB7");
    switch (std::uniform_int_distribution<int>(0, ActionOdds - 1)(random)) {
    case PickCurve:
        LB7->setCurrentRow(std::uniform_int_distribution<int>(0, LB7->count() - 1)(random));
        window.LB7Click();
        break;
    case ZoomIn:
        window.findChild<QToolButton*>("SpeedButton1")->click();
        break;
    case ZoomOut:
        window.findChild<QToolButton*>("SpeedButton2")->click();
        break;
    case ToggleGrid:
        window.findChild<QCheckBox*>("CB6")->click();
        break;
    case ToggleTurn:
        window.findChild<QCheckBox*>("CB7")->click();
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int minutes = argc > 1 ? std::atoi(argv[1]) : DefaultMinutes;
    if (minutes < 2) {
        std::fputs("usage: soak_window [MINUTES of ticks, at least 2]\n", stderr);
        return 2;
    }
    const long ticks = minutes * TicksPerMinute;
    long afterFirstMinute = 0;
    long atEnd = 0;
    QElapsedTimer clock;
    {
        Tfsortier window;
        window.show();
        QApplication::processEvents();
        window.findChild<StepWidthSpinBox*>("Rx10")->setValue(FastestStep);
        std::mt19937 random(Seed);
        clock.start();
        for (long tick = 1; tick <= ticks; ++tick) {
            window.Timer3Timer();
            ActAtRandom(window, random);
            QApplication::processEvents();
            if (tick == TicksPerMinute)
                afterFirstMinute = ResidentBytes();
            if (tick % TicksPerMinute == 0)
                std::printf("minute %ld: resident %ld KiB, heap in use %ld KiB\n", tick / TicksPerMinute,
                            ResidentBytes() / 1024, HeapInUse() / 1024);
        }
        atEnd = ResidentBytes();
    }
    const long growth = atEnd - afterFirstMinute;
    std::printf("ticks: %ld (%d minutes at 50 ms) in %.1f s\n", ticks, minutes, clock.elapsed() / 1000.0);
    std::printf("resident memory after the first minute: %ld KiB, at the end: %ld KiB, growth: %ld KiB\n",
                afterFirstMinute / 1024, atEnd / 1024, growth / 1024);
    if (!MemoryJudged) {
        std::puts("resident memory not judged under AddressSanitizer; leaks are reported at the exit");
        return 0;
    }
    if (growth > AllowedGrowth) {
        std::printf("FAIL: resident memory grew by more than %ld KiB\n", AllowedGrowth / 1024);
        return 1;
    }
    std::puts("PASS");
    return 0;
}
