// The window on any screen and the zoom fitted to the curve: the start size from the free area of
// the screen, resizing (the picture drawn at the box's size, the column scrolling when low),
// "Einpassen" and "Immer einpassen".
#include "window/picturemodel.h"
#include "window/screenplacement.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "plotting/plotrun.h"

#include <QAction>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// The zoom after clicks (positive out, negative in), as the buttons make it.
double AfterClicks(int clicks)
{
    double zoom = 1.0;
    for (int click = 0; click < std::abs(clicks); ++click)
        zoom = clicks > 0 ? ZoomOutStep(zoom) : ZoomInStep(zoom);
    return zoom;
}

} // namespace

class FitTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startGeometry_data();
    void startGeometry();
    void startsWhollyOnTheScreen();
    void movedOffTheScreenWhileFramedComesBack();
    void resizeDrawsAtTheNewSize();
    void lowWindowScrollsTheColumn();
    void maximiseAndFullScreen();
    void fitKeyWorksInTheFields();
    void zoomKeysAndTheirEntries_data();
    void zoomKeysAndTheirEntries();
    void fitFramesTheCurve_data();
    void fitFramesTheCurve();
    void alwaysFitFitsNewCurvesOnly();

private:
    void Pick(const QString& name);
    QAction* Action(const char* name) const;
    void WaitForTheFrameCheck();
};

void FitTest::initTestCase()
{
    StartProgram();
}

void FitTest::init()
{
    StartFresh();
    Open();
}

void FitTest::cleanup()
{
    Close();
}

void FitTest::Pick(const QString& name)
{
    auto* LB7 = window->findChild<QListWidget*>("LB7");
    const QList<QListWidgetItem*> items = LB7->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    LB7->setCurrentItem(items.first());
    window->LB7Click();
}

QAction* FitTest::Action(const char* name) const
{
    return window->findChild<QAction*>(name);
}

void FitTest::startGeometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("place");

    const QMargins framed(4, 30, 4, 4);
    QTest::newRow("room: the wanted size, centred") << QRect(0, 0, 1920, 1080) << framed << QRect(456, 187, 1008, 732);
    QTest::newRow("1920x1080 at 150 %: lower") << QRect(0, 0, 1280, 720) << framed << QRect(136, 30, 1008, 686);
    QTest::newRow("1366x768 at 200 %: the whole area") << QRect(0, 0, 683, 384) << framed << QRect(4, 30, 675, 350);
    QTest::newRow("too small: the minimum from the corner")
        << QRect(0, 0, 400, 300) << framed << QRect(4, 30, 520, 300);
    QTest::newRow("a panel above the area")
        << QRect(0, 40, 1366, 728) << QMargins(0, 30, 0, 0) << QRect(179, 70, 1008, 698);
    QTest::newRow("no frame, exact fit") << QRect(10, 10, 1008, 732) << QMargins() << QRect(10, 10, 1008, 732);
}

// The window with its menu and status bars wants 1008 x 732 and can go down to 520 x 300.
void FitTest::startGeometry()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, place);
    QCOMPARE(StartGeometry(available, frame, QSize(1008, 732), QSize(520, 300)), place);
}

// Under the test's screen: the default size where it fits, else smaller and wholly on the screen.
void FitTest::startsWhollyOnTheScreen()
{
    const QRect available = window->screen()->availableGeometry();
    qInfo() << "screen" << window->screen()->name() << available << window->screen()->devicePixelRatio() << "window"
            << window->frameGeometry();
    QVERIFY2(available.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                                                         .arg(window->frameGeometry().width())
                                                                         .arg(window->frameGeometry().height())
                                                                         .arg(available.width())
                                                                         .arg(available.height())));
    // Room for the default size with the frame guessed until the real one is known.
    const int bars = window->height() - window->centralWidget()->height();
    if (available.height() >= 690 + bars + 36 && available.width() >= 1008 + 4) {
        QCOMPARE(window->centralWidget()->size(), QSize(1008, 690));
        const QImage& picture = window->findChild<PlotBox*>("PB6")->Picture();
        QCOMPARE(picture.size() / picture.devicePixelRatio(), QSize(759, 690));
    } else {
        QVERIFY(window->centralWidget()->height() < 690);
    }
    QVERIFY(window->minimumSize().width() < 1008 || window->minimumSizeHint().width() < 1008);
    QVERIFY(window->maximumSize().width() > 1008);
}

// The window's own check of its frame, in the first seconds after the first show, is over.
void FitTest::WaitForTheFrameCheck()
{
    auto* placement = window->findChild<ScreenPlacement*>();
    QVERIFY(placement);
    placement->Settle();
}

