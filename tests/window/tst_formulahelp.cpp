// The formula language at hand in the window: the reference window (every name, the search, a
// double-click asking for the name), the completion of names in a field, and the notes of a run
// in the status bar, the field's marks and its tooltip.
#include "window/formulanotedisplay.h"
#include "window/formulareference.h"
#include "window/namecompleter.h"
#include "window/usortier.h"

#include "formula/functiontable.h"
#include "plot/bitmap.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

// Tests the formula reference window, the name completer and the note display on their own, then
// the same features inside a full window.
class FormulaHelpTest : public QObject {
    Q_OBJECT

private slots:
    void referenceListsEveryName();
    void searchFilters();
    void doubleClickAsksForTheName();
    void aboutNamesVersionAndLibraries();
    void completionOffersNamesOfTheWordAtTheCursor();
    void notesShowInTheBarTheFieldAndItsTooltip();
    void noNotesShowNothing();
    void windowShowsTheNotesOfEachRun();
    void anEditedFieldDropsItsNotesFromItsTooltip_data();
    void anEditedFieldDropsItsNotesFromItsTooltip();
    void functionsOfTheAngleDrawInTheWindow();
    void f1OpensTheReferenceAndADoubleClickInserts();
    void helpMenuHasReferenceAndAbout();
};

namespace {

// Collects the text of every visible second-level item that carries a non-empty value in role
// UserRole+1. Top-level section headings are never counted, and an item counts only if neither it
// nor its section is hidden.
QStringList ShownNames(QTreeWidget* tree)
{
    QStringList names;
    for (int s = 0; s < tree->topLevelItemCount(); ++s) {
        QTreeWidgetItem* section = tree->topLevelItem(s);
        for (int i = 0; i < section->childCount(); ++i) {
            QTreeWidgetItem* item = section->child(i);
            if (!section->isHidden() && !item->isHidden() && !item->data(0, Qt::UserRole + 1).toString().isEmpty())
                names << item->text(0);
        }
    }
    return names;
}

// Runs the plot into a throwaway bitmap, with nullptr in the third argument, and returns only the
// watch that gathered the run's notes.
PlotRunWatch RunOf(const char* formula)
{
    PlotRunInput input;
    input.formula = formula;
    PlotRunWatch watch;
    Bitmap bitmap;
    RunPlotInto(bitmap, input, nullptr, &watch);
    return watch;
}

} // namespace

void FormulaHelpTest::referenceListsEveryName()
{
    FormulaReferenceWindow window;
    auto* tree = window.findChild<QTreeWidget*>("ReferenceTree");
    QStringList names = ShownNames(tree);
    // After sorting, the shown names must equal the space-separated function table, so every name
    // appears exactly as often as in the table, whatever the tree's order.
    QCOMPARE(names.size(), 72);
    names.sort();
    QStringList table = QString::fromLatin1(FunctionNames.data(), int(FunctionNames.size())).split(' ');
    table.sort();
    QCOMPARE(names, table);
}

void FormulaHelpTest::searchFilters()
{
    FormulaReferenceWindow window;
    auto* tree = window.findChild<QTreeWidget*>("ReferenceTree");
    // Typing in the search field filters just as SetFilter does. Lowercase "wurzel" finds the
    // uppercase names, and SQRT and W3 also match, so the search looks beyond the name text.
    window.findChild<QLineEdit*>("ReferenceSearch")->setText("wurzel");
    const QStringList names = ShownNames(tree);
    QVERIFY(names.contains("WURZEL") && names.contains("WURZEL3") && names.contains("SQRT") && names.contains("W3"));
    QVERIFY(!names.contains("SIN"));
    window.SetFilter("Bessel");
    // The filter ignores case, and "Bessel" leaves exactly two names.
    QCOMPARE(ShownNames(tree), QStringList({"BESSJ0", "BESSJ1"}));
    window.SetFilter("");
    // An empty filter brings back all 72 names.
    QCOMPARE(ShownNames(tree).size(), 72);
}

