// Own curves and the last session in the window: LB7's own entries among the library's, loading
// one, the "Kurven" menu's changes, a damaged file, changes made elsewhere, and the session kept
// on close. Data and settings live in temporary folders.
#include "window/picturemodel.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "cp1252/cp1252.h"
#include "curves/curveorder.h"
#include "curves/curvestore.h"
#include "files/datafolder.h"
#include "window/curvelistpanel.h"
#include "window/owncurves.h"
#include "window/plotimage.h"
#include "window/session.h"

#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Builds an OwnCurve record whose defaults make a plain full turn: lower 0, upper 360, parameter
// "1" and step 0.02. Only the name goes through Utf8ToCp1252; the formula and limits are copied as
// given, so callers pass them in ASCII.
OwnCurve Curve(const char* name, const char* formula, const char* lower = "0", const char* upper = "360",
               const char* param = "1", double step = 0.02)
{
    OwnCurve curve;
    curve.name = Utf8ToCp1252(name);
    curve.formula = formula;
    curve.lower = lower;
    curve.upper = upper;
    curve.param = param;
    curve.stepWidth = step;
    return curve;
}

// Collects the texts of every row of the list in row order, so tests can check sort order and
// presence without regard to the selection.
QStringList Entries(const QListWidget* list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    return entries;
}

// Answer for AnswerNameDialogs that rejects the dialog instead of typing a name; it is matched by
// exact comparison.
const QString CancelAnswer = QStringLiteral("<cancel>");

// Returns the file's bytes as UTF-8 text, or an empty QString when it cannot be opened, so a
// missing file compares as empty.
QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each test begins from StartFresh with a new CurveStore of its own, usually writes curves through
// that store before Open so the window finds them at start, and closes the window in cleanup.
class OwnCurvesTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dataFolderAgreesWithQt();
    void startWithoutOwnCurvesIsUnchanged();
    void ownEntriesSortAmongTheLibrarysMarked();
    void choosingAnOwnCurveLoadsItsFieldsAndPlots();
    void saveRenameRemove();
    void saveAsksBeforeReplacing();
    void clashesAreRefusedWithTheirName();
    void aClashingNameBringsTheNameDialogBack_data();
    void aClashingNameBringsTheNameDialogBack();
    void damagedFileIsShownAndNotWritten();
    void aLongNumberAndManyDamagedRecordsGiveAShortMessage();
    void changesFromElsewhereShowWhenTheMenuOpens();
    void sessionKeptOnCloseAndRestored();
    void sessionAtStartOnlyWhenAsked();
    void alwaysFitKeptWithTheSession();
    void anOldSessionFileRestores();
    void saveWhileAnotherWriterHoldsTheFile_data();
    void saveWhileAnotherWriterHoldsTheFile();

private:
    // Looks a child up by type and object name; it gives null when there is none, and most tests
    // use the result directly.
    template <typename T>
    T* Child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Only makes the first exact match the current item of LB7. Tests that need the curve loaded
    // call LB7Click afterwards.
    void Select(const QString& entry);
    // Answers the name dialogs as they come, one answer each (CancelAnswer cancels); notes what
    // each dialog said and held when it came.
    void AnswerNameDialogs(QStringList answers);
    // Filled by AnswerNameDialogs, one entry per dialog in the order they came: the label text,
    // then the name the dialog held before it was answered.
    QStringList dialogLabels;
    QStringList dialogNames;

    // A second handle on the curve file, so tests can write records before the window starts and
    // read back what the window saved.
    std::unique_ptr<CurveStore> store;
};

void OwnCurvesTest::initTestCase()
{
    // The program is started once; the tests share it.
    StartProgram();
}

void OwnCurvesTest::init()
{
    StartFresh();
    // Made after StartFresh, so every test gets a fresh store object.
    store = std::make_unique<CurveStore>();
}

void OwnCurvesTest::cleanup()
{
    Close();
}

void OwnCurvesTest::Select(const QString& entry)
{
    auto* list = Child<QListWidget>("LB7");
    const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
    // A missing entry records a failure here and leaves the current item unchanged.
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
}

