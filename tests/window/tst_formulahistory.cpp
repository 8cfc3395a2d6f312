// The last formulas drawn: newest first and each once, at most 20; Alt+Down on the formula field
// opens them and a choice draws it as one step; the field keeps its look; the session keeps them.
#include "window/formulahistory.h"
#include "window/usortier.h"

#include "files/datafolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Each test gets a new window and emptied settings, all in one temporary configuration folder
// shared by the whole run.
class FormulaHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keepsWhatWasDrawn_data();
    void keepsWhatWasDrawn();
    void altDownOpensTheList();
    void aChoiceDrawsAndIsOneStep();
    void theFieldKeepsItsLook();
    void keptInTheSession();
    void aNameChosenWithEnterDrawsNothing();
    void keptListEditedByHand();

private:
    void Show();
    void Draw(const QString& formula);
    QLineEdit* Formula() const { return window->findChild<QLineEdit*>("E7"); }

    // Lives as long as the test object, so the folder that XDG_CONFIG_HOME points to stays in
    // place for every test.
    QTemporaryDir config;
    // Replaced by Show() and freed in cleanup(), so no test sees another test's window.
    // keptInTheSession replaces it within one test.
    std::unique_ptr<Tfsortier> window;
};

void FormulaHistoryTest::initTestCase()
{
    // These names are set before any QSettings is built, so a default QSettings() resolves to the
    // same file under the temporary folder in every test.
    QApplication::setOrganizationName(OrganisationName);
    QApplication::setApplicationName(ApplicationName);
    // QSettings finds its folder once per process: one for all tests, emptied before each.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

void FormulaHistoryTest::init()
{
    // The settings are cleared before the window is built, so it reads no history and starts with
    // only "W", as the first data row expects.
    QSettings().clear();
    Show();
}

void FormulaHistoryTest::cleanup()
{
    window.reset();
}

void FormulaHistoryTest::Show()
{
    // The new window is built before the old one is freed, so in keptInTheSession the history must
    // already be in the settings after close().
    window = std::make_unique<Tfsortier>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The window must be active, not just exposed, or the key clicks and popups below may not
    // reach the formula field.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

// Typed and drawn with Enter.
void FormulaHistoryTest::Draw(const QString& formula)
{
    Formula()->setFocus();
    Formula()->setText(formula);
    // Only Enter draws: setText alone leaves the formula undrawn, which aChoiceDrawsAndIsOneStep
    // relies on.
    QTest::keyClick(Formula(), Qt::Key_Return);
}

void FormulaHistoryTest::keepsWhatWasDrawn_data()
{
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<QStringList>("kept");

    // many holds 1*W to 25*W in drawing order. newestTwenty runs from 25*W down to 6*W: of the 26
    // entries (the start's "W" and 25 drawn), the six oldest fall out.
    QStringList many;
    QStringList newestTwenty;
    for (int n = 1; n <= 25; ++n)
        many << QString("%1*W").arg(n);
    for (int n = 25; n > 5; --n)
        newestTwenty << QString("%1*W").arg(n);

    QTest::newRow("the start's curve") << QStringList{} << QStringList{"W"};
    QTest::newRow("newest first") << QStringList{"SIN(W)", "COS(W)"} << QStringList{"COS(W)", "SIN(W)", "W"};
    // The second SIN(W) moves the entry to the top instead of adding a copy.
    QTest::newRow("each once, moved up") << QStringList{"SIN(W)", "COS(W)", "SIN(W)"}
                                         << QStringList{"SIN(W)", "COS(W)", "W"};
    QTest::newRow("drawn twice in a row") << QStringList{"SIN(W)", "SIN(W)"} << QStringList{"SIN(W)", "W"};
    QTest::newRow("blank formulas are not kept") << QStringList{"", "  ", "SIN(W)"} << QStringList{"SIN(W)", "W"};
    QTest::newRow("the newest twenty") << many << newestTwenty;
}

void FormulaHistoryTest::keepsWhatWasDrawn()
{
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, kept);

    for (const QString& formula : drawn)
        Draw(formula);
    QCOMPARE(window->Formulas()->Formulas(), kept);
}

void FormulaHistoryTest::altDownOpensTheList()
{
    Draw("SIN(W)");
    Draw("COS(W)");
    QAbstractItemView* list = window->Formulas()->List()->popup();
    QVERIFY(!list->isVisible());
    QTest::keyClick(Formula(), Qt::Key_Down, Qt::AltModifier);
    QVERIFY(list->isVisible());
    // Three rows: COS(W), SIN(W) and the start's W.
    QCOMPARE(list->model()->rowCount(), 3);
    // The list opens on the newest entry, which is also the field's text.
    QCOMPARE(list->currentIndex().data().toString(), QString("COS(W)"));
    QVERIFY(list->width() >= Formula()->width());
    // Escape closes the list without taking an entry: the field keeps COS(W).
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QCOMPARE(Formula()->text(), QString("COS(W)"));
}

void FormulaHistoryTest::aChoiceDrawsAndIsOneStep()
{
    Draw("SIN(W)");
    const QImage sine = window->findChild<PlotBox*>("PB6")->Picture();
    Draw("COS(W)");
    Formula()->setText("TAN(W)"); // typed, not drawn
    QTest::keyClick(Formula(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = window->Formulas()->List()->popup();
    // From the current row, COS(W), Down moves to SIN(W).
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(Formula()->text(), QString("SIN(W)"));
    QCOMPARE(window->findChild<PlotBox*>("PB6")->Picture(), sine);
    // A choice moves the formula to the top, as drawing it with Enter would.
    QCOMPARE(window->Formulas()->Formulas(), QStringList({"SIN(W)", "COS(W)", "W"}));
    // One undo brings back the typed TAN(W), so the choice and its drawing form a single step.
    window->findChild<QAction*>("UndoAction")->trigger();
    QCOMPARE(Formula()->text(), QString("TAN(W)"));
}

// No arrow, no frame of a combo box: the field's pixels are those of a plain field.
void FormulaHistoryTest::theFieldKeepsItsLook()
{
    Draw("SIN(W)");
    // Focus leaves the field, so neither field draws a text cursor in the comparison.
    window->findChild<QWidget*>("d22")->setFocus();
    // A plain field in the same parent, place, text and scroll position; any difference in pixels
    // would come from the history.
    QLineEdit plain(Formula()->parentWidget());
    plain.setGeometry(Formula()->geometry());
    plain.setText(Formula()->text());
    plain.setCursorPosition(0);
    plain.show();
    QCOMPARE(Formula()->grab().toImage(), plain.grab().toImage());
    QVERIFY(Formula()->findChildren<QWidget*>().isEmpty());
}

void FormulaHistoryTest::keptInTheSession()
{
    Draw("SIN(W)");
    Draw("COS(W)");
    // Show() then builds a new window that reads the history from the settings.
    window->close();
    Show();
    QCOMPARE(window->Formulas()->Formulas(), QStringList({"COS(W)", "SIN(W)", "W"}));
    // The restored list does not change the field: it holds the start's W, not the newest entry.
    QCOMPARE(Formula()->text(), QString("W"));
}

void FormulaHistoryTest::keptListEditedByHand()
{
    window->close();
    // The edited list holds a blank, a duplicate "A", then 0 to 29. Once cleaned, it has 32
    // distinct entries, of which the first 20 (A, B, 0 to 17) are kept.
    QStringList edited{"A", "", "A", "B"};
    for (int n = 0; n < 30; ++n)
        edited << QString::number(n);
    QSettings().setValue("session/formulaHistory", edited);
    Show();
    const QStringList kept = window->Formulas()->Formulas();
    QCOMPARE(kept.size(), 20);
    QCOMPARE(kept.mid(0, 3), QStringList({"A", "B", "0"}));
}

// Enter in the list of names puts the name in; the unfinished formula is not drawn on the way.
void FormulaHistoryTest::aNameChosenWithEnterDrawsNothing()
{
    const QImage start = window->findChild<PlotBox*>("PB6")->Picture();
    Formula()->setFocus();
    // Selecting all makes the typing replace the start's "W".
    Formula()->selectAll();
    QTest::keyClicks(Formula(), "ARCSI");
    QAbstractItemView* names = Formula()->findChild<QCompleter*>("NameCompleter")->popup();
    QVERIFY(names->isVisible());
    // Down selects the popup's first match, and Return puts it into the field.
    QTest::keyClick(names, Qt::Key_Down);
    QTest::keyClick(names, Qt::Key_Return);
    QCOMPARE(Formula()->text(), QString("ARCSIN("));
    // The history still holds only W, so Enter in the name list did not draw.
    QCOMPARE(window->Formulas()->Formulas(), QStringList({"W"}));
    QCOMPARE(window->findChild<PlotBox*>("PB6")->Picture(), start);
}

QTEST_MAIN(FormulaHistoryTest)
#include "tst_formulahistory.moc"
