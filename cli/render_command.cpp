#include "commands.h"

int RunRenderCommand(const Arguments&)
{
    PrintUsage();
    return 2;
}
