// The last folder of each kind in QSettings under "folders/".
#include "window/lastfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// FileKind::Pdf, and any value outside the enum, both end at "folders/pdf".
QString Key(FileKind kind)
{
    switch (kind) {
    case FileKind::Picture:
        return QStringLiteral("folders/pictures");
    case FileKind::Animation:
        return QStringLiteral("folders/animations");
    case FileKind::CurveFile:
        return QStringLiteral("folders/curves");
    case FileKind::Pdf:
        break;
    }
    return QStringLiteral("folders/pdf");
}

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString StartFolder(FileKind kind)
{
    // A kept folder that no longer exists falls through to the defaults below.
    const QString kept = QSettings().value(Key(kind)).toString();
    if (IsFolder(kept))
        return kept;
    // A document goes where documents go first.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (kind == FileKind::Pdf && IsFolder(documents))
        return documents;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (IsFolder(pictures))
        return pictures;
    // The home path is the last resort and is returned without checking.
    return QDir::homePath();
}

QString StartPath(FileKind kind, const QString& name)
{
    return QDir(StartFolder(kind)).filePath(name);
}

void RememberFolder(FileKind kind, const QString& path)
{
    QString file = path;
    // Trailing slashes are chopped first: "/home/u/Bilder/" becomes "/home/u/Bilder", whose
    // absolutePath is "/home/u". A lone "/" is left as it is.
    while (file.size() > 1 && file.endsWith('/'))
        file.chop(1);
    const QString folder = QFileInfo(file).absolutePath();
    // Only an existing folder is stored; otherwise the previous setting stays.
    if (IsFolder(folder))
        QSettings().setValue(Key(kind), folder);
}
