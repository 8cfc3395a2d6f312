// The animation studio in the window: the menu's single steps and shortcuts, the settings dialog
// and its refusal of an empty range, the loop modes at the ends, and saving the animation on a
// worker thread (frames written, cancel and failure leaving nothing, one message for faults).
#include "window/animationsettingsdialog.h"
#include "window/animationstudio.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

// Draws up to P = 1.94 and faults from P = 1.96 on.
const QString FaultsAbove195 = "ARSINH(0-P*2200000000)";
// An hour: the real Timer3 never fires within a test, so P moves only where a test calls
// Timer3Timer itself.
constexpr int NoTickMs = 3600 * 1000;
// How long an export may run before the test takes it as hung; it bounds each wait on
// exportFinished.
constexpr int ExportTimeoutMs = 60000;

} // namespace

// Derives privately from WindowFixture: initTestCase, init and cleanup are built from its
// StartProgram, StartFresh, Open and Close.
class AnimationStudioTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void singleSteps_data();
    void singleSteps();
    void stepShortcuts();
    void noSingleStepWhileRunning();
    void settingsRefuseAnEmptyRange();
    void settingsApply();
    void loopModesAtTheEnd_data();
    void loopModesAtTheEnd();
    void exportWritesTheFrames();
    void exportGif();
    void cancelLeavesNothing();
    void failedWriteShowsTheReason();
    void faultedFramesGiveOneMessage();
    void onceAtTheEndStartsFromTheOtherEnd_data();
    void onceAtTheEndStartsFromTheOtherEnd();
    void exportOnceAtTheEndSavesAWholePass();
    void exportFromOutsideTheRangeStartsInside();
    void aCurveWithoutPIsSaidBeforeSaving_data();
    void aCurveWithoutPIsSaidBeforeSaving();
    void quittingDuringAnExportAsks_data();
    void quittingDuringAnExportAsks();

private:
    // E8 is the field holding P; most tests set it and read it back after steps or ticks.
    QLineEdit* E8() const { return window->findChild<QLineEdit*>("E8"); }
    // Rx10 holds the step width that a tick or a single step adds to P.
    void SetStep(double step) { window->findChild<QDoubleSpinBox*>("Rx10")->setValue(step); }
    void Settings(double from, double to, AnimationMode mode);
    bool ExportAndWait(const QString& path);
    QStringList Messages() const;
    QString StatusText() const { return window->statusBar()->currentMessage(); }
    // Clicks the button of that text in the next modal box, and notes the box's name.
    void AnswerNextBox(const QString& button);
    // Set by AnswerNextBox to the object name of the modal box it answered, or to "QFileDialog";
    // cleared before each answer so a box that never came reads as empty.
    QString answeredBox;

    // Not owned: a child of the window, looked up again in init after each new window.
    AnimationStudio* studio = nullptr;
    // Export targets go here; one folder for the whole run, emptied in cleanup.
    QTemporaryDir dir;
};

void AnimationStudioTest::initTestCase()
{
    // Once per process, because QSettings settles its folder only once.
    StartProgram();
}

void AnimationStudioTest::init()
{
    StartFresh();
    // Active, not only exposed: the shortcut tests need the window to have the keyboard.
    Open(Wait::Active);
    studio = window->findChild<AnimationStudio*>();
    QVERIFY(studio);
}

void AnimationStudioTest::cleanup()
{
    Close();
    // Removing and recreating the folder leaves it empty, so tests that compare its listing with
    // an empty list see only what they wrote themselves.
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
}

void AnimationStudioTest::Settings(double from, double to, AnimationMode mode)
{
    // Only the range and mode are set; every other field keeps the value AnimationSettings is
    // constructed with.
    AnimationSettings settings;
    settings.pFrom = from;
    settings.pTo = to;
    settings.mode = mode;
    window->ApplyAnimationSettings(settings);
}

// Returns false when Export refuses to start or when exportFinished does not come within
// ExportTimeoutMs.
bool AnimationStudioTest::ExportAndWait(const QString& path)
{
    QSignalSpy finished(studio, &AnimationStudio::exportFinished);
    if (!studio->Export(path))
        return false;
    return finished.wait(ExportTimeoutMs);
}

// Texts of every message box under the window; tests check how many there are and what they say.
QStringList AnimationStudioTest::Messages() const
{
    QStringList texts;
    for (const QMessageBox* box : window->findChildren<QMessageBox*>())
        texts << box->text();
    return texts;
}

