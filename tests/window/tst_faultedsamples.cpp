// "Stellen mit Fehlercode auslassen": off at start, draws again when toggled, kept with the
// session; the status bar's note tells the samples drawn with a substitute value.
#include "window/controls.h"
#include "window/picturemodel.h"
#include "window/session.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Tests the "skip faulted samples" action through the shared window fixture. The program starts
// once per run, and each test begins from StartFresh and ends with Close, so the flag never
// carries over from one test to the next.
class FaultedSamplesTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }
    void init() { StartFresh(); }
    void cleanup() { Close(); }
    void offAtStartInTheViewMenu();
    void togglingDrawsAgainAndTheNoteSaysWhy();
    void keptWithTheSession();

private:
    // Each helper looks its widget up by object name and type. The lookup yields null when no such
    // child exists, which is why the first test checks Skip() before using it.
    PlotBox* Box() const { return window->findChild<PlotBox*>("PB6"); }
    QAction* Skip() const { return window->findChild<QAction*>("SkipFaultedAction"); }
    QString Note() const { return window->findChild<QLabel*>("NoteLabel")->text(); }
    // Sets the formula field and calls the draw slot directly, with no key presses, so the note
    // and the picture come from exactly one run.
    void Draw(const QString& formula)
    {
        window->findChild<QLineEdit*>("E7")->setText(formula);
        window->PB6P();
    }
};

void FaultedSamplesTest::offAtStartInTheViewMenu()
{
    Open();
    QVERIFY(Skip());
    QVERIFY(Skip()->isCheckable());
    QVERIFY(!Skip()->isChecked());
    QVERIFY(window->ViewMenu()->actions().contains(Skip()));
    QCOMPARE(Skip()->text(), QStringLiteral("Stellen mit Fehlercode a&uslassen"));
    QVERIFY(!window->Model()->SkipFaulted());
}

void FaultedSamplesTest::togglingDrawsAgainAndTheNoteSaysWhy()
{
    Open();
    // Over whole degrees, COS(W) is negative from 91° to 270°, which is 180 samples. By default
    // each of these is computed with 0 and drawn, and the note gives the whole range.
    Draw("1+SQRT(COS(W))");
    const QImage drawn = Box()->Picture();
    QVERIFY2(Note().contains("bei W = 91° … 270° (180 Stellen): SQRT eines negativen Arguments – mit 0 "
                             "weitergerechnet und gezeichnet"),
             qPrintable(Note()));

    // Triggering the checkable action flips it, and the model's flag follows. Comparing the
    // picture with the first one shows that the toggle redraws.
    Skip()->trigger();
    QVERIFY(window->Model()->SkipFaulted());
    QVERIFY(Box()->Picture() != drawn);
    // With skipping on, the note names the first faulted sample and its argument instead of the
    // range of substituted values.
    QVERIFY2(Note().contains("bei W = 91°: SQRT(-0.0174524): SQRT eines negativen Arguments (Code 2)"),
             qPrintable(Note()));

    Skip()->trigger();
    QVERIFY(!window->Model()->SkipFaulted());
    // Turning the action off again gives back exactly the first picture, so the drawing depends
    // only on the flag.
    QCOMPARE(Box()->Picture(), drawn);
}

void FaultedSamplesTest::keptWithTheSession()
{
    Open(Wait::None);
    // Uses setChecked rather than trigger, so the model must follow the checked state and not only
    // the trigger.
    Skip()->setChecked(true);
    QVERIFY(window->Model()->SkipFaulted());
    window->close();
    // A reopened window starts unchecked. Only restoring the last session brings the flag back, in
    // both the action and the model.
    Open(Wait::None);
    QVERIFY(!Skip()->isChecked());
    QVERIFY(!window->Model()->SkipFaulted());
    QVERIFY(window->LastSession()->Restore());
    QVERIFY(Skip()->isChecked());
    QVERIFY(window->Model()->SkipFaulted());
}

QTEST_MAIN(FaultedSamplesTest)
#include "tst_faultedsamples.moc"
