// Paper and night in the window: PDF and print of the shown picture (through a PDF printer and
// poppler), and the colour scheme with "Exporte immer hell", kept in the settings: dark gives the
// window dark panels with legible labels, light leaves it as it always was, to the pixel.
#include "window/animationstudio.h"
#include "window/colourscheme.h"
#include "window/controls.h"
#include "window/pictureoutput.h"
#include "window/usortier.h"

#include "../shared/contrast.h"
#include "../shared/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// Runs pdftotext with "-" as the output so the text comes back on standard output. A run that does
// not start, does not finish within 60 seconds or exits non-zero yields an empty string, and every
// later contains() check on it then fails.
QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The corner pixel that a picture drawn in the dark scheme must have. qRgb makes it opaque, so it
// compares equal to QImage::pixel of an opaque image.
const QRgb DarkBackground = qRgb(0x1C, 0x1E, 0x24);
// The window colour expected of the application palette and of the framed panels in the dark
// scheme.
const QColor DarkPanel(0x2B, 0x2D, 0x33);

} // namespace

// Each slot runs against a window opened fresh by init(). dir exists as long as the test object
// does, so each slot writes under its own file names (bild, druck, hell, dunkel, seite).
class PaperTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntries();
    void pdfOfTheShownPicture();
    void printThroughAPdfPrinter();
    void darkSchemeDrawsDarkAndKeepsExportsLight();
    void darkSchemeDarkensThePanels_data();
    void darkSchemeDarkensThePanels();
    void darkWindowKeepsItsContrast();
    void readoutAndProgressFollowTheScheme();
    void notesFollowTheScheme();
    void lightSchemeLeavesTheWindowAsItWas();

private:
    // Looks the action up by object name among the window's children. A name that matches nothing
    // gives null, and the check that dereferences it stops the run.
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }

    QTemporaryDir dir;
};

void PaperTest::initTestCase()
{
    // Called once, before the first init().
    StartProgram();
}

void PaperTest::init()
{
    StartFresh();
    Open();
    // Every slot saves, prints or inspects a drawn picture, so setup waits, with the event loop
    // turning, until the window has a run to export.
    QTRY_VERIFY(window->Output()->ExportRun().has_value());
}

void PaperTest::cleanup()
{
    Close();
    // Clears the scheme and the "Exporte immer hell" choice that a slot stored, so the next slot
    // starts from the defaults again.
    QSettings().clear();
}

void PaperTest::menuEntries()
{
    const QList<QAction*> file = window->FileMenu()->actions();
    // The action's name doubles as the failure message, so a failure names the entry that is not
    // in the menu.
    for (const char* name : {"SavePdfAction", "PrintAction", "PreviewAction"})
        QVERIFY2(file.contains(Action(name)), name);
    QCOMPARE(Action("SavePdfAction")->text(), QString("Als &PDF speichern …"));
    QCOMPARE(Action("PrintAction")->text(), QString("&Drucken …"));
    QCOMPARE(Action("PrintAction")->shortcut(), QKeySequence("Ctrl+P"));
    // Adding Print to the window itself as well keeps its Ctrl+P shortcut tied to the window, not
    // only to the menu.
    QVERIFY(window->actions().contains(Action("PrintAction")));
    QCOMPARE(Action("PreviewAction")->text(), QString("Druck&vorschau …"));
    QCOMPARE(Action("SchemeLightAction")->text(), QString("&Hell"));
    QCOMPARE(Action("SchemeDarkAction")->text(), QString("&Dunkel"));
    QCOMPARE(Action("SchemeSystemAction")->text(), QString("Wie das &System"));
    QCOMPARE(Action("ExportsLightAction")->text(), QString("&Exporte immer hell"));
    // With QSettings cleared, the window starts light with exports light.
    QVERIFY(Action("SchemeLightAction")->isChecked());
    QVERIFY(Action("ExportsLightAction")->isChecked());
}

void PaperTest::pdfOfTheShownPicture()
{
    const QString path = dir.filePath("bild.pdf");
    // An empty string means the PDF was written. Any text is the error, and it shows up in the
    // comparison's output.
    QCOMPARE(window->Output()->SavePdf(path), QString());
    const QString text = PdfText(path);
    // Splitting on runs of whitespace makes each label match only as a whole word, so "2" is not
    // found inside another number such as "0.25".
    for (const char* label : {"0.5", "1.5", "2", "45", "315"})
        QVERIFY2(text.split(QRegularExpression("\\s+")).contains(label), label);
}

