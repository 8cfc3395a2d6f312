// rosettarium-cli: headless evaluation and rendering for scripts, tests and benchmarks.
#include "commands.h"
#include "standard_output.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* Usage =
    "usage: rosettarium-cli eval [--x X] [--p P] [--q Q] [--r R] [FORMULA]\n"
    "       rosettarium-cli render [--formula TEXT] [--curve NAME] [--from TEXT] [--to TEXT] [--p TEXT]\n"
    "                              [--zoom N] [--no-grid] [--rotate] [--size WxH] [--format png|svg]\n"
    "                              --out FILE|-\n"
    "       rosettarium-cli curves\n";

struct Command {
    std::string_view name;
    int (*run)(const Arguments&);
};

constexpr Command Commands[] = {
    {"eval", RunEvalCommand},
    {"render", RunRenderCommand},
    {"curves", RunCurvesCommand},
};

} // namespace

void PrintUsage()
{
    std::fputs(Usage, stderr);
}

int main(int argc, char** argv)
{
    GuardStandardStreams();
    if (argc >= 2) {
        for (const Command& command : Commands) {
            if (command.name == argv[1])
                return FinishStandardOutput(command.run(Arguments(argv + 2, argv + argc)));
        }
    }
    PrintUsage();
    return 2;
}
