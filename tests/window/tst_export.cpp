// Export from the main window: the plot box's context menu and shortcuts, saving the shown picture
// as PNG or SVG without touching P, failed saves that leave everything as it was, the clipboard,
// the file name rule of the save dialog and the window icon.
#include "window/picturemodel.h"
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "cp1252/cp1252.h"
#include "formula/fktint.h"
#include "window/germantexts.h"
#include "window/pictureoutput.h"
#include "window/plotimage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// QtTest calls initTestCase once, then init, the test and cleanup around every row. window, ParamP
// and the fixture calls used below come from outside this class.
class ExportTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contextMenuAndShortcuts();
    void saveWritesTheShownPicture_data();
    void saveWritesTheShownPicture();
    void failedSaveShowsTheReasonAndLosesNothing_data();
    void failedSaveShowsTheReasonAndLosesNothing();
    void copyPutsTheShownPictureOnTheClipboard();
    void copyKeyInAnEditCopiesItsText();
    void pictureEnding_data();
    void pictureEnding();
    void windowIcon();

private:
    // Fields set by typing, switches and zoom changed, then one run: a picture whose P came from
    // the text "P+1".
    void ShowChangedPicture();
    PlotRunInput ShownInput() const;

    // Lives as long as the test object, so files from earlier rows stay in it across rows and
    // tests.
    QTemporaryDir dir;
};

void ExportTest::initTestCase()
{
    StartProgram();
}

void ExportTest::init()
{
    InstallGermanSystemReasons();
    StartFresh();
    Open();
}

void ExportTest::cleanup()
{
    Close();
}

void ExportTest::ShowChangedPicture()
{
    // setText alone, with no Enter: the fields change, but these lines draw nothing.
    window->findChild<QLineEdit*>("E7")->setText("P*SIN(3*W)/3");
    window->findChild<QLineEdit*>("E5")->setText("10");
    window->findChild<QLineEdit*>("E6")->setText("300");
    window->findChild<QLineEdit*>("E8")->setText("P+1");
    QTest::mouseClick(window->findChild<QCheckBox*>("CB7"), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
}

// Rebuilds the run input from what the window shows, with the texts turned from UTF-8 into CP1252.
// The value comes from ParamP, not from E8's text "P+1".
PlotRunInput ExportTest::ShownInput() const
{
    PlotRunInput input;
    input.formula = Utf8ToCp1252(window->findChild<QLineEdit*>("E7")->text().toStdString());
    input.lower = Utf8ToCp1252(window->findChild<QLineEdit*>("E5")->text().toStdString());
    input.upper = Utf8ToCp1252(window->findChild<QLineEdit*>("E6")->text().toStdString());
    input.showGrid = window->findChild<QCheckBox*>("CB6")->isChecked();
    input.rotateGrid = window->findChild<QCheckBox*>("CB7")->isChecked();
    input.zoomFactor = window->Model()->Zoom();
    input.paramValue = ParamP;
    return input;
}

void ExportTest::contextMenuAndShortcuts()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    // With this policy a right click on PB6 shows exactly its actions() as the menu.
    QCOMPARE(PB6->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction*> menu = PB6->actions();
    QCOMPARE(menu.size(), 2);
    QCOMPARE(menu[0]->text(), QString("Bild &speichern …"));
    QCOMPARE(menu[0]->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(menu[1]->text(), QString("Bild &kopieren"));
    QCOMPARE(menu[1]->shortcut(), QKeySequence("Ctrl+C"));
    for (QAction* action : menu) {
        // The actions are also added to the window with a window context, so the shortcuts work
        // wherever the focus is in the window, not only on PB6.
        QVERIFY(window->actions().contains(action));
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    }
    // The output object holds these same QAction objects, not copies of them.
    QCOMPARE(window->Output()->SaveAction, menu[0]);
    QCOMPARE(window->Output()->CopyAction, menu[1]);

    // "Datei": the picture's two entries first, then the animation's, the session's, the paper's
    // and "Beenden" ("|" a separator).
    QStringList file;
    for (const QAction* action : window->FileMenu()->actions())
        file << (action->isSeparator() ? QString("|") : action->text());
    // Pins the order and the count of every entry, separators included.
    QCOMPARE(file, (QStringList{"Bild &speichern …", "Bild &kopieren", "&Animation speichern …", "|",
                                "Letzte Sitzung &wiederherstellen", "Beim S&tart letzte Sitzung wiederherstellen", "|",
                                "Als &PDF speichern …", "&Drucken …", "Druck&vorschau …", "|", "&Beenden"}));
}

void ExportTest::saveWritesTheShownPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("svg");

    QTest::newRow("png") << "bild.png" << false;
    QTest::newRow("svg") << "bild.svg" << true;
    // The ending is matched without regard to case.
    QTest::newRow("svg in capitals") << "BILD.SVG" << true;
    // An ending other than svg is written as PNG.
    QTest::newRow("unknown ending as png") << "bild.bmp" << false;
}

void ExportTest::saveWritesTheShownPicture()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    QFETCH(QString, name);
    QFETCH(bool, svg);

    ShowChangedPicture();
    const double shownP = ParamP;
    // cacheKey changes when the image is changed or replaced, so the same key after saving shows
    // the picture was not redrawn.
    const qint64 shownPicture = PB6->Picture().cacheKey();
    const QString path = dir.filePath(name);

    QVERIFY(window->Output()->SaveTo(path));
    QVERIFY(!window->Output()->SaveFailureBox);
    // Saving must not evaluate "P+1" or move P.
    QCOMPARE(ParamP, shownP);
    QCOMPARE(window->findChild<QLineEdit*>("E8")->text(), QString("P+1"));
    QCOMPARE(PB6->Picture().cacheKey(), shownPicture);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    if (svg) {
        // The SVG bytes must equal a fresh render from the shown input, character for character.
        QCOMPARE(written.toStdString(), RunPlotSvg(ShownInput()));
    } else {
        QImage image;
        QVERIFY(image.loadFromData(written, "PNG"));
        // Both sides are converted to RGB32, so only the pixels are compared, not the image
        // formats.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), PB6->Picture().convertToFormat(QImage::Format_RGB32));
    }
}

