#include "commands.h"

int RunCurvesCommand(const Arguments&)
{
    PrintUsage();
    return 2;
}
