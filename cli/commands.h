// The subcommands of rosettarium-cli. Each takes the arguments after its name and returns
// the exit status: 0 done, 1 a refused change or a failed write, 2 bad options, 3 an arithmetic
// fault (render; animate when every frame faults), 130 a render stopped by Ctrl+C.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

// Prints the usage text to standard error (for bad options).
void PrintUsage();
// Prints "rosettarium-cli COMMAND: REASON" (its control characters escaped, line breaks kept) and
// the usage to standard error; returns 2.
int BadOptions(const char* command, const std::string& reason);
// An output target as messages name it: "-" is standard output; control characters escaped.
std::string TargetName(const std::string& out);

int RunEvalCommand(const Arguments& args);
int RunRenderCommand(const Arguments& args);
int RunCurvesCommand(const Arguments& args);
int RunAnimateCommand(const Arguments& args);
int RunCheckCommand(const Arguments& args);
int RunFunctionsCommand(const Arguments& args);
int RunMeasureCommand(const Arguments& args);
