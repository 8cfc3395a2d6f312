// germantexts: Qt's own texts (standard buttons, file dialogs, shortcut names) in German, as the
// rest of the window is, whatever the user's locale.
#pragma once

#include <QCoreApplication>

// Installs Qt's German translations into application; false when they are not installed.
bool InstallGermanQtTexts(QCoreApplication& application);
