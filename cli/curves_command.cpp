// rosettarium-cli curves: the names of the polar curves in the window list's order, UTF-8.
#include "commands.h"

#include "cp1252.h"
#include "curvelibrary.h"

#include <cstdio>

int RunCurvesCommand(const Arguments& args)
{
    if (!args.empty()) {
        PrintUsage();
        return 2;
    }
    for (const std::string& name : SortedPolarCurveNames())
        std::printf("%s\n", Cp1252ToUtf8(name).c_str());
    return 0;
}
