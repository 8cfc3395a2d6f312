// mirvane: the program entry. Creates the main window and runs the message loop.
#include "usortier.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Tfsortier window;
    window.show();
    return application.exec();
}
