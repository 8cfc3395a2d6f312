// The settings files QSettings reads: the user's and the system's, each for the program and for its
// organisation. Reading a FIFO waits for a writer that may never come, a device may never end, a
// folder cannot be read: such a file is not read, the settings of the session live in a folder of
// their own, and the user is told why.
#pragma once

#include <QString>

// Why the file at path cannot be read as settings (German, naming what it is), or "" when it is a
// regular file (also through a symbolic link) or missing.
QString SettingsFileProblem(const QString& path);

// Checks the settings files under the application's organisation and name before QSettings reads
// them; when one is no regular file, QSettings is led elsewhere for its scope. The message for the
// user, or "" when all are regular or missing.
QString GuardSettingsFiles();
