// germantexts: Qt's own texts (standard buttons, file dialogs, shortcut names) and the reasons of
// failed file operations in German, as the rest of the window is, whatever the user's locale.
#pragma once

#include <QCoreApplication>
#include <string>

// Installs Qt's German translations into application; false when they are not installed.
bool InstallGermanQtTexts(QCoreApplication& application);

// The German words for a failure the system reports as the errno value error with systemText:
// the common causes (no such folder, no permission, disk full, read-only, quota) in German, any
// other as "Systemfehler" with the system's text in brackets.
std::string GermanSystemReason(int error, const std::string& systemText);
// Makes them the words of every failure reason the core gives from now on.
void InstallGermanSystemReasons();
