// The "Kurven" menu and LB7's own entries, on top of the curve store shared with the CLI.
#include "window/owncurves.h"

#include "cp1252/cp1252.h"
#include "window/controls.h"
#include "window/curvelistpanel.h"
#include "window/fieldspanel.h"
#include "window/lastfolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cstdint>

namespace {

// The menu entries with their underlined letters; the dialogs they open take them as titles without.
const QString SaveCurveText = QStringLiteral("Kurve &speichern …");
const QString RenameCurveText = QStringLiteral("Kurve &umbenennen …");
const QString RemoveCurveText = QStringLiteral("Kurve &löschen");
const QString ExportCurvesText = QStringLiteral("Kurven &exportieren …");
const QString ImportCurvesText = QStringLiteral("Kurven &importieren …");
const QString SetAsideText = QStringLiteral("&Beschädigte Kurvendatei beiseitelegen …");

// Strips every '&', so "Kurve &speichern …" becomes the dialog title "Kurve speichern …".
QString Title(const QString& entry)
{
    return QString(entry).remove('&');
}
// Used by both file dialogs. AskExport adds the ending only to a chosen path that has no suffix at
// all.
const QString CurveFileFilter = QStringLiteral("Kurvendateien (*.json)");
const QString CurveFileEnding = QStringLiteral(".json");
// While another program writes the file, a change tries again for this long before it asks; the
// lock is polled, so the window is held up no longer than this.
constexpr std::int64_t LockWaitMs = 250;

// Shown when rename or delete is asked for while the list has no own curve selected.
const QString NoOwnSelected = QStringLiteral("Wählen Sie in der Liste zuerst eine eigene Kurve.");

// The store holds names and fields in Windows-1252 and Qt holds them as UTF-8. Both helpers
// convert through UTF-8 std::strings.
std::string ToCp1252(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

QString FromCp1252(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// The questions and the name prompts in German, whatever translations Qt has loaded.
bool Confirm(QWidget* parent, const QString& title, const QString& text)
{
    // The Ja/Nein texts can only be set after construction, once the standard buttons exist. Only
    // a click on Ja gives true.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    return box.exec() == QMessageBox::Yes;
}

// A window manager cuts a title that does not fit beside its icon and buttons; the dialog is made
// wide enough for it in the larger of the dialog's and the desktop's title font, in bold as title
// bars mostly draw it, with room for the icon, three buttons and the gaps between.
void MakeRoomForTitle(QDialog& dialog)
{
    // The title is measured bold in both fonts and the wider result wins. For example, 180 and 200
    // pixels give 200.
    int titleWidth = 0;
    for (QFont titleFont : {dialog.font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        titleFont.setBold(true);
        titleWidth = std::max(titleWidth, QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()));
    }
    // The style's estimate of the title bar height serves as the size of one icon or button.
    const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    const int frame = dialog.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &dialog);
    // The five title-bar heights cover the icon, three buttons and the gaps. With titleWidth 200,
    // titleBar 30 and frame 2, wanted is 200 + 150 + 4 = 354.
    const int wanted = titleWidth + 5 * titleBar + 2 * frame;
    // The dialog takes its width from its layout: the label is made that wide.
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    // findChild takes the first QLabel child, the input dialog's prompt. With wanted 354 and
    // margins of 11 on each side, the label gets at least 332. A larger existing minimum is kept.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setMinimumWidth(std::max(label->minimumWidth(), wanted - margins.left() - margins.right()));
    // std::max keeps the dialog's own minimum width when it is already larger than wanted.
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), wanted));
}