void OwnCurvesTest::dataFolderAgreesWithQt()
{
    // With the fixture's environment, Qt's writable AppDataLocation has to lie under the temporary
    // home's "data" folder, and UserDataFolder has to name the same path.
    const QString qt = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QCOMPARE(QDir::cleanPath(QString::fromStdString(UserDataFolder())), qt);
    QVERIFY(qt.startsWith(home->filePath("data")));
    // Without XDG_DATA_HOME, both fall back to their default rule; the second comparison checks
    // that they still agree.
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(QDir::cleanPath(QString::fromStdString(UserDataFolder())),
             QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

void OwnCurvesTest::startWithoutOwnCurvesIsUnchanged()
{
    Open(Wait::None);
    auto* list = Child<QListWidget>("LB7");
    // The library alone gives 83 entries; row 1 is current and E7 holds its formula "W".
    QCOMPARE(list->count(), 83);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(Child<QLineEdit>("E7")->text(), QString("W"));
    for (int row = 0; row < list->count(); ++row) {
        QVERIFY(!CurveListPanel::IsOwn(list->item(row)));
        QVERIFY(list->item(row)->icon().isNull());
    }
    // Opening the window alone creates no curve file.
    QVERIFY(!QFile::exists(QString::fromStdString(store->Path())));
}

void OwnCurvesTest::ownEntriesSortAmongTheLibrarysMarked()
{
    // The four names test the sort: lower-case "ähre" comes first, and "Kreis 3b" falls right
    // after the library's "Kreis 3".
    for (const char* name : {"Zebra", "ähre", "Kreis 3b", "Apfel"})
        QVERIFY(store->Add(Curve(name, "W")).Ok());
    Open(Wait::None);
    auto* list = Child<QListWidget>("LB7");
    // 83 library entries plus 4 own ones make 87.
    QCOMPARE(list->count(), 87);
    const QStringList entries = Entries(list);
    // Each entry must not sort before the one above it under CurveNameBefore, compared in their
    // Windows-1252 form.
    for (int row = 1; row < entries.size(); ++row)
        QVERIFY2(!CurveNameBefore(Utf8ToCp1252(entries[row].toStdString()),
                                  Utf8ToCp1252(entries[row - 1].toStdString())),
                 qPrintable(entries[row]));
    QCOMPARE(entries.indexOf("ähre"), 0);
    QCOMPARE(entries.indexOf("Kreis 3b"), entries.indexOf("Kreis 3") + 1);
    int own = 0;
    // An own entry is marked both by italics and by an icon, and a library entry by neither; the
    // count of marked entries must be exactly 4.
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        QCOMPARE(CurveListPanel::IsOwn(item), item->font().italic());
        QCOMPARE(CurveListPanel::IsOwn(item), !item->icon().isNull());
        own += CurveListPanel::IsOwn(item);
    }
    QCOMPARE(own, 4);
    // "ähre" now takes row 0, but the selection stays on the same library curve rather than on row
    // 1.
    QCOMPARE(list->currentItem()->text(), QString("Archimedische Spirale"));
    QCOMPARE(Child<QLineEdit>("E7")->text(), QString("W"));
}

void OwnCurvesTest::choosingAnOwnCurveLoadsItsFieldsAndPlots()
{
    // Every field differs from the defaults (limits 90..270, parameter 2, step -0.05), so each
    // loaded field can be told apart.
    QVERIFY(store->Add(Curve("Halbe Rose", "P*SIN(3*W)", "90", "270", "2", -0.05)).Ok());
    Open(Wait::None);
    const QImage before = Child<PlotBox>("PB6")->Picture();
    Select("Halbe Rose");
    // Select only moves the current item; the click handler is what loads the fields and plots.
    window->LB7Click();
    QCOMPARE(Child<QLineEdit>("E7")->text(), QString("P*SIN(3*W)"));
    QCOMPARE(Child<QLineEdit>("E7")->cursorPosition(), 0); // a long formula shows its start
    QCOMPARE(Child<QLineEdit>("E5")->text(), QString("90"));
    QCOMPARE(Child<QLineEdit>("E6")->text(), QString("270"));
    QCOMPARE(Child<QLineEdit>("E8")->text(), QString("2"));
    QCOMPARE(Child<QDoubleSpinBox>("Rx10")->value(), -0.05);
    PlotRunInput input;
    input.formula = "P*SIN(3*W)";
    input.lower = "90";
    input.upper = "270";
    input.param = "2";
    // The shown picture has to equal an independent run of the same formula, limits and parameter.
    QCOMPARE(Child<PlotBox>("PB6")->Picture(), RunPlot(input));
    QVERIFY(Child<PlotBox>("PB6")->Picture() != before);
}

void OwnCurvesTest::saveRenameRemove()
{
    Open(Wait::None);
    OwnCurves* curves = window->Curves();
    Child<QLineEdit>("E7")->setText("COS(5*W)");
    Child<QLineEdit>("E5")->setText("-90");
    Child<QLineEdit>("E8")->setText("P+1");
    Child<QDoubleSpinBox>("Rx10")->setValue(0.1);
    // The saved record takes E7, E5, E8 and the Rx10 step. After saving, the new own entry is
    // selected.
    QVERIFY(curves->SaveAs("Fünfblatt", false));
    const std::vector<OwnCurve> saved = store->Read().curves;
    QCOMPARE(saved.size(), std::size_t(1));
    QCOMPARE(saved[0].name, Utf8ToCp1252("Fünfblatt"));
    QCOMPARE(saved[0].formula, std::string("COS(5*W)"));
    QCOMPARE(saved[0].lower, std::string("-90"));
    QCOMPARE(saved[0].param, std::string("P+1"));
    QCOMPARE(saved[0].stepWidth, 0.1);
    auto* list = Child<QListWidget>("LB7");
    QCOMPARE(list->currentItem()->text(), QString("Fünfblatt"));
    QVERIFY(CurveListPanel::IsOwn(list->currentItem()));

    // Rename and remove act on the selected entry, which is the curve just saved.
    QVERIFY(curves->RenameSelected("Blatt 5"));
    QCOMPARE(list->currentItem()->text(), QString("Blatt 5"));
    QCOMPARE(store->Read().curves[0].name, std::string("Blatt 5"));
    QVERIFY(curves->RemoveSelected());
    QVERIFY(store->Read().curves.empty());
    // With the only own curve gone, the list falls back to the library's 83 entries.
    QCOMPARE(list->count(), 83);

    Select("Kleeblatt");
    // A library entry cannot be removed; the refusal is shown in MessageBox and mentions own
    // curves.
    QVERIFY(!curves->RemoveSelected());
    QVERIFY(curves->MessageBox);
    QVERIFY(curves->MessageBox->text().contains("eigene Kurve"));
}

void OwnCurvesTest::saveAsksBeforeReplacing()
{
    QVERIFY(store->Add(Curve("Rose", "SIN(2*W)")).Ok());
    Open(Wait::None);
    Child<QLineEdit>("E7")->setText("SIN(7*W)");
    // The name dialog, then the question whether to replace: both answered as a user would.
    QTimer::singleShot(0, this, [] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setTextValue("Rose");
        // Queued before the name dialog is accepted, so it runs in the loop of the replace
        // question that comes next.
        QTimer::singleShot(0, [] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(question);
            QVERIFY(question->text().contains("„Rose“ gibt es schon"));
            question->button(QMessageBox::Yes)->click();
        });
        dialog->accept();
    });
    window->Curves()->SaveCurveAction->trigger();
    // Answering Yes replaces the formula of the existing "Rose" record.
    QCOMPARE(store->Read().curves.at(0).formula, std::string("SIN(7*W)"));
}

