// Long plotting runs in the window: the user goes on working while a run over the whole 32-bit
// range of W is in progress, paints show the last picture, closing ends the run; and the status
// bar's line after each run.
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "cp1252/cp1252.h"
#include "formula/fktint.h"
#include "window/plotimage.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QSettings>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QString Billion = "1000000000";
// When the user acts, well after the run has begun letting the event loop run.
constexpr int ActAfterMs = 300;
// A test whose act fails to end the run is stopped by closing the window after this long.
constexpr int RescueAfterMs = 10000;
// The behaviour asked for: a new picture within 200 ms of the user's choice.
constexpr qint64 ShownWithinMs = 200;
// Turns of the event loop after the show within which a restored long run is in progress.
constexpr int RunStartsWithinTurns = 20;

} // namespace

class LongRunsTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void libraryCurveShowsSoonDuringALongRun();
    void requestsDuringARunGiveOneRun();
    void paintDuringARunShowsTheLastPicture();
    void closingEndsTheRun();
    void longRunFromAPaintGoesOnFromTheLoop();
    void statusAfterARun_data();
    void statusAfterARun();
    void restoredLongRunLetsTheWindowAppear_data();
    void restoredLongRunLetsTheWindowAppear();

private:
    // Starts a run over -10^9..10^9 degrees with a click on "Darstellung" and calls act from inside
    // it; returns when the click's handler does.
    void DuringALongRun(const std::function<void()>& act);
    void PickCurve(const QString& name);
    QLineEdit* Field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QPushButton* Redraw() const { return window->findChild<QPushButton*>("d22"); }
    QListWidget* CurveList() const { return window->findChild<QListWidget*>("LB7"); }
    PlotBox* Plot() const { return window->findChild<PlotBox*>("PB6"); }

    bool rescued = false;
};

void LongRunsTest::initTestCase()
{
    StartProgram();
}

void LongRunsTest::init()
{
    StartFresh();
    Open();
}

void LongRunsTest::cleanup()
{
    Close();
    QVERIFY2(!rescued, "the run went on until the window was closed");
}

void LongRunsTest::DuringALongRun(const std::function<void()>& act)
{
    Field("E5")->setText("-" + Billion);
    Field("E6")->setText(Billion);
    QTimer::singleShot(ActAfterMs, window.get(), act);
    rescued = false;
    QTimer::singleShot(RescueAfterMs, window.get(), [this] {
        rescued = true;
        window->close();
    });
    QTest::mouseClick(Redraw(), Qt::LeftButton);
}

void LongRunsTest::PickCurve(const QString& name)
{
    const QList<QListWidgetItem*> items = CurveList()->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    CurveList()->scrollToItem(items.first());
    QTest::mouseClick(CurveList()->viewport(), Qt::LeftButton, {}, CurveList()->visualItemRect(items.first()).center());
}

void LongRunsTest::libraryCurveShowsSoonDuringALongRun()
{
    bool runningWhenPicked = false;
    QString progress;
    QElapsedTimer sincePick;
    DuringALongRun([&] {
        runningWhenPicked = window->RunInProgress();
        progress = window->RunStatusLabel()->text();
        Field("E5")->setText("0");
        Field("E6")->setText("360");
        sincePick.start();
        PickCurve("Kleeblatt");
    });
    const qint64 shownAfter = sincePick.elapsed();

    QVERIFY(runningWhenPicked);
    QVERIFY2(progress.startsWith("Das Bild wird berechnet … ") && progress.endsWith(" %"), qPrintable(progress));
    QVERIFY(!window->RunInProgress());
    QVERIFY(window->isVisible());
    QVERIFY2(shownAfter < ShownWithinMs, qPrintable(QString::number(shownAfter)));
    QCOMPARE(Field("E7")->text(), QString("2*SIN(2*W)"));
    PlotRunInput kleeblatt;
    kleeblatt.formula = "2*SIN(2*W)";
    QCOMPARE(Plot()->Picture(), RunPlot(kleeblatt));
}

// E8 holding P+1 counts the runs: the long one, then one for three clicks.
void LongRunsTest::requestsDuringARunGiveOneRun()
{
    Field("E8")->setText("P+1");
    QTest::mouseClick(Redraw(), Qt::LeftButton);
    const double before = ParamP;
    DuringALongRun([&] {
        Field("E5")->setText("0");
        Field("E6")->setText("0");
        for (int click = 0; click < 3; ++click)
            QTest::mouseClick(Redraw(), Qt::LeftButton);
    });
    QVERIFY(!window->RunInProgress());
    QCOMPARE(ParamP, before + 2);
}

void LongRunsTest::paintDuringARunShowsTheLastPicture()
{
    const QImage shown = Plot()->Picture();
    bool runningAfterPaint = false;
    DuringALongRun([&] {
        Plot()->repaint();
        runningAfterPaint = window->RunInProgress();
        QCOMPARE(Plot()->Picture(), shown);
        Field("E5")->setText("0");
        Field("E6")->setText("0");
        QTest::mouseClick(Redraw(), Qt::LeftButton);
    });
    QVERIFY(runningAfterPaint);
    QVERIFY(Plot()->Picture() != shown);
}

void LongRunsTest::closingEndsTheRun()
{
    const qint64 shownBefore = Plot()->Picture().cacheKey();
    QElapsedTimer sinceClose;
    DuringALongRun([&] {
        sinceClose.start();
        window->close();
    });
    QVERIFY(sinceClose.elapsed() < ShownWithinMs);
    QVERIFY(!window->isVisible());
    QVERIFY(!window->RunInProgress());
    QCOMPARE(Plot()->Picture().cacheKey(), shownBefore);
}

