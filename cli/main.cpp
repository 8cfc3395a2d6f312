// rosettarium-cli: headless evaluation and rendering for scripts, tests and benchmarks.
#include "cli/commands.h"
#include "cli/standard_output.h"

#include <csignal>
#include <cstdio>
#include <string_view>

namespace {

constexpr const char* Usage =
    "usage: rosettarium-cli eval [--x X] [--p P] [--q Q] [--r R] [FORMULA]\n"
    "       rosettarium-cli render [--formula TEXT] [--curve NAME] [--from TEXT] [--to TEXT] [--p TEXT]\n"
    "                              [--zoom N] [--no-grid] [--rotate] [--size WxH] [--step 1|0.5|0.2|0.1]\n"
    "                              [--negative skip|mirror] [--scale 1..4] [--format png|svg] --out FILE|-\n"
    "                              [more options --out FILE ...]   (--curve all --out FOLDER/: every library curve)\n"
    "       rosettarium-cli animate [--formula TEXT | --curve NAME] [--from TEXT] [--to TEXT]\n"
    "                               [--p-from P0] [--p-to P1] [--p-step S] [--mode bounce|restart|once]\n"
    "                               [--delay MS] [--zoom N] [--no-grid] [--rotate] [--size WxH]\n"
    "                               [--step 1|0.5|0.2|0.1] [--negative skip|mirror] [--format gif|webp]\n"
    "                               --out FILE|-\n"
    "       rosettarium-cli curves [--own]\n"
    "       rosettarium-cli curves add NAME --formula TEXT [--from TEXT] [--to TEXT] [--p TEXT] [--step S]\n"
    "       rosettarium-cli curves remove NAME | export FILE | import FILE | set-aside\n";

struct Command {
    std::string_view name;
    int (*run)(const Arguments&);
};

constexpr Command Commands[] = {
    {"eval", RunEvalCommand},
    {"render", RunRenderCommand},
    {"curves", RunCurvesCommand},
    {"animate", RunAnimateCommand},
};

} // namespace

void PrintUsage()
{
    std::fputs(Usage, stderr);
}

int BadOptions(const char* command, const std::string& reason)
{
    std::fprintf(stderr, "rosettarium-cli %s: %s\n", command, reason.c_str());
    PrintUsage();
    return 2;
}

std::string TargetName(const std::string& out)
{
    return out == "-" ? "standard output" : out;
}

int main(int argc, char** argv)
{
    GuardStandardStreams();
#ifndef _WIN32
    // A reader that leaves (render --out - | head) is a failed write like any other: reported, exit 1.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (argc >= 2) {
        for (const Command& command : Commands) {
            if (command.name == argv[1])
                return FinishStandardOutput(command.run(Arguments(argv + 2, argv + argc)));
        }
    }
    PrintUsage();
    return 2;
}