void OwnCurvesTest::clashesAreRefusedWithTheirName()
{
    Open(Wait::None);
    OwnCurves* curves = window->Curves();
    // Three refusals in turn: a library name, a name of 201 characters (one over the limit) and a
    // formula with a character outside Windows-1252. After all three, the store is still empty.
    QVERIFY(!curves->SaveAs("Kleeblatt", false));
    QVERIFY(curves->MessageBox->text().contains("„Kleeblatt“ ist der Name einer Kurve der Bibliothek."));
    QVERIFY(!curves->SaveAs(QString(201, 'x'), false));
    QVERIFY(curves->MessageBox->text().contains("länger als 200 Zeichen"));
    Child<QLineEdit>("E7")->setText("π*W");
    QVERIFY(!curves->SaveAs("Pi", false));
    QVERIFY(curves->MessageBox->text().contains("außerhalb von Windows-1252"));
    QVERIFY(store->Read().curves.empty());
}

void OwnCurvesTest::AnswerNameDialogs(QStringList answers)
{
    // Each call queues one handler. The handler takes the next answer off its own copy of the list
    // and, before accepting, queues the handler for the remaining answers, so a dialog shown again
    // after a refused name finds one waiting. A cancel rejects the dialog and queues nothing
    // further.
    QTimer::singleShot(0, this, [this, answers]() mutable {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialogLabels << dialog->labelText();
        dialogNames << dialog->textValue();
        const QString answer = answers.takeFirst();
        if (answer == CancelAnswer) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(answer);
        if (!answers.isEmpty())
            AnswerNameDialogs(answers);
        dialog->accept();
    });
}