// A window manager that puts the new window partly off the screen (or a frame larger than
// guessed) has the window moved back, a size given by the user kept; after the first seconds
// the window stays where it is put.
void FitTest::movedOffTheScreenWhileFramedComesBack()
{
    const QRect available = window->screen()->availableGeometry();
    const QSize size =
        window->minimumSizeHint().expandedTo(QSize(600, 300)).boundedTo(available.size() - QSize(20, 20));
    window->resize(size);
    window->move(available.right() - 100, available.bottom() - 50);
    QTRY_VERIFY(available.contains(window->frameGeometry()));
    QCOMPARE(window->size(), size);

    WaitForTheFrameCheck();
    window->move(available.right() - 100, available.top());
    QTest::qWait(200);
    QCOMPARE(window->pos().x(), available.right() - 100);
}

void FitTest::resizeDrawsAtTheNewSize()
{
    WaitForTheFrameCheck();
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    const int bars = window->height() - window->centralWidget()->height();
    window->resize(1400, 900 + bars);
    QTRY_COMPARE(window->centralWidget()->size(), QSize(1400, 900));
    // The column takes half the extra width: 249 + 392 / 2.
    QCOMPARE(PB6->geometry(), QRect(445, 0, 955, 900));
    QTRY_COMPARE(PB6->Picture().size() / PB6->Picture().devicePixelRatio(), QSize(955, 900));
    QCOMPARE(window->findChild<QWidget*>("P22")->height(), 900);
    QCOMPARE(window->findChild<QWidget*>("P24")->height(), 900 - 321);
    // The list shows whole entries only, 14 pixels each inside a border of 2.
    QCOMPARE((window->findChild<QWidget*>("LB7")->height() - 4) % 14, 0);
    QVERIFY(window->findChild<QWidget*>("LB7")->height() >= 900 - 321 - 14);

    // The formula field and the zoom buttons follow the column's width; the rest stay where they were.
    QCOMPARE(window->findChild<QWidget*>("E7")->geometry(), QRect(16, 44, 413, 22));
    QCOMPARE(window->findChild<QWidget*>("SpeedButton2")->geometry(), QRect(404, 288, 23, 22));
    QCOMPARE(window->findChild<QWidget*>("d22")->geometry(), QRect(40, 220, 169, 25));

    // Back at the default size, the picture is the one of the start again.
    window->resize(1008, 690 + bars);
    QTRY_COMPARE(PB6->geometry(), QRect(249, 0, 759, 690));
    QTRY_COMPARE(PB6->Picture().size() / PB6->Picture().devicePixelRatio(), QSize(759, 690));
    QCOMPARE(window->findChild<QWidget*>("LB7")->geometry(), QRect(12, 0, 225, 368));
}

void FitTest::lowWindowScrollsTheColumn()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    auto* scroll = window->findChild<QScrollArea*>("P22Scroll");
    WaitForTheFrameCheck();
    window->resize(window->minimumSizeHint());
    QTRY_VERIFY(window->centralWidget()->height() < 321);
    QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(PB6->width() >= 240);
    QCOMPARE(PB6->x(), scroll->width());
    QCOMPARE(window->findChild<QWidget*>("P22")->height(), 321 + 75);
    // Every control of the column can be scrolled to.
    QWidget* list = window->findChild<QWidget*>("LB7");
    scroll->ensureWidgetVisible(list);
    QVERIFY(list->visibleRegion().boundingRect().height() > 0);
    QTRY_COMPARE(PB6->Picture().size() / PB6->Picture().devicePixelRatio(), PB6->size());
}

void FitTest::maximiseAndFullScreen()
{
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QAction* fullScreen = Action("FullScreenAction");
    QVERIFY(fullScreen);
    QCOMPARE(fullScreen->shortcut(), QKeySequence(Qt::Key_F11));
    fullScreen->trigger();
    QVERIFY(window->windowState() & Qt::WindowFullScreen);
    fullScreen->trigger();
    QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
    // The tick follows the window, whoever ends the full screen.
    window->showFullScreen();
    QTRY_VERIFY(fullScreen->isChecked());
    window->showNormal();
    QTRY_VERIFY(!fullScreen->isChecked());
}

// Ctrl+E fits wherever the focus is, also in the fields, which take it for the end of the line
// otherwise.
void FitTest::fitKeyWorksInTheFields()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    for (const char* name : {"E7", "E5", "E8", "LB7"}) {
        auto* widget = window->findChild<QWidget*>(name);
        widget->setFocus();
        window->findChild<QToolButton*>("SpeedButton1")->click();
        const double before = window->Model()->Zoom();
        QTest::keyClick(widget, Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(window->Model()->Zoom() > before, name); // the start spiral: 11 clicks out
        QCOMPARE(window->Model()->Zoom(), AfterClicks(11));
    }
}

