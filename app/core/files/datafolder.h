// Where the program keeps the user's data: the folder Qt's AppDataLocation names for the window,
// worked out without Qt so that rosettarium-cli finds the same files. The window sets the
// organisation and application names below, and the folder depends on them.
#pragma once

#include <string>

constexpr const char* OrganisationName = "Rosettarium";
constexpr const char* ApplicationName = "rosettarium";

// UTF-8 path without a trailing separator. Linux: $XDG_DATA_HOME (else ~/.local/share), then the
// two names; Windows: the roaming application data folder; macOS: ~/Library/Application Support.
std::string UserDataFolder();
