// The view's centre in the window: dragging with the middle button moves the pole, one run for the
// newest position however many moves came meanwhile, kept with the session; "Zoom zurücksetzen"
// and "Einpassen" put the pole back; "Mausrad zoomt um den Mauszeiger" keeps the point under the
// mouse where it is, and off the wheel zooms about the pole as before.
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "window/controls.h"
#include "window/picturemodel.h"
#include "window/plotimage.h"
#include "window/plotrunner.h"
#include "window/plotview.h"
#include "window/session.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

// The tests use the fixture's window. Pole shifts are read in logical pixels from the model, and
// frame centres in device pixels from the view.
class ViewCentreTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void middleDragMovesThePole_data();
    void middleDragMovesThePole();
    void fastMovesMakeOneRun();
    void centreKeptWithTheSession();
    void resetAndFitPutThePoleBack();
    void wheelAboutTheMouseKeepsThePoint_data();
    void wheelAboutTheMouseKeepsThePoint();
    void wheelByDefaultZoomsAboutThePole();
    void wheelChoiceKeptInTheSettings();

private:
    PlotBox* Box() const { return window->findChild<PlotBox*>("PB6"); }
    PlotRunner* Runner() const { return window->findChild<PlotRunner*>(); }
    // This returns a reference to the model's ShownRun, which stays empty until a run has been
    // shown. Most checks wait on it with QTRY.
    const std::optional<PlotRunInput>& Shown() const { return window->Model()->ShownRun(); }
    QAction* WheelChoice() const { return window->findChild<QAction*>("WheelAboutMouseAction"); }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held);
    void Drag(QPoint from, QPoint to);
    void Wheel(QPointF at, int angle);
    void Draw(const QString& formula);
};

void ViewCentreTest::initTestCase()
{
    StartProgram();
}

void ViewCentreTest::init()
{
    StartFresh();
    Open();
}

void ViewCentreTest::cleanup()
{
    Close();
}

// The mouse event is built by hand so that the pressed button and the held buttons can be set
// apart, such as a move with the middle button held. It goes straight to the box.
void ViewCentreTest::Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), Box()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(Box(), &event);
}

// Press, a move to the integer midpoint, a move to the end and the release all keep the middle
// button held. For a from-to of (300,300) to (330,280) the midpoint is (315,290).
void ViewCentreTest::Drag(QPoint from, QPoint to)
{
    Mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::MiddleButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
}

// The vertical angle delta is angle, with no pixel delta, so 120 is one wheel notch in Qt's units
// and a negative angle turns the other way.
void ViewCentreTest::Wheel(QPointF at, int angle)
{
    QWheelEvent event(at, Box()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Box(), &event);
}

// The formula is set in E7 and then d22 is clicked.
void ViewCentreTest::Draw(const QString& formula)
{
    window->findChild<QLineEdit*>("E7")->setText(formula);
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
}

void ViewCentreTest::middleDragMovesThePole_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // shift is twice from→to, because the test drags twice. For example (330−300, 280−300) = (30,
    // −20) becomes (60, −40).
    QTest::addColumn<QPoint>("shift"); // after two drags of the same move

    QTest::newRow("right and up") << QPoint(300, 300) << QPoint(330, 280) << QPoint(60, -40);
    QTest::newRow("left and down") << QPoint(100, 50) << QPoint(20, 250) << QPoint(-160, 400);
    QTest::newRow("nowhere") << QPoint(200, 200) << QPoint(200, 200) << QPoint(0, 0);
}