// In each row the first answer is refused and the second one is taken or cancels. "reason" is the
// start of the second dialog's label, and "names" is the store's order afterwards. For example,
// renaming "Rose" to "Tulpe" is refused, then "Nelke" gives Nelke, Tulpe, because the renamed
// record keeps its place. A save appends, giving Rose, Tulpe, Nelke.
void OwnCurvesTest::aClashingNameBringsTheNameDialogBack_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("rename onto another own curve")
        << "RenameCurveAction" << QStringList{"Tulpe", "Nelke"} << "Eine eigene Kurve „Tulpe“ gibt es schon."
        << QStringList{"Nelke", "Tulpe"};
    QTest::newRow("rename onto a library curve")
        << "RenameCurveAction" << QStringList{"Kleeblatt", "Nelke"}
        << "„Kleeblatt“ ist der Name einer Kurve der Bibliothek." << QStringList{"Nelke", "Tulpe"};
    QTest::newRow("rename to an empty name, then given up")
        << "RenameCurveAction" << QStringList{"", CancelAnswer} << "Der Name ist leer." << QStringList{"Rose", "Tulpe"};
    QTest::newRow("rename to blanks, then given up")
        << "RenameCurveAction" << QStringList{"  ", CancelAnswer} << "Der Name besteht nur aus Leerzeichen."
        << QStringList{"Rose", "Tulpe"};
    QTest::newRow("rename to a padded name")
        << "RenameCurveAction" << QStringList{"Nelke ", "Nelke"}
        << "Der Name „Nelke “ beginnt oder endet mit einem Leerzeichen." << QStringList{"Nelke", "Tulpe"};
    QTest::newRow("save as the command line's word after a blank")
        << "SaveCurveAction" << QStringList{" all", "Nelke"}
        << "Der Name „ all“ beginnt oder endet mit einem Leerzeichen." << QStringList{"Rose", "Tulpe", "Nelke"};
    QTest::newRow("save under a library name")
        << "SaveCurveAction" << QStringList{"Kleeblatt", "Nelke"}
        << "„Kleeblatt“ ist der Name einer Kurve der Bibliothek." << QStringList{"Rose", "Tulpe", "Nelke"};
}

void OwnCurvesTest::aClashingNameBringsTheNameDialogBack()
{
    QFETCH(QString, action);
    QFETCH(QStringList, answers);
    QFETCH(QString, reason);
    QFETCH(QStringList, names);
    // "Rose" is selected below, so a rename works on it and a save starts from its state.
    QVERIFY(store->Add(Curve("Rose", "SIN(2*W)")).Ok());
    QVERIFY(store->Add(Curve("Tulpe", "SIN(3*W)")).Ok());
    Open(Wait::None);
    Select("Rose");
    dialogLabels.clear();
    dialogNames.clear();
    AnswerNameDialogs(answers);
    window->findChild<QAction*>(action)->trigger();

    // There are exactly two dialogs; the second one states why the first name was refused and
    // holds that refused name again.
    QCOMPARE(dialogLabels.size(), 2);
    QVERIFY2(dialogLabels[1].startsWith(reason), qPrintable(dialogLabels[1]));
    QCOMPARE(dialogNames[1], answers[0]);
    QStringList stored;
    for (const OwnCurve& curve : store->Read().curves)
        stored << QString::fromStdString(Cp1252ToUtf8(curve.name));
    QCOMPARE(stored, names);
}

