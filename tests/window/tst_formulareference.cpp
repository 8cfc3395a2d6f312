// The reference window on small and large screens: its size within the available area, its place
// beside the main window, Esc closing it, and its texts wrapped or said whole in a tooltip.
#include "window/formulareference.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QTreeWidget>
#include <QtTest>

// FittedSize and PlacedBeside are checked as pure functions first, then on a real screen with a
// real main window.
class FormulaReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void sizeFitsTheAvailableArea_data();
    void sizeFitsTheAvailableArea();
    void placedBesideTheMainWindow_data();
    void placedBesideTheMainWindow();
    void opensBesideItsMainWindowOnTheScreen();
    void escCloses();
    void everyCellSaysItsWholeText();
    void longTextsWrapIntoTallerRows();
};

void FormulaReferenceTest::sizeFitsTheAvailableArea_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("expected");
    // This frame adds 16 to the width (8 and 8) and 40 to the height (32 and 8).
    const QMargins frame(8, 32, 8, 8);
    // 1600 x 1200 at scale 2, a panel of 24 at the top.
    QTest::newRow("800 x 600 logical") << QRect(0, 24, 800, 576) << frame << QSize(784, 536);
    // The rows expect, per dimension, the smaller of 980 x 640 and the area less the frame. Here
    // 1366 - 16 and 740 - 40 leave room for both, so the size is 980 x 640.
    QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 740) << frame << QSize(980, 640);
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1050) << frame << QSize(980, 640);
    QTest::newRow("no frame known") << QRect(0, 0, 683, 384) << QMargins() << QSize(683, 384);
    // The second screen's x offset of 1920 has no effect on the size. The height is 600 - 40 =
    // 560, and the width stays 980 because 996 ≤ 1024.
    QTest::newRow("second screen") << QRect(1920, 0, 1024, 600) << frame << QSize(980, 560);
}

void FormulaReferenceTest::sizeFitsTheAvailableArea()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, expected);
    const QSize client = FormulaReferenceWindow::FittedSize(FormulaReferenceWindow::PreferredSize(), available, frame);
    QCOMPARE(client, expected);
    QVERIFY(client.grownBy(frame).width() <= available.width());
    QVERIFY(client.grownBy(frame).height() <= available.height());
}

void FormulaReferenceTest::placedBesideTheMainWindow_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");
    const QRect fullHd(0, 0, 1920, 1050);
    // 1920 - 800 = 1120 ≥ 996, so the window goes right of the main window, at its top.
    QTest::newRow("room on the right") << fullHd << QRect(0, 0, 800, 600) << QSize(996, 680) << QPoint(800, 0);
    // The right side has only 20 px, so the window goes left: 1000 - 996 = 4.
    QTest::newRow("room on the left") << fullHd << QRect(1000, 100, 900, 600) << QSize(996, 680) << QPoint(4, 100);
    // Neither side has room, so the window takes the area's top left corner, over the main window.
    QTest::newRow("no room: over the main window, on screen")
        << QRect(0, 24, 800, 576) << QRect(0, 24, 700, 500) << QSize(800, 576) << QPoint(0, 24);
    // 800 + 680 would pass 1050, so y is pulled up to 1050 - 680 = 370.
    QTest::newRow("kept above the bottom edge")
        << fullHd << QRect(0, 800, 800, 240) << QSize(996, 680) << QPoint(800, 370);
    // The main window's top of -50 is held to the area's top, 0. x is 100 + 800 = 900.
    QTest::newRow("main window partly above the screen")
        << fullHd << QRect(100, -50, 800, 600) << QSize(996, 680) << QPoint(900, 0);
    QTest::newRow("second screen") << QRect(1920, 0, 1920, 1050) << QRect(1920, 0, 800, 600) << QSize(996, 680)
                                   << QPoint(2720, 0);
}

void FormulaReferenceTest::placedBesideTheMainWindow()
{
    QFETCH(QRect, available);
    QFETCH(QRect, main);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    const QPoint placed = FormulaReferenceWindow::PlacedBeside(main, frame, available);
    QCOMPARE(placed, expected);
    // The whole framed window lies inside the available area in every row.
    QVERIFY(available.contains(QRect(placed, frame)));
}