void PaperTest::printThroughAPdfPrinter()
{
    const QString path = dir.filePath("druck.pdf");
    // A PDF printer exercises the printing path without a real device, and the file it writes is
    // read back below.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The same run the window shows. init() already waited for it, so the optional is set.
    const std::optional<PlotRunInput> run = window->Output()->ExportRun();
    QVERIFY(run);
    QVERIFY(PrintPicture(printer, *run));
    const QString text = PdfText(path);
    // The caption is text on the page (pdftotext loses the blanks around "=").
    QVERIFY2(text.contains(QString::fromUtf8("W = 0 … 360°")), qPrintable(text));
    QVERIFY2(text.contains("R=W"), qPrintable(text));
    QVERIFY2(text.contains("P=1"), qPrintable(text));
    // The labels are text too.
    for (const char* label : {"0.5", "1.5", "2", "45", "315"})
        QVERIFY2(text.split(QRegularExpression("\\s+")).contains(label), label);
    // The page opens and renders.
    QProcess render;
    // Renders at 20 dpi into one PNG; -singlefile makes pdftoppm write "seite.png" without a
    // page-number suffix.
    render.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                 {"-r", "20", "-png", "-singlefile", path, dir.filePath("seite")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(dir.filePath("seite.png"));
    QVERIFY(!page.isNull());
    // Only the orientation is checked, so either default page size passes.
    QVERIFY(page.height() > page.width()); // portrait A4 or Letter

    // A printer that cannot start says so.
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    // The folder "fehlt" is never created inside dir, so the output file cannot be opened and
    // PrintPicture has to return false.
    nowhere.setOutputFileName(dir.filePath("fehlt/druck.pdf"));
    QVERIFY(!PrintPicture(nowhere, *run));
}

void PaperTest::darkSchemeDrawsDarkAndKeepsExportsLight()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    // The picture is redrawn after the switch, so the corner is polled until it turns
    // DarkBackground.
    Action("SchemeDarkAction")->trigger();
    QTRY_COMPARE(PB6->Picture().pixel(0, 0), DarkBackground);

    // Files, copies and animations stay light while "Exporte immer hell" is ticked, and follow the
    // scheme without it.
    AnimationSettings settings;
    // Only frame-00001.png of the animation export is read below.
    settings.pFrom = 1.0;
    settings.pTo = 1.06;
    window->ApplyAnimationSettings(settings);
    auto* studio = window->findChild<AnimationStudio*>();
    QVERIFY(studio);
    // The spy is set up before Export, so a signal sent during the call is not lost. A refused
    // export or a 60-second timeout returns 0, which matches neither expected corner, so the
    // comparison fails and shows both values.
    const auto exportCorner = [&](const QString& folder) {
        QSignalSpy finished(studio, &AnimationStudio::exportFinished);
        if (!studio->Export(dir.filePath(folder) + "/") || !finished.wait(60000))
            return QRgb(0);
        return QImage(dir.filePath(folder + "/frame-00001.png")).pixel(0, 0);
    };
    const struct {
        bool exportsLight;
        QRgb corner;
    } rows[] = {{true, qRgb(255, 255, 255)}, {false, DarkBackground}};
    for (const auto& row : rows) {
        // setChecked sets a definite state for each row, where trigger() would only toggle
        // whatever state the previous row left.
        Action("ExportsLightAction")->setChecked(row.exportsLight);
        const QString name = row.exportsLight ? "hell" : "dunkel";
        QVERIFY(window->Output()->SaveTo(dir.filePath(name + ".png")));
        QCOMPARE(QImage(dir.filePath(name + ".png")).pixel(0, 0), row.corner);
        Action("CopyAction")->trigger();
        QCOMPARE(QApplication::clipboard()->image().pixel(0, 0), row.corner);
        // Each row exports into its own folder, so the second export's frames never overwrite or
        // mix with the first.
        QCOMPARE(exportCorner(name), row.corner);
    }

    // The choices are kept for the next start.
    Open();
    QVERIFY(Action("SchemeDarkAction")->isChecked());
    QVERIFY(!Action("ExportsLightAction")->isChecked());
    // PB6 is looked up again because the reopened window owns its own plot box.
    QTRY_COMPARE(window->findChild<PlotBox*>("PB6")->Picture().pixel(0, 0), DarkBackground);

    Action("SchemeLightAction")->trigger();
    QTRY_COMPARE(window->findChild<PlotBox*>("PB6")->Picture().pixel(0, 0), qRgb(255, 255, 255));
}