void OwnCurvesTest::damagedFileIsShownAndNotWritten()
{
    const QString path = QString::fromStdString(store->Path());
    QDir().mkpath(QFileInfo(path).path());
    // The second record has no formula; the first one is readable.
    const QByteArray damaged = R"({"format": "rosettarium-curves", "version": 1, "curves": [)"
                               R"({"name": "Gut", "formula": "W"}, {"name": "Ohne"}]})";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    Open(Wait::None);
    OwnCurves* curves = window->Curves();
    QVERIFY(curves->MessageBox);
    // The message names the file path, the record's number and name, and what it lacks. The
    // readable record is still listed.
    QVERIFY(curves->MessageBox->text().contains(path + ": Datensatz 2 („Ohne“): ohne Formel"));
    QVERIFY(Entries(Child<QListWidget>("LB7")).contains("Gut"));
    // Saving is refused while the file is damaged, and the file keeps its exact bytes.
    QVERIFY(!curves->SaveAs("Neu", false));
    QVERIFY(curves->MessageBox->text().contains("beschädigt"));
    QCOMPARE(ReadAll(path).toUtf8(), damaged);

    // Once the file is set aside, saving works; the new file holds two records, and exactly one
    // set-aside copy lies next to it.
    QVERIFY(curves->SetAside());
    QVERIFY(curves->SaveAs("Neu", false));
    QCOMPARE(store->Read().curves.size(), std::size_t(2));
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({"curves-beiseite-*.json"}).size(), 1);
}

void OwnCurvesTest::changesFromElsewhereShowWhenTheMenuOpens()
{
    Open(Wait::None);
    // A record added outside the window does not show until the "Kurven" menu is about to open.
    // Reading it in then leaves the selection where it was.
    QVERIFY(store->Add(Curve("Von der Kommandozeile", "W")).Ok());
    QVERIFY(!Entries(Child<QListWidget>("LB7")).contains("Von der Kommandozeile"));
    emit window->CurvesMenu()->aboutToShow();
    QVERIFY(Entries(Child<QListWidget>("LB7")).contains("Von der Kommandozeile"));
    QCOMPARE(Child<QListWidget>("LB7")->currentItem()->text(), QString("Archimedische Spirale"));
}