void ViewCentreTest::middleDragMovesThePole()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, shift);

    const PolarFrame before = window->findChild<PlotView*>()->Shown().frame;
    // scale is the view's device pixel scale. The frame centres compared below are in device
    // pixels.
    const int scale = window->findChild<PlotView*>()->Shown().scale;
    Drag(from, to);
    Drag(from, to);
    QCOMPARE(window->Model()->PoleShiftX(), shift.x());
    QCOMPARE(window->Model()->PoleShiftY(), shift.y());
    QTRY_VERIFY(Shown() && Shown()->poleShiftX == shift.x() && Shown()->poleShiftY == shift.y());
    const PolarFrame after = window->findChild<PlotView*>()->Shown().frame;
    // The centre moves by shift × scale. With scale 2 and a shift of 60, centerX grows by 120.
    QCOMPARE(after.centerX, before.centerX + shift.x() * scale);
    QCOMPARE(after.centerY, before.centerY + shift.y() * scale);
    // The box's picture must equal a fresh RunPlot of the shown input, so what is shown matches
    // the input that claims to be shown.
    QCOMPARE(Box()->Picture(), RunPlot(*Shown()));
    // Another button drags nothing.
    QTest::mousePress(Box(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Box(), to);
    QTest::mouseRelease(Box(), Qt::LeftButton, {}, to);
    QCOMPARE(window->Model()->PoleShiftX(), shift.x());
    QCOMPARE(window->Model()->PoleShiftY(), shift.y());
}

void ViewCentreTest::fastMovesMakeOneRun()
{
    // The start run is waited out first, so it is not counted by the spy.
    QTRY_VERIFY(Shown());
    QSignalSpy runs(Runner(), &PlotRunner::ran);
    Mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
    // Moves faster than pictures: no event loop between them.
    for (int i = 1; i <= 20; ++i)
        Mouse(QEvent::MouseMove, QPoint(100 + i, 100 - i), Qt::NoButton, Qt::MiddleButton);
    // All 20 moves are sent with no event loop in between, so no run has happened yet. Once the
    // loop turns, exactly one run follows for the newest position. The last move is (120, 80) from
    // the press at (100, 100), a shift of (20, −20).
    QCOMPARE(runs.count(), 0);
    QTRY_COMPARE(runs.count(), 1);
    // Nothing stale left to draw after it.
    QTest::qWait(200);
    QCOMPARE(runs.count(), 1);
    QCOMPARE(Shown()->poleShiftX, 20);
    QCOMPARE(Shown()->poleShiftY, -20);
    // Releasing at (125, 100) makes a second run with the shift (25, 0) from the press.
    Mouse(QEvent::MouseButtonRelease, QPoint(125, 100), Qt::MiddleButton, Qt::NoButton);
    QTRY_COMPARE(runs.count(), 2);
    QCOMPARE(Shown()->poleShiftX, 25);
    QCOMPARE(Shown()->poleShiftY, 0);
}

void ViewCentreTest::centreKeptWithTheSession()
{
    // The drag from (200,200) to (250,170) gives a shift of (50, −30). A reopened window starts at
    // 0 until Restore reads the saved session.
    Drag(QPoint(200, 200), QPoint(250, 170));
    QTRY_COMPARE(Shown()->poleShiftX, 50);
    window->close();
    Open();
    QCOMPARE(window->Model()->PoleShiftX(), 0);
    QVERIFY(window->LastSession()->Restore());
    QCOMPARE(window->Model()->PoleShiftX(), 50);
    QCOMPARE(window->Model()->PoleShiftY(), -30);
    QTRY_VERIFY(Shown() && Shown()->poleShiftX == 50 && Shown()->poleShiftY == -30);
    QCOMPARE(Box()->Picture(), RunPlot(*Shown()));

    // Edited by hand: no number is left as it is, too far is held to the bound.
    window->close();
    // With poleShiftX not a number, Restore gives 0 for both shifts, not just for X.
    QSettings().setValue("session/poleShiftX", "links");
    Open();
    QVERIFY(window->LastSession()->Restore());
    QCOMPARE(window->Model()->PoleShiftX(), 0);
    QCOMPARE(window->Model()->PoleShiftY(), 0);
    window->close();
    // An X beyond the bound is held to MaxPoleShift. The in-range Y of −7 is kept as it is.
    QSettings().setValue("session/poleShiftX", "99999999999");
    QSettings().setValue("session/poleShiftY", -7);
    Open();
    QVERIFY(window->LastSession()->Restore());
    QCOMPARE(window->Model()->PoleShiftX(), MaxPoleShift);
    QCOMPARE(window->Model()->PoleShiftY(), -7);
    QTRY_VERIFY(Shown() && Shown()->poleShiftX == MaxPoleShift);
}