void PaperTest::darkSchemeDarkensThePanels_data()
{
    // The role travels as an int and is cast back to QPalette::ColorRole in the test function.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    // Light-scheme ground of the framed panels and lists, and the navy used by some labels.
    const QColor panel(0xF0, 0xF0, 0xF0);
    const QColor navy(0x00, 0x00, 0x80);
    const struct {
        const char* name;
        QPalette::ColorRole role;
        QColor light;
        QColor dark;
    } rows[] = {
        {"P4", QPalette::Window, Qt::white, QColor(DarkBackground)},
        {"P22", QPalette::Window, panel, DarkPanel},
        {"P23", QPalette::Window, panel, DarkPanel},
        {"P24", QPalette::Window, panel, DarkPanel},
        {"P28", QPalette::Window, panel, DarkPanel},
        {"P29", QPalette::Window, panel, DarkPanel},
        {"LB7", QPalette::Base, panel, DarkPanel},
        {"Rx10", QPalette::Base, panel, DarkPanel},
        {"L5", QPalette::WindowText, navy, QColor(0x9D, 0xB8, 0xFF)},
        {"L38", QPalette::WindowText, navy, QColor(0x9D, 0xB8, 0xFF)},
        {"L44", QPalette::WindowText, Qt::black, QColor(0xE6, 0xE6, 0xE6)},
        {"NoteLabel", QPalette::WindowText, QColor(0x8A, 0x1C, 0x00), QColor(0xFF, 0x9E, 0x80)},
    };
    // Each row is named after its widget, so a failure points at the widget whose colour is wrong.
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.name << int(row.role) << row.light << row.dark;
}

void PaperTest::darkSchemeDarkensThePanels()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    auto* widget = window->findChild<QWidget*>(name);
    QVERIFY(widget);
    // Reads the palette anew on each call, so each comparison sees the colour after the latest
    // switch.
    const auto colour = [&] { return widget->palette().color(QPalette::ColorRole(role)); };
    QCOMPARE(colour(), light);
    Action("SchemeDarkAction")->trigger();
    // No QTRY here: the widget's palette must already be dark when trigger() returns.
    QCOMPARE(colour(), dark);
    // The application palette itself also takes the dark panel colour, not only the named widgets.
    QCOMPARE(QApplication::palette().color(QPalette::Window), DarkPanel);
    Action("SchemeLightAction")->trigger();
    // Switching back must restore exactly the starting colour, not just some light one.
    QCOMPARE(colour(), light);
}

// Labels 4.5:1 and lines and marks 3:1 against the grounds they stand on, in the dark window.
void PaperTest::darkWindowKeepsItsContrast()
{
    Action("SchemeDarkAction")->trigger();
    // The application's palette reaches the window through its events.
    QTRY_COMPARE(window->palette().color(QPalette::Window), DarkPanel);
    const auto colourOf = [this](const char* name, QPalette::ColorRole role) {
        return window->findChild<QWidget*>(name)->palette().color(role);
    };
    // P23's window colour serves as the ground for every label that stands on a panel.
    const QColor panel = colourOf("P23", QPalette::Window);
    const QPalette application = QApplication::palette();
    // The arrows of the zoom buttons and the marker of own curves are drawn, not given by a role.
    const QImage arrows = window->findChild<QToolButton*>("SpeedButton1")->icon().pixmap(20, 20).toImage();
    const struct {
        const char* what;
        QColor colour;
        QColor ground;
        // least is the required ratio: 4.5 for text, 3.0 for drawn lines and marks.
        double least;
    } rows[] = {
        {"L5 on its panel", colourOf("L5", QPalette::WindowText), panel, 4.5},
        {"L38 on its panel", colourOf("L38", QPalette::WindowText), panel, 4.5},
        {"L44 on its panel", colourOf("L44", QPalette::WindowText), panel, 4.5},
        {"labels and check boxes", colourOf("L6", QPalette::WindowText), panel, 4.5},
        {"curve names", colourOf("LB7", QPalette::Text), colourOf("LB7", QPalette::Base), 4.5},
        {"step width", colourOf("Rx10", QPalette::Text), colourOf("Rx10", QPalette::Base), 4.5},
        {"fields", colourOf("E7", QPalette::Text), colourOf("E7", QPalette::Base), 4.5},
        {"buttons", colourOf("D20", QPalette::ButtonText), colourOf("D20", QPalette::Button), 4.5},
        {"note", colourOf("NoteLabel", QPalette::WindowText), window->statusBar()->palette().color(QPalette::Window),
         4.5},
        {"chosen entry", application.color(QPalette::HighlightedText), application.color(QPalette::Highlight), 4.5},
        {"disabled text", application.color(QPalette::Disabled, QPalette::WindowText), panel, 4.5},
        {"zoom arrows", arrows.pixelColor(2, 2), panel, 3.0},
        {"own curves' marker", SchemeColour(QColor(0x00, 0x00, 0x80), ColorScheme::Dark),
         colourOf("LB7", QPalette::Base), 3.0},
        {"marks in the fields", SchemeColour(QColor(0xD0, 0x20, 0x00), ColorScheme::Dark),
         colourOf("E7", QPalette::Base), 3.0},
    };
    // A failure message names the pair and gives both colours in #rrggbb form.
    for (const auto& row : rows)
        QVERIFY2(ContrastRatio(row.colour, row.ground) >= row.least,
                 qPrintable(QString("%1: %2 on %3").arg(row.what, row.colour.name(), row.ground.name())));
    // A colour the window does not know keeps its hue, lightness turned over.
    QCOMPARE(SchemeColour(QColor(0x33, 0x66, 0x99), ColorScheme::Light), QColor(0x33, 0x66, 0x99));
    // #336699 has lightness (0x99 + 0x33) / 2 = 102 on the 0–255 scale; dark must lift it above
    // 128.
    QVERIFY(SchemeColour(QColor(0x33, 0x66, 0x99), ColorScheme::Dark).lightness() > 128);
}