void ExportTest::failedSaveShowsTheReasonAndLosesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder as target") << "folder"
                                      << "Unter diesem Namen gibt es einen Ordner";
    // "folder.svg" is a folder too, so the SVG path meets the same failure.
    QTest::newRow("folder as svg target") << "folder.svg"
                                          << "Unter diesem Namen gibt es einen Ordner";
    QTest::newRow("missing folder") << "missing/bild.png"
                                    << "Den Ordner gibt es nicht";
    QTest::newRow("svg into a missing folder") << "missing/bild.svg"
                                               << "Den Ordner gibt es nicht";
}

void ExportTest::failedSaveShowsTheReasonAndLosesNothing()
{
    auto* Timer3 = window->findChild<QTimer*>("Timer3");
    auto* E7 = window->findChild<QLineEdit*>("E7");
    auto* E5 = window->findChild<QLineEdit*>("E5");
    auto* E6 = window->findChild<QLineEdit*>("E6");
    auto* E8 = window->findChild<QLineEdit*>("E8");
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // mkpath also succeeds when the folders are left over from an earlier row.
    QVERIFY(QDir(dir.path()).mkpath("folder") && QDir(dir.path()).mkpath("folder.svg"));
    ShowChangedPicture();
    // D20 starts the animation, and the last check relies on Timer3 running.
    QTest::mouseClick(window->findChild<QPushButton*>("D20"), Qt::LeftButton);
    QVERIFY(Timer3->isActive());
    const QStringList fields = {E7->text(), E5->text(), E6->text(), E8->text()};
    const double shownP = ParamP;
    const qint64 shownPicture = PB6->Picture().cacheKey();
    const QString path = dir.filePath(name);
    // Files only: folders are ignored, and files left by earlier tests count as already there.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

    QVERIFY(!window->Output()->SaveTo(path));
    QVERIFY(window->Output()->SaveFailureBox);
    QVERIFY(window->Output()->SaveFailureBox->isVisible());
    QCOMPARE(window->Output()->SaveFailureBox->windowTitle(), QString("Rosettarium"));
    QVERIFY(window->Output()->SaveFailureBox->text().contains(path));
    // The path is in the message but not at its end, because the reason follows it after a blank
    // line.
    QVERIFY(!window->Output()->SaveFailureBox->text().trimmed().endsWith(path));
    // On failure the whole message is printed.
    QVERIFY2(window->Output()->SaveFailureBox->text().endsWith("\n\n" + reason),
             qPrintable(window->Output()->SaveFailureBox->text()));
    QCOMPARE(QStringList({E7->text(), E5->text(), E6->text(), E8->text()}), fields);
    QCOMPARE(ParamP, shownP);
    QCOMPARE(PB6->Picture().cacheKey(), shownPicture);
    QVERIFY(Timer3->isActive());
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    // A failed save writes no file, not even a partial one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);

    // The animation goes on while the box is open.
    QTRY_VERIFY(E8->text() != fields.last());
}