void OwnCurvesTest::sessionKeptOnCloseAndRestored()
{
    QVERIFY(store->Add(Curve("Eigene", "SIN(W)")).Ok());
    Open(Wait::None);
    Child<QLineEdit>("E7")->setText("2*COS(3*W)");
    Child<QLineEdit>("E5")->setText("10");
    Child<QLineEdit>("E6")->setText("200");
    Child<QLineEdit>("E8")->setText("1.5");
    Child<QDoubleSpinBox>("Rx10")->setValue(-0.13);
    Child<QCheckBox>("CB6")->setChecked(false);
    Child<QCheckBox>("CB7")->setChecked(true);
    Select("Eigene");
    // The zoom is read only after these clicks, so the kept value is the one in effect at close.
    window->findChild<QToolButton*>("SpeedButton1")->click();
    window->findChild<QToolButton*>("SpeedButton1")->click();
    // The third value is the animation interval; after restore it shows as Timer3's interval of
    // 120.
    window->ApplyAnimationSettings({-2.5, 3.0, 120, AnimationMode::Restart});
    Child<QAction>("SamplingStep02")->trigger();
    Child<QAction>("NegativeRadiiMirror")->trigger();
    const double zoom = window->Model()->Zoom();
    const QImage shown = Child<PlotBox>("PB6")->Picture();
    // Closing keeps the session. Reopening does not restore it unless asked: the defaults come
    // back (formula "W", zoom 1, sampling step 1, negative radii skipped).
    window->close();

    Open(Wait::None);
    QCOMPARE(Child<QLineEdit>("E7")->text(), QString("W"));
    QCOMPARE(window->Model()->Zoom(), 1.0);
    QVERIFY(Child<QAction>("SamplingStep1")->isChecked());
    QVERIFY(Child<QAction>("NegativeRadiiSkip")->isChecked());
    // Restore brings back every field and choice, the own entry as selection, the same picture and
    // the animation settings.
    QVERIFY(window->LastSession()->Restore());
    QVERIFY(Child<QAction>("SamplingStep02")->isChecked());
    QVERIFY(Child<QAction>("NegativeRadiiMirror")->isChecked());
    QCOMPARE(Child<QLineEdit>("E7")->text(), QString("2*COS(3*W)"));
    QCOMPARE(Child<QLineEdit>("E5")->text(), QString("10"));
    QCOMPARE(Child<QLineEdit>("E6")->text(), QString("200"));
    QCOMPARE(Child<QLineEdit>("E8")->text(), QString("1.5"));
    QCOMPARE(Child<QDoubleSpinBox>("Rx10")->value(), -0.13);
    QVERIFY(!Child<QCheckBox>("CB6")->isChecked());
    QVERIFY(Child<QCheckBox>("CB7")->isChecked());
    QCOMPARE(window->Model()->Zoom(), zoom);
    QCOMPARE(Child<QListWidget>("LB7")->currentItem()->text(), QString("Eigene"));
    QCOMPARE(Child<PlotBox>("PB6")->Picture(), shown);
    QCOMPARE(window->Animation().pFrom, -2.5);
    QCOMPARE(window->Animation().pTo, 3.0);
    QCOMPARE(window->Animation().mode, AnimationMode::Restart);
    QCOMPARE(Child<QTimer>("Timer3")->interval(), 120);
}

void OwnCurvesTest::sessionAtStartOnlyWhenAsked()
{
    Open(Wait::None);
    // Restore gives false when no session has been kept yet. Restore at start is off by default,
    // so a reopen shows "W".
    QVERIFY(!window->LastSession()->Restore());
    QVERIFY(!window->LastSession()->RestoreAtStartAction->isChecked());
    Child<QLineEdit>("E7")->setText("3*SIN(4*W)");
    window->close();
    Open(Wait::None);
    QCOMPARE(Child<QLineEdit>("E7")->text(), QString("W"));
    Child<QLineEdit>("E7")->setText("4*SIN(5*W)");
    // The checked action is kept in settings under "settings/restoreSessionAtStart", and the next
    // start restores the session that was kept with it.
    window->LastSession()->RestoreAtStartAction->setChecked(true);
    window->close();
    Open(Wait::None);
    QCOMPARE(Child<QLineEdit>("E7")->text(), QString("4*SIN(5*W)"));
    QCOMPARE(QSettings().value("settings/restoreSessionAtStart").toBool(), true);
}

void OwnCurvesTest::alwaysFitKeptWithTheSession()
{
    Open(Wait::None);
    // Turned on here, the choice is lost on reopen and comes back only through Restore.
    auto* alwaysFit = Child<QAction>("AlwaysFitAction");
    alwaysFit->setChecked(true);
    QVERIFY(window->Model()->AlwaysFit());
    window->close();
    Open(Wait::None);
    alwaysFit = Child<QAction>("AlwaysFitAction");
    QVERIFY(!alwaysFit->isChecked());
    QVERIFY(!window->Model()->AlwaysFit());
    QVERIFY(window->LastSession()->Restore());
    QVERIFY(alwaysFit->isChecked());
    QVERIFY(window->Model()->AlwaysFit());
}

