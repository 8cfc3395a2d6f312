// The window's own command line. Read twice: before QApplication exists, so that --help and
// --version answer without a display, and after it has taken Qt's options (-platform, -style, ...)
// out, for the curve file and the options it does not know.
#pragma once

#include <string>
#include <vector>

enum class StartRequest { Window, Help, Version, Refused };

struct StartArguments {
    StartRequest request = StartRequest::Window;
    // A curve file to offer for import once the window is shown, or empty.
    std::string curveFile;
    // Why the command line was refused.
    std::string problem;
};

// args without the program's name. --help (-h) wins over --version, both over any problem.
StartArguments ReadStartArguments(const std::vector<std::string>& args);

// The text of rosettarium --help and --version.
std::string StartHelpText();
std::string StartVersionText();