void FormulaHelpTest::doubleClickAsksForTheName()
{
    FormulaReferenceWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy chosen(&window, &FormulaReferenceWindow::NameChosen);
    auto* tree = window.findChild<QTreeWidget*>("ReferenceTree");
    window.SetFilter("SINW");
    // MatchRecursive is needed because the names are children of section items, not top-level
    // items.
    QTreeWidgetItem* item = tree->findItems("SINW", Qt::MatchExactly | Qt::MatchRecursive).first();
    tree->scrollToItem(item);
    const QRect place = tree->visualItemRect(item);
    // The view takes a double-click after the press of the first click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, place.center());
    // A single emission carrying "SINW" shows that the click-and-double-click sequence asks for
    // the name just once.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QString("SINW"));
    // A section heading is no name.
    const QPoint heading = tree->visualItemRect(item->parent()).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, heading);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, heading);
    // The count stays at one, so a double-click on the section heading emits nothing.
    QCOMPARE(chosen.count(), 1);
}

void FormulaHelpTest::aboutNamesVersionAndLibraries()
{
    const QString text = AboutText();
    // The about text must contain the build's version macro and each listed library name.
    QVERIFY(text.contains(ROSETTARIUM_VERSION));
    for (const char* library : {"Qt", "ICU", "zlib", "giflib", "libwebp", "nlohmann/json", "LGPL"})
        QVERIFY2(text.contains(library), library);
}

void FormulaHelpTest::completionOffersNamesOfTheWordAtTheCursor()
{
    QLineEdit field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    // The completer is parented to the field, so it is deleted with it.
    auto* names = new NameCompleter(&field);
    field.setFocus();
    QTest::keyClicks(&field, "2*WU");
    QVERIFY(names->Completer()->popup()->isVisible());
    // The prefix is only the letters at the cursor, "WU", not "2*WU", and three names begin with
    // it.
    QCOMPARE(names->Completer()->completionPrefix(), QString("WU"));
    QCOMPARE(names->Completer()->completionCount(), 3); // WURZEL, WURZEL3, WURZEL4
    // Emitting activated directly stands in for picking from the popup. The name replaces the
    // typed prefix and an opening parenthesis follows it.
    emit names->Completer()->activated(QString("WURZEL"));
    QCOMPARE(field.text(), QString("2*WURZEL("));
    // One letter offers nothing: it is the angle or the parameter.
    field.clear();
    QTest::keyClicks(&field, "W");
    QVERIFY(!names->Completer()->popup()->isVisible());
    // Not after a number, and in the middle of the text the word at the cursor only.
    field.setText("3*SI+1");
    // With the cursor after "3*SI" at position 4, typing N makes the prefix "SIN". Choosing SINH
    // replaces only that word and adds "(", leaving "+1" untouched.
    field.setCursorPosition(4);
    QTest::keyClicks(&field, "N");
    QCOMPARE(names->Completer()->completionPrefix(), QString("SIN"));
    emit names->Completer()->activated(QString("SINH"));
    QCOMPARE(field.text(), QString("3*SINH(+1"));
}

void FormulaHelpTest::notesShowInTheBarTheFieldAndItsTooltip()
{
    QMainWindow window;
    std::array<QLineEdit*, 4> fields{};
    for (QLineEdit*& field : fields)
        field = new QLineEdit(&window);
    fields[0]->setText("SIN(W))+5");
    // The tooltip starts as the text, as the window sets it, so that the display can append its
    // notes below that text and later restore it.
    fields[0]->setToolTip(fields[0]->text());
    FormulaNoteDisplay display(window.statusBar(), fields);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    display.Show(RunOf("SIN(W))+5"));
    QVERIFY(display.Label()->isVisible());
    QCOMPARE(
        display.FirstNote(),
        QString("Zeichen 8: „+5“ wurde nicht gelesen: „)“ an Zeichen 7 schließt keine Klammer und beendet die Formel"));
    QVERIFY(fields[0]->toolTip().startsWith("SIN(W))+5\nHinweise:\n• Zeichen 8"));
    // SelectFirst selects the span of the first note in its field and gives that field focus.
    display.SelectFirst();
    QCOMPARE(fields[0]->selectedText(), QString("+5"));
    QVERIFY(fields[0]->hasFocus());

    fields[0]->setText("2*SIN(3W)");
    display.Show(RunOf("2*SIN(3W)"));
    QCOMPARE(display.FirstNote(), QString("Zeichen 8: kein Malzeichen: 3·W schreiben (gelesen wird nur 3)"));
    display.Show(RunOf("FOO(W)"));
    QCOMPARE(display.FirstNote(), QString("Zeichen 1: „FOO“ ist keine Funktion"));
    display.Show(RunOf("1/W"));
    // A fault during evaluation is noted with the angle at which it happened, not with a character
    // position.
    QCOMPARE(display.FirstNote(), QString("bei W = 0°: 1 / 0: Division durch 0 (Code 2)"));
}

