// The main window driven through its controls: start state, layout, curve list, zoom, the
// plotting run's triggers, the animation of P, fault boxes and the upper-case edits.
#include "window/picturemodel.h"
#include "window/usortier.h"

#include "../shared/curve_order.h"
#include "../shared/window_fixture.h"

#include "formula/fktint.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Absolute bound for the one zoom check done by difference rather than by QCOMPARE: 2.4 times the
// zoom after three zoom-in clicks must lie within this of 2.4/1.331.
constexpr double Tolerance = 1e-9;

} // namespace

// QtTest runs the private slots in declaration order. Each slot ending in _data supplies the rows
// for the slot of the same name without that suffix, and init and cleanup wrap every test
// function. The window, ParamP and the start, open and close calls are used here unqualified and
// are not declared in this class.
class WindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void barsFrameTheClientArea();
    void menuEntries_data();
    void menuEntries();
    void resetZoom();
    void formShowRunsOnce();
    void layout_data();
    void layout();
    void tabOrder();
    void listOrder();
    void chooseCurve_data();
    void chooseCurve();
    void arrowKeysLoadEachEntry();
    void zoomClicks();
    void eachEventRunsOnce_data();
    void eachEventRunsOnce();
    void stepWidthArrowKeys();
    void simulationButton();
    void animationTick_data();
    void animationTick();
    void faultBoxDoesNotStack();
    void upperCaseTyping_data();
    void upperCaseTyping();
    void upperCasePasteAndSetText();
    void longTextsDoNotCrash();
    void pastedTextsStayWhole_data();
    void pastedTextsStayWhole();
    void zoomGlyphs();

private:
    // Empties the edit through the keyboard, then types the text one character at a time.
    void Type(QLineEdit* edit, const QString& text);
    void Click(QAbstractButton* button);
};

void WindowTest::initTestCase()
{
    // A comma locale: the window must still show and read "." as the decimal point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The locale is set before the program starts, so every default QLocale the window builds
    // afterwards is the German one.
    StartProgram();
}

void WindowTest::init()
{
    // Runs before every test function; startState checks what these two calls leave behind: the
    // default texts, zoom 1.0, an idle Timer3 and row 1 of LB7 current.
    StartFresh();
    Open();
}

void WindowTest::cleanup()
{
    Close();
}

// Key by key, as a user types; Qt's key codes of Latin-1 letters are their capitals.
void WindowTest::Type(QLineEdit* edit, const QString& text)
{
    // Select-all then Delete clears the edit through the same key handling a user would trigger,
    // which QLineEdit::clear would bypass.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // The key code comes from the upper-case form and the event text from the character as given:
    // "w" goes out as Qt::Key_W with text "w", so any upper-casing seen afterwards is done by the
    // edit itself.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(character.toUpper().unicode()), character, Qt::NoModifier);
}