void ViewCentreTest::resetAndFitPutThePoleBack()
{
    // A zoom of 0.0 marks the case whose resulting zoom is not compared. Fitting picks the zoom
    // itself.
    const struct {
        const char* action;
        double zoom;
    } cases[] = {{"ResetZoomAction", 1.0}, {"FitAction", 0.0}};
    Draw("2*COS(W)");
    for (const auto& c : cases) {
        // Each case starts from a shift of 0, since the case before it put the pole back. Every
        // drag therefore gives exactly (40, 20).
        Drag(QPoint(300, 300), QPoint(340, 320));
        QTRY_COMPARE(Shown()->poleShiftX, 40);
        window->findChild<QAction*>(c.action)->trigger();
        QCOMPARE(window->Model()->PoleShiftX(), 0);
        QCOMPARE(window->Model()->PoleShiftY(), 0);
        QTRY_VERIFY(Shown()->poleShiftX == 0 && Shown()->poleShiftY == 0);
        if (c.zoom > 0)
            QCOMPARE(window->Model()->Zoom(), c.zoom);
    }
    // The zoom keys zoom about the pole where it is.
    Drag(QPoint(300, 300), QPoint(340, 320));
    // Unlike reset and fit, the zoom-in key keeps the moved pole at (40, 20).
    window->findChild<QAction*>("ZoomInAction")->trigger();
    QCOMPARE(window->Model()->PoleShiftX(), 40);
    QCOMPARE(window->Model()->PoleShiftY(), 20);
}

// The angle is in Qt's wheel units, with 120 per notch: 360 is three notches in, and negative
// values zoom out. The half-pixel row checks positions between pixels.
void ViewCentreTest::wheelAboutTheMouseKeepsThePoint_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("angle");

    QTest::newRow("in, right of the pole") << QPointF(500, 340) << 120;
    QTest::newRow("in three notches, top left") << QPointF(150, 90) << 360;
    QTest::newRow("out, bottom right") << QPointF(610, 560) << -120;
    QTest::newRow("out twice, half pixels") << QPointF(222.5, 417.5) << -240;
    QTest::newRow("at the pole") << QPointF(379, 345) << 120;
}

void ViewCentreTest::wheelAboutTheMouseKeepsThePoint()
{
    QFETCH(QPointF, at);
    QFETCH(int, angle);

    // Triggering the choice switches it on, since it starts off, as the default-wheel test checks.
    WheelChoice()->trigger();
    QVERIFY(Runner()->WheelAboutMouse());
    QTRY_VERIFY(Shown());
    // A pole moved before.
    Drag(QPoint(300, 300), QPoint(310, 290));
    QTRY_COMPARE(Shown()->poleShiftX, 10);
    // Two turns are taken, so the second starts from an already zoomed frame.
    for (int turn = 0; turn < 2; ++turn) {
        const PlotReadBack& before = window->findChild<PlotView*>()->Shown();
        const double scale = before.scale;
        // The mouse point is scaled to device pixels and unmapped through the old frame, giving
        // the polar point under the mouse.
        const PolarPoint under = UnmapPolar(before.frame, at.x() * scale, at.y() * scale);
        const double zoom = window->Model()->Zoom();
        Wheel(at, angle);
        QVERIFY(window->Model()->Zoom() != zoom);
        QTRY_COMPARE(Shown()->zoomFactor, window->Model()->Zoom());
        const PolarFrame& after = window->findChild<PlotView*>()->Shown().frame;
        // The same polar point is mapped through the new frame. Radius maps linearly from
        // radiusAtCenter..radiusAtRim to 0..radiusPixels, and the angle plus angleOffset is turned
        // into radians. y is subtracted because screen y grows downward. Dividing by scale returns
        // logical pixels, which must lie within one pixel of the mouse.
        const double pixels =
            (under.radius - after.radiusAtCenter) / (after.radiusAtRim - after.radiusAtCenter) * after.radiusPixels;
        const double a = (under.angle + after.angleOffset) * std::acos(-1.0) / 180;
        const double x = (after.centerX + pixels * std::cos(a)) / scale;
        const double y = (after.centerY - pixels * std::sin(a)) / scale;
        QVERIFY2(std::hypot(x - at.x(), y - at.y()) <= 1.0,
                 qPrintable(QString("%1,%2 moved to %3,%4").arg(at.x()).arg(at.y()).arg(x).arg(y)));
    }
}

