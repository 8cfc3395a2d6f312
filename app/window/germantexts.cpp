#include "window/germantexts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallGermanQtTexts(QCoreApplication& application)
{
    auto* texts = new QTranslator(&application);
    // "qt_de" gathers the catalogues of every Qt module.
    if (!texts->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return application.installTranslator(texts);
}
