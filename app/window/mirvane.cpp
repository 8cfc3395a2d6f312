// mirvane: the program entry. Creates the main window and runs the message loop.
#include "files/datafolder.h"
#include "window/germantexts.h"
#include "window/owncurves.h"
#include "window/startarguments.h"
#include "window/usortier.h"

#include <QApplication>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

// --help and --version are answered before QApplication, which needs a display.
int Answer(const StartArguments& arguments)
{
    const std::string text = arguments.request == StartRequest::Help ? StartHelpText() : StartVersionText();
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "rosettarium: standard output cannot be written: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const StartArguments early = ReadStartArguments(Arguments(argc, argv));
    if (early.request == StartRequest::Help || early.request == StartRequest::Version)
        return Answer(early);

    QApplication application(argc, argv);
    // QApplication has taken its own options out of argv by now.
    const StartArguments arguments = ReadStartArguments(Arguments(argc, argv));
    if (arguments.request == StartRequest::Refused) {
        std::fprintf(stderr, "rosettarium: %s (rosettarium --help lists what it takes)\n", arguments.problem.c_str());
        return 2;
    }
    InstallGermanQtTexts(application);
    InstallGermanSystemReasons();
    // Name the folders of the settings and of the own curves (the CLI finds the same).
    QApplication::setOrganizationName(OrganisationName);
    QApplication::setApplicationName(ApplicationName);
    Tfsortier window;
    window.show();
    if (!arguments.curveFile.empty()) {
        // Asked once the window is up, so that the question has the window beneath it.
        const QString path = QString::fromLocal8Bit(arguments.curveFile.c_str());
        QTimer::singleShot(0, &window, [&window, path] { window.Curves()->OfferImport(path); });
    }
    return application.exec();
}