// A session kept before "Immer einpassen" was kept, with its keys as they were written then: all
// of it comes back, and the choice it did not keep stays as it is.
void OwnCurvesTest::anOldSessionFileRestores()
{
    // Keys written as the older session did. Pins use QSettings' array form: a size key and
    // 1-based indices.
    const struct {
        const char* key;
        QVariant value;
    } kept[] = {
        {"session/formula", "2*COS(3*W)"},
        {"session/from", "10"},
        {"session/to", "200"},
        {"session/p", "1.5"},
        {"session/step", -0.13},
        {"session/zoom", 0.5},
        {"session/grid", false},
        {"session/rotate", true},
        {"session/sampling", "SamplingStep05"},
        {"session/negativeRadii", "NegativeRadiiMirror"},
        {"session/entry", "Kleeblatt"},
        {"session/entryOwn", false},
        {"session/pins/size", 2},
        {"session/pins/1/formula", "SIN(W)"},
        {"session/pins/1/p", 2.0},
        {"session/pins/2/formula", "COS(2*W)"},
        {"session/pins/2/from", "0"},
        {"session/pins/2/to", "180"},
        {"session/pins/2/mirror", true},
        {"session/familyFrom", 1.0},
        {"session/familyTo", 3.0},
        {"session/familyCount", 5},
    };
    {
        QSettings settings;
        for (const auto& entry : kept)
            settings.setValue(QString::fromLatin1(entry.key), entry.value);
    }
    Open(Wait::None);
    // Set before restoring: the old keys hold no such choice, so it must stay on.
    Child<QAction>("AlwaysFitAction")->setChecked(true);
    QVERIFY(window->LastSession()->Restore());
    const PictureModel* model = window->Model();
    QCOMPARE(QString::fromStdString(model->Typed().formula), QString("2*COS(3*W)"));
    QCOMPARE(Child<QLineEdit>("E5")->text(), QString("10"));
    QCOMPARE(QString::fromStdString(model->Typed().upper), QString("200"));
    QCOMPARE(QString::fromStdString(model->Typed().param), QString("1.5"));
    QCOMPARE(model->Typed().stepWidth, -0.13);
    QVERIFY(!model->ShowGrid());
    QVERIFY(model->RotateGrid());
    QCOMPARE(model->SamplingStep(), 0.5);
    // The kept sampling and negative-radii action names come back as a step of 0.5 and Mirror; pin
    // 2's mirror flag becomes NegativeRadii::Mirror.
    QCOMPARE(model->Negative(), NegativeRadii::Mirror);
    QCOMPARE(Child<QListWidget>("LB7")->currentItem()->text(), QString("Kleeblatt"));
    QCOMPARE(model->Pins().size(), std::size_t(2));
    QCOMPARE(model->Pins()[0].formula, std::string("SIN(W)"));
    QCOMPARE(model->Pins()[0].param, 2.0);
    QCOMPARE(model->Pins()[1].upper, std::string("180"));
    QCOMPARE(model->Pins()[1].negative, NegativeRadii::Mirror);
    QCOMPARE(model->Family().first, 1.0);
    QCOMPARE(model->Family().last, 3.0);
    QCOMPARE(model->Family().count, 5);
    // The pins' menu follows the restored pins.
    QVERIFY(Child<QMenu>("PinsMenu")->isEnabled());
    // Not kept then: left as it was; and the restored curve is fitted, not drawn at the kept zoom.
    QVERIFY(model->AlwaysFit());
    QVERIFY(Child<QAction>("AlwaysFitAction")->isChecked());
    // Because of always-fit, the restored curve is fitted and not drawn at the kept zoom of 0.5.
    // The shown run still carries both pins and the family of 5.
    QVERIFY(model->Zoom() != 0.5);
    QCOMPARE(model->ShownRun()->pins.size(), std::size_t(2));
    QCOMPARE(model->ShownRun()->family.count, 5);
}