void WindowTest::Click(QAbstractButton* button)
{
    // With no position given, QTest clicks at the centre of the button.
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::startState()
{
    // animationTick and faultBoxDoesNotStack call this timer's slot Timer3Timer directly instead
    // of waiting for it to fire.
    auto* Timer3 = window->findChild<QTimer*>("Timer3");
    auto* LB7 = window->findChild<QListWidget*>("LB7");
    QCOMPARE(window->windowTitle(), QString("Rosettarium"));
    QCOMPARE(window->centralWidget()->size(), QSize(1008, 690));
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(window->font().family(), QString("Verdana"));
    QCOMPARE(window->font().pixelSize(), 12);

    QCOMPARE(window->findChild<QLineEdit*>("E7")->text(), QString("W"));
    QCOMPARE(window->findChild<QLineEdit*>("E5")->text(), QString("0"));
    QCOMPARE(window->findChild<QLineEdit*>("E6")->text(), QString("360"));
    QCOMPARE(window->findChild<QLineEdit*>("E8")->text(), QString("1"));
    QVERIFY(window->findChild<QCheckBox*>("CB6")->isChecked());
    QVERIFY(!window->findChild<QCheckBox*>("CB7")->isChecked());
    QCOMPARE(window->Model()->Zoom(), 1.0);
    QCOMPARE(window->findChild<QPushButton*>("D20")->text(), QString("Simulation"));
    QVERIFY(!Timer3->isActive());
    QCOMPARE(Timer3->interval(), 50);
    // The step width reads with a point, not a comma, even under the German default locale set in
    // initTestCase.
    QCOMPARE(window->findChild<StepWidthSpinBox*>("Rx10")->text(), QString("0.02"));
    // listOrder compares the list with CurveOrder, so CurveOrder must hold 83 names as well. The
    // chooseCurve row "selected entry reloads" picks "Archimedische Spirale", whose formula "W"
    // matches E7's start text.
    QCOMPARE(LB7->count(), 83);
    QCOMPARE(LB7->currentRow(), 1);
    QCOMPARE(LB7->selectedItems().size(), 1);
    // 759 by 690 is PB6's own size in layout_data: the 1008-wide client area less the 249-wide
    // left panel P22.
    QCOMPARE(window->findChild<PlotBox*>("PB6")->Picture().size(), QSize(759, 690));
    // U+0394 is the capital Greek delta, the "Δ" that layout_data expects of L44.
    QCOMPARE(window->findChild<QLabel*>("L44")->text(), QString(QChar(0x0394)));
    // The run of blanks is part of the expected text; QCOMPARE needs its exact length.
    QCOMPARE(window->findChild<QLabel*>("L7")->text(), QString("° bis                      °"));
}

void WindowTest::barsFrameTheClientArea()
{
    const QRect client = window->centralWidget()->geometry();
    // geometry().bottom() is inclusive, so bottom()+1 is the first row below the menu bar.
    // Equality means no gap and no overlap with the client area, and the next line checks the same
    // below it.
    QCOMPARE(window->menuBar()->geometry().bottom() + 1, client.top());
    QCOMPARE(window->statusBar()->geometry().top(), client.bottom() + 1);
    // The window is exactly as tall as the menu bar, client area and status bar together, ending
    // on the status bar's last row.
    QCOMPARE(window->size(), QSize(1008, window->statusBar()->geometry().bottom() + 1));
    QCOMPARE(window->findChild<QWidget*>("P4")->parentWidget(), window->centralWidget());
    QStringList titles;
    for (QAction* menu : window->menuBar()->actions())
        titles << menu->text();
    // Titles keep their '&' mnemonic markers. The accessors below must return these same menus in
    // this order.
    QCOMPARE(titles, QStringList({"&Datei", "&Bearbeiten", "&Kurven", "&Animation", "A&nsicht", "&Hilfe"}));
    QCOMPARE(window->FileMenu()->menuAction(), window->menuBar()->actions()[0]);
    QCOMPARE(window->EditMenu()->menuAction(), window->menuBar()->actions()[1]);
    QCOMPARE(window->CurvesMenu()->menuAction(), window->menuBar()->actions()[2]);
    QCOMPARE(window->AnimationMenu()->menuAction(), window->menuBar()->actions()[3]);
    QCOMPARE(window->ViewMenu()->menuAction(), window->menuBar()->actions()[4]);
    QCOMPARE(window->HelpMenu()->menuAction(), window->menuBar()->actions()[5]);
    QVERIFY(window->RunStatusLabel()->isVisible());
    QVERIFY(window->ReadoutLabel()->isVisible());
    // The run status label must sit wholly to the left of the readout label.
    QVERIFY(window->RunStatusLabel()->geometry().right() < window->ReadoutLabel()->geometry().left());
}

void WindowTest::menuEntries_data()
{
    // Each row gives a top-level menu by its index, the texts of its leading actions and their
    // shortcuts. An empty text sits where a separator is, since separators have no text, and an
    // empty shortcut means none.
    QTest::addColumn<int>("menu");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("shortcuts");

    QTest::newRow("Datei") << 0
                           << QStringList({"Bild &speichern …", "Bild &kopieren", "&Animation speichern …", "",
                                           "Letzte Sitzung &wiederherstellen",
                                           "Beim S&tart letzte Sitzung wiederherstellen", "", "Als &PDF speichern …",
                                           "&Drucken …", "Druck&vorschau …", "", "&Beenden"})
                           << QStringList(
                                  {"Ctrl+S", "Ctrl+C", "Ctrl+Shift+S", "", "", "", "", "", "Ctrl+P", "", "", "Ctrl+Q"});
    QTest::newRow("Bearbeiten") << 1 << QStringList({"&Rückgängig", "&Wiederholen"})
                                << QStringList({"Ctrl+Z", "Ctrl+Shift+Z"});
    QTest::newRow("Kurven") << 2
                            << QStringList({"Kurve &speichern …", "Kurve &umbenennen …", "Kurve &löschen", "",
                                            "Kurven &exportieren …", "Kurven &importieren …", "",
                                            "&Beschädigte Kurvendatei beiseitelegen …"})
                            << QStringList({"", "", "", "", "", "", "", ""});
    QTest::newRow("Animation") << 3
                               << QStringList({"&Start/Stopp", "Einzelschritt &vor", "Einzelschritt &zurück", "",
                                               "&Einstellungen …"})
                               << QStringList({"F5", "Alt+Right", "Alt+Left", "", ""});
    QTest::newRow("Ansicht") << 4 << QStringList({"Ver&größern", "Ver&kleinern", "&Zoom zurücksetzen"})
                             << QStringList({"Ctrl++", "Ctrl+-", "Ctrl+0"});
}

// Entries that other modules add later come after these.
void WindowTest::menuEntries()
{
    QFETCH(int, menu);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, shortcuts);

    // The size check keeps the index in range when a menu has fewer actions than the row lists.
    const QList<QAction*> actions = window->menuBar()->actions()[menu]->menu()->actions();
    QVERIFY(actions.size() >= entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        QCOMPARE(actions[row]->text(), entries[row]);
        // PortableText gives the platform-independent form, such as "Ctrl+Shift+S"; Ctrl with the
        // plus key reads "Ctrl++".
        QCOMPARE(actions[row]->shortcut().toString(QKeySequence::PortableText), shortcuts[row]);
    }
}

