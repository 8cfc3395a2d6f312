/*
 * Puts the system texts around the window into German. One function loads and installs Qt's German
 * catalogue. GermanSystemReason maps errno values to German reasons, and
 * InstallGermanSystemReasons registers that mapping through SetSystemReasonWords, so failure
 * reasons given after that call use it.
 */
#include "window/germantexts.h"

#include "files/systemreason.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cerrno>

bool InstallGermanQtTexts(QCoreApplication& application)
{
    // The application owns the translator once it exists. A failed load deletes it, so no unused
    // translator is left behind.
    auto* texts = new QTranslator(&application);
    // "qt_de" gathers the catalogues of every Qt module.
    if (!texts->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    // The result of installTranslator is returned, so false also covers a failed install.
    return application.installTranslator(texts);
}

std::string GermanSystemReason(int error, const std::string& systemText)
{
    switch (error) {
    case ENOENT:
        return "Den Ordner gibt es nicht";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Ordner";
    case EACCES:
    case EPERM:
        return "Keine Berechtigung";
    case ENOSPC:
        return "Der Datenträger ist voll";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt";
#ifdef EDQUOT
    case EDQUOT:
        return "Das Speicherkontingent (Quota) ist erschöpft";
#endif
    case EISDIR:
        return "Unter diesem Namen gibt es einen Ordner";
    case ENAMETOOLONG:
        return "Der Name ist zu lang";
    default:
        // Every other errno keeps the system's own text, so nothing is lost for rare causes.
        return "Systemfehler (" + systemText + ")";
    }
}

void InstallGermanSystemReasons()
{
    SetSystemReasonWords(GermanSystemReason);
}
