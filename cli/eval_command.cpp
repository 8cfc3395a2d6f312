#include "commands.h"

int RunEvalCommand(const Arguments&)
{
    PrintUsage();
    return 2;
}