void WindowTest::resetZoom()
{
    auto* SpeedButton1 = window->findChild<QToolButton*>("SpeedButton1");
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    // Two zoom-in clicks bring the zoom to 1/1.21 (see zoomClicks), so the reset below has
    // something to undo.
    Click(SpeedButton1);
    Click(SpeedButton1);
    // A different cacheKey after the reset shows that a new picture was drawn, not just that the
    // zoom value changed.
    const qint64 zoomedPicture = PB6->Picture().cacheKey();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Focus sits in a line edit, so Ctrl+0 must work while an edit holds the keyboard; the window
    // is made active first so the shortcut can reach it.
    window->findChild<QLineEdit*>("E7")->setFocus();
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(window->Model()->Zoom(), 1.0);
    QVERIFY(PB6->Picture().cacheKey() != zoomedPicture);
}

void WindowTest::formShowRunsOnce()
{
    auto* E7 = window->findChild<QLineEdit*>("E7");
    // A formula is typed and the zoom changed once. The second show must leave both as they were.
    Type(E7, "SIN(W)");
    Click(window->findChild<QToolButton*>("SpeedButton1"));
    const double zoom = window->Model()->Zoom();
    window->hide();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(E7->text(), QString("SIN(W)"));
    QCOMPARE(window->Model()->Zoom(), zoom);
}