// A paint cannot let the event loop run inside itself: it shows the last picture, and the run
// starts anew from the loop.
void LongRunsTest::longRunFromAPaintGoesOnFromTheLoop()
{
    const qint64 shownBefore = Plot()->Picture().cacheKey();
    Field("E5")->setText("-" + Billion);
    Field("E6")->setText(Billion);
    Plot()->repaint();
    QVERIFY(!window->RunInProgress());
    QCOMPARE(Plot()->Picture().cacheKey(), shownBefore);
    bool ranFromTheLoop = false;
    QTimer::singleShot(ActAfterMs, window.get(), [&] {
        ranFromTheLoop = window->RunInProgress();
        window->close();
    });
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(ranFromTheLoop);
}

void LongRunsTest::statusAfterARun_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("status");

    QTest::newRow("spiral") << "W"
                            << "360"
                            << "360 Punkte gezeichnet";
    QTest::newRow("one point") << "1"
                               << "0"
                               << "1 Punkt gezeichnet";
    QTest::newRow("thousands grouped") << "1"
                                       << "3600"
                                       << "3\u202F601 Punkte gezeichnet";
    QTest::newRow("rejected without a code") << "11"
                                             << "360"
                                             << "0 Punkte gezeichnet – alle R außerhalb 0 < R ≤ 10 (alle R > 10)";
    QTest::newRow("division by zero")
        << "1/0"
        << "360"
        << "0 Punkte gezeichnet – Argument außerhalb des Definitionsbereichs oder Division durch 0 (Code 2)";
    QTest::newRow("logarithm of -1")
        << "LN(0-1)"
        << "360"
        << "0 Punkte gezeichnet – Argument außerhalb des Definitionsbereichs oder Division durch 0 (Code 2)";
    QTest::newRow("unknown name") << "FOO(W)"
                                  << "360"
                                  << "0 Punkte gezeichnet – Syntaxfehler in der Formel (Code 1)";
    QTest::newRow("empty formula") << ""
                                   << "360"
                                   << "0 Punkte gezeichnet – Syntaxfehler in der Formel (Code 1)";
    QTest::newRow("double operator") << "2**SIN(W)"
                                     << "360"
                                     << "0 Punkte gezeichnet – Syntaxfehler in der Formel (Code 1)";
    QTest::newRow("partly drawn")
        << "1/SIN(W)"
        << "360"
        << "169 Punkte gezeichnet – Argument außerhalb des Definitionsbereichs oder Division durch 0 (Code 2)";
    QTest::newRow("arithmetic fault") << "ARSINH(0-10000000000)"
                                      << "360"
                                      << "Kein Bild: die Rechnung ist abgebrochen.";
}

void LongRunsTest::statusAfterARun()
{
    QFETCH(QString, formula);
    QFETCH(QString, upper);
    QFETCH(QString, status);

    Field("E7")->setText(formula);
    Field("E6")->setText(upper);
    QTest::mouseClick(Redraw(), Qt::LeftButton);
    QCOMPARE(window->RunStatusLabel()->text(), status);
}

void LongRunsTest::restoredLongRunLetsTheWindowAppear_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("pinned");

    QTest::newRow("whole 32-bit range") << "1" << false;
    QTest::newRow("with a pin at 0.1 degrees") << "0.1" << true;
}

// A session over the whole 32-bit range restored at start: show() returns with the fields
// restored, the run goes on from the event loop and Ctrl+Q ends it.
void LongRunsTest::restoredLongRunLetsTheWindowAppear()
{
    QFETCH(QString, step);
    QFETCH(bool, pinned);

    window.reset();
    {
        QSettings settings;
        settings.setValue("settings/restoreSessionAtStart", true);
        settings.setValue("session/formula", "W");
        settings.setValue("session/from", "-2147483647");
        settings.setValue("session/to", "2147483647");
        settings.setValue("session/p", "1");
        if (pinned) {
            settings.beginWriteArray("session/pins", 1);
            settings.setArrayIndex(0);
            settings.setValue("formula", "1");
            settings.setValue("from", "-2147483647");
            settings.setValue("to", "2147483647");
            settings.setValue("step", step.toDouble());
            settings.endArray();
        }
    }
    window = std::make_unique<Tfsortier>();
    rescued = false;
    QTimer::singleShot(RescueAfterMs, window.get(), [this] {
        rescued = true;
        window->close();
    });
    window->show();
    QVERIFY(!rescued);
    QVERIFY(window->isVisible());
    QVERIFY(!window->RunInProgress());
    QCOMPARE(Field("E6")->text(), QString("2147483647"));

    int turnsToRun = -1;
    std::function<void(int)> probe = [&](int turn) {
        if (window->RunInProgress()) {
            turnsToRun = turn;
            // The shortcut reaches the active window only.
            QApplication::setActiveWindow(window.get());
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        } else if (turn < RunStartsWithinTurns) {
            QTimer::singleShot(0, window.get(), [&probe, turn] { probe(turn + 1); });
        }
    };
    QTimer::singleShot(0, window.get(), [&probe] { probe(0); });
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), RescueAfterMs * 2);
    QVERIFY2(turnsToRun >= 0, "no run in progress after the show");
    QVERIFY(!window->isVisible());
    QVERIFY(!window->RunInProgress());
}

QTEST_MAIN(LongRunsTest)
#include "tst_long_runs.moc"
