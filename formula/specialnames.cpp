#include "specialnames.h"

double SpecialFunctionName(int, double)
{
    return 0.0;
}