void WindowTest::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");

    // Rectangles are in parent coordinates, so LB7 at y 0 is at the top of its own panel, not of
    // the window. P23 (321 high) and P24 (369 high, from y 321) together fill the 690 of P22.
    QTest::newRow("P4") << "P4" << QRect(0, 0, 1008, 690) << "";
    QTest::newRow("P22") << "P22" << QRect(0, 0, 249, 690) << "";
    QTest::newRow("P23") << "P23" << QRect(0, 0, 249, 321) << "";
    QTest::newRow("P24") << "P24" << QRect(0, 321, 249, 369) << "";
    QTest::newRow("E7") << "E7" << QRect(16, 44, 217, 22) << "W";
    QTest::newRow("E5") << "E5" << QRect(24, 108, 65, 22) << "0";
    QTest::newRow("E6") << "E6" << QRect(144, 108, 65, 22) << "360";
    QTest::newRow("E8") << "E8" << QRect(144, 140, 65, 22) << "1";
    QTest::newRow("CB6") << "CB6" << QRect(24, 170, 209, 17) << "Polarkoordinatengitter";
    QTest::newRow("CB7") << "CB7" << QRect(24, 192, 129, 17) << "Gitter drehen";
    QTest::newRow("d22") << "d22" << QRect(40, 220, 169, 25) << "Darstellung";
    QTest::newRow("D20") << "D20" << QRect(16, 256, 113, 25) << "Simulation";
    QTest::newRow("Rx10") << "Rx10" << QRect(168, 260, 57, 19) << "0.02";
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(182, 288, 23, 22) << "";
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(208, 288, 23, 22) << "";
    QTest::newRow("LB7") << "LB7" << QRect(12, 0, 225, 368) << "";
    QTest::newRow("PB6") << "PB6" << QRect(249, 0, 759, 690) << "";
    // QRect(x, y, -1, -1) has width -1, which layout reads as a check of the position only.
    QTest::newRow("L5") << "L5" << QRect(19, 16, -1, -1) << "Polarkoordinaten R = f(P;W) =";
    QTest::newRow("L6") << "L6" << QRect(16, 80, -1, -1) << "Der Winkel W läuft von ";
    QTest::newRow("L10") << "L10" << QRect(40, 143, -1, -1) << "Parameter P = ";
    // "Δ =" stands on the baseline of the step width beside it.
    QTest::newRow("L44") << "L44" << QRect(143, 260, -1, -1) << "Δ";
    QTest::newRow("L45") << "L45" << QRect(156, 263, -1, -1) << "=";
    QTest::newRow("L38") << "L38" << QRect(16, 296, -1, -1) << "Kurvenbibliothek";
}

// Labels size themselves to their text: only their place is fixed (width -1).
void WindowTest::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    QWidget* widget = window->findChild<QWidget*>(control);
    // QVERIFY returns from the test on a null widget, so the lines below never dereference a
    // missing control.
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    if (place.width() < 0)
        QCOMPARE(widget->pos(), place.topLeft());
    else
        QCOMPARE(widget->geometry(), place);
    // Only labels, line edits, buttons and spin boxes get their text checked. For the panels, the
    // list and the plot box the text column is not read.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        QCOMPARE(edit->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        QCOMPARE(spin->text(), text);
}

