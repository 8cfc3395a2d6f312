// Qt's own texts in German: a standard button and a shortcut name.
#include "window/germantexts.h"

#include <QApplication>
#include <QKeySequence>
#include <QtTest>

class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    void qtTextsAreGerman();
};

void GermanTextsTest::qtTextsAreGerman()
{
    QVERIFY(InstallGermanQtTexts(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText), QString("Strg+S"));
}

QTEST_MAIN(GermanTextsTest)
#include "tst_germantexts.moc"
