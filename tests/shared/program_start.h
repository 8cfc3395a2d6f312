// The window's globals as the program starts with them. They outlive a window by design (the
// first show resets the zoom only, and nothing resets the animation's direction), so a test case
// that starts from the program's start state sets them here.
#pragma once

#include "window/animationclock.h"
#include "window/plotrunner.h"

inline void ResetToProgramStart()
{
    ZoomFactor = 1.0;
    SimAscending = true;
}