void WindowTest::tabOrder()
{
    window->activateWindow();
    // Focus checks need an active window, so the test waits for it before setting focus.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The expected order does not follow the y positions in layout_data: Rx10 (y 260) comes before
    // CB6 (y 170), and d22 comes after D20.
    const char* const order[] = {"E7", "E5", "E6", "E8", "Rx10", "CB6", "CB7", "D20", "d22", "LB7"};
    window->findChild<QWidget*>(order[0])->setFocus();
    for (const char* expected : order) {
        // On failure the message names the widget that holds focus instead.
        QVERIFY2(window->findChild<QWidget*>(expected)->hasFocus(),
                 qPrintable(QApplication::focusWidget()->objectName()));
        // The Tab sent after LB7 is not checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

void WindowTest::listOrder()
{
    auto* LB7 = window->findChild<QListWidget*>("LB7");
    QStringList expected;
    // Names are read as UTF-8, which entries such as "Ährenkurve" need.
    for (const char* name : CurveOrder)
        expected << QString::fromUtf8(name);
    QStringList shown;
    for (int row = 0; row < LB7->count(); ++row)
        shown << LB7->item(row)->text();
    QCOMPARE(shown, expected);
}

void WindowTest::chooseCurve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("formula");

    QTest::newRow("road of one event") << "Kleeblatt"
                                       << "2*SIN(2*W)";
    // This formula ends in a blank, which must reach E7 untouched.
    QTest::newRow("trailing blank kept") << "Quadratrix"
                                         << "2*P*W/(P*SIN(W)) ";
    QTest::newRow("first entry") << "Ährenkurve"
                                 << "1/COS(2*W)";
    QTest::newRow("formula with P") << "Archimedische Spirale (parameterh.)"
                                    << "W+P";
    QTest::newRow("last entry") << "Vierblättriges Kleeblatt"
                                << "3*SIN(2*W)";
    // Clicking the entry that is already current must still refill E7, which the test clears
    // first.
    QTest::newRow("selected entry reloads") << "Archimedische Spirale"
                                            << "W";
}

void WindowTest::chooseCurve()
{
    auto* E5 = window->findChild<QLineEdit*>("E5");
    auto* E6 = window->findChild<QLineEdit*>("E6");
    auto* E8 = window->findChild<QLineEdit*>("E8");
    auto* E7 = window->findChild<QLineEdit*>("E7");
    auto* LB7 = window->findChild<QListWidget*>("LB7");
    QFETCH(QString, name);
    QFETCH(QString, formula);

    // Range and parameter are typed and E7 is cleared, so the checks below show that the click
    // loaded the formula alone.
    Type(E5, "10");
    Type(E6, "20");
    Type(E8, "3");
    E7->clear();
    const QList<QListWidgetItem*> items = LB7->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Scrolling first brings rows far down, such as the last entry, into the viewport, so the
    // click at the item's centre lands on it.
    LB7->scrollToItem(items.first());
    QTest::mouseClick(LB7->viewport(), Qt::LeftButton, {}, LB7->visualItemRect(items.first()).center());

    QCOMPARE(E7->text(), formula);
    QCOMPARE(LB7->currentItem(), items.first());
    // The chosen curve is drawn with the range and the parameter last entered.
    QCOMPARE(E5->text(), QString("10"));
    QCOMPARE(E6->text(), QString("20"));
    QCOMPARE(E8->text(), QString("3"));
}

// E7 is cleared before each key: a key that moves nothing loads nothing.
void WindowTest::arrowKeysLoadEachEntry()
{
    auto* LB7 = window->findChild<QListWidget*>("LB7");
    auto* E7 = window->findChild<QLineEdit*>("E7");
    // From row 1, Down reaches row 2 ("ABS(W)") and Down again row 3 ("W+P"). Up returns to row 2,
    // Home goes to row 0 ("1/COS(2*W)"), Up at row 0 moves nothing so E7 stays empty, and End
    // reaches the last row ("3*SIN(2*W)").
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "ABS(W)"},     {Qt::Key_Down, "W+P"}, {Qt::Key_Up, "ABS(W)"},
        {Qt::Key_Home, "1/COS(2*W)"}, {Qt::Key_Up, ""},      {Qt::Key_End, "3*SIN(2*W)"},
    };
    LB7->setFocus();
    for (const auto& [key, formula] : steps) {
        E7->clear();
        QTest::keyClick(LB7, key);
        QCOMPARE(E7->text(), QString(formula));
    }
}

void WindowTest::zoomClicks()
{
    double expected = 1.0;
    for (int click = 0; click < 3; ++click) {
        Click(window->findChild<QToolButton*>("SpeedButton1"));
        // Each zoom-in click divides the zoom by 1.1, here worked in long double and rounded to
        // double: 1, then about 0.9091, 0.8264 and 0.7513.
        expected = static_cast<double>(expected / 1.1L);
        QCOMPARE(window->Model()->Zoom(), expected);
    }
    // 1.1 cubed is 1.331, so after three clicks the zoom is 1/1.331. Scaled by 2.4 it must lie
    // within Tolerance of 2.4/1.331, about 1.8032.
    QVERIFY(qAbs(2.4 * window->Model()->Zoom() - 2.4 / 1.331) < Tolerance);
    Click(window->findChild<QToolButton*>("SpeedButton2"));
    // Zoom-out multiplies by 1.1, bringing the zoom back to 1/1.21.
    expected = static_cast<double>(expected * 1.1L);
    QCOMPARE(window->Model()->Zoom(), expected);
}

void WindowTest::eachEventRunsOnce_data()
{
    QTest::addColumn<QString>("event");

    QTest::newRow("Darstellung") << "d22";
    QTest::newRow("grid check box") << "CB6";
    QTest::newRow("rotation check box") << "CB7";
    QTest::newRow("zoom in") << "SpeedButton1";
    QTest::newRow("zoom out") << "SpeedButton2";
    QTest::newRow("curve list") << "LB7";
    QTest::newRow("platform repaint") << "PB6";
}

