// "Bearbeiten": undo and redo over the fields as a whole, one step per picture and per curve
// choice, the window's keys in the fields, and Ctrl+C in a field with nothing selected.
#include "window/usortier.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QtTest>
#include <memory>

// init builds a new window before each row and cleanup destroys it after, so the undo history
// starts empty in every row.
class EditingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuAfterDatei();
    void stepsOfTheFields_data();
    void stepsOfTheFields();
    void undoDrawsTheStep();
    void entriesEnabledWhenThereIsAStep();
    void copyInAField_data();
    void copyInAField();

private:
    // All three helpers look up children by object name, and findChild returns null when none
    // matches.
    QLineEdit* Field(const QString& name) const { return window->findChild<QLineEdit*>(name); }
    QListWidget* CurveList() const { return window->findChild<QListWidget*>("LB7"); }
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }
    // Joins E7, E5, E6 and E8 with '|' in that order, so the start reads "W|0|360|1" with the
    // formula first.
    QString FieldTexts() const;
    void Type(QLineEdit* field, const QString& text);
    void Pick(const QString& entry);
    void Run(const QString& command);

    std::unique_ptr<Tfsortier> window;
};

void EditingTest::init()
{
    window = std::make_unique<Tfsortier>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void EditingTest::cleanup()
{
    window.reset();
}

QString EditingTest::FieldTexts() const
{
    QStringList texts;
    for (const char* name : {"E7", "E5", "E6", "E8"})
        texts << Field(name)->text();
    return texts.join('|');
}

// Key by key, as a user types, after selecting what the field held.
void EditingTest::Type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // Selecting all makes the first key replace the old text.
    field->selectAll();
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(character.toUpper().unicode()), character, Qt::NoModifier);
}

void EditingTest::Pick(const QString& entry)
{
    QListWidget* list = CurveList();
    const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
    // Exactly one exact match is required, so a missing or doubled entry fails here.
    QCOMPARE(found.size(), 1);
    // Scrolling first keeps the item's rect inside the viewport, where the click has to land.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// "type E7 SIN(W)", "enter E7", "pick Kleeblatt", "undo E7" (Ctrl+Z with the focus there),
// "redo LB7" (Ctrl+Shift+Z), "redoY E7" (Ctrl+Y).
void EditingTest::Run(const QString& command)
{
    // For "type E7 SIN(W)" this gives verb "type", target "E7" and rest "SIN(W)". section(' ', 2)
    // keeps everything after the second word, spaces included.
    const QString verb = command.section(' ', 0, 0);
    const QString target = command.section(' ', 1, 1);
    const QString rest = command.section(' ', 2);
    QWidget* widget = target == "LB7" ? static_cast<QWidget*>(CurveList()) : Field(target);
    // For pick the second word is not a field, so widget is null here. Pick returns before the
    // null check and takes all words after the verb, e.g. "Archimedische Spirale".
    if (verb == "pick") {
        Pick(command.section(' ', 1));
        return;
    }
    // Names the command when its target is missing. The failure returns from Run only.
    QVERIFY2(widget, qPrintable(command));
    // The focus is set before any key, so shortcuts land where a user's keys would.
    widget->setFocus();
    if (verb == "type")
        Type(Field(target), rest);
    else if (verb == "enter")
        QTest::keyClick(widget, Qt::Key_Return);
    else if (verb == "undo")
        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
    else if (verb == "redo")
        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else if (verb == "redoY")
        QTest::keyClick(widget, Qt::Key_Y, Qt::ControlModifier);
    else
        QFAIL(qPrintable(command));
}

void EditingTest::menuAfterDatei()
{
    // Bearbeiten has to be the second entry of the menu bar.
    QCOMPARE(window->menuBar()->actions()[1], window->EditMenu()->menuAction());
    QCOMPARE(window->EditMenu()->title(), QString("&Bearbeiten"));
    const QList<QAction*> entries = window->EditMenu()->actions();
    // Checked before indexing, so a short menu fails here instead of being read past its end.
    QVERIFY(entries.size() >= 2);
    QCOMPARE(entries[0]->text(), QString("&Rückgängig"));
    // PortableText gives the same "Ctrl+Z" on every platform.
    QCOMPARE(entries[0]->shortcut().toString(QKeySequence::PortableText), QString("Ctrl+Z"));
    QCOMPARE(entries[1]->text(), QString("&Wiederholen"));
    QCOMPARE(entries[1]->shortcut().toString(QKeySequence::PortableText), QString("Ctrl+Shift+Z"));
}

void EditingTest::stepsOfTheFields_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("entry");

    // The field texts and the list entry the window starts with.
    const QString start = "W|0|360|1";
    const QString spiral = "Archimedische Spirale";
    QTest::newRow("a curve choice is one step") << QStringList{"pick Kleeblatt", "undo LB7"} << start << spiral;
    // Picking Kleeblatt puts 2*SIN(2*W) into E7.
    QTest::newRow("and comes back") << QStringList{"pick Kleeblatt", "undo LB7", "redo LB7"} << "2*SIN(2*W)|0|360|1"
                                    << "Kleeblatt";
    // Text typed but not entered is part of the state before the pick, so undoing the pick brings
    // it back.
    QTest::newRow("typing before a choice is kept")
        << QStringList{"type E7 SIN(W)", "pick Kleeblatt", "undo LB7"} << "SIN(W)|0|360|1" << spiral;
    // Each Enter closes one step, so the single undo goes back to SIN(W), not to a half-typed COS.
    QTest::newRow("one step per picture, not per key")
        << QStringList{"type E7 SIN(W)", "enter E7", "type E7 COS(W)", "enter E7", "undo E7"} << "SIN(W)|0|360|1"
        << spiral;
    QTest::newRow("back to the start") << QStringList{"type E7 SIN(W)", "enter E7", "type E7 COS(W)",
                                                      "enter E7",       "undo E7",  "undo E7"}
                                       << start << spiral;
    // E5, E6 and E8 typed and entered once form one step. Undoing the later formula brings back
    // all three.
    QTest::newRow("the fields as a whole")
        << QStringList{"type E5 90", "type E6 180", "type E8 2", "enter E8", "type E7 TAN(W)", "enter E7", "undo E7"}
        << "W|90|180|2" << spiral;
    QTest::newRow("range and P in one step")
        << QStringList{"type E5 90", "type E6 180", "type E8 2", "enter E8", "undo E8"} << start << spiral;
    // Text typed without Enter is already a step that undo takes back and redo restores.
    QTest::newRow("typing not drawn is a step")
        << QStringList{"type E7 SIN(W)", "undo E7", "redo E7"} << "SIN(W)|0|360|1" << spiral;
    QTest::newRow("Ctrl+Y redoes too") << QStringList{"pick Kleeblatt", "undo LB7", "redoY LB7"} << "2*SIN(2*W)|0|360|1"
                                       << "Kleeblatt";
    // The field's own undo would take back SIN(W) in E7 and leave E5 at 90.
    QTest::newRow("Ctrl+Z in a field is the window's")
        << QStringList{"type E7 SIN(W)", "enter E7", "type E5 90", "enter E5", "undo E7"} << "SIN(W)|0|360|1" << spiral;
    // With nothing to undo, Ctrl+Z in the field changes nothing, also on the second press.
    QTest::newRow("nothing to undo: the field keeps its text") << QStringList{"undo E7", "undo E7"} << start << spiral;
    // Entering new text after an undo drops the redo step, so the last redo does nothing.
    QTest::newRow("new typing drops what was undone")
        << QStringList{"pick Kleeblatt", "undo LB7", "type E7 TAN(W)", "enter E7", "redo E7"} << "TAN(W)|0|360|1"
        << spiral;
    // A redo past the last step leaves the state as it is.
    QTest::newRow("redo past the end stays")
        << QStringList{"pick Kleeblatt", "undo LB7", "redo LB7", "redo LB7"} << "2*SIN(2*W)|0|360|1"
        << "Kleeblatt";
}

