// Nothing cut off and everything legible: the left column grows in a wider window and stays as it
// was at the start size, a long formula reads whole in its tooltip, the name dialog has room for its
// title, "Δ =" stands on its value's baseline, the print preview fits a small screen at a large
// scale, and unticked check boxes stand out in the dark scheme.
#include "window/clientarea.h"
#include "window/colourscheme.h"
#include "window/controls.h"
#include "window/pictureoutput.h"
#include "window/usortier.h"

#include "../shared/contrast.h"
#include "../shared/window_fixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString CassiniFive = QStringLiteral("Cassini-Kurve 5");
const QString CassiniFiveFormula = QStringLiteral("SQRT(3*COS(2*W)+SQRT(18*COS(2*W)^2+1))");

// The strongest contrast of any pixel of area in image against ground.
double StrongestContrast(const QImage& image, const QRect& area, const QColor& ground)
{
    double strongest = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, ContrastRatio(image.pixelColor(x, y), ground));
    }
    return strongest;
}

// The lowest row of area that holds a pixel clearly unlike ground: where the text's baseline is.
int LowestInk(const QImage& image, const QRect& area, const QColor& ground)
{
    for (int y = area.bottom(); y >= area.top(); --y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (ContrastRatio(image.pixelColor(x, y), ground) > 2)
                return y;
        }
    }
    return -1;
}

// The room a line edit gives its text: inside its frame and the text margins.
int TextRoom(const QLineEdit* edit)
{
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    return edit->width() - 2 * frame - 4;
}

} // namespace

class LayoutTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void columnGrowsWithTheWindow_data();
    void columnGrowsWithTheWindow();
    void startSizeKeepsEveryPlace();
    void wideWindowShowsFormulaAndNamesWhole();
    void longFormulaReadsWholeInItsTooltip_data();
    void longFormulaReadsWholeInItsTooltip();
    void nameDialogShowsItsWholeTitle();
    void deltaStandsOnItsValuesBaseline();
    void previewFitsTheScreen();
    void darkUntickedBoxesStandOut();

private:
    QWidget* Named(const char* name) const { return window->findChild<QWidget*>(name); }
    QListWidget* CurveList() const { return window->findChild<QListWidget*>("LB7"); }
    QLineEdit* Formula() const { return window->findChild<QLineEdit*>("E7"); }
    ClientArea* Area() const { return qobject_cast<ClientArea*>(window->centralWidget()); }
    // Resizes the window so that its client area is width wide (and as high as at the start).
    void SetAreaWidth(int width);
    void Pick(const QString& name);
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }
};

void LayoutTest::initTestCase()
{
    StartProgram();
}

void LayoutTest::init()
{
    StartFresh();
    Open();
}

void LayoutTest::cleanup()
{
    Close();
}

void LayoutTest::SetAreaWidth(int width)
{
    window->resize(window->width() + width - Area()->width(), window->height());
    QTRY_COMPARE(Area()->width(), width);
}

void LayoutTest::Pick(const QString& name)
{
    QListWidget* list = CurveList();
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    list->setCurrentItem(items.first());
    window->LB7Click();
}

// Half the width beyond the start's goes to the column, up to what its texts want (560 at most);
// the plot box takes the rest.
void LayoutTest::columnGrowsWithTheWindow_data()
{
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("columnWidth");
    QTest::newRow("start") << 1008 << 249;
    QTest::newRow("one more") << 1009 << 249;
    QTest::newRow("two more") << 1010 << 250;
    QTest::newRow("100 more") << 1108 << 299;
    QTest::newRow("1600") << 1600 << 545;
    QTest::newRow("1920, capped") << 1920 << 560;
    QTest::newRow("3000, capped") << 3000 << 560;
}

void LayoutTest::columnGrowsWithTheWindow()
{
    QFETCH(int, areaWidth);
    QFETCH(int, columnWidth);
    SetAreaWidth(areaWidth);
    QCOMPARE(Area()->ColumnWidthNow(), columnWidth);
    QCOMPARE(Named("P22")->width(), columnWidth);
    QCOMPARE(Named("P23")->width(), columnWidth);
    QCOMPARE(Named("P24")->width(), columnWidth);
    QCOMPARE(Named("E7")->geometry(), QRect(16, 44, columnWidth - 32, 22));
    QCOMPARE(Named("LB7")->geometry().left(), 12);
    QCOMPARE(Named("LB7")->width(), columnWidth - 24);
    QCOMPARE(Named("P29")->geometry().left(), columnWidth - 12);
    QCOMPARE(Named("SpeedButton2")->geometry().right(), columnWidth - 19);
    QCOMPARE(Named("PB6")->geometry(), QRect(columnWidth, 0, areaWidth - columnWidth, Area()->height()));
}