// E8 holding P+1 counts the runs: each run adds 1 to the P of the run before.
void WindowTest::eachEventRunsOnce()
{
    QFETCH(QString, event);

    Type(window->findChild<QLineEdit*>("E8"), "P+1");
    // A first run through d22 sets the baseline. Draining events afterwards keeps any queued run
    // from landing after `before` is read.
    Click(window->findChild<QPushButton*>("d22"));
    QCoreApplication::processEvents();
    const double before = ParamP;
    if (event == "LB7") {
        window->findChild<QListWidget*>("LB7")->setFocus();
        // Down moves LB7 from row 1 to row 2, a new choice that must start exactly one run.
        QTest::keyClick(window->findChild<QListWidget*>("LB7"), Qt::Key_Down);
    } else if (event == "PB6") {
        // repaint paints at once instead of queuing an update, so the plot's own paint handling is
        // what is counted here.
        window->findChild<PlotBox*>("PB6")->repaint();
    } else {
        Click(window->findChild<QAbstractButton*>(event));
    }
    // Pending events are processed before counting, so a run queued by the event is included, and
    // a second run would show as +2.
    QCoreApplication::processEvents();
    QCOMPARE(ParamP, before + 1);
}

// The arrow keys step by the increment and stop at the ends of the range.
void WindowTest::stepWidthArrowKeys()
{
    StepWidthSpinBox* step = window->findChild<StepWidthSpinBox*>("Rx10");
    step->setFocus();
    // The increment is 0.01 within -0.2 to 0.2. One Up takes 0.02 to 0.03, and ten Downs take it
    // to -0.07. Thirty more Downs would reach -0.37 but stop at -0.2, and sixty Ups would reach
    // 0.4 but stop at 0.2.
    QTest::keyClick(step, Qt::Key_Up);
    QCOMPARE(step->text(), QString("0.03"));
    for (int press = 0; press < 10; ++press)
        QTest::keyClick(step, Qt::Key_Down);
    QCOMPARE(step->text(), QString("-0.07"));
    for (int press = 0; press < 30; ++press)
        QTest::keyClick(step, Qt::Key_Down);
    QCOMPARE(step->value(), -0.2);
    for (int press = 0; press < 60; ++press)
        QTest::keyClick(step, Qt::Key_Up);
    QCOMPARE(step->value(), 0.2);
}

void WindowTest::simulationButton()
{
    auto* E8 = window->findChild<QLineEdit*>("E8");
    auto* D20 = window->findChild<QPushButton*>("D20");
    auto* Timer3 = window->findChild<QTimer*>("Timer3");
    Type(E8, "4");
    // The direction is set to falling before starting, so the last check shows that starting and
    // stopping leave it as it was.
    window->Model()->SetAscending(false);
    Click(D20);
    QVERIFY(Timer3->isActive());
    // D20 toggles: its caption reads "Stopp" while Timer3 runs and "Simulation" once stopped.
    QCOMPARE(D20->text(), QString("Stopp"));
    Click(D20);
    QVERIFY(!Timer3->isActive());
    QCOMPARE(D20->text(), QString("Simulation"));
    QCOMPARE(E8->text(), QString("4"));
    QVERIFY(!window->Model()->Ascending());
}

void WindowTest::animationTick_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ascendingAfter");

    // Rising adds the step: 1 + 0.02 shows "1.02", and 1.08 + 0.02 shows "1.1" with its trailing
    // zero dropped.
    QTest::newRow("rising from 1") << "1" << 0.02 << true << "1.02" << true;
    QTest::newRow("trailing zero dropped") << "1.08" << 0.02 << true << "1.1" << true;
    QTest::newRow("point dropped") << "1.98" << 0.02 << true << "2" << true;
    // 9.99 + 0.02 = 10.01 is held at 10, and the direction turns to falling. Falling from -9.99
    // reaches -10.01, which is held at -10 and turns to rising.
    QTest::newRow("clamped at 10 and turned") << "9.99" << 0.02 << true << "10" << false;
    QTest::newRow("back from 10") << "10" << 0.02 << false << "9.98" << false;
    QTest::newRow("clamped at -10 and turned") << "-9.99" << 0.02 << false << "-10" << true;
    // Direction and step sign combine: rising with step -0.02 moves 1 to 0.98. From -9.99 it would
    // pass -10, so P is held there and the direction turns.
    QTest::newRow("negative step falls while rising") << "1" << -0.02 << true << "0.98" << true;
    QTest::newRow("negative step turns at -10") << "-9.99" << -0.02 << true << "-10" << false;
    QTest::newRow("zero step holds") << "1" << 0.0 << true << "1" << true;
    // P is shown rounded: -0.004 appears as "0" without a sign, and 2*PI + 0.02, about 6.3032,
    // appears as "6.3".
    QTest::newRow("minus zero shown as 0") << "-0.004" << 0.0 << true << "0" << true;
    QTest::newRow("formula start") << "2*PI" << 0.02 << true << "6.3" << true;
}

