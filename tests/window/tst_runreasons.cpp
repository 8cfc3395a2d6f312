// The status bar says why a picture is empty or odd, offers "Einpassen" where fitting shows the
// points, and keeps the count and the note readable at the start size: a text too long for its
// room ends in "…", with the whole text in the tooltip and in a popup on a click.
#include "window/elidedlabel.h"
#include "window/formulanotedisplay.h"
#include "window/picturemodel.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include <QAction>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolTip>
#include <QtTest>

// The tests use the fixture's window and its start/open/close steps, as the other window tests do.
class RunReasonsTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statusBarSaysWhy_data();
    void statusBarSaysWhy();
    void fitLinkFits();
    void cutTextsAreReadWholeAtTheStartSize();

private:
    // Draw puts the bounds into E5 and E6. It then types the formula into E7 as key clicks over a
    // full selection, so the old text is replaced, and ends with Return. The tests read the status
    // right after.
    void Draw(const QString& formula, const QString& lower = "0", const QString& upper = "360");
    ElidedLabel* RunLabel() const;
    ElidedLabel* NoteLabel() const;
};

void RunReasonsTest::initTestCase()
{
    StartProgram();
}

void RunReasonsTest::init()
{
    StartFresh();
    Open();
}

void RunReasonsTest::cleanup()
{
    Close();
}

void RunReasonsTest::Draw(const QString& formula, const QString& lower, const QString& upper)
{
    window->findChild<QLineEdit*>("E5")->setText(lower);
    window->findChild<QLineEdit*>("E6")->setText(upper);
    auto* e7 = window->findChild<QLineEdit*>("E7");
    e7->setFocus();
    e7->selectAll();
    QTest::keyClicks(e7, formula);
    QTest::keyClick(e7, Qt::Key_Return);
}

// qobject_cast returns null if RunStatusLabel() is not an ElidedLabel, which would make every
// later call through RunLabel() fail.
ElidedLabel* RunReasonsTest::RunLabel() const
{
    return qobject_cast<ElidedLabel*>(window->RunStatusLabel());
}

ElidedLabel* RunReasonsTest::NoteLabel() const
{
    return window->findChild<ElidedLabel*>("NoteLabel");
}

// 361 is the count for 0..360 in 1° steps, both ends included. "at the pole" needs mirroring, set
// by the mirrored column. "outside the grid" is the only row whose status offers the fit link.
// "backwards" swaps the bounds, and a half turn of 180° in 1° steps gives 181 points.
void RunReasonsTest::statusBarSaysWhy_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("fitLink");
    QTest::newRow("as ever") << "2+SIN(W)"
                             << "0"
                             << "360" << false << "361 Punkte gezeichnet" << false;
    QTest::newRow("beyond 10") << "20"
                               << "0"
                               << "360" << false << "0 Punkte gezeichnet – alle R außerhalb 0 < R ≤ 10 (alle R > 10)"
                               << false;
    QTest::newRow("negative") << "-2"
                              << "0"
                              << "360" << false
                              << "0 Punkte gezeichnet – alle R außerhalb 0 < R ≤ 10 (alle R ≤ 0 – „Negative Radien "
                                 "→ gegenüber zeichnen“ zeigt sie)"
                              << false;
    QTest::newRow("at the pole") << "SINN(W)+2*SIN(3W)"
                                 << "0"
                                 << "360" << true << "361 Punkte gezeichnet – kein Punkt sichtbar: alle im Pol"
                                 << false;
    QTest::newRow("outside the grid")
        << "5"
        << "0"
        << "360" << false
        << "361 Punkte gezeichnet – kein Punkt sichtbar: alle außerhalb des Gitters – „Einpassen“ zeigt sie" << true;
    QTest::newRow("backwards") << "2"
                               << "360"
                               << "0" << false
                               << "181 Punkte gezeichnet – „360 bis 0“ gezeichnet als 360° … 540° („bis“ unter „von“ "
                                  "oder keine Zahl: ein halber Umlauf ab „von“)"
                               << false;
}

void RunReasonsTest::statusBarSaysWhy()
{
    QFETCH(QString, formula);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(bool, mirrored);
    QFETCH(QString, status);
    QFETCH(bool, fitLink);
    // The mirror choice is triggered before Draw, so the run drawn by Draw already uses it.
    if (mirrored)
        window->findChild<QAction*>("NegativeRadiiMirror")->trigger();
    Draw(formula, lower, upper);
    QCOMPARE(RunLabel()->text(), status);
    // The link's visibility must match the row: shown only where the status text ends in
    // "„Einpassen“ zeigt sie".
    QCOMPARE(window->findChild<QLabel*>("FitLinkLabel")->isVisible(), fitLink);
}

