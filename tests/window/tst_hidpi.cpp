// The window on a screen of twice the pixel density (QT_SCALE_FACTOR=2): the plot box's picture is
// drawn at the device's pixels with pixel scale 2, shown at the box's size, and read back through
// the same scale.
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include <QMouseEvent>
#include <QtTest>
#include <cmath>
#include <memory>

class HiDpiTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureAtTheDevicePixels();
    void readoutMapsThroughTheScale();
};

void HiDpiTest::initTestCase()
{
    StartProgram();
}

void HiDpiTest::init()
{
    StartFresh();
    Open();
}

void HiDpiTest::cleanup()
{
    Close();
}

void HiDpiTest::pictureAtTheDevicePixels()
{
    auto* box = window->findChild<PlotBox*>("PB6");
    QCOMPARE(box->devicePixelRatioF(), 2.0);
    QCOMPARE(box->size(), QSize(759, 690));
    QCOMPARE(box->Picture().size(), QSize(1518, 1380));
    QCOMPARE(box->Picture().devicePixelRatio(), 2.0);
    // The box shows the whole picture at device resolution: its top right pixel is the picture's.
    const QImage shown = box->grab().toImage();
    QCOMPARE(shown.size(), QSize(1518, 1380));
    QCOMPARE(shown.pixelColor(1517, 0), box->Picture().pixelColor(1517, 0));
    QCOMPARE(shown.pixelColor(758, 690), box->Picture().pixelColor(758, 690));
}

void HiDpiTest::readoutMapsThroughTheScale()
{
    auto* box = window->findChild<PlotBox*>("PB6");
    // R = 1 at 45 degrees in the box's own coordinates; the pole lies at (379.5, 345) there.
    const double diagonal = 610 / 2.4 * std::sqrt(0.5) / 2;
    const QPointF position(379.5 + diagonal, 345 - diagonal);
    QMouseEvent move(QEvent::MouseMove, position, box->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QCOMPARE(window->ReadoutLabel()->text(), QString("W = 45°  R = 1  x = 0.707  y = 0.707  R(W) = 0.785"));
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