// Each row gives a start P, the steps ("vor" forwards, "zurück" backwards) and E8's text after
// each step, with the step 0.02 and range -10 … 10 the window starts with. From 9.99 a step
// forwards stops at 10, and the next one turns and gives 9.98.
void AnimationStudioTest::singleSteps_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("forwards") << "1" << QStringList{"vor", "vor"} << QStringList{"1.02", "1.04"};
    QTest::newRow("backwards") << "1" << QStringList{"zurück", "zurück"} << QStringList{"0.98", "0.96"};
    QTest::newRow("there and back") << "1" << QStringList{"vor", "zurück"} << QStringList{"1.02", "1"};
    QTest::newRow("backwards held at -10") << "-9.99" << QStringList{"zurück", "vor"} << QStringList{"-10", "-10"};
    QTest::newRow("forwards turns at 10") << "9.99" << QStringList{"vor", "vor"} << QStringList{"10", "9.98"};
}

void AnimationStudioTest::singleSteps()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);

    E8()->setText(start);
    for (int i = 0; i < steps.size(); ++i) {
        (steps[i] == "vor" ? studio->StepForwardAction : studio->StepBackAction)->trigger();
        QCOMPARE(E8()->text(), texts[i]);
    }
}

void AnimationStudioTest::stepShortcuts()
{
    E8()->setText("1");
    // Focus on a button rather than a text field, so the keys are not taken as editing keys.
    window->findChild<QPushButton*>("d22")->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(E8()->text(), QString("1.02"));
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(E8()->text(), QString("1"));
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(window->findChild<QPushButton*>("D20")->text(), QString("Stopp"));
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(window->findChild<QPushButton*>("D20")->text(), QString("Simulation"));
}

void AnimationStudioTest::noSingleStepWhileRunning()
{
    // The timer is running but never ticks, so a changed P can only come from the single step.
    window->findChild<QTimer*>("Timer3")->setInterval(NoTickMs);
    E8()->setText("1");
    studio->StartStopAction->trigger();
    QVERIFY(window->findChild<QTimer*>("Timer3")->isActive());
    studio->StepForwardAction->trigger();
    QCOMPARE(E8()->text(), QString("1"));
}

// Accepting with P von equal to P bis keeps the dialog open and raises a message, which may come
// after accept returns, hence the retry; the default range stays untouched.
void AnimationStudioTest::settingsRefuseAnEmptyRange()
{
    studio->SettingsAction->trigger();
    auto* dialog = window->findChild<AnimationSettingsDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    dialog->PFrom->setValue(5);
    dialog->PTo->setValue(5);
    dialog->accept();
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY(!Messages().isEmpty());
    QVERIFY(Messages().first().contains("„P von“ muss kleiner sein als „P bis“"));
    QCOMPARE(window->Animation().pFrom, -10.0);
    QCOMPARE(window->Animation().pTo, 10.0);
}

void AnimationStudioTest::settingsApply()
{
    studio->SettingsAction->trigger();
    auto* dialog = window->findChild<AnimationSettingsDialog*>();
    QVERIFY(dialog);
    // The dialog first shows the window's defaults; index 2 of Mode is then expected to map to
    // AnimationMode::Once.
    QCOMPARE(dialog->PFrom->value(), -10.0);
    QCOMPARE(dialog->Interval->value(), 50);
    QCOMPARE(dialog->Mode->currentText(), QString("Hin und zurück"));
    dialog->PFrom->setValue(-2);
    dialog->PTo->setValue(3);
    dialog->Interval->setValue(120);
    dialog->Mode->setCurrentIndex(2);
    dialog->accept();
    QCOMPARE(window->Animation().pFrom, -2.0);
    QCOMPARE(window->Animation().pTo, 3.0);
    QCOMPARE(window->Animation().intervalMs, 120);
    QVERIFY(window->Animation().mode == AnimationMode::Once);
    QCOMPARE(window->findChild<QTimer*>("Timer3")->interval(), 120);
}

// Range 0 … 1, step 0.02 from 0.97: ticks give 0.99, then 1 (held at P bis). The third tick
// decides the mode: Bounce turns to 0.98, Restart jumps to P von 0, Once stops after 1 with the
// timer off.
void AnimationStudioTest::loopModesAtTheEnd_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("running");

    QTest::newRow("bounce") << int(AnimationMode::Bounce) << "0.97" << QStringList{"0.99", "1", "0.98"} << true;
    QTest::newRow("restart") << int(AnimationMode::Restart) << "0.97" << QStringList{"0.99", "1", "0"} << true;
    QTest::newRow("once") << int(AnimationMode::Once) << "0.97" << QStringList{"0.99", "1"} << false;
}

