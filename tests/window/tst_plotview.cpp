// The window's view of its picture: the "Ansicht" choices of sampling step and negative radii,
// the read-out of the picture under the mouse in the status bar, and the pixel scale chosen for a
// screen's device pixel ratio.
#include "window/plotview.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QtTest>
#include <cmath>

// WindowFixture, inherited privately, supplies window and the StartProgram, StartFresh, Open and
// Close steps used below.
class PlotViewTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choicesStartAtTheDefaults();
    void choicesAreExclusiveAndRedraw_data();
    void choicesAreExclusiveAndRedraw();
    void readoutFollowsTheMouse_data();
    void readoutFollowsTheMouse();
    void readoutFollowsANewPicture();
    void pixelScaleForRatio_data();
    void pixelScaleForRatio();

private:
    // PB6 is looked up by object name on every call, so the helper always finds the current
    // window's box after a reopen.
    PlotBox* Box() const { return window->findChild<PlotBox*>("PB6"); }
    QAction* Choice(const char* name) const { return window->findChild<QAction*>(name); }
    void MoveMouse(QPointF position);
    void Type(const char* field, const QString& text);
};

// StartProgram runs once for the case. init then starts fresh and opens a new window for every
// test, and cleanup closes it, so each test begins at the default view choices.
void PlotViewTest::initTestCase()
{
    StartProgram();
}

void PlotViewTest::init()
{
    StartFresh();
    Open();
}

void PlotViewTest::cleanup()
{
    Close();
}

// The move carries no pressed button and goes straight to the box through sendEvent, so no real
// cursor is involved. Its global position is mapped from the box-local point.
void PlotViewTest::MoveMouse(QPointF position)
{
    QMouseEvent move(QEvent::MouseMove, position, Box()->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Box(), &move);
}

void PlotViewTest::Type(const char* field, const QString& text)
{
    window->findChild<QLineEdit*>(field)->setText(text);
}

void PlotViewTest::choicesStartAtTheDefaults()
{
    QMenu* view = window->ViewMenu();
    QStringList titles;
    for (const QAction* action : view->actions())
        titles << action->text();
    // The menu titles keep their ampersand mnemonics, so they are compared with the "&" in place.
    QVERIFY(titles.contains("&Abtastung"));
    QVERIFY(titles.contains("&Negative Radien"));

    QStringList steps;
    for (const QAction* action : window->findChild<QActionGroup*>("SamplingSteps")->actions())
        steps << action->text();
    // The step actions must appear in this order, from coarse to fine.
    QCOMPARE(steps, QStringList({"&1°", "0.&5°", "0.&2°", "&0.1°"}));
    QStringList negatives;
    for (const QAction* action : window->findChild<QActionGroup*>("NegativeRadii")->actions())
        negatives << action->text();
    QCOMPARE(negatives, QStringList({"&weglassen", "&gegenüber zeichnen"}));
    // The defaults are the 1° step and skipping negative radii.
    QVERIFY(Choice("SamplingStep1")->isChecked());
    QVERIFY(Choice("NegativeRadiiSkip")->isChecked());
}

void PlotViewTest::choicesAreExclusiveAndRedraw_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("before");
    // The SIN(40*W) curve has enough detail for a change of step to change the image. 1+2*COS(W)
    // goes below zero wherever COS(W) < -0.5, which the mirrored choice then draws.
    QTest::newRow("0.1 degree") << "5*SIN(40*W)"
                                << "SamplingStep01"
                                << "SamplingStep1";
    QTest::newRow("0.5 degree") << "5*SIN(40*W)"
                                << "SamplingStep05"
                                << "SamplingStep1";
    QTest::newRow("mirrored") << "1+2*COS(W)"
                              << "NegativeRadiiMirror"
                              << "NegativeRadiiSkip";
}

void PlotViewTest::choicesAreExclusiveAndRedraw()
{
    QFETCH(QString, formula);
    QFETCH(QString, choice);
    QFETCH(QString, before);
    // The picture is first drawn under the "before" choice. Going back to that choice must restore
    // the exact same image, which shows the choice alone made the difference.
    Type("E7", formula);
    window->PB6P();
    const QImage first = Box()->Picture();
    // toLatin1() yields a QByteArray, which converts to the const char* that Choice passes to
    // findChild.
    Choice(choice.toLatin1())->trigger();
    QVERIFY(Choice(choice.toLatin1())->isChecked());
    QVERIFY(!Choice(before.toLatin1())->isChecked());
    QVERIFY(Box()->Picture() != first);
    Choice(before.toLatin1())->trigger();
    QCOMPARE(Box()->Picture(), first);
}