void FormulaReferenceTest::opensBesideItsMainWindowOnTheScreen()
{
    QMainWindow main;
    main.setGeometry(10, 10, 700, 500);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Parented to main, so it is deleted with main at the end of the test.
    auto* reference = new FormulaReferenceWindow(&main);
    reference->show();
    QVERIFY(QTest::qWaitForWindowExposed(reference));
    const QRect available = main.screen()->availableGeometry();
    QVERIFY2(available.contains(reference->frameGeometry()), "the whole window lies on the screen");
    QVERIFY(reference->width() <= available.width() && reference->height() <= available.height());
    // The test screens have room on the right of a 700 px window.
    if (available.width() >= 720 + reference->frameGeometry().width())
        QVERIFY(reference->frameGeometry().left() > main.frameGeometry().right());
}

void FormulaReferenceTest::escCloses()
{
    QMainWindow main;
    main.show();
    auto* reference = new FormulaReferenceWindow(&main);
    reference->show();
    reference->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(reference));
    QVERIFY(reference->isVisible());
    auto* search = reference->findChild<QLineEdit*>("ReferenceSearch");
    search->setFocus();
    // Escape in the search field closes the whole window, not just the search.
    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(!reference->isVisible());
}

void FormulaReferenceTest::everyCellSaysItsWholeText()
{
    FormulaReferenceWindow window;
    // A fixed size, so the columns are narrow enough to cut long texts at any screen size.
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tree = window.findChild<QTreeWidget*>("ReferenceTree");
    int cells = 0;
    for (int s = 0; s < tree->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = tree->topLevelItem(s);
        QVERIFY(section->toolTip(0).startsWith(section->text(0)));
        for (int i = 0; i < section->childCount(); ++i) {
            QTreeWidgetItem* item = section->child(i);
            for (int column = 0; column < tree->columnCount(); ++column) {
                // Empty cells need no tooltip and are not counted.
                if (item->text(column).isEmpty())
                    continue;
                ++cells;
                // The tooltip must begin with the cell's whole text; more may follow it.
                QVERIFY2(item->toolTip(column).startsWith(item->text(column)),
                         qPrintable(item->text(0) + " column " + QString::number(column)));
            }
        }
    }
    QVERIFY(cells > 72 * 4);
    QCOMPARE(tree->textElideMode(), Qt::ElideNone);
    QVERIFY(tree->wordWrap());
}

void FormulaReferenceTest::longTextsWrapIntoTallerRows()
{
    FormulaReferenceWindow window;
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tree = window.findChild<QTreeWidget*>("ReferenceTree");
    // MatchRecursive searches inside the sections as well. Each name must occur exactly once.
    const auto items = tree->findItems("TANW", Qt::MatchExactly | Qt::MatchRecursive);
    const auto shortItems = tree->findItems("ABS", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    QCOMPARE(shortItems.size(), 1);
    const QModelIndex domain = tree->indexFromItem(items.first(), 2);
    const QRect cell = tree->visualRect(domain);
    // The height of a one-line cell, taken from the short entry ABS.
    const int oneLine = tree->visualRect(tree->indexFromItem(shortItems.first(), 2)).height();
    // The domain of TANW is several times wider than its column: its row grows to hold it.
    QVERIFY(tree->fontMetrics().horizontalAdvance(items.first()->text(2)) > 2 * cell.width());
    // The row must be at least two lines high; 4 px less is allowed.
    QVERIFY2(cell.height() >= 2 * oneLine - 4, qPrintable(QString("%1 vs %2").arg(cell.height()).arg(oneLine)));
    QCOMPARE(tree->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With horizontal scrolling off, all columns together must fit the viewport.
    QVERIFY(tree->header()->length() <= tree->viewport()->width());
}

QTEST_MAIN(FormulaReferenceTest)
#include "tst_formulareference.moc"
