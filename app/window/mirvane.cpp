// mirvane: the program entry. Creates the main window and runs the message loop.
#include "files/datafolder.h"
#include "window/germantexts.h"
#include "window/usortier.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallGermanQtTexts(application);
    InstallGermanSystemReasons();
    // Name the folders of the settings and of the own curves (the CLI finds the same).
    QApplication::setOrganizationName(OrganisationName);
    QApplication::setApplicationName(ApplicationName);
    Tfsortier window;
    window.show();
    return application.exec();
}
