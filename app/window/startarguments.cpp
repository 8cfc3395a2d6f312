/*
 * Turns the window's command-line arguments into a StartArguments request and supplies the help
 * and version texts. ReadStartArguments scans once: options count only before "--", --help returns
 * at once, --version is noted and wins over any problem after the scan, and the first bad argument
 * or a second file refuses the start.
 */
#include "window/startarguments.h"

StartArguments ReadStartArguments(const std::vector<std::string>& args)
{
    StartArguments result;
    bool version = false;
    bool optionsEnd = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        // After "--", every argument, even "-x" or "--help", is taken as a file name.
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            // Returns before the later arguments are seen, so "--bogus -h" still yields Help.
            return StartArguments{StartRequest::Help, {}, {}};
        } else if (!optionsEnd && arg == "--version") {
            version = true;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            // Only the first problem is kept: "-a -b" reports "unknown option -a". A lone "-" has
            // size 1 and counts as a file name.
            if (result.problem.empty())
                result.problem = "unknown option " + arg;
        } else if (arg.empty()) {
            if (result.problem.empty())
                result.problem = "an empty file name";
        } else {
            files.push_back(arg);
        }
    }
    if (version)
        return StartArguments{StartRequest::Version, {}, {}};
    // Counted only when nothing else was wrong: "a b c" gives "one curve file at a time (3
    // given)".
    if (result.problem.empty() && files.size() > 1)
        result.problem = "one curve file at a time (" + std::to_string(files.size()) + " given)";
    if (!result.problem.empty()) {
        result.request = StartRequest::Refused;
        return result;
    }
    if (!files.empty())
        result.curveFile = files.front();
    return result;
}

std::string StartHelpText()
{
    return "usage: rosettarium [CURVE-FILE]\n"
           "       rosettarium --help | --version\n"
           "\n"
           "Opens the window that draws curves given in polar coordinates, R = f(P; W).\n"
           "\n"
           "  CURVE-FILE  a file of own curves (JSON, as \"Kurven exportieren\" and\n"
           "              rosettarium-cli curves export write it): once the window is shown,\n"
           "              it asks whether to import the file's curves\n"
           "  -h, --help  print this help and exit\n"
           "  --version   print the version and exit\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n"
           "Pictures without a window: rosettarium-cli --help.\n";
}

std::string StartVersionText()
{
    return std::string("rosettarium ") + ROSETTARIUM_VERSION + "\n";
}