// problem, when there is one, stands above the label: why the name asked before was refused.
std::optional<QString> AskName(QWidget* parent, const QString& title, const QString& label, const QString& name,
                               const QString& problem = QString())
{
    // A dialog of its own rather than QInputDialog::getText, so that the buttons get German texts
    // and the width can be fitted.
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CurveNameDialog"));
    dialog.setWindowTitle(title);
    // The refusal and the prompt are separated by a blank line, so the user sees why the dialog
    // came back.
    dialog.setLabelText(problem.isEmpty() ? label : problem + "\n\n" + label);
    dialog.setTextValue(name);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // This must come after setWindowTitle, because it measures the title that is already set.
    MakeRoomForTitle(dialog);
    // A cancelled or closed dialog gives nullopt. An accepted one gives its text, which may be
    // empty; NameProblem then judges it.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace

OwnCurves::OwnCurves(CurveStore curveStore, QMenu* curvesMenu, FieldsPanel* fieldsPanel, CurveListPanel* listPanel,
                     QWidget* mainWindow)
    : QObject(mainWindow), store(std::move(curveStore)), fields(fieldsPanel), list(listPanel), window(mainWindow)
{
    // The store calls this with the time waited so far and keeps waiting while it answers true.
    // Once 250 ms have passed a change comes back Busy, and Change asks the user.
    this->store.SetLockWait([](std::int64_t waitedMs) { return waitedMs < LockWaitMs; });
    SaveCurveAction = MakeNamed<QAction>("SaveCurveAction", SaveCurveText, this);
    RenameCurveAction = MakeNamed<QAction>("RenameCurveAction", RenameCurveText, this);
    RemoveCurveAction = MakeNamed<QAction>("RemoveCurveAction", RemoveCurveText, this);
    ExportCurvesAction = MakeNamed<QAction>("ExportCurvesAction", ExportCurvesText, this);
    ImportCurvesAction = MakeNamed<QAction>("ImportCurvesAction", ImportCurvesText, this);
    SetAsideAction = MakeNamed<QAction>("SetAsideAction", SetAsideText, this);
    QMenu* menu = curvesMenu;
    // Entry order: the three that work on one curve, then exchange with files, then the remedy for
    // a damaged file.
    menu->addActions({SaveCurveAction, RenameCurveAction, RemoveCurveAction});
    menu->addSeparator();
    menu->addActions({ExportCurvesAction, ImportCurvesAction});
    menu->addSeparator();
    menu->addAction(SetAsideAction);

    // Each time the menu opens, the file is read again. Rename, delete and set-aside are then
    // enabled by the current selection and the current file, so changes made by other programs
    // show up.
    connect(menu, &QMenu::aboutToShow, this, &OwnCurves::UpdateActions);
    connect(SaveCurveAction, &QAction::triggered, this, &OwnCurves::AskSave);
    connect(RenameCurveAction, &QAction::triggered, this, &OwnCurves::AskRename);
    connect(RemoveCurveAction, &QAction::triggered, this, &OwnCurves::AskRemove);
    connect(ExportCurvesAction, &QAction::triggered, this, &OwnCurves::AskExport);
    connect(ImportCurvesAction, &QAction::triggered, this, &OwnCurves::AskImport);
    connect(SetAsideAction, &QAction::triggered, this, &OwnCurves::AskSetAside);
}

std::vector<std::string> OwnCurves::ReadNames()
{
    // The reading is kept; Load and SelectedOwn look curves up in it without reading the file
    // again.
    reading = store.Read();
    std::vector<std::string> names;
    for (const OwnCurve& curve : reading.curves)
        names.push_back(curve.name);
    // shownProblems is overwritten after every reading, also with an empty list. So once the file
    // has been repaired, the same damage coming back is announced again.
    if (!reading.problems.empty() && reading.problems != shownProblems)
        ShowProblems();
    shownProblems = reading.problems;
    return names;
}

void OwnCurves::Refresh()
{
    list->Refill(ReadNames());
}

void OwnCurves::Load(const QString& name)
{
    // Names are compared in Windows-1252, as the store holds them.
    const std::string wanted = ToCp1252(name);
    const auto curve = std::find_if(reading.curves.begin(), reading.curves.end(),
                                    [&](const OwnCurve& own) { return own.name == wanted; });
    // Only the last reading is searched. A curve another program added since the last refresh is
    // not found until the list is refilled.
    if (curve != reading.curves.end())
        fields->SetFields(Utf8Fields(*curve));
}

std::optional<OwnCurve> OwnCurves::SelectedOwn() const
{
    const std::optional<CurveEntry> entry = list->Selected();
    // No selection, or a library entry, gives nothing. So does an own name that the last reading
    // no longer holds.
    if (!entry || !entry->own)
        return std::nullopt;
    const std::string name = ToCp1252(entry->name);
    for (const OwnCurve& curve : reading.curves)
        if (curve.name == name)
            return curve;
    return std::nullopt;
}

std::optional<OwnCurve> OwnCurves::FieldsAsCurve(const QString& name)
{
    const CurveFields typed = fields->Fields();
    // The name and the four field texts are checked in this order. The message names the first
    // text that does not fit, and nothing is converted.
    for (const std::string& text : {name.toStdString(), typed.formula, typed.lower, typed.upper, typed.param}) {
        if (!FitsCp1252(text)) {
            ShowMessage(QStringLiteral(
                            "„%1“ enthält Zeichen außerhalb von Windows-1252 und kann nicht gespeichert werden.")
                            .arg(QString::fromStdString(text)),
                        true);
            return std::nullopt;
        }
    }
    OwnCurve curve;
    // Assigns only the CurveFields part of the OwnCurve; the name is set after it.
    static_cast<CurveFields&>(curve) = Cp1252Fields(typed);
    curve.name = ToCp1252(name);
    return curve;
}

bool OwnCurves::SaveAs(const QString& name, bool replace)
{
    const std::optional<OwnCurve> curve = FieldsAsCurve(name);
    // A refused conversion has already shown its message, so the store is not called and false
    // comes back. Otherwise Report selects the saved entry.
    return curve && Report(Change([&] { return store.Add(*curve, replace); }), name);
}

bool OwnCurves::RenameSelected(const QString& newName)
{
    const std::optional<OwnCurve> curve = SelectedOwn();
    if (!curve) {
        ShowMessage(NoOwnSelected, true);
        return false;
    }
    // Checked before the store is asked, so ToCp1252 in the lambda only sees text that fits.
    if (!FitsCp1252(newName.toStdString())) {
        ShowMessage(QStringLiteral("„%1“ enthält Zeichen außerhalb von Windows-1252.").arg(newName), true);
        return false;
    }
    // The old name comes from the reading taken at selection time; newName selects the renamed
    // entry afterwards.
    return Report(Change([&] { return store.Rename(curve->name, ToCp1252(newName)); }), newName);
}

bool OwnCurves::RemoveSelected()
{
    const std::optional<OwnCurve> curve = SelectedOwn();
    if (!curve) {
        ShowMessage(NoOwnSelected, true);
        return false;
    }
    // No name is passed, because the removed entry cannot be selected.
    return Report(Change([&] { return store.Remove(curve->name); }));
}

bool OwnCurves::ExportTo(const QString& path)
{
    // Export only reads the file, so it goes to the store directly without Change's busy question.
    const StoreResult result = store.Export(path.toStdString());
    if (result.Ok())
        ShowMessage(QString::fromStdString(result.message), false);
    return Report(result);
}

bool OwnCurves::ImportFrom(const QString& path)
{
    const StoreResult result = Change([&] { return store.Import(path.toStdString()); });
    if (result.Ok())
        ShowMessage(QString::fromStdString(result.message), false);
    return Report(result);
}

void OwnCurves::OfferImport(const QString& path)
{
    const QFileInfo file(path);
    // An absolute path with native separators, so the message names the file as the system writes
    // it.
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.exists()) {
        ShowMessage(QStringLiteral("„%1“ gibt es nicht; nichts wird importiert.").arg(shown), true);
        return;
    }
    // A folder exists but is not a file, so it gets a reason of its own.
    if (!file.isFile()) {
        ShowMessage(QStringLiteral("„%1“ ist keine Datei; nichts wird importiert.").arg(shown), true);
        return;
    }
    if (Confirm(window, Title(ImportCurvesText), QStringLiteral("Die Kurven aus „%1“ importieren?").arg(shown)))
        ImportFrom(file.absoluteFilePath());
}

