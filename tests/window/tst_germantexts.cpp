// Qt's own texts in German (a standard button and a shortcut name), and the reasons of failed file
// operations.
#include "window/germantexts.h"

#include <QApplication>
#include <QKeySequence>
#include <QtTest>
#include <cerrno>
#include <system_error>

// Checks the Qt texts after installing the German translations, and the mapping of errno values to
// German reasons.
class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    void qtTextsAreGerman();
    void systemReasonsAreGerman_data();
    void systemReasonsAreGerman();
};

void GermanTextsTest::qtTextsAreGerman()
{
    // Must run before the checks below, which read the texts it installs into the application.
    QVERIFY(InstallGermanQtTexts(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
    // NativeText asks for the translated name of the key, not the portable "Ctrl".
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText), QString("Strg+S"));
}

void GermanTextsTest::systemReasonsAreGerman_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such folder") << ENOENT << "Den Ordner gibt es nicht";
    QTest::newRow("a folder on the way is none") << ENOTDIR << "Ein Teil des Pfades ist kein Ordner";
    QTest::newRow("no permission") << EACCES << "Keine Berechtigung";
    // EACCES and EPERM share one reason.
    QTest::newRow("operation not permitted") << EPERM << "Keine Berechtigung";
    QTest::newRow("disk full") << ENOSPC << "Der Datenträger ist voll";
    QTest::newRow("read-only") << EROFS << "Der Datenträger ist schreibgeschützt";
    QTest::newRow("quota") << EDQUOT << "Das Speicherkontingent (Quota) ist erschöpft";
    QTest::newRow("a folder of that name") << EISDIR << "Unter diesem Namen gibt es einen Ordner";
    QTest::newRow("name too long") << ENAMETOOLONG << "Der Name ist zu lang";
    // Errors without a German text get a generic reason, with the system's own message in
    // brackets.
    QTest::newRow("anything else in brackets") << EIO << "Systemfehler (Input/output error)";
    QTest::newRow("busy in brackets") << EBUSY << "Systemfehler (Device or resource busy)";
}

void GermanTextsTest::systemReasonsAreGerman()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    // The system message comes from std::generic_category, so the bracketed fallback shows exactly
    // that text.
    QCOMPARE(QString::fromStdString(GermanSystemReason(error, std::generic_category().message(error))), reason);
}

QTEST_MAIN(GermanTextsTest)
#include "tst_germantexts.moc"