void WindowTest::animationTick()
{
    auto* E8 = window->findChild<QLineEdit*>("E8");
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    QFETCH(QString, start);
    QFETCH(double, step);
    QFETCH(bool, ascending);
    QFETCH(QString, shown);
    QFETCH(bool, ascendingAfter);

    // E8 may hold a formula such as "2*PI"; the tick starts from its value.
    Type(E8, start);
    window->findChild<StepWidthSpinBox*>("Rx10")->setValue(step);
    window->Model()->SetAscending(ascending);
    const qint64 pictureBefore = PB6->Picture().cacheKey();
    // Calling the timer slot directly makes one call exactly one tick, with no 50 ms wait.
    window->Timer3Timer();
    QCOMPARE(E8->text(), shown);
    QCOMPARE(window->Model()->Ascending(), ascendingAfter);
    // Every tick draws a new picture, even with a zero step that leaves P unchanged.
    QVERIFY(PB6->Picture().cacheKey() != pictureBefore);
}

void WindowTest::faultBoxDoesNotStack()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    auto* d22 = window->findChild<QPushButton*>("d22");
    // Drawing this formula through d22 opens the box checked below, and PB6 keeps the picture it
    // showed before.
    const QString faulting = "ARSINH(-10000000000)";
    const qint64 shownBefore = PB6->Picture().cacheKey();
    Type(window->findChild<QLineEdit*>("E7"), faulting);
    Click(d22);
    QCoreApplication::processEvents();
    // FaultBox tests true while a box is open; after OK it tests false.
    QVERIFY(window->FaultBox);
    QVERIFY(window->FaultBox->isVisible());
    QCOMPARE(window->FaultBox->windowTitle(), QString("Rosettarium"));
    QCOMPARE(window->FaultBox->text(), QString("Floating point division by zero"));
    QCOMPARE(PB6->Picture().cacheKey(), shownBefore);

    // The animation keeps ticking and faulting while the box is open.
    Type(window->findChild<QLineEdit*>("E8"), faulting);
    for (int tick = 0; tick < 3; ++tick)
        window->Timer3Timer();
    Click(d22);
    QCoreApplication::processEvents();
    // Three faulting ticks and another faulting run while the box is open still leave one message
    // box, not four.
    QCOMPARE(window->findChildren<QMessageBox*>().size(), 1);

    // Once OK closes the box, FaultBox tests false, and the next fault opens exactly one new box.
    QTest::mouseClick(window->FaultBox->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!window->FaultBox);
    Click(d22);
    QCoreApplication::processEvents();
    QVERIFY(window->FaultBox);
    QCOMPARE(window->findChildren<QMessageBox*>().size(), 1);
}

void WindowTest::upperCaseTyping_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Lower-case letters typed into any of the four edits show in upper case.
    QTest::newRow("formula") << "E7"
                             << "sin(w)*p"
                             << "SIN(W)*P";
    QTest::newRow("lower bound") << "E5"
                                 << "-pi"
                                 << "-PI";
    QTest::newRow("upper bound") << "E6"
                                 << "2*pi"
                                 << "2*PI";
    QTest::newRow("umlaut") << "E7"
                            << "ä"
                            << "Ä";
    // "ß" stays as typed, so both text and cursor position remain one character long.
    QTest::newRow("sharp s keeps its length") << "E7"
                                              << "ß"
                                              << "ß";
    QTest::newRow("parameter") << "E8"
                               << "p+1"
                               << "P+1";
}

void WindowTest::upperCaseTyping()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    auto* field = window->findChild<QLineEdit*>(edit);
    Type(field, typed);
    QCOMPARE(field->text(), shown);
    // The cursor ends after the last character, so upper-casing must not move it.
    QCOMPARE(field->cursorPosition(), shown.size());
}