bool OwnCurves::SetAside()
{
    // Besides the menu, this also runs from the button in a warning box, through a queued
    // connection.
    const StoreResult result = Change([&] { return store.SetAside(); });
    if (result.Ok())
        ShowMessage(QString::fromStdString(result.message), false);
    return Report(result);
}

StoreResult OwnCurves::Change(const std::function<StoreResult()>& change)
{
    // Each Busy result shows the question. Wiederholen runs the change again; Abbrechen or closing
    // returns the Busy result, which Report then passes over in silence.
    for (;;) {
        StoreResult result = change();
        if (result.status != StoreResult::Busy)
            return result;
        QMessageBox box(QMessageBox::Warning, window->windowTitle(),
                        QStringLiteral("Die Kurvendatei wird gerade von einem anderen Programm geschrieben …\n\n%1\n\n"
                                       "Wenn es fertig ist, kann die Änderung wiederholt werden.")
                            .arg(QString::fromStdString(store.Path())),
                        QMessageBox::Retry | QMessageBox::Cancel, window);
        box.setObjectName(QStringLiteral("CurveFileBusyBox"));
        box.button(QMessageBox::Retry)->setText(QStringLiteral("Wiederholen"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        // BusyBox points at the box only while it is open. The QPointer turns null when the box
        // goes out of scope at the end of the pass.
        BusyBox = &box;
        if (box.exec() != QMessageBox::Retry)
            return result;
    }
}

// Every change ends with the list read anew: other copies of the program may have changed it. A
// change cancelled while the file was busy needs no further message.
bool OwnCurves::Report(const StoreResult& result, const QString& selectName)
{
    // The list is refilled first, also after a failure. That refresh may itself announce a newly
    // found damage before the failure message.
    Refresh();
    if (result.status == StoreResult::Busy)
        return false;
    if (!result.Ok()) {
        ShowMessage(QString::fromStdString(result.message), true);
        return false;
    }
    if (!selectName.isEmpty())
        list->Select({selectName, true});
    return true;
}

void OwnCurves::ShowMessage(const QString& text, bool warning)
{
    // Only one message box stays open. The previous one is closed, and through WA_DeleteOnClose it
    // is also deleted.
    if (MessageBox)
        MessageBox->close();
    MessageBox = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, window->windowTitle(), text,
                                 QMessageBox::Ok, window);
    MessageBox->setAttribute(Qt::WA_DeleteOnClose);
    // The remedy is offered only in warnings, and only while the last reading found damage.
    if (warning && !reading.problems.empty()) {
        QPushButton* aside =
            MessageBox->addButton(QStringLiteral("Beiseitelegen und neu beginnen"), QMessageBox::ActionRole);
        // SetAside ends in ShowMessage, which closes and so deletes this very box. Queued, that
        // happens after the click's handling has returned, not while the clicked button's box is
        // still in use.
        connect(aside, &QPushButton::clicked, this, &OwnCurves::SetAside, Qt::QueuedConnection);
    }
    // open() is window-modal and returns at once, so the caller carries on while the box is shown.
    MessageBox->open();
}

void OwnCurves::ShowProblems()
{
    QString text = QStringLiteral("Die Datei der eigenen Kurven ist beschädigt; gezeigt wird, was lesbar ist. "
                                  "Änderungen sind gesperrt, bis die Datei repariert oder beiseitegelegt ist.\n\n");
    // One problem per line, below the explanation that changes stay locked.
    for (const std::string& problem : reading.problems)
        text += QString::fromStdString(problem) + "\n";
    ShowMessage(text, true);
}

void OwnCurves::UpdateActions()
{
    // Read first, so that SelectedOwn checks the selection against the file as it is now. Save,
    // export and import stay enabled at all times.
    Refresh();
    const bool ownSelected = SelectedOwn().has_value();
    RenameCurveAction->setEnabled(ownSelected);
    RemoveCurveAction->setEnabled(ownSelected);
    SetAsideAction->setEnabled(!reading.problems.empty());
}

QString OwnCurves::NameProblem(const QString& name, const OwnCurve& curve, const std::vector<OwnCurve>& others) const
{
    // Three checks in order: the character set, the store's rules for the curve under this name,
    // then a clash with others. The first reason found is returned; an empty string means the name
    // can be taken.
    if (!FitsCp1252(name.toStdString()))
        return QStringLiteral("„%1“ enthält Zeichen außerhalb von Windows-1252.").arg(name);
    OwnCurve named = curve;
    named.name = ToCp1252(name);
    if (const std::string problem = CurveProblem(named); !problem.empty())
        return QString::fromStdString(problem);
    return QString::fromStdString(NameClash(named.name, others));
}

// A name that cannot be taken brings the dialog back with the reason and the name as typed.
void OwnCurves::AskSave()
{
    const std::optional<OwnCurve> selected = SelectedOwn();
    // The prompt starts with the selected own curve's name, so saving over it needs only OK; with
    // no own curve selected it starts empty.
    std::optional<QString> name = selected ? FromCp1252(selected->name) : QString();
    QString problem;
    do {
        name = AskName(window, Title(SaveCurveText), QStringLiteral("Name der Kurve:"), *name, problem);
        if (!name)
            return;
        // An own curve of the name is asked about below: it may be replaced.
        problem = NameProblem(*name, OwnCurve{Cp1252Fields(fields->Fields()), {}}, {});
    } while (!problem.isEmpty());
    // The file is read again rather than using the reading, since another program may have added
    // the name since.
    const CurveFileReading now = store.Read();
    const bool taken = std::any_of(now.curves.begin(), now.curves.end(),
                                   [&](const OwnCurve& curve) { return curve.name == ToCp1252(*name); });
    if (taken && !Confirm(window, Title(SaveCurveText),
                          QStringLiteral("Eine eigene Kurve „%1“ gibt es schon. Ersetzen?").arg(*name)))
        return;
    // replace is true only when the user agreed to replace. A name not taken is added with replace
    // false.
    SaveAs(*name, taken);
}

void OwnCurves::AskRename()
{
    const std::optional<OwnCurve> selected = SelectedOwn();
    if (!selected) {
        ShowMessage(NoOwnSelected, true);
        return;
    }
    std::optional<QString> name = FromCp1252(selected->name);
    QString problem;
    do {
        name = AskName(window, Title(RenameCurveText), QStringLiteral("Neuer Name:"), *name, problem);
        if (!name)
            return;
        // The selected curve is taken out of the others, so keeping its own name is no clash.
        // Every pass reads the file again.
        std::vector<OwnCurve> others = store.Read().curves;
        others.erase(std::remove_if(others.begin(), others.end(),
                                    [&](const OwnCurve& own) { return own.name == selected->name; }),
                     others.end());
        problem = NameProblem(*name, *selected, others);
    } while (!problem.isEmpty());
    RenameSelected(*name);
}

void OwnCurves::AskRemove()
{
    const std::optional<OwnCurve> selected = SelectedOwn();
    if (!selected) {
        ShowMessage(NoOwnSelected, true);
        return;
    }
    if (Confirm(window, Title(RemoveCurveText),
                QStringLiteral("Die eigene Kurve „%1“ löschen?").arg(FromCp1252(selected->name))))
        RemoveSelected();
}

void OwnCurves::AskExport()
{
    QString path =
        QFileDialog::getSaveFileName(window, Title(ExportCurvesText),
                                     StartPath(FileKind::CurveFile, QStringLiteral("kurven.json")), CurveFileFilter);
    if (path.isEmpty())
        return;
    RememberFolder(FileKind::CurveFile, path);
    // "kurven" becomes "kurven.json", while "kurven.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += CurveFileEnding;
    ExportTo(path);
}

void OwnCurves::AskImport()
{
    const QString path = QFileDialog::getOpenFileName(window, Title(ImportCurvesText), StartFolder(FileKind::CurveFile),
                                                      CurveFileFilter);
    if (path.isEmpty())
        return;
    RememberFolder(FileKind::CurveFile, path);
    ImportFrom(path);
}

void OwnCurves::AskSetAside()
{
    // The store's path is shown, so the user knows which file gets renamed.
    if (Confirm(window, Title(SetAsideText),
                QStringLiteral(
                    "Die beschädigte Datei %1 wird umbenannt (nicht gelöscht), und eine neue beginnt mit den "
                    "lesbaren Kurven. Fortfahren?")
                    .arg(QString::fromStdString(store.Path()))))
        SetAside();
}