// The status bar (what the run drew, its progress and the read-out) sits on the dark ground in
// light text.
void PaperTest::readoutAndProgressFollowTheScheme()
{
    Action("SchemeDarkAction")->trigger();
    QTRY_COMPARE(window->findChild<PlotBox*>("PB6")->Picture().pixel(0, 0), DarkBackground);
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    // Moving the mouse 100 pixels right of the plot box's centre gives the read-out something to
    // show. The label is then polled until its text is non-empty.
    QTest::mouseMove(PB6, QPoint(PB6->width() / 2 + 100, PB6->height() / 2));
    QTRY_VERIFY(!window->ReadoutLabel()->text().isEmpty());
    for (QLabel* label : {window->ReadoutLabel(), window->RunStatusLabel()}) {
        // SchemeOfPalette reads the scheme back from the label's palette, and both labels must
        // report Dark.
        QCOMPARE(SchemeOfPalette(label->palette()), ColorScheme::Dark);
        // Grabbing the label's area from the status bar counts what is drawn behind the label as
        // well as the label.
        const QImage shot = window->statusBar()->grab(label->geometry()).toImage();
        // The corner shows the dark panel, so the label paints no light ground of its own.
        QCOMPARE(shot.pixelColor(0, 0), DarkPanel);
        // Counts pixels lighter than 160. More than 10 shows that light text was drawn; dark text
        // on the dark ground would count few or none.
        int light = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                light += shot.pixelColor(x, y).lightness() > 160;
        }
        QVERIFY2(light > 10, qPrintable(label->text()));
    }
}

// The note's link in the status bar takes the scheme's colour at every run.
void PaperTest::notesFollowTheScheme()
{
    auto* E7 = window->findChild<QLineEdit*>("E7");
    auto* note = window->findChild<QLabel*>("NoteLabel");
    // Entering this term and pressing Return leads to a note whose text carries its colour as a
    // lower-case #rrggbb string, which the checks search for.
    E7->setText("SIN(W)+FOO(W)");
    QTest::keyClick(E7, Qt::Key_Return);
    // #8a1c00 and #ff9e80 are NoteLabel's light and dark colours from the data rows above.
    QTRY_VERIFY(note->text().contains("#8a1c00"));
    Action("SchemeDarkAction")->trigger();
    // The scheme switch alone rewrites the note; Return is not pressed again.
    QTRY_VERIFY2(note->text().contains("#ff9e80"), qPrintable(note->text()));
    Action("SchemeLightAction")->trigger();
    QTRY_VERIFY(note->text().contains("#8a1c00"));
}

void PaperTest::lightSchemeLeavesTheWindowAsItWas()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    // The reference image is grabbed in the light scheme, straight after init().
    const QImage before = window->grab().toImage();
    Action("SchemeDarkAction")->trigger();
    QTRY_COMPARE(PB6->Picture().pixel(0, 0), DarkBackground);
    // The dark scheme must change the window visibly, or the equality checks below would prove
    // nothing.
    QVERIFY(window->grab().toImage() != before);
    Action("SchemeLightAction")->trigger();
    QTRY_COMPARE(PB6->Picture().pixel(0, 0), qRgb(255, 255, 255));
    // Equal pixel for pixel with the image grabbed before the dark switch.
    QCOMPARE(window->grab().toImage(), before);
    // "Wie das System" on a light desktop is light.
    Action("SchemeSystemAction")->trigger();
    // Shown() reports the scheme in effect. With the system choice this comparison and the next
    // one hold only on a light desktop.
    QCOMPARE(window->Scheme()->Shown(), ColorScheme::Light);
    QCOMPARE(window->grab().toImage(), before);
}

// Creates the QApplication and runs initTestCase, then init, the slot and cleanup for each test
// function and for each data row of the data-driven one.
QTEST_MAIN(PaperTest)
#include "tst_paper.moc"
