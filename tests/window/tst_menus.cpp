// Every menu of the window can be worked from the keyboard: each entry of the menu bar and of
// every menu and submenu (the context menu of the picture too) has one underlined letter, and no
// two entries of one menu share it.
#include "window/usortier.h"

#include "files/datafolder.h"

#include <QMenuBar>
#include <QSettings>
#include <QtTest>
#include <memory>

namespace {

// The underlined letter of a text: the character after its single "&" ("&&" is a plain "&"), in
// lower case; a null QChar when there is none or more than one.
QChar Mnemonic(const QString& text)
{
    QChar found;
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
            continue;
        }
        ++count;
        if (i + 1 < text.size())
            found = text[i + 1].toLower();
    }
    return count == 1 && !found.isSpace() ? found : QChar();
}

// What is wrong with the entries of one menu (named by path), one problem a line.
QStringList MenuProblems(const QString& path, const QList<QAction*>& actions)
{
    QStringList problems;
    QHash<QChar, QString> taken;
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QChar letter = Mnemonic(action->text());
        if (letter.isNull()) {
            problems << path + ": „" + action->text() + "“ has no single underlined letter";
            continue;
        }
        if (taken.contains(letter))
            problems << path + ": „" + action->text() + "“ underlines „" + letter + "“ as „" + taken[letter] + "“ does";
        taken.insert(letter, action->text());
    }
    return problems;
}

// The problems of a menu and of every submenu under it.
QStringList AllProblems(const QString& path, const QList<QAction*>& actions)
{
    QStringList problems = MenuProblems(path, actions);
    for (const QAction* action : actions)
        if (QMenu* menu = action->menu())
            problems << AllProblems(path + " → " + QString(action->text()).remove('&'), menu->actions());
    return problems;
}

} // namespace

class MenusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mnemonicRule_data();
    void mnemonicRule();
    void everyMenuEntryHasItsOwnUnderlinedLetter();
};

void MenusTest::initTestCase()
{
    QApplication::setOrganizationName(OrganisationName);
    QApplication::setApplicationName(ApplicationName);
    QSettings().clear();
}

void MenusTest::mnemonicRule_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("problems");
    QTest::newRow("one letter each") << QStringList{"&Datei", "&Kurven", "A&nsicht"} << 0;
    QTest::newRow("none") << QStringList{"&Datei", "Kurven"} << 1;
    QTest::newRow("two in one entry") << QStringList{"&Da&tei"} << 1;
    QTest::newRow("a doubled & is no underline") << QStringList{"Drucken && &Speichern", "Hell && Dunkel"} << 1;
    QTest::newRow("the same letter twice, whatever its case") << QStringList{"&Datei", "&drucken"} << 1;
    QTest::newRow("a blank underlined") << QStringList{"Bild& speichern"} << 1;
}

void MenusTest::mnemonicRule()
{
    QFETCH(QStringList, entries);
    QFETCH(int, problems);
    QMenu menu;
    for (const QString& entry : entries)
        menu.addAction(entry);
    QCOMPARE(MenuProblems("Test", menu.actions()).size(), problems);
}

void MenusTest::everyMenuEntryHasItsOwnUnderlinedLetter()
{
    Tfsortier window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Entries that fill themselves when opened are looked at as the user sees them.
    for (QMenu* menu : window.findChildren<QMenu*>())
        emit menu->aboutToShow();
    QVERIFY(window.menuBar()->actions().size() >= 5);
    QStringList problems = AllProblems("Menüleiste", window.menuBar()->actions());
    problems << AllProblems("Kontextmenü des Bildes", window.findChild<QWidget*>("PB6")->actions());
    for (const QString& problem : problems)
        qWarning().noquote() << problem;
    QCOMPARE(problems.size(), 0);
}

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