void AnimationStudioTest::loopModesAtTheEnd()
{
    QFETCH(int, mode);
    QFETCH(QString, start);
    QFETCH(QStringList, texts);
    QFETCH(bool, running);

    Settings(0, 1, AnimationMode(mode));
    window->findChild<QTimer*>("Timer3")->setInterval(NoTickMs);
    E8()->setText(start);
    studio->StartStopAction->trigger();
    for (const QString& text : texts) {
        window->Timer3Timer();
        QCOMPARE(E8()->text(), text);
    }
    // The timer's state and D20's label must agree on whether the animation still runs.
    QCOMPARE(window->findChild<QTimer*>("Timer3")->isActive(), running);
    QCOMPARE(window->findChild<QPushButton*>("D20")->text(), QString(running ? "Stopp" : "Simulation"));
}

void AnimationStudioTest::exportWritesTheFrames()
{
    // Once over 0 … 0.3 in steps of 0.1 gives P = 0, 0.1, 0.2, 0.3: four frames, numbered from
    // 00001.
    Settings(0, 0.3, AnimationMode::Once);
    SetStep(0.1);
    E8()->setText("0");
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    // d22 draws P = 0 first, so the picture shown must equal the first saved frame; both go to
    // RGB32 so only pixels are compared.
    const QImage shown = window->findChild<PlotBox*>("PB6")->Picture().convertToFormat(QImage::Format_RGB32);
    const QString folder = dir.filePath("frames") + "/";
    QVERIFY(ExportAndWait(folder));
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             QStringList({"frame-00001.png", "frame-00002.png", "frame-00003.png", "frame-00004.png"}));
    QCOMPARE(QImage(folder + "frame-00001.png").convertToFormat(QImage::Format_RGB32), shown);
    QVERIFY(Messages().isEmpty());
    // Saving leaves the window's P where it was.
    QCOMPARE(E8()->text(), QString("0"));
}

void AnimationStudioTest::exportGif()
{
    // From 0, one whole cycle runs up to 10, down to -10 and back: 200 steps of 0.2, plus a frame
    // held once at each end as P turns, 202 in all.
    Settings(-10, 10, AnimationMode::Bounce);
    SetStep(0.2);
    E8()->setText("0");
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    const QString gif = dir.filePath("a.gif");
    QVERIFY(ExportAndWait(gif));
    QImageReader reader(gif);
    QCOMPARE(reader.imageCount(), 202);
}