// After a trip to a wide window every control of the column is back where it was at the start.
void LayoutTest::startSizeKeepsEveryPlace()
{
    const QSize start = Area()->size();
    QCOMPARE(start, QSize(1008, 690));
    QMap<QString, QRect> places;
    for (const QWidget* widget : Named("P22")->findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty())
            places[widget->objectName()] = widget->geometry();
    }
    const QRect picture = Named("PB6")->geometry();
    QCOMPARE(places["E7"], QRect(16, 44, 217, 22));
    QCOMPARE(places["LB7"], QRect(12, 0, 225, 368));
    QCOMPARE(places["SpeedButton1"], QRect(182, 288, 23, 22));
    QCOMPARE(picture, QRect(249, 0, 759, 690));
    SetAreaWidth(1700);
    QVERIFY(Named("E7")->width() > 217);
    SetAreaWidth(start.width());
    for (const QWidget* widget : Named("P22")->findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty())
            QVERIFY2(places[widget->objectName()] == widget->geometry(), qPrintable(widget->objectName()));
    }
    QCOMPARE(Named("PB6")->geometry(), picture);
}

// Cut at the start size, whole in a wide window: the formula and the longest names of the library.
void LayoutTest::wideWindowShowsFormulaAndNamesWhole()
{
    Pick(CassiniFive);
    QLineEdit* formula = Formula();
    QCOMPARE(formula->text(), CassiniFiveFormula);
    const int textWidth = formula->fontMetrics().horizontalAdvance(formula->text());
    QVERIFY(textWidth > TextRoom(formula));
    QListWidget* list = CurveList();
    const QString longName = QStringLiteral("Archimedische Spirale + Sinus (parameterh.)");
    QCOMPARE(list->findItems(longName, Qt::MatchExactly).first()->toolTip(), longName);

    SetAreaWidth(1600);
    QVERIFY2(textWidth <= TextRoom(formula), qPrintable(QString("%1 > %2").arg(textWidth).arg(TextRoom(formula))));
    const int nameRoom = list->viewport()->width() - 6;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        QVERIFY2(list->fontMetrics().horizontalAdvance(item->text()) <= nameRoom, qPrintable(item->text()));
        QCOMPARE(item->toolTip(), QString());
    }
    // Back at the start size the long names are cut again and say so.
    SetAreaWidth(1008);
    QCOMPARE(list->findItems(longName, Qt::MatchExactly).first()->toolTip(), longName);
}

void LayoutTest::longFormulaReadsWholeInItsTooltip_data()
{
    QTest::addColumn<QString>("curve");
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<QString>("formula");
    QTest::newRow("Cassini-Kurve 5 at the start") << CassiniFive << 1008 << CassiniFiveFormula;
    QTest::newRow("Guilloche-Kurve at the start")
        << "Guilloche-Kurve" << 1008
        << "((20+SIN(4*W+4.7))+((8+SIN(8*W+1.8))-(20+SIN(4*W+4.7)))*(1+SIN(4*W+P/PI))/2)/5";
    QTest::newRow("Guilloche-Kurve in a wide window")
        << "Guilloche-Kurve" << 1920
        << "((20+SIN(4*W+4.7))+((8+SIN(8*W+1.8))-(20+SIN(4*W+4.7)))*(1+SIN(4*W+P/PI))/2)/5";
}

// A formula longer than the field, at the start and in the widest column.
void LayoutTest::longFormulaReadsWholeInItsTooltip()
{
    QFETCH(QString, curve);
    QFETCH(int, areaWidth);
    QFETCH(QString, formula);
    SetAreaWidth(areaWidth);
    Pick(curve);
    QLineEdit* field = Formula();
    QCOMPARE(field->text(), formula);
    QVERIFY(field->fontMetrics().horizontalAdvance(formula) > TextRoom(field));
    QCOMPARE(field->toolTip(), formula);
}

