// The subcommands of rosettarium-cli. Each takes the arguments after its name and returns
// the exit status: 0 done, 1 a refused change or a failed write, 2 bad options, 3 an arithmetic
// fault (render; animate when every frame faults).
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

// Prints the usage text to standard error (for bad options).
void PrintUsage();

int RunEvalCommand(const Arguments& args);
int RunRenderCommand(const Arguments& args);
int RunCurvesCommand(const Arguments& args);
int RunAnimateCommand(const Arguments& args);
