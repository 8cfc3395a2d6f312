// Saving the picture as SVG or PDF from the window: drawn and written off the window's thread,
// with a progress dialog for a long picture whose button cancels and leaves no file, and a file
// whole and valid when it runs to its end; closing the window during a save ends it.
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "window/backgroundjob.h"
#include "window/pictureoutput.h"
#include "window/vectorsave.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Long enough to be cancelled long before its end, however fast the machine.
const char* const LongUpper = "1000000000";
constexpr int SaveTimeoutMs = 60000;

} // namespace

class VectorSaveTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void longSaveShowsProgressAndCancelLeavesNoFile_data();
    void longSaveShowsProgressAndCancelLeavesNoFile();
    void saveRunsToAWholeValidFile_data();
    void saveRunsToAWholeValidFile();
    void pdfMenuSavesInTheBackground();
    void failedSaveSaysWhy();
    void closingTheWindowEndsASave();

private:
    VectorSave* Saver() const { return window->Output()->VectorSaver(); }
    QStringList Entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    PlotRunInput LongRun() const
    {
        PlotRunInput run = *window->Output()->ExportRun();
        run.formula = "3*SIN(3*W)";
        run.upper = LongUpper;
        return run;
    }

    QTemporaryDir dir;
};

void VectorSaveTest::initTestCase()
{
    StartProgram();
}

void VectorSaveTest::init()
{
    QVERIFY(dir.isValid());
    StartFresh();
    Open();
    QTRY_VERIFY(window->Output()->ExportRun().has_value());
}

void VectorSaveTest::cleanup()
{
    Close();
    for (const QString& name : Entries())
        QFile::remove(dir.filePath(name));
}

void VectorSaveTest::longSaveShowsProgressAndCancelLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("svg") << "lang.svg";
    QTest::newRow("pdf") << "lang.pdf";
}

void VectorSaveTest::longSaveShowsProgressAndCancelLeavesNoFile()
{
    QFETCH(QString, name);
    QVERIFY(Saver()->Start(LongRun(), dir.filePath(name)));
    QVERIFY(Saver()->Saving());
    // A second save waits for the first.
    QVERIFY(!Saver()->Start(LongRun(), dir.filePath("zweites.svg")));
    // The window stays usable meanwhile: its events are handled.
    QTRY_VERIFY(Saver()->Job()->Dialog && Saver()->Job()->Dialog->isVisible());
    QCOMPARE(Saver()->Job()->Dialog->objectName(), QString("SaveProgress"));
    QTRY_VERIFY(Saver()->Job()->Dialog->value() > 0);
    QTest::mouseClick(Saver()->Job()->Dialog->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Saver()->Saving(), SaveTimeoutMs);
    QVERIFY(!Saver()->FailureBox);
    QCOMPARE(Entries(), QStringList());
    QVERIFY(window->statusBar()->currentMessage().startsWith("Speichern abgebrochen"));
    QTRY_VERIFY(!window->findChild<QProgressDialog*>());
}

void VectorSaveTest::saveRunsToAWholeValidFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("svg") << "bild.svg";
    QTest::newRow("svg in capitals") << "BILD.SVG";
    QTest::newRow("pdf") << "bild.pdf";
}

void VectorSaveTest::saveRunsToAWholeValidFile()
{
    QFETCH(QString, name);
    // A hundred turns of the rose: long enough to draw for a while, written as one turn.
    PlotRunInput run = LongRun();
    run.upper = "36000";
    const QString path = dir.filePath(name);
    QSignalSpy finished(Saver(), &VectorSave::saveFinished);
    QVERIFY(Saver()->Start(run, path));
    QVERIFY(finished.wait(SaveTimeoutMs));
    QVERIFY(!Saver()->Saving());
    QVERIFY(!Saver()->FailureBox);
    QCOMPARE(Entries(), QStringList{name});
    QCOMPARE(window->statusBar()->currentMessage(), "Gespeichert: " + path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    if (name.endsWith(".pdf")) {
        QVERIFY(written.startsWith("%PDF-"));
        QVERIFY(written.trimmed().endsWith("%%EOF"));
    } else {
        // The same document the run gives on this thread, and well-formed.
        QCOMPARE(written, QByteArray::fromStdString(RunPlotSvg(run)));
        QXmlStreamReader reader(written);
        int polylines = 0;
        while (!reader.atEnd())
            polylines += reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QString("polyline");
        QVERIFY(!reader.hasError());
        QVERIFY(polylines > 0);
    }
    QVERIFY(written.size() < 1 << 20);
}

void VectorSaveTest::pdfMenuSavesInTheBackground()
{
    const QString path = dir.filePath("bild.pdf");
    QSignalSpy finished(Saver(), &VectorSave::saveFinished);
    QVERIFY(window->Output()->StartSavePdf(path));
    QVERIFY(finished.wait(SaveTimeoutMs));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF-"));
}

void VectorSaveTest::failedSaveSaysWhy()
{
    const QString path = dir.filePath("fehlt/bild.svg");
    QSignalSpy finished(Saver(), &VectorSave::saveFinished);
    QVERIFY(Saver()->Start(*window->Output()->ExportRun(), path));
    QVERIFY(finished.wait(SaveTimeoutMs));
    QVERIFY(Saver()->FailureBox);
    QVERIFY(Saver()->FailureBox->text().startsWith("Das Bild konnte nicht gespeichert werden:\n" + path));
    QCOMPARE(Entries(), QStringList());
}

void VectorSaveTest::closingTheWindowEndsASave()
{
    QVERIFY(Saver()->Start(LongRun(), dir.filePath("lang.svg")));
    QVERIFY(Saver()->Saving());
    window.reset();
    QCOMPARE(Entries(), QStringList());
}

QTEST_MAIN(VectorSaveTest)
#include "tst_vectorsave.moc"
