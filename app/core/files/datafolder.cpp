// The user's data folder, as Qt's QStandardPaths::AppDataLocation computes it.
#include "files/datafolder.h"

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Trailing separators dropped, as Qt cleans the home path; an empty or missing $HOME is the root.
std::string HomeFolder()
{
    std::string home = Environment("HOME");
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    // A home of "/" becomes "", so that appending "/.local/share" later gives "/.local/share" and
    // not "//.local/share".
    return home == "/" ? "" : home;
}

#ifdef _WIN32
std::string RoamingAppData()
{
    PWSTR wide = nullptr;
    std::string utf8;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &wide))) {
        // The first call only measures. Its count includes the terminating zero, so 1 means an
        // empty path, and the string is sized one less before the second call fills it.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (bytes > 1) {
            utf8.resize(bytes - 1);
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), bytes, nullptr, nullptr);
        }
    }
    // The pointer is freed whether or not the lookup succeeded, since freeing a null pointer does
    // nothing.
    CoTaskMemFree(wide);
    // Backslashes become forward slashes, so that the "/" joins in UserDataFolder match the rest
    // of the path.
    for (char& c : utf8)
        if (c == '\\')
            c = '/';
    return utf8;
}
#endif

std::string GenericDataFolder()
{
#if defined(_WIN32)
    return RoamingAppData();
#elif defined(__APPLE__)
    return HomeFolder() + "/Library/Application Support";
#else
    const std::string xdg = Environment("XDG_DATA_HOME");
    // An empty XDG_DATA_HOME counts as unset, because Environment returns "" for both.
    return xdg.empty() ? HomeFolder() + "/.local/share" : xdg;
#endif
}

} // namespace

std::string UserDataFolder()
{
    // For example, on Linux with HOME=/home/u/ and no XDG_DATA_HOME, this gives
    // "/home/u/.local/share/Rosettarium/rosettarium".
    return GenericDataFolder() + "/" + OrganisationName + "/" + ApplicationName;
}
