// The fields and controls as users expect them: long texts shown from their start, tooltips with
// whole texts, the step width stepped by one increment whichever way and never shown as "-0.00",
// the mouse wheel zooming the picture.
#include "window/picturemodel.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include <QListWidget>
#include <QtTest>

// Checks how the window's fields, list and spin box behave under real mouse and key events. Each
// test opens a fresh active window so that focus and key clicks reach the widgets.
class FieldsTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void libraryFormulaShownFromItsStart();
    void typingAnotherFormulaEndsTheHighlight_data();
    void typingAnotherFormulaEndsTheHighlight();
    void leftFieldShownFromItsStart();
    void cutOffNamesAndTheFormulaHaveTooltips();
    void stepWidthZeroHasNoMinus();
    void stepWidthStepsOneIncrement_data();
    void stepWidthStepsOneIncrement();
    void wheelOverThePictureZooms();

private:
    QLineEdit* Field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QDoubleSpinBox* StepWidth() const { return window->findChild<QDoubleSpinBox*>("Rx10"); }
    QListWidget* CurveList() const { return window->findChild<QListWidget*>("LB7"); }
    // Sends a vertical wheel event to the target's centre. Angle is in eighths of a degree, so 120
    // is one notch and negative values turn the other way.
    void Wheel(QWidget* target, int angle, Qt::KeyboardModifiers modifiers);
};

void FieldsTest::initTestCase()
{
    StartProgram();
}

void FieldsTest::init()
{
    StartFresh();
    // Waiting until the window is active is needed because the tests below rely on setFocus and
    // key events arriving.
    Open(Wait::Active);
}

void FieldsTest::cleanup()
{
    Close();
}

