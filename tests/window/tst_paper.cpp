// Paper and night in the window: PDF and print of the shown picture (through a PDF printer and
// poppler), and the colour scheme with "Exporte immer hell", kept in the settings.
#include "files/datafolder.h"
#include "window/colourscheme.h"
#include "window/paperoutput.h"
#include "window/usortier.h"

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

const QRgb DarkBackground = qRgb(0x1C, 0x1E, 0x24);

} // namespace

class PaperTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntries();
    void pdfOfTheShownPicture();
    void printThroughAPdfPrinter();
    void darkSchemeDrawsDarkAndKeepsExportsLight();

private:
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }

    std::unique_ptr<Tfsortier> window;
    QTemporaryDir dir;
    QTemporaryDir config;
};

void PaperTest::initTestCase()
{
    QApplication::setOrganizationName(OrganisationName);
    QApplication::setApplicationName(ApplicationName);
    // QSettings finds its folder once per process: one for all tests, emptied before each.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

void PaperTest::init()
{
    QSettings().clear();
    window = std::make_unique<Tfsortier>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(window->ExportRun().has_value());
}

void PaperTest::cleanup()
{
    window.reset();
    QSettings().clear();
}

void PaperTest::menuEntries()
{
    const QList<QAction*> file = window->FileMenu()->actions();
    for (const char* name : {"SavePdfAction", "PrintAction", "PreviewAction"})
        QVERIFY2(file.contains(Action(name)), name);
    QCOMPARE(Action("SavePdfAction")->text(), QString("Als PDF speichern …"));
    QCOMPARE(Action("PrintAction")->text(), QString("Drucken …"));
    QCOMPARE(Action("PrintAction")->shortcut(), QKeySequence("Ctrl+P"));
    QVERIFY(window->actions().contains(Action("PrintAction")));
    QCOMPARE(Action("PreviewAction")->text(), QString("Druckvorschau …"));
    QCOMPARE(Action("SchemeLightAction")->text(), QString("Hell"));
    QCOMPARE(Action("SchemeDarkAction")->text(), QString("Dunkel"));
    QCOMPARE(Action("SchemeSystemAction")->text(), QString("Wie das System"));
    QVERIFY(Action("SchemeLightAction")->isChecked());
    QVERIFY(Action("ExportsLightAction")->isChecked());
}

void PaperTest::pdfOfTheShownPicture()
{
    const QString path = dir.filePath("bild.pdf");
    QCOMPARE(window->Paper()->SavePdf(path), QString());
    const QString text = PdfText(path);
    for (const char* label : {"0.5", "1.5", "2", "45", "315"})
        QVERIFY2(text.split(QRegularExpression("\\s+")).contains(label), label);
}

void PaperTest::printThroughAPdfPrinter()
{
    const QString path = dir.filePath("druck.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const std::optional<PlotRunInput> run = window->ExportRun();
    QVERIFY(run);
    PrintPicture(printer, *run);
    const QString text = PdfText(path);
    // The caption is text on the page (pdftotext loses the blanks around "=").
    QVERIFY2(text.contains(QString::fromUtf8("W = 0 … 360°")), qPrintable(text));
    QVERIFY2(text.contains("R=W"), qPrintable(text));
    QVERIFY2(text.contains("P=1"), qPrintable(text));
    // The page opens and renders.
    QProcess render;
    render.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                 {"-r", "20", "-png", "-singlefile", path, dir.filePath("seite")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(dir.filePath("seite.png"));
    QVERIFY(!page.isNull());
    QVERIFY(page.height() > page.width()); // portrait A4 or Letter
}

void PaperTest::darkSchemeDrawsDarkAndKeepsExportsLight()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    Action("SchemeDarkAction")->trigger();
    QTRY_COMPARE(PB6->Picture().pixel(0, 0), DarkBackground);

    const QString light = dir.filePath("hell.png");
    QVERIFY(window->SaveTo(light));
    QCOMPARE(QImage(light).pixel(0, 0), qRgb(255, 255, 255));
    Action("ExportsLightAction")->setChecked(false);
    const QString dark = dir.filePath("dunkel.png");
    QVERIFY(window->SaveTo(dark));
    QCOMPARE(QImage(dark).pixel(0, 0), DarkBackground);

    // The choices are kept for the next start.
    window = std::make_unique<Tfsortier>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(Action("SchemeDarkAction")->isChecked());
    QVERIFY(!Action("ExportsLightAction")->isChecked());
    QTRY_COMPARE(window->findChild<PlotBox*>("PB6")->Picture().pixel(0, 0), DarkBackground);

    Action("SchemeLightAction")->trigger();
    QTRY_COMPARE(window->findChild<PlotBox*>("PB6")->Picture().pixel(0, 0), qRgb(255, 255, 255));
}

QTEST_MAIN(PaperTest)
#include "tst_paper.moc"
