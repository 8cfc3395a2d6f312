// lastfolders: where the window's file dialogs open. Each kind of file keeps the folder the user
// last chose for it in the settings; without one, or when it is gone, the dialog opens in the
// pictures folder (a PDF in the documents folder first), else in the home folder. Only folders that exist are offered,
// so a dialog never takes a missing folder's name for the file's.
#pragma once

#include <QString>

enum class FileKind { Picture, Animation, CurveFile, Pdf };

// The folder the dialog for kind opens in.
QString StartFolder(FileKind kind);
// The start folder with name in it, for a save dialog that proposes a name.
QString StartPath(FileKind kind, const QString& name);
// Keeps the folder of path (a file, or a folder when path ends in "/") for kind's next dialog.
void RememberFolder(FileKind kind, const QString& path);