// "Kurve speichern …" asks for a name in a dialog wide enough for its title and the title bar's
// buttons.
void LayoutTest::nameDialogShowsItsWholeTitle()
{
    QSize seen;
    QString title;
    int titleWidth = 0;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        QFont bold = dialog->font();
        bold.setBold(true);
        // Beside the title, a title bar holds the window's icon and three buttons.
        titleWidth = QFontMetrics(bold).horizontalAdvance(title) +
                     4 * dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
        seen = dialog->size();
        QVERIFY(dialog->sizeHint().height() <= seen.height());
        dialog->reject();
    });
    Action("SaveCurveAction")->trigger();
    QCOMPARE(title, QString("Kurve speichern …"));
    QVERIFY2(seen.width() >= titleWidth, qPrintable(QString("%1 for %2").arg(seen.width()).arg(titleWidth)));
}

// The Δ and the step width's digits end on the same row; "=" moved down with the Δ.
void LayoutTest::deltaStandsOnItsValuesBaseline()
{
    auto* fieldsPanel = Named("P23");
    const QImage image = fieldsPanel->grab().toImage();
    const QColor ground = fieldsPanel->palette().color(QPalette::Window);
    const QWidget* delta = Named("L44");
    const QWidget* equals = Named("L45");
    auto* value = window->findChild<QAbstractSpinBox*>("Rx10");
    // The digits, left of the spin buttons.
    const QRect digits(value->x(), value->y(), value->fontMetrics().horizontalAdvance(value->text()) + 4,
                       value->height());
    const int valueBaseline = LowestInk(image, digits, ground);
    QVERIFY(valueBaseline > 0);
    QCOMPARE(LowestInk(image, delta->geometry(), ground), valueBaseline);
    QCOMPARE(equals->y() + equals->fontMetrics().ascent(), delta->y() + delta->fontMetrics().ascent());
}

// At a large scale on a small screen the preview is held to the screen, its print button with it.
void LayoutTest::previewFitsTheScreen()
{
    QTRY_VERIFY(window->Output()->ExportRun().has_value());
    QRect frame;
    QRect room;
    bool printShown = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        frame = dialog->frameGeometry();
        room = dialog->screen()->availableGeometry();
        // The print button is the tool bar's last.
        for (const QToolBar* bar : dialog->findChildren<QToolBar*>()) {
            const QWidget* button = bar->widgetForAction(bar->actions().constLast());
            printShown = button && button->isVisible() &&
                         dialog->rect().contains(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size()));
        }
        dialog->reject();
    });
    Action("PreviewAction")->trigger();
    QVERIFY(frame.isValid());
    QVERIFY2(
        room.contains(frame),
        qPrintable(
            QString("%1 x %2 on %3 x %4").arg(frame.width()).arg(frame.height()).arg(room.width()).arg(room.height())));
    QVERIFY(printShown);
}

// Unticked, "Gitter drehen" and the menu's "Exporte immer hell" stand out 3:1 from their grounds in
// the dark scheme; back in the light one the box is drawn as before, to the pixel.
void LayoutTest::darkUntickedBoxesStandOut()
{
    auto* rotate = window->findChild<QCheckBox*>("CB7");
    QVERIFY(!rotate->isChecked());
    const QImage light = rotate->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(rotate);
    const QRect indicator = rotate->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, rotate);

    Action("SchemeDarkAction")->trigger();
    QTRY_VERIFY(rotate->palette().color(QPalette::Window).lightness() < 80);
    QTRY_VERIFY(rotate->palette().color(QPalette::Base).lightness() < 80);
    const QColor panel = rotate->palette().color(QPalette::Window);
    const double boxContrast = StrongestContrast(rotate->grab().toImage(), indicator, panel);
    QVERIFY2(boxContrast >= 3, qPrintable(QString::number(boxContrast)));

    QAction* exportsLight = Action("ExportsLightAction");
    exportsLight->setChecked(false);
    auto* menu = qobject_cast<QMenu*>(exportsLight->associatedObjects().value(0));
    QVERIFY(menu);
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QImage menuImage = menu->grab().toImage();
    const QRect entry = menu->actionGeometry(exportsLight);
    const QColor menuGround = menuImage.pixelColor(entry.right() - 3, entry.center().y());
    const QRect box(entry.left(), entry.top(), 30, entry.height());
    const double entryContrast = StrongestContrast(menuImage, box, menuGround);
    menu->hide();
    QVERIFY2(entryContrast >= 3, qPrintable(QString::number(entryContrast)));

    Action("SchemeLightAction")->trigger();
    QTRY_COMPARE(rotate->grab().toImage(), light);
}

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