void ExportTest::copyPutsTheShownPictureOnTheClipboard()
{
    auto* PB6 = window->findChild<PlotBox*>("PB6");
    auto* d22 = window->findChild<QPushButton*>("d22");
    ShowChangedPicture();
    // Cleared first, so an image left over from before cannot pass.
    QApplication::clipboard()->clear();
    window->findChild<QAction*>("CopyAction")->trigger();
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             PB6->Picture().convertToFormat(QImage::Format_RGB32));

    // The copy key outside the edits copies the picture too.
    QApplication::clipboard()->clear();
    // d22 is a button, not an edit, so Ctrl+C reaches the window's copy action. Only the size is
    // compared here.
    d22->setFocus();
    QTest::keyClick(d22, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->image().size(), PB6->Picture().size());
}

void ExportTest::copyKeyInAnEditCopiesItsText()
{
    auto* E7 = window->findChild<QLineEdit*>("E7");
    QApplication::clipboard()->clear();
    E7->setText("SIN(W)");
    E7->setFocus();
    // Selects the first three characters, "SIN".
    E7->setSelection(0, 3);
    QTest::keyClick(E7, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("SIN"));
    // The field's copy puts only text on the clipboard, no picture.
    QVERIFY(!QApplication::clipboard()->mimeData()->hasImage());
}

void ExportTest::pictureEnding_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("svgChosen");
    QTest::addColumn<QString>("saved");

    // Known endings are kept whatever type was chosen in the dialog.
    QTest::newRow("png kept") << "/tmp/bild.png" << true << "/tmp/bild.png";
    QTest::newRow("svg kept") << "/tmp/bild.svg" << false << "/tmp/bild.svg";
    // Capitals are kept as typed.
    QTest::newRow("capitals kept") << "/tmp/BILD.PNG" << true << "/tmp/BILD.PNG";
    QTest::newRow("no ending gets png") << "/tmp/bild" << false << "/tmp/bild.png";
    // Without an ending, the chosen type decides.
    QTest::newRow("no ending, svg chosen") << "/tmp/bild" << true << "/tmp/bild.svg";
    // An unknown ending is kept and ".png" is appended, giving "bild.jpg.png".
    QTest::newRow("unknown ending gets png") << "/tmp/bild.jpg" << false << "/tmp/bild.jpg.png";
}

void ExportTest::pictureEnding()
{
    QFETCH(QString, chosen);
    QFETCH(bool, svgChosen);
    QFETCH(QString, saved);

    // A plain function of its two arguments, so the window opened by init plays no part.
    QCOMPARE(WithPictureEnding(chosen, svgChosen), saved);
}

void ExportTest::windowIcon()
{
    const QIcon icon = window->windowIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(64, 64).toImage();
    // pixmap can return a smaller size than asked, so this checks that the icon really is drawn at
    // 64 × 64.
    QCOMPARE(image.size(), QSize(64, 64));
    // Drawn, not empty: the white tile in the middle and a transparent outer corner.
    QCOMPARE(image.pixelColor(32, 5).alpha(), 255);
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

QTEST_MAIN(ExportTest)
#include "tst_export.moc"