void FormulaHelpTest::noNotesShowNothing()
{
    QMainWindow window;
    std::array<QLineEdit*, 4> fields{};
    for (QLineEdit*& field : fields)
        field = new QLineEdit(&window);
    fields[0]->setText("2*SIN(2*W)");
    fields[0]->setToolTip(fields[0]->text());
    FormulaNoteDisplay display(window.statusBar(), fields);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    display.Show(RunOf("SIN(W))+5"));
    // A run with notes followed by one without must hide the label, clear the first note and
    // return the tooltip to the bare text.
    display.Show(RunOf("2*SIN(2*W)"));
    QVERIFY(!display.Label()->isVisible());
    QCOMPARE(display.FirstNote(), QString());
    QCOMPARE(fields[0]->toolTip(), QString("2*SIN(2*W)"));
}

namespace {

// Types formula into E7 and presses Enter, which draws.
void Draw(Tfsortier& window, const QString& formula)
{
    auto* e7 = window.findChild<QLineEdit*>("E7");
    e7->setFocus();
    // Selecting everything first lets the typed formula replace the old one.
    e7->selectAll();
    QTest::keyClicks(e7, formula);
    // Return is what draws, so this goes through the window's own key handling, unlike a direct
    // call to the draw slot.
    QTest::keyClick(e7, Qt::Key_Return);
}

// Types text into the field and presses Enter, which draws.
void Enter(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Only the formula field keeps its text as tooltip once the notes are gone; the other three fields
// end with no tooltip.
void FormulaHelpTest::anEditedFieldDropsItsNotesFromItsTooltip_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("noted");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("formula") << "E7"
                             << "SIN(W))+5"
                             << "2+SIN(W)"
                             << "2+SIN(W)";
    QTest::newRow("from") << "E5"
                          << "0)+5"
                          << "10"
                          << "";
    QTest::newRow("to") << "E6"
                        << "360)+5"
                        << "350"
                        << "";
    QTest::newRow("P") << "E8"
                       << "1)+5"
                       << "2"
                       << "";
}

// A field's notes leave its tooltip with the edit that makes them stale, and do not come back with
// a run that notes nothing.
void FormulaHelpTest::anEditedFieldDropsItsNotesFromItsTooltip()
{
    QFETCH(QString, field);
    QFETCH(QString, noted);
    QFETCH(QString, clean);
    QFETCH(QString, tooltip);
    Tfsortier window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* edit = window.findChild<QLineEdit*>(field);
    // Each noted entry has a stray ")" followed by "+5", so a note is certain to appear in that
    // field's tooltip.
    Enter(edit, noted);
    QVERIFY2(edit->toolTip().contains("Hinweise:\n• "), qPrintable(edit->toolTip()));
    Enter(edit, clean);
    // After a clean entry the status bar's note label is hidden again.
    QVERIFY(!window.findChild<QLabel*>("NoteLabel")->isVisible());
    QCOMPARE(edit->toolTip(), tooltip);
}

void FormulaHelpTest::windowShowsTheNotesOfEachRun()
{
    Tfsortier window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* e7 = window.findChild<QLineEdit*>("E7");
    QLabel* note = window.findChild<QLabel*>("NoteLabel");
    QVERIFY(note);
    Draw(window, "SIN(W))+5");
    QCOMPARE(window.RunStatusLabel()->text(), QString("180 Punkte gezeichnet"));
    QVERIFY(note->isVisible());
    QCOMPARE(
        window.Notes()->FirstNote(),
        QString("Zeichen 8: „+5“ wurde nicht gelesen: „)“ an Zeichen 7 schließt keine Klammer und beendet die Formel"));
    QVERIFY(e7->toolTip().contains("Hinweise:\n• Zeichen 8"));
    window.Notes()->SelectFirst();
    QCOMPARE(e7->selectedText(), QString("+5"));
    // A correct formula shows what it always showed: the count, no note, the text as tooltip.
    Draw(window, "2+SIN(W)");
    QCOMPARE(window.RunStatusLabel()->text(), QString("361 Punkte gezeichnet"));
    QVERIFY(!note->isVisible());
    QCOMPARE(e7->toolTip(), QString("2+SIN(W)"));
    Draw(window, "2*SIN(3W)");
    QCOMPARE(window.Notes()->FirstNote(), QString("Zeichen 8: kein Malzeichen: 3·W schreiben (gelesen wird nur 3)"));
    Draw(window, "1/W");
    // When evaluation faults, the run's status line adds the code to the count of drawn points.
    QCOMPARE(window.RunStatusLabel()->text(),
             QString(
                 "355 Punkte gezeichnet – Argument außerhalb des Definitionsbereichs oder Division durch 0 (Code 2)"));
    QCOMPARE(window.Notes()->FirstNote(), QString("bei W = 0°: 1 / 0: Division durch 0 (Code 2)"));
    // The P field's notes name it.
    auto* e8 = window.findChild<QLineEdit*>("E8");
    // An unreadable P value is noted under the P field's name. The formula "P" makes the run read
    // that field.
    e8->setText("1.2.3");
    Draw(window, "P");
    QCOMPARE(window.Notes()->FirstNote(), QString("Feld P, Zeichen 1: „1.2.3“ ist keine Zahl: gelesen wird 12"));
}

void FormulaHelpTest::functionsOfTheAngleDrawInTheWindow()
{
    Tfsortier window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each function of the angle must draw with no note at all.
    const std::pair<const char*, const char*> rows[] = {
        {"WURZEL(W)", "360 Punkte gezeichnet"},
        {"W3(W)", "360 Punkte gezeichnet"},
        {"SINW(W)", "360 Punkte gezeichnet"},
        {"1+COSW(W*180/PI)", "360 Punkte gezeichnet"},
    };
    for (const auto& [formula, drawn] : rows) {
        Draw(window, formula);
        QCOMPARE(window.RunStatusLabel()->text(), QString(drawn));
        QCOMPARE(window.Notes()->FirstNote(), QString());
    }
}

void FormulaHelpTest::f1OpensTheReferenceAndADoubleClickInserts()
{
    Tfsortier window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* e7 = window.findChild<QLineEdit*>("E7");
    e7->setText("2*");
    e7->setFocus();
    e7->setCursorPosition(2);
    QTest::keyClick(&window, Qt::Key_F1);
    // The reference window is found by object name among the main window's children, so the main
    // window is its parent.
    auto* reference = window.findChild<FormulaReferenceWindow*>("FormulaReference");
    QVERIFY(reference);
    QVERIFY(reference->isVisible());
    // The reference window is not modal, so the formula field stays usable while it is open.
    QVERIFY(!reference->isModal());
    QCOMPARE(ShownNames(reference->findChild<QTreeWidget*>("ReferenceTree")).size(), 72);
    // A chosen name is inserted at the field's cursor, position 2, followed by "(".
    emit reference->NameChosen("WURZEL");
    QCOMPARE(e7->text(), QString("2*WURZEL("));
    // F1 again shows the same window.
    QCOMPARE(window.ShowFormulaReference(), reference);
}

void FormulaHelpTest::helpMenuHasReferenceAndAbout()
{
    Tfsortier window;
    QVERIFY(window.HelpMenu());
    QCOMPARE(window.HelpMenu()->title(), QString("&Hilfe"));
    const QList<QAction*> actions = window.HelpMenu()->actions();
    // The help menu holds exactly two entries: the reference, reached with F1, and the about
    // entry.
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QString("&Formelsprache …"));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(actions[1]->text(), QString("Ü&ber Rosettarium"));
}

QTEST_MAIN(FormulaHelpTest)
#include "tst_formulahelp.moc"