// The start picture: R = W over 0..360, pole at (379, 345), rim 305 pixels for 2.4.
void PlotViewTest::readoutFollowsTheMouse_data()
{
    // unit is pixels per unit of R: 305 / 2.4 ≈ 127.08. diagonal = unit·√0.5 ≈ 89.86 puts the
    // mouse at R = 1, W = 45°, so x = y = 0.707 and R(W) = π/4 ≈ 0.785.
    const double unit = 305 / 2.4;
    const double diagonal = unit * std::sqrt(0.5);
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("turned");
    QTest::addColumn<QString>("text");
    QTest::newRow("R = 1 at 45 degrees") << QPointF(379 + diagonal, 345 - diagonal) << false
                                         << "W = 45°  R = 1  x = 0.707  y = 0.707  R(W) = 0.785";
    // With the turned grid, the point one unit straight above the pole reads W = 0°. R(W) = 6.283
    // is 2π, the curve's value at 360°, which lies in the same direction as 0°.
    QTest::newRow("turned grid: up is 0")
        << QPointF(379, 345 - unit) << true << "W = 0°  R = 1  x = 1  y = 0  R(W) = 6.283";
    // One unit below the pole is W = 270°, and R(W) = 3π/2 ≈ 4.712.
    QTest::newRow("below the pole") << QPointF(379, 345 + unit) << false
                                    << "W = 270°  R = 1  x = 0  y = -1  R(W) = 4.712";
    // A point outside the rim leaves the read-out empty.
    QTest::newRow("outside the rim") << QPointF(5, 5) << false << "";
}

void PlotViewTest::readoutFollowsTheMouse()
{
    QFETCH(QPointF, position);
    QFETCH(bool, turned);
    QFETCH(QString, text);
    // The click lands at (5, 8) inside CB7, which toggles the grid rotation before the mouse
    // moves.
    if (turned)
        QTest::mouseClick(window->findChild<QCheckBox*>("CB7"), Qt::LeftButton, {}, QPoint(5, 8));
    MoveMouse(position);
    QCOMPARE(window->ReadoutLabel()->text(), text);

    // A Leave event on the box must clear the read-out, whatever the row showed before.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Box(), &leave);
    QCOMPARE(window->ReadoutLabel()->text(), QString());
}

void PlotViewTest::readoutFollowsANewPicture()
{
    const double unit = 305 / 2.4;
    MoveMouse(QPointF(379 + unit, 345));
    QCOMPARE(window->ReadoutLabel()->text(), QString("W = 0°  R = 1  x = 1  y = 0  R(W) = 6.283"));
    // A new picture under the resting mouse: R(W) at once from its samples, "—" where none is drawn.
    Type("E7", "-1");
    window->PB6P();
    QCOMPARE(window->ReadoutLabel()->text(), QString("W = 0°  R = 1  x = 1  y = 0  R(W) = —"));
    Choice("NegativeRadiiMirror")->trigger();
    QCOMPARE(window->ReadoutLabel()->text(), QString("W = 0°  R = 1  x = 1  y = 0  R(W) = -1"));
}

// The ratio is turned into an integer scale. Fractions go up (1.25 and 1.5 give 2), but a rounding
// error just above 2 stays 2. Ratios below 1 give 1, and anything above 4 is held at 4.
void PlotViewTest::pixelScaleForRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("scale");
    QTest::newRow("1") << qreal(1.0) << 1;
    QTest::newRow("1.25") << qreal(1.25) << 2;
    QTest::newRow("1.5") << qreal(1.5) << 2;
    QTest::newRow("2") << qreal(2.0) << 2;
    QTest::newRow("2 and a rounding error") << qreal(2.0000001) << 2;
    QTest::newRow("3") << qreal(3.0) << 3;
    QTest::newRow("6 is cut to 4") << qreal(6.0) << 4;
    QTest::newRow("below 1") << qreal(0.5) << 1;
}

void PlotViewTest::pixelScaleForRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(int, scale);
    QCOMPARE(PixelScaleForRatio(ratio), scale);
}

QTEST_MAIN(PlotViewTest)
#include "tst_plotview.moc"