// The constant 5 starts out drawn but not visible at zoom 1.0, so the link shows. Clicking it
// raises the zoom above 2 and hides the link, and the status falls back to the bare count.
void RunReasonsTest::fitLinkFits()
{
    Draw("5");
    auto* link = window->findChild<QLabel*>("FitLinkLabel");
    QVERIFY(link->isVisible());
    QCOMPARE(window->Model()->Zoom(), 1.0);
    // Right after the reason, not at the far end of the bar.
    QVERIFY(link->x() - RunLabel()->geometry().right() < 20);
    // A click on the word, as a user clicks it.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->contentsRect().center());
    QVERIFY(window->Model()->Zoom() > 2.0);
    QVERIFY(!link->isVisible());
    QCOMPARE(RunLabel()->text(), QString("361 Punkte gezeichnet"));
    // Fitted, 5 lies inside the grid: drawn again, it needs no link.
    Draw("5");
    QVERIFY(!link->isVisible());
}

void RunReasonsTest::cutTextsAreReadWholeAtTheStartSize()
{
    // The label widths tested below depend on this exact start size of the central widget.
    QCOMPARE(window->centralWidget()->size(), QSize(1008, 690));
    // The start picture: nothing cut.
    QVERIFY(!RunLabel()->IsElided());
    QCOMPARE(RunLabel()->ShownToolTip(), QString());
    window->findChild<QAction*>("NegativeRadiiMirror")->trigger();
    Draw("SINN(W)+2*SIN(3W)");
    const QString run = "361 Punkte gezeichnet – kein Punkt sichtbar: alle im Pol";
    const QString note = "Zeichen 1: „SINN“ ist keine Funktion – gemeint: SIN, SINH oder SINW?";
    QCOMPARE(RunLabel()->text(), run);
    QCOMPARE(window->Notes()->FirstNote(), note);
    // Both begin readable: the count and the note's place show in full.
    const QFontMetrics metrics = RunLabel()->fontMetrics();
    // Each label must be wider than the leading part of its text, so the point count and the
    // note's place stay readable even when the rest is cut.
    QVERIFY(RunLabel()->width() > metrics.horizontalAdvance("361 Punkte gezeichnet – kein Punkt sichtbar"));
    QVERIFY(NoteLabel()->width() > metrics.horizontalAdvance("Zeichen 1: „SINN“ ist keine Funktion"));
    // At least one of the two labels must be cut at this size, or the loop below would test no
    // elision at all.
    QVERIFY(RunLabel()->IsElided() || NoteLabel()->IsElided());
    for (ElidedLabel* label : {RunLabel(), NoteLabel()}) {
        const QString whole = label == RunLabel() ? run : note;
        QCOMPARE(label->WholeText(), whole);
        // An uncut label is only checked for its whole text. The tooltip and the popup are checked
        // for cut labels alone.
        if (!label->IsElided())
            continue;
        // startsWith is used because the tooltip may carry more after the whole text.
        QVERIFY2(label->ShownToolTip().startsWith(whole), qPrintable(label->ShownToolTip()));
        // A ToolTip help event sent straight to the label's centre must make QToolTip show the
        // same text.
        QHelpEvent help(QEvent::ToolTip, label->rect().center(), label->mapToGlobal(label->rect().center()));
        QCoreApplication::sendEvent(label, &help);
        QVERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(whole), qPrintable(QToolTip::text()));
        // The tooltip is hidden before the click, so the popup that follows is checked on its own.
        QToolTip::hideText();
        // A click opens the label's Detail frame, whose StatusDetailText label holds the uncut
        // text. It is closed again before the next label.
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
        QFrame* detail = label->Detail();
        QVERIFY(detail);
        QVERIFY(detail->isVisible());
        QCOMPARE(detail->findChild<QLabel*>("StatusDetailText")->text(), whole);
        detail->close();
    }
    // The cut note still marks its span when clicked.
    auto* e7 = window->findChild<QLineEdit*>("E7");
    // The selection is cleared first, so the "SINN" selected afterwards can only come from the
    // click on the note.
    e7->deselect();
    QTest::mouseClick(NoteLabel(), Qt::LeftButton, Qt::NoModifier, NoteLabel()->rect().center());
    QCOMPARE(e7->selectedText(), QString("SINN"));
    // Detail() may be null if the note was not cut, so it is closed only when present.
    if (NoteLabel()->Detail())
        NoteLabel()->Detail()->close();
}

QTEST_MAIN(RunReasonsTest)
#include "tst_runreasons.moc"