// A number of millions of digits and hundreds of damaged records make a message box of a screenful:
// the number cut, the records beyond the twentieth counted.
void OwnCurvesTest::aLongNumberAndManyDamagedRecordsGiveAShortMessage()
{
    const QString path = QString::fromStdString(store->Path());
    QDir().mkpath(QFileInfo(path).path());
    QByteArray bytes =
        R"({"format": "rosettarium-curves", "version": 1, "curves": [{"name": "Lang", "formula": "W", "step": )";
    // Record 1 has a step of 2,000,000 digits and record 2 ("Gut") is valid. The 300 further
    // records each have the step 1e400, which is out of the range of a double.
    bytes += QByteArray(2000000, '7') + R"(}, {"name": "Gut", "formula": "W"})";
    for (int i = 0; i < 300; ++i)
        bytes += R"(, {"name": "B)" + QByteArray::number(i) + R"(", "formula": "W", "step": 1e400})";
    bytes += "]}";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    Open(Wait::None);
    OwnCurves* curves = window->Curves();
    QVERIFY(curves->MessageBox);
    const QString text = curves->MessageBox->text();
    // The long number is cut after twelve digits and given with its digit count. There are 301
    // damaged records (record 1 plus 300), the first 20 are listed, and 301 - 20 gives "281
    // weitere".
    QVERIFY2(text.contains("Datensatz 1 („Lang“): \"step\" ist zu groß (777777777777…(2 000 000 Ziffern))"),
             qPrintable(text.left(500)));
    QVERIFY2(text.contains("und 281 weitere beschädigte Datensätze"), qPrintable(text.right(300)));
    // The text stays under 6000 characters and the box's size hint within 1600 x 1200.
    QVERIFY2(text.size() < 6000, qPrintable(QString::number(text.size())));
    const QSize box = curves->MessageBox->sizeHint();
    QVERIFY2(box.width() <= 1600 && box.height() <= 1200,
             qPrintable(QString("%1 x %2").arg(box.width()).arg(box.height())));
    QVERIFY(Entries(Child<QListWidget>("LB7")).contains("Gut"));
}

void OwnCurvesTest::saveWhileAnotherWriterHoldsTheFile_data()
{
    // "Abbrechen" and "Wiederholen" are the busy box's button texts; each row is answered in
    // order.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("saved");

    // The lock is let go before the last answer.
    QTest::newRow("cancelled") << QStringList{"Abbrechen"} << false;
    // The first retry meets the lock still held and the box comes again; the second one comes
    // after the lock is let go, so the save succeeds.
    QTest::newRow("tried again until free") << QStringList{"Wiederholen", "Wiederholen"} << true;
    QTest::newRow("tried again, then cancelled") << QStringList{"Wiederholen", "Abbrechen"} << false;
}

// Another writer holds the curve file's lock (an open file description of its own, as another
// process has): saving asks whether to try again instead of waiting in the window.
void OwnCurvesTest::saveWhileAnotherWriterHoldsTheFile()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, saved);

    Open(Wait::None);
    const std::string lockPath = store->Path() + ".lock";
    QVERIFY(QDir().mkpath(QFileInfo(QString::fromStdString(lockPath)).path()));
    // A separate open() gives this descriptor its own open file description. Its flock then
    // conflicts with the window's own lock, as another process's lock would.
    int other = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX), 0);

    QStringList texts;
    int polls = 0;
    // Polls every 10 ms, at most 1000 times, until the busy box is the active modal widget.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "CurveFileBusyBox") {
            if (++polls < 1000)
                QTimer::singleShot(10, this, answer);
            return;
        }
        texts << box->text();
        const QString chosen = answers[texts.size() - 1];
        // On the last answer, the lock is let go before the button is clicked, so that answer
        // meets a free file. Before that, the handler for the next box is queued.
        if (texts.size() == answers.size()) {
            ::close(other);
            other = -1;
        } else {
            QTimer::singleShot(0, this, answer);
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == chosen)
                button->click();
        }
    };
    QTimer::singleShot(0, this, answer);
    Child<QLineEdit>("E7")->setText("3*W");
    QCOMPARE(window->Curves()->SaveAs("Gewartet", false), saved);
    // Closes the lock here only if the last answer never came.
    if (other >= 0)
        ::close(other);

    QCOMPARE(texts.size(), answers.size());
    for (const QString& text : texts)
        QVERIFY2(text.startsWith("Die Kurvendatei wird gerade von einem anderen Programm geschrieben …"),
                 qPrintable(text));
    // One record is stored exactly when the save succeeded, and no message box is left open either
    // way.
    QCOMPARE(store->Read().curves.size(), std::size_t(saved ? 1 : 0));
    QVERIFY(!window->Curves()->MessageBox);
}

QTEST_MAIN(OwnCurvesTest)
#include "tst_owncurves.moc"