void ViewCentreTest::wheelByDefaultZoomsAboutThePole()
{
    QVERIFY(!WheelChoice()->isChecked());
    QVERIFY(!Runner()->WheelAboutMouse());
    QTRY_VERIFY(Shown());
    const PolarFrame before = window->findChild<PlotView*>()->Shown().frame;
    // With the choice off, one notch at (500, 200) zooms one ZoomInStep, and the pole's shift and
    // frame centre stay unchanged.
    Wheel(QPointF(500, 200), 120);
    QCOMPARE(window->Model()->Zoom(), ZoomInStep(1.0));
    QCOMPARE(window->Model()->PoleShiftX(), 0);
    QCOMPARE(window->Model()->PoleShiftY(), 0);
    QTRY_COMPARE(Shown()->zoomFactor, ZoomInStep(1.0));
    const PolarFrame after = window->findChild<PlotView*>()->Shown().frame;
    QCOMPARE(after.centerX, before.centerX);
    QCOMPARE(after.centerY, before.centerY);
    // A moved pole stays where it is.
    Drag(QPoint(300, 300), QPoint(280, 330));
    Wheel(QPointF(100, 100), -240);
    QCOMPARE(window->Model()->PoleShiftX(), -20);
    QCOMPARE(window->Model()->PoleShiftY(), 30);
    QCOMPARE(window->Model()->Zoom(), ZoomOutStep(ZoomOutStep(ZoomInStep(1.0))));
}

void ViewCentreTest::wheelChoiceKeptInTheSettings()
{
    QVERIFY(WheelChoice());
    QVERIFY(WheelChoice()->isCheckable());
    QCOMPARE(WheelChoice()->text(), QString("Mausrad zoomt um den &Mauszeiger"));
    // In "Ansicht", after "Zoom zurücksetzen".
    QAction* reset = window->findChild<QAction*>("ResetZoomAction");
    // associatedObjects() lists the widgets the action is added to. The first QMenu among them is
    // taken as its menu.
    const QList<QObject*> menus = WheelChoice()->associatedObjects();
    QMenu* menu = nullptr;
    for (QObject* object : menus)
        menu = menu ? menu : qobject_cast<QMenu*>(object);
    QVERIFY(menu);
    // The wheel choice must come directly after the reset action in that menu.
    QCOMPARE(menu->actions().indexOf(WheelChoice()), menu->actions().indexOf(reset) + 1);
    // The sequence true, false, true makes each reopen show the change in both directions, in the
    // action and in the runner alike.
    for (const bool on : {true, false, true}) {
        WheelChoice()->setChecked(on);
        window->close();
        Open();
        QCOMPARE(WheelChoice()->isChecked(), on);
        QCOMPARE(Runner()->WheelAboutMouse(), on);
    }
}

QTEST_MAIN(ViewCentreTest)
#include "tst_viewcentre.moc"