void EditingTest::stepsOfTheFields()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, fields);
    QFETCH(QString, entry);

    for (const QString& command : commands)
        Run(command);
    QCOMPARE(FieldTexts(), fields);
    // Checked first, so a missing current item fails here instead of being dereferenced.
    QVERIFY(CurveList()->currentItem());
    QCOMPARE(CurveList()->currentItem()->text(), entry);
}

// Undo shows the step's picture, drawn anew.
void EditingTest::undoDrawsTheStep()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    const QImage start = PB6->Picture();
    Pick("Kleeblatt");
    // The pick has to change the picture, or the compare after the undo would prove nothing.
    QVERIFY(PB6->Picture() != start);
    Action("UndoAction")->trigger();
    // QImage compares by pixels, so the redrawn picture must match the start pixel for pixel.
    QCOMPARE(PB6->Picture(), start);
}

void EditingTest::entriesEnabledWhenThereIsAStep()
{
    QAction* undo = Action("UndoAction");
    QAction* redo = Action("RedoAction");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    // No Enter is pressed: typing alone enables undo, as in the row "typing not drawn is a step".
    Type(Field("E7"), "SIN(W)");
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    // Typing anew makes the undone step unreachable.
    Type(Field("E8"), "2");
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
}

void EditingTest::copyInAField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("selected");

    QTest::newRow("formula, nothing selected") << "E7" << false;
    QTest::newRow("formula, text selected") << "E7" << true;
    QTest::newRow("P, nothing selected") << "E8" << false;
    QTest::newRow("upper bound, text selected") << "E6" << true;
}

void EditingTest::copyInAField()
{
    QFETCH(QString, field);
    QFETCH(bool, selected);

    // A known text is put there first, so a copy that put nothing on the clipboard is caught by
    // the checks below.
    QApplication::clipboard()->setText("before");
    QLineEdit* edit = Field(field);
    edit->setFocus();
    if (selected)
        edit->selectAll();
    else
        edit->deselect();
    // With a selection the field copies its text. Without one, Ctrl+C copies the picture instead.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    if (selected) {
        QCOMPARE(copied->text(), edit->text());
        QVERIFY(!copied->hasImage());
    } else {
        QVERIFY(copied->hasImage());
        // The clipboard image must equal the plot picture pixel for pixel.
        QCOMPARE(QApplication::clipboard()->image(), window->findChild<PlotBox*>("PB6")->Picture());
    }
}

QTEST_MAIN(EditingTest)
#include "tst_editing.moc"
