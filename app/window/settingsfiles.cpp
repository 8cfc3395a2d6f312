// Settings files checked by their type before QSettings opens them.
#include "window/settingsfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

namespace {

// The files of one scope's folder, as QSettings names them.
QStringList FilesIn(const QString& folder)
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QStringList files;
    if (!application.isEmpty())
        files << folder + '/' + organisation + '/' + application + QStringLiteral(".conf");
    files << folder + '/' + organisation + QStringLiteral(".conf");
    return files;
}

// The first problem among files, with its file named.
QString FirstProblem(const QStringList& files)
{
    for (const QString& file : files) {
        if (const QString problem = SettingsFileProblem(file); !problem.isEmpty())
            return problem;
    }
    return QString();
}

// A folder of the process's own that replaces a scope's folder whose files cannot be read.
QString StandInFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

} // namespace

QString SettingsFileProblem(const QString& path)
{
    std::error_code error;
    const auto type =
        std::filesystem::status(std::filesystem::path(QFile::encodeName(path).toStdString()), error).type();
    QString what;
    switch (type) {
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::not_found:
        return QString();
    case std::filesystem::file_type::fifo:
        what = QStringLiteral("eine benannte Pipe (FIFO)");
        break;
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        what = QStringLiteral("ein Gerät");
        break;
    case std::filesystem::file_type::directory:
        what = QStringLiteral("ein Ordner");
        break;
    case std::filesystem::file_type::socket:
        what = QStringLiteral("ein Socket");
        break;
    default:
        // Unreadable metadata (no permission on the folder, a loop of links): nothing to wait on,
        // but nothing known to be a file either.
        if (error)
            return QString();
        what = QStringLiteral("keine gewöhnliche Datei");
        break;
    }
    return QStringLiteral("Die Einstellungsdatei %1 ist %2; sie wird nicht gelesen, und die Einstellungen "
                          "werden in dieser Sitzung nicht gespeichert.")
        .arg(path, what);
}

QString GuardSettingsFiles()
{
    QStringList messages;
    const QString user = FirstProblem(FilesIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    if (!user.isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, StandInFolder());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, StandInFolder());
        messages << user;
    }
    QStringList systemFiles = FilesIn(QLibraryInfo::path(QLibraryInfo::SettingsPath));
    const QStringList configFolders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (int i = 1; i < configFolders.size(); ++i)
        systemFiles << FilesIn(configFolders[i]);
    const QString system = FirstProblem(systemFiles);
    if (!system.isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, StandInFolder());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, StandInFolder());
        messages << system;
    }
    return messages.join('\n');
}