void FitTest::zoomKeysAndTheirEntries_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks"); // zoom-out clicks from 1, as AfterClicks counts them

    QTest::newRow("Ctrl++ in E7") << "E7" << int(Qt::Key_Plus) << -1;
    QTest::newRow("Ctrl+= in E8") << "E8" << int(Qt::Key_Equal) << -1;
    QTest::newRow("Ctrl+- in E5") << "E5" << int(Qt::Key_Minus) << 1;
    QTest::newRow("Ctrl+- in LB7") << "LB7" << int(Qt::Key_Minus) << 1;
}

// Ctrl++ and Ctrl+- zoom as the buttons do, wherever the focus is, through "Ansicht"'s entries;
// the buttons say what they do and their keys.
void FitTest::zoomKeysAndTheirEntries()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, clicks);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* widget = window->findChild<QWidget*>(focus);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(window->Model()->Zoom(), AfterClicks(clicks));
    QCOMPARE(window->ViewMenu()->actions().mid(0, 3),
             (QList<QAction*>{window->findChild<QAction*>("ZoomInAction"), window->findChild<QAction*>("ZoomOutAction"),
                              window->findChild<QAction*>("ResetZoomAction")}));
    const auto keyText = [](Qt::Key zoomKey) {
        return QKeySequence(Qt::CTRL | zoomKey).toString(QKeySequence::NativeText);
    };
    QCOMPARE(window->findChild<QToolButton*>("SpeedButton1")->toolTip(), "Vergrößern (" + keyText(Qt::Key_Plus) + ")");
    QCOMPARE(window->findChild<QToolButton*>("SpeedButton2")->toolTip(),
             "Verkleinern (" + keyText(Qt::Key_Minus) + ")");
}

void FitTest::fitFramesTheCurve_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("clicks");

    QTest::newRow("start spiral") << "W" << 11;
    QTest::newRow("limacon") << "1+2*COS(W)" << 3;
    QTest::newRow("five-petal rose") << "3*COS(5*W)" << 3;
    QTest::newRow("clover, closer") << "2*SIN(2*W)" << -1;
}

void FitTest::fitFramesTheCurve()
{
    QFETCH(QString, formula);
    QFETCH(int, clicks);

    QAction* fit = Action("FitAction");
    QVERIFY(fit);
    QCOMPARE(fit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* E7 = window->findChild<QLineEdit*>("E7");
    E7->setText(formula);
    window->PB6P();
    const qint64 before = window->findChild<PlotBox*>("PB6")->Picture().cacheKey();
    fit->trigger();
    QCOMPARE(window->Model()->Zoom(), AfterClicks(clicks));
    QVERIFY(window->findChild<PlotBox*>("PB6")->Picture().cacheKey() != before);
    // Fitting again changes nothing, nor does it after a zoom click.
    fit->trigger();
    QCOMPARE(window->Model()->Zoom(), AfterClicks(clicks));
    window->findChild<QToolButton*>("SpeedButton1")->click();
    fit->trigger();
    QCOMPARE(window->Model()->Zoom(), AfterClicks(clicks));
}

void FitTest::alwaysFitFitsNewCurvesOnly()
{
    QAction* always = Action("AlwaysFitAction");
    QVERIFY(always);
    QVERIFY(always->isCheckable());
    QVERIFY(!always->isChecked());
    QCOMPARE(window->Model()->Zoom(), 1.0); // off by default: the start spiral runs off the edge

    always->setChecked(true);
    QCOMPARE(window->Model()->Zoom(), AfterClicks(11)); // the spiral shown
    window->findChild<QToolButton*>("SpeedButton1")->click();
    QCOMPARE(window->Model()->Zoom(), AfterClicks(10)); // a zoom click stays
    auto* E7 = window->findChild<QLineEdit*>("E7");
    E7->setText("3*COS(5*W)");
    window->PB6P();
    QCOMPARE(window->Model()->Zoom(), AfterClicks(3));

    // The animation's ticks keep the zoom, though P grows the curve.
    E7->setText("P*COS(5*W)");
    window->findChild<QLineEdit*>("E8")->setText("1");
    window->PB6P();
    QCOMPARE(window->Model()->Zoom(), AfterClicks(-9)); // R up to 1
    for (int tick = 0; tick < 20; ++tick)
        window->Timer3Timer();
    QVERIFY(window->findChild<QLineEdit*>("E8")->text() != "1");
    QCOMPARE(window->Model()->Zoom(), AfterClicks(-9));

    always->setChecked(false);
    E7->setText("W");
    window->PB6P();
    QCOMPARE(window->Model()->Zoom(), AfterClicks(-9));
}

QTEST_MAIN(FitTest)
#include "tst_fit.moc"
