// The user's own curves in the window: the "Kurven" menu (save, rename, delete, export, import,
// set a damaged file aside), the own entries of LB7 (in italics with a marker, in the list's
// order among the library's) and loading an own curve into the fields. The file is the store's.
#pragma once

#include "curves/curvestore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CurveListPanel;
class FieldsPanel;
class QAction;
class QMenu;
class QMessageBox;
class QWidget;

class OwnCurves : public QObject {
    Q_OBJECT
public:
    // Adds the entries to curvesMenu; reads and fills fields, keeps its entries in list and opens
    // its dialogs over window, its parent.
    OwnCurves(CurveStore store, QMenu* curvesMenu, FieldsPanel* fields, CurveListPanel* list, QWidget* window);

    // Reads the file: the own curves' names (Windows-1252) for LB7. A damaged file is announced
    // once, not at every reading.
    std::vector<std::string> ReadNames();
    // Reads the file again and refills LB7, keeping the selected entry.
    void Refresh();
    // Loads the own curve of that name into the fields; nothing when the file no longer has it.
    void Load(const QString& name);

    // The menu's steps without their dialogs; each shows the store's message when refused.
    // Saves the fields as name; replace answers whether an own curve of that name is replaced.
    bool SaveAs(const QString& name, bool replace);
    bool RenameSelected(const QString& newName);
    bool RemoveSelected();
    bool ExportTo(const QString& path);
    bool ImportFrom(const QString& path);
    bool SetAside();
    // A curve file given at start or dropped on the window: asks whether to import its curves,
    // then imports them as "Kurven importieren …" does. A path that is no file is refused with
    // the reason.
    void OfferImport(const QString& path);

    const CurveStore& Store() const { return store; }
    // The box of the last message, while it is open.
    QPointer<QMessageBox> MessageBox;
    // The question whether to try a change again while another program writes the file.
    QPointer<QMessageBox> BusyBox;

    QAction* SaveCurveAction;
    QAction* RenameCurveAction;
    QAction* RemoveCurveAction;
    QAction* ExportCurvesAction;
    QAction* ImportCurvesAction;
    QAction* SetAsideAction;

private:
    void AskSave();
    void AskRename();
    void AskRemove();
    void AskExport();
    void AskImport();
    void AskSetAside();
    void UpdateActions();
    // The selected entry when it is an own curve.
    std::optional<OwnCurve> SelectedOwn() const;
    // The fields as a curve, or nothing (with a message) when a field holds what they cannot.
    std::optional<OwnCurve> FieldsAsCurve(const QString& name);
    bool Report(const StoreResult& result, const QString& selectName = QString());
    // Makes the change; while another program writes the file, asks whether to try again.
    StoreResult Change(const std::function<StoreResult()>& change);
    // Why curve cannot be saved under name beside others (own curves) and the library, or "".
    QString NameProblem(const QString& name, const OwnCurve& curve, const std::vector<OwnCurve>& others) const;
    void ShowMessage(const QString& text, bool warning);
    void ShowProblems();

    CurveStore store;
    FieldsPanel* fields;
    CurveListPanel* list;
    QWidget* window;
    CurveFileReading reading;
    // The problems last shown, so that a damaged file is announced once, not at every refresh.
    std::vector<std::string> shownProblems;
};