void FieldsTest::Wheel(QWidget* target, int angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF centre = QRectF(target->rect()).center();
    // The pixel delta is left empty and only the angle delta is set, so the receiver must step by
    // angle. The last argument marks the delta as not inverted.
    QWheelEvent event(centre, target->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

void FieldsTest::libraryFormulaShownFromItsStart()
{
    QListWidget* list = CurveList();
    const QList<QListWidgetItem*> items = list->findItems("Cassini-Kurve 1", Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list->setCurrentItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    QLineEdit* formula = Field("E7");
    // The formula is wider than the field, so a cursor at 0 proves the field shows its start
    // rather than the end that setText would leave in view.
    QVERIFY(formula->fontMetrics().horizontalAdvance(formula->text()) > formula->width());
    QCOMPARE(formula->cursorPosition(), 0);
}

void FieldsTest::typingAnotherFormulaEndsTheHighlight_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed"); // keys typed at the end of the loaded formula
    QTest::addColumn<bool>("highlighted");

    QTest::newRow("a key") << QString("Kleeblatt") << QString("+1") << false;
    QTest::newRow("another curve") << QString("Bifolium") << QString("*2") << false;
    // Loading an entry without typing anything keeps it highlighted; any typed key ends the
    // highlight.
    QTest::newRow("nothing typed") << QString("Bifolium") << QString() << true;
}

// The list highlights the curve the formula field holds, never one the user has typed over.
void FieldsTest::typingAnotherFormulaEndsTheHighlight()
{
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(bool, highlighted);
    QListWidget* list = CurveList();
    const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // The click goes to the viewport, so the list's own click handling loads the formula and
    // selects the item.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{items.first()});
    QLineEdit* formula = Field("E7");
    formula->setFocus();
    // end(false) moves the cursor to the end without selecting, so the typed keys append to the
    // loaded formula instead of replacing it.
    formula->end(false);
    QTest::keyClicks(formula, typed);
    QCOMPARE(list->selectedItems().isEmpty(), !highlighted);
}

void FieldsTest::leftFieldShownFromItsStart()
{
    QLineEdit* lower = Field("E5");
    lower->setFocus();
    lower->selectAll();
    // The cursor sits at the end while typing. Leaving with Tab must put it back at 0 so the start
    // of the long number shows.
    QTest::keyClicks(lower, "-1000000000000000");
    QCOMPARE(lower->cursorPosition(), lower->text().size());
    QTest::keyClick(lower, Qt::Key_Tab);
    QCOMPARE(lower->cursorPosition(), 0);
}

void FieldsTest::cutOffNamesAndTheFormulaHaveTooltips()
{
    QListWidget* list = CurveList();
    const QString longName = "Archimedische Spirale + Sinus (parameterh.)";
    // A name too long for the list carries itself as its tooltip, while a short name like
    // "Kleeblatt" gets none.
    QCOMPARE(list->findItems(longName, Qt::MatchExactly).first()->toolTip(), longName);
    QCOMPARE(list->findItems("Kleeblatt", Qt::MatchExactly).first()->toolTip(), QString());
    Field("E7")->setText("SIN(W)+COS(W)");
    QCOMPARE(Field("E7")->toolTip(), QString("SIN(W)+COS(W)"));
}

// -0.11 up to 0 in eleven steps is zero exactly (unrounded steps end a little below it), and 0.2
// down by fifteen is 0.05 exactly.
void FieldsTest::stepWidthZeroHasNoMinus()
{
    QDoubleSpinBox* step = StepWidth();
    step->setValue(-0.11);
    step->setFocus();
    for (int press = 0; press < 11; ++press)
        QTest::keyClick(step, Qt::Key_Up);
    QCOMPARE(step->text(), QString("0.00"));
    // QCOMPARE treats doubles fuzzily, so == is used to demand exactly zero, and below exactly
    // 0.05.
    QVERIFY(step->value() == 0.0);
    step->setValue(0.2);
    for (int press = 0; press < 15; ++press)
        QTest::keyClick(step, Qt::Key_Down);
    QVERIFY(step->value() == 0.05);
}

void FieldsTest::stepWidthStepsOneIncrement_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("shown");

    // The rows imply a start of 0.02 and an increment of 0.01. PageUp, PageDown and Ctrl+wheel,
    // which a plain spin box takes for ten steps, must each move by one increment only.
    QTest::newRow("page up") << "PageUp"
                             << "0.03";
    QTest::newRow("page down") << "PageDown"
                               << "0.01";
    QTest::newRow("wheel") << "wheel"
                           << "0.03";
    QTest::newRow("Ctrl+wheel") << "Ctrl+wheel"
                                << "0.03";
    QTest::newRow("Ctrl+wheel back") << "Ctrl+wheel back"
                                     << "0.01";
}

void FieldsTest::stepWidthStepsOneIncrement()
{
    QFETCH(QString, way);
    QFETCH(QString, shown);

    QDoubleSpinBox* step = StepWidth();
    step->setFocus();
    if (way == "PageUp")
        QTest::keyClick(step, Qt::Key_PageUp);
    else if (way == "PageDown")
        QTest::keyClick(step, Qt::Key_PageDown);
    else
        Wheel(step, way.endsWith("back") ? -120 : 120, way.startsWith("Ctrl") ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(step->text(), shown);
}

void FieldsTest::wheelOverThePictureZooms()
{
    QWidget* plot = window->findChild<QWidget*>("PB6");
    // The cache key changes when the picture is replaced or altered, so comparing it shows that a
    // redraw happened.
    const qint64 before = qobject_cast<PlotBox*>(plot)->Picture().cacheKey();
    // 240 is two notches forward, which zooms in twice. The expected zoom is 1 divided by 1.1
    // twice, rounded to double after each division.
    Wheel(plot, 240, Qt::NoModifier);
    QCOMPARE(window->Model()->Zoom(), static_cast<double>(static_cast<double>(1 / 1.1L) / 1.1L));
    QVERIFY(qobject_cast<PlotBox*>(plot)->Picture().cacheKey() != before);
    // Two half notches of -60 must add up to one notch out, taking the zoom back to 1/1.1. Partial
    // deltas therefore have to be accumulated, not dropped.
    Wheel(plot, -60, Qt::NoModifier);
    Wheel(plot, -60, Qt::NoModifier);
    QCOMPARE(window->Model()->Zoom(), static_cast<double>(1 / 1.1L));
}

QTEST_MAIN(FieldsTest)
#include "tst_fields.moc"