void AnimationStudioTest::cancelLeavesNothing()
{
    // So many frames at 0.01 that the export is still running when the progress dialog's button is
    // clicked.
    SetStep(0.01);
    QSignalSpy finished(studio, &AnimationStudio::exportFinished);
    QVERIFY(studio->Export(dir.filePath("a.gif")));
    QVERIFY(studio->Progress);
    QVERIFY(studio->Progress->isVisible());
    QTest::mouseClick(studio->Progress->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(finished.wait(ExportTimeoutMs));
    QVERIFY(!studio->Exporting());
    // Hidden files are listed too, so no half-written file survives the cancel.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QVERIFY(Messages().isEmpty());
}

void AnimationStudioTest::failedWriteShowsTheReason()
{
    SetStep(0.2);
    // The folder "missing" does not exist: the export still finishes, with one message carrying
    // the system's reason and no file left.
    QVERIFY(ExportAndWait(dir.filePath("missing/a.gif")));
    QCOMPARE(Messages().size(), 1);
    QVERIFY(Messages().first().contains("Die Animation konnte nicht gespeichert werden"));
    QVERIFY(Messages().first().contains("No such file or directory"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void AnimationStudioTest::faultedFramesGiveOneMessage()
{
    // Frames at P = 1.9, 1.92, 1.94, 1.96, 1.98 and 2 are six; the formula faults from 1.96 on,
    // three of them. One message sums them up, the file is still written.
    Settings(1.9, 2, AnimationMode::Once);
    window->findChild<QLineEdit*>("E7")->setText(FaultsAbove195);
    E8()->setText("1.9");
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    QVERIFY(ExportAndWait(dir.filePath("a.gif")));
    QCOMPARE(Messages().size(), 1);
    QVERIFY2(Messages().first().contains("3 von 6 Bildern") && Messages().first().contains("P = 1.96"),
             qPrintable(Messages().first()));
    QVERIFY(QFile::exists(dir.filePath("a.gif")));
}

void AnimationStudioTest::AnswerNextBox(const QString& button)
{
    answeredBox.clear();
    // A zero timer fires only once the box's own event loop runs, since the call that opens the
    // box blocks until it closes.
    QTimer::singleShot(0, this, [this, button] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answeredBox = modal->objectName();
        // A file dialog is rejected whatever button was asked for, and noted under its class name.
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            answeredBox = QStringLiteral("QFileDialog");
            dialog->reject();
            return;
        }
        for (QPushButton* candidate : modal->findChildren<QPushButton*>()) {
            // The text must match with its & mnemonic, as the button carries it.
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        QFAIL(qPrintable("no button " + button));
    });
}

// Once over 0 … 1: the sign of the step sets the direction. Started at the end it is heading for,
// P jumps to the other end and the status bar says so; started inside, P goes on and nothing is
// said.
void AnimationStudioTest::onceAtTheEndStartsFromTheOtherEnd_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("restart");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("said");

    QTest::newRow("F5 at the top") << "F5" << 0.02 << "1"
                                   << "0"
                                   << "0.02"
                                   << "bei P von = 0";
    QTest::newRow("Simulation at the top") << "D20" << 0.02 << "1"
                                           << "0"
                                           << "0.02"
                                           << "bei P von = 0";
    QTest::newRow("F5 falling at the bottom") << "F5" << -0.02 << "0"
                                              << "1"
                                              << "0.98"
                                              << "bei P bis = 1";
    QTest::newRow("F5 inside the range goes on") << "F5" << 0.02 << "0.5"
                                                 << "0.5"
                                                 << "0.52"
                                                 << "";
}

void AnimationStudioTest::onceAtTheEndStartsFromTheOtherEnd()
{
    QFETCH(QString, control);
    QFETCH(double, step);
    QFETCH(QString, shown);
    QFETCH(QString, restart);
    QFETCH(QString, next);
    QFETCH(QString, said);

    Settings(0, 1, AnimationMode::Once);
    SetStep(step);
    window->findChild<QTimer*>("Timer3")->setInterval(NoTickMs);
    E8()->setText(shown);
    // Cleared first, so any message seen comes from the start.
    window->statusBar()->clearMessage();
    if (control == "F5")
        studio->StartStopAction->trigger();
    else
        QTest::mouseClick(window->findChild<QPushButton*>("D20"), Qt::LeftButton);
    QVERIFY(window->findChild<QTimer*>("Timer3")->isActive());
    QCOMPARE(E8()->text(), restart);
    QCOMPARE(StatusText().contains(said), true);
    // contains("") is always true, so this line is what checks that the inside case says nothing.
    QCOMPARE(StatusText().isEmpty(), said.isEmpty());
    window->Timer3Timer();
    QCOMPARE(E8()->text(), next);
}

void AnimationStudioTest::exportOnceAtTheEndSavesAWholePass()
{
    Settings(0, 0.3, AnimationMode::Once);
    SetStep(0.1);
    E8()->setText("0.3");
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    const QString folder = dir.filePath("frames") + "/";
    QSignalSpy finished(studio, &AnimationStudio::exportFinished);
    QVERIFY(studio->Export(folder));
    // P shown at P bis in Once mode: a whole pass from P von 0 is saved, four frames, and the note
    // heads the progress label and the final status.
    QVERIFY(studio->Progress->labelText().startsWith("P stand schon am Ende: gespeichert wird ab P von = 0."));
    QVERIFY(finished.wait(ExportTimeoutMs));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
    QVERIFY2(StatusText().startsWith("P stand schon am Ende: gespeichert wird ab P von = 0. Animation gespeichert"),
             qPrintable(StatusText()));
    QCOMPARE(E8()->text(), QString("0.3"));
}

// P shown beyond P bis, rising: the animation's first tick holds P at P bis and turns, and the
// saved pass starts there, not at the P shown.
void AnimationStudioTest::exportFromOutsideTheRangeStartsInside()
{
    Settings(0, 0.3, AnimationMode::Bounce);
    SetStep(0.1);
    // A formula with P, so frames at different P differ and the first-frame compare means
    // something.
    window->findChild<QLineEdit*>("E7")->setText("1+P*COS(W)");
    // The frame of P = 0.3: the first of a pass from there.
    E8()->setText("0.3");
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    const QString inside = dir.filePath("inside") + "/";
    QVERIFY(ExportAndWait(inside));
    const QImage atEnd(inside + "frame-00001.png");
    QVERIFY(!atEnd.isNull());

    // 0.46 lies beyond P bis 0.3 while rising, so the saved pass must start at 0.3 and its first
    // frame match the one saved from 0.3 before.
    E8()->setText("0.46");
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    const QString folder = dir.filePath("frames") + "/";
    QSignalSpy finished(studio, &AnimationStudio::exportFinished);
    QVERIFY(studio->Export(folder));
    const QString note = "P liegt außerhalb des Bereichs 0 … 0.3: gespeichert wird ab P = 0.3,";
    QVERIFY2(studio->Progress->labelText().startsWith(note), qPrintable(studio->Progress->labelText()));
    QVERIFY(finished.wait(ExportTimeoutMs));
    QCOMPARE(QImage(folder + "frame-00001.png"), atEnd);
    // 0.3 down to 0, held there once more as it turns, and up to 0.2: a whole cycle.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 7);
    QVERIFY2(StatusText().startsWith(note), qPrintable(StatusText()));
    QCOMPARE(E8()->text(), QString("0.46"));
}

// A formula without P raises NoParamQuestion: "&Bild speichern …" asks for the still picture
// instead, "Abbrechen" drops it all. With P no question comes and the save dialog appears;
// AnswerNextBox rejects it, so the empty answer is never used.
void AnimationStudioTest::aCurveWithoutPIsSaidBeforeSaving_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("stillWanted");

    QTest::newRow("without P: the picture instead") << "3*COS(5*W)"
                                                    << "&Bild speichern …"
                                                    << "NoParamQuestion" << true;
    QTest::newRow("without P: cancelled") << "3*COS(5*W)"
                                          << "Abbrechen"
                                          << "NoParamQuestion" << false;
    QTest::newRow("with P: no question") << "P*COS(5*W)"
                                         << ""
                                         << "QFileDialog" << false;
}

void AnimationStudioTest::aCurveWithoutPIsSaidBeforeSaving()
{
    QFETCH(QString, formula);
    QFETCH(QString, answer);
    QFETCH(QString, box);
    QFETCH(bool, stillWanted);

    window->findChild<QLineEdit*>("E7")->setText(formula);
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    QSignalSpy still(studio, &AnimationStudio::stillPictureWanted);
    AnswerNextBox(answer);
    if (stillWanted)
        QTimer::singleShot(0, this, [] {
            // The picture's save dialog follows; it is cancelled.
            QTimer::singleShot(0, [] {
                // Two zero timers in a row let the still picture's save dialog open before it is
                // rejected, so the triggered action can return.
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
        });
    // Blocks until the boxes are answered; afterwards no export may be running, whatever the
    // answer was.
    studio->SaveAnimationAction->trigger();
    QCOMPARE(answeredBox, box);
    QCOMPARE(still.size(), stillWanted ? 1 : 0);
    QVERIFY(!studio->Exporting());
}

void AnimationStudioTest::quittingDuringAnExportAsks_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("Beenden") << false;
    QTest::newRow("Ctrl+Q") << true;
}

// Both ways to quit must ask while an export runs: "Weiter speichern" keeps the window and the
// export, "Abbrechen und beenden" hides the window, ends the export and leaves the folder empty.
void AnimationStudioTest::quittingDuringAnExportAsks()
{
    QFETCH(bool, byShortcut);
    // At 0.01 the export is long enough to still be running at both questions.
    SetStep(0.01);
    QSignalSpy finished(studio, &AnimationStudio::exportFinished);
    QVERIFY(studio->Export(dir.filePath("a.gif")));
    const auto quit = [&] {
        if (byShortcut)
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        else
            window->findChild<QAction*>("QuitAction")->trigger();
    };

    // From the window, not from the progress dialog, which has the focus after the start.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    AnswerNextBox("&Weiter speichern");
    quit();
    QCOMPARE(answeredBox, QString("QuitDuringExportQuestion"));
    QVERIFY(window->isVisible());
    QVERIFY(studio->Exporting());

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    AnswerNextBox("Abbrechen und &beenden");
    quit();
    QCOMPARE(answeredBox, QString("QuitDuringExportQuestion"));
    QVERIFY(!window->isVisible());
    QVERIFY(finished.wait(ExportTimeoutMs));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_MAIN(AnimationStudioTest)
#include "tst_animationstudio.moc"