void WindowTest::upperCasePasteAndSetText()
{
    UpperCaseEdit* formula = window->findChild<UpperCaseEdit*>("E7");
    // "w" becomes "W". Home and then "x*" insert at the start, giving "X*W" with the cursor after
    // the two inserted characters.
    Type(formula, "w");
    QTest::keyClick(formula, Qt::Key_Home);
    QTest::keyClicks(formula, "x*");
    QCOMPARE(formula->text(), QString("X*W"));
    QCOMPARE(formula->cursorPosition(), 2);

    QApplication::clipboard()->setText("cos(q)+");
    // Pasting "cos(q)+" at position 2 inserts seven characters, upper-cased, giving "X*COS(Q)+W"
    // with the cursor at 2 + 7 = 9.
    QTest::keyClick(formula, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(formula->text(), QString("X*COS(Q)+W"));
    QCOMPARE(formula->cursorPosition(), 9);

    // setText upper-cases as well, not only typed and pasted text.
    formula->setText("tan(w)");
    QCOMPARE(formula->text(), QString("TAN(W)"));
}

void WindowTest::longTextsDoNotCrash()
{
    auto* E5 = window->findChild<QLineEdit*>("E5");
    auto* E6 = window->findChild<QLineEdit*>("E6");
    // "SIN(W)+" has seven characters, so 2000 copies plus "1" make 14001.
    const QString longFormula = QString("SIN(W)+").repeated(2000) + "1";
    for (QLineEdit* field : {window->findChild<QLineEdit*>("E7"), E5, E6, window->findChild<QLineEdit*>("E8")}) {
        field->setText(longFormula);
        QCOMPARE(field->text(), longFormula);
    }
    // The range is reset to 0..10 while E7 and E8 keep the long formula. A run and a tick must
    // still leave a picture of the usual size.
    E5->setText("0");
    E6->setText("10");
    Click(window->findChild<QPushButton*>("d22"));
    window->Timer3Timer();
    QCOMPARE(window->findChild<PlotBox*>("PB6")->Picture().size(), QSize(759, 690));
}

void WindowTest::pastedTextsStayWhole_data()
{
    QTest::addColumn<QString>("field");
    for (const char* field : {"E7", "E5", "E6", "E8"})
        QTest::newRow(field) << field;
}

// Beyond the 32767 characters at which a line edit stops by default.
void WindowTest::pastedTextsStayWhole()
{
    QFETCH(QString, field);
    auto* edit = window->findChild<QLineEdit*>(field);
    // 6000 copies of the seven-character "SIN(W)+" plus "1" make 42001 characters.
    const QString longFormula = QString("SIN(W)+").repeated(6000) + "1";
    QApplication::clipboard()->setText(longFormula);
    // Clearing first means the paste replaces nothing, so the text must equal the clipboard
    // exactly.
    edit->clear();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), longFormula);
}

void WindowTest::zoomGlyphs()
{
    // Both icons are rendered at 20 by 20, so the pixel positions below mean the same in each.
    const QImage outward = window->findChild<QToolButton*>("SpeedButton1")->icon().pixmap(20, 20).toImage();
    const QImage inward = window->findChild<QToolButton*>("SpeedButton2")->icon().pixmap(20, 20).toImage();
    QCOMPARE(outward.size(), QSize(20, 20));
    for (const QImage& glyph : {outward, inward}) {
        // mirrored(true, false) flips left to right and mirrored(false, true) top to bottom; each
        // glyph must equal both of its flips.
        QCOMPARE(glyph.mirrored(true, false), glyph);
        QCOMPARE(glyph.mirrored(false, true), glyph);
    }
    // Arrow heads at the corners going out, at the centre coming in.
    QCOMPARE(outward.pixelColor(2, 2), QColor(Qt::black));
    QCOMPARE(outward.pixelColor(8, 7).alpha(), 0);
    QCOMPARE(inward.pixelColor(7, 8), QColor(Qt::black));
    QCOMPARE(inward.pixelColor(2, 1).alpha(), 0);
}

// QTEST_MAIN creates the QApplication that widgets need and runs every slot. The moc include is
// needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
