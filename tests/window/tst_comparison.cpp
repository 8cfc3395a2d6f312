// Pinned curves, the family over P and the numbers of a curve in the window: the "Kurven" menu's
// entries and their keys, pins drawn by the plotting run and carried into every export, the limit
// of eight, removing one or all, the family's dialog and its bad input, both kept with the session,
// and "Kurvendaten" with the same numbers as the command line's measure.
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "cp1252/cp1252.h"
#include "formula/fktint.h"
#include "window/animationstudio.h"
#include "window/comparison.h"
#include "window/curvemeasuring.h"
#include "window/pictureoutput.h"
#include "window/plotimage.h"
#include "window/plotrunner.h"
#include "window/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <set>

namespace {

// The pixels of image in colour (a TColor, $00BBGGRR).
int CountColour(const QImage& image, TColor colour)
{
    // Splits the TColor into its bytes, low byte red: 0x0000FF becomes qRgb(255, 0, 0) and
    // 0xFF0000 becomes qRgb(0, 0, 255).
    const QRgb wanted = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    // Converting first gives every row the same 32-bit layout, whatever format the image came in,
    // so each scan line can be read as QRgb values.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        // The top byte (alpha) is masked off on both sides, so only red, green and blue decide a
        // match.
        for (int x = 0; x < pixels.width(); ++x)
            count += (row[x] & 0xFFFFFF) == (wanted & 0xFFFFFF);
    }
    return count;
}

// A number as the command line's text and the dialog show it.
QString Number(double value)
{
    // Ten significant digits in 'g' form: 0.1 gives "0.1", 1.0 gives "1" and 1.0/3 gives
    // "0.3333333333". The comparisons below only hold if the dialog formats its numbers the same
    // way.
    return QString::number(value, 'g', 10);
}

// The letters underlined in the entries of menu.
QStringList Keys(const QMenu* menu)
{
    // Collects at most one lowercase letter per entry. Entries without a single ampersand add
    // nothing, so the list can be shorter than the menu.
    QStringList keys;
    for (const QAction* action : menu->actions()) {
        const QString text = action->text();
        for (int i = 0; i + 1 < text.size(); ++i) {
            // A doubled ampersand is a literal "&" and no key, so both characters are skipped:
            // "A&&B &c" yields "c".
            if (text[i] == '&' && text[i + 1] == '&') {
                ++i;
            } else if (text[i] == '&') {
                // Only the first key of an entry counts, so "Fest&gehaltene Kurven" gives "g". The
                // loop stops one character short of the end, so a trailing "&" gives nothing.
                keys << text.mid(i + 1, 1).toLower();
                break;
            }
        }
    }
    return keys;
}

// How long the measuring of a short curve may take in a test before it counts as lost.
constexpr int MeasureTimeoutMs = 20000;

} // namespace

// Each slot below runs with a window opened by init and closed by cleanup. The fixture supplies
// the window and the helpers that start and stop it.
class ComparisonTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntriesAndTheirKeys();
    void pinKeepsTheCurveAsShown();
    void nothingPinnedLeavesThePictureAsItWas();
    void upToEightPinsInTheirOwnColours();
    void removeOneOrAll();
    void zoomAndRotationApplyToAll();
    void exportsCarryPinsAndFamily();
    void animationExportCarriesPins();
    void familyFromItsDialog();
    void familyDialogKeepsWhatWasConfirmed_data();
    void familyDialogKeepsWhatWasConfirmed();
    void familyDialogTakesNoBadInput_data();
    void familyDialogTakesNoBadInput();
    void keptWithTheSession();
    void handEditedSessionLeftOut();
    void curveDataAsTheCommandLineMeasures_data();
    void curveDataAsTheCommandLineMeasures();
    void longMeasuringShowsProgressAndCancels();

private:
    template <typename T>
    T* Child(const char* name) const
    {
        // Looks the object up by name among all of the window's descendants and gives nullptr when
        // none matches. The checks that a dialog has closed rely on that nullptr.
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    CurveComparison* Comparison() const { return window->Comparison(); }
    CurveDataMeasuring* CurveData() const { return window->CurveData(); }
    // The picture on screen. The tests compare it with the core's rendering of the same run input.
    const QImage& Picture() const { return Child<PlotBox>("PB6")->Picture(); }
    // The input of the run drawn last. Given to RunPlot, it must produce the same picture as the
    // screen.
    const std::optional<PlotRunInput>& Shown() const { return window->findChild<PlotRunner*>()->ShownRun(); }
    // Types the fields and draws, as "Darstellung" does.
    void Draw(const QString& formula, const QString& param = "1", const QString& lower = "0",
              const QString& upper = "360");
    QDialog* OpenFamilyDialog();

    // One folder serves every slot of the object, so exports with the same name overwrite each
    // other.
    QTemporaryDir dir;
};

void ComparisonTest::initTestCase()
{
    StartProgram();
}

void ComparisonTest::init()
{
    // Runs before every slot, so each one begins with a newly opened window.
    StartFresh();
    Open();
}

void ComparisonTest::cleanup()
{
    Close();
}

void ComparisonTest::Draw(const QString& formula, const QString& param, const QString& lower, const QString& upper)
{
    Child<QLineEdit>("E7")->setText(formula);
    Child<QLineEdit>("E8")->setText(param);
    Child<QLineEdit>("E5")->setText(lower);
    Child<QLineEdit>("E6")->setText(upper);
    // The texts reach the plot by clicking the button, not by calling a method, so they take the
    // same path as a user's draw.
    QTest::mouseClick(Child<QPushButton>("d22"), Qt::LeftButton);
}

// Gives nullptr if the previous dialog does not go away in time or the new one is not found.
// Callers check the result with QVERIFY.
QDialog* ComparisonTest::OpenFamilyDialog()
{
    // The dialog closed last is gone before the next opens.
    if (!QTest::qWaitFor([this] { return !Child<QDialog>("FamilyDialog"); }))
        return nullptr;
    // The dialog is then found only by its object name. This relies on the action showing it
    // without blocking, since trigger returns before the lookup.
    Comparison()->FamilyAction->trigger();
    return Child<QDialog>("FamilyDialog");
}

void ComparisonTest::menuEntriesAndTheirKeys()
{
    const QMenu* curves = window->CurvesMenu();
    // The entries end the menu, the curve data last.
    const QList<QAction*> entries = curves->actions();
    // Compares the last four actions by identity, which fixes the order: pin, the pins submenu,
    // family, curve data.
    QCOMPARE(entries.mid(entries.size() - 4),
             (QList<QAction*>{Comparison()->PinAction, Comparison()->PinsMenu->menuAction(), Comparison()->FamilyAction,
                              CurveData()->MeasureAction}));
    QCOMPARE(Comparison()->PinAction->text(), QString("&Festhalten"));
    QCOMPARE(Comparison()->PinsMenu->title(), QString("Fest&gehaltene Kurven"));
    QCOMPARE(Comparison()->FamilyAction->text(), QString("Kurvensc&har …"));
    QCOMPARE(CurveData()->MeasureAction->text(), QString("Kurven&daten …"));
    QCOMPARE(Comparison()->PinAction->shortcut(), QKeySequence("Ctrl+D"));
    // The shortcut works outside the menu only because the action is also added to the window.
    // pinKeepsTheCurveAsShown fires it from a line edit.
    QVERIFY(window->actions().contains(Comparison()->PinAction));
    const QStringList keys = Keys(curves);
    // Putting the keys into a set drops duplicates, so equal sizes mean no two entries share an
    // underlined letter.
    QCOMPARE(int(std::set<QString>(keys.begin(), keys.end()).size()), keys.size());

    // Nothing pinned: nothing to remove. Two pins: an entry each, numbered, and one for all.
    QVERIFY(!Comparison()->PinsMenu->isEnabled());
    // Two different curves are pinned, so the submenu gets two numbered entries.
    Draw("1");
    Comparison()->PinShown();
    Draw("2", "1", "0", "180&W");
    Comparison()->PinShown();
    QVERIFY(Comparison()->PinsMenu->isEnabled());
    // The remove entries are looked for only after aboutToShow has been emitted. Emitting it fills
    // the submenu without opening it.
    emit Comparison()->PinsMenu->aboutToShow();
    const QStringList pinKeys = Keys(Comparison()->PinsMenu);
    // The pins are keyed by their number and "remove all" by "a", so two pins give "1", "2", "a".
    QCOMPARE(pinKeys, QStringList({"1", "2", "a"}));
    // The entry text has the number as its key, then two spaces, the pin's formula, two spaces and
    // its P.
    QCOMPARE(Child<QAction>("RemovePinAction1")->text(), QString("&1  Entfernen: 1  (P = 1)"));
}

void ComparisonTest::pinKeepsTheCurveAsShown()
{
    // Step 0.5 and mirroring are chosen so the test can check that the pin keeps both settings.
    Child<QAction>("SamplingStep05")->trigger();
    Child<QAction>("NegativeRadiiMirror")->trigger();
    // P is typed as "P+2", and the pin keeps it as the number 3. Lower and upper stay as the typed
    // text "10" and "2*P+300".
    Draw("COS(P*W)", "P+2", "10", "2*P+300");
    // Ctrl+D goes to a line edit, not the window, so the shortcut must reach the pin action from
    // the focused field.
    QTest::keyClick(Child<QLineEdit>("E7"), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Comparison()->Pins().size(), std::size_t(1));
    const PinnedCurve& pin = Comparison()->Pins()[0];
    QCOMPARE(QString::fromStdString(pin.formula), QString("COS(P*W)"));
    QCOMPARE(QString::fromStdString(pin.lower), QString("10"));
    QCOMPARE(QString::fromStdString(pin.upper), QString("2*P+300"));
    QCOMPARE(pin.param, 3.0);
    QCOMPARE(pin.step, 0.5);
    QCOMPARE(pin.negative, NegativeRadii::Mirror);
    // The first pin gets the first pin colour.
    QCOMPARE(pin.colour, PinColour(0));

    // The pin goes into the next run, whose picture is the core's of the same input.
    QVERIFY(Shown());
    QCOMPARE(Shown()->pins.size(), std::size_t(1));
    // Equality with RunPlot of the shown input means the window draws pins exactly as the core
    // does for that input.
    QCOMPARE(Picture(), RunPlot(*Shown()));
    // A new live circle, R = 2, must still carry the one pin.
    Draw("2");
    QCOMPARE(Shown()->pins.size(), std::size_t(1));
    QCOMPARE(Picture(), RunPlot(*Shown()));
    // The pin's colour and the live curve's colour must each cover more than 100 pixels, so
    // neither hides the other.
    QVERIFY(CountColour(Picture(), PinColour(0)) > 100);
    QVERIFY(CountColour(Picture(), ColoursOf(ColorScheme::Light).curve) > 100);
}

void ComparisonTest::nothingPinnedLeavesThePictureAsItWas()
{
    Draw("2*SIN(3*W)");
    const QImage before = Picture();
    // A copy of the shown input, checked to have no pin and an empty family (count 0) before
    // anything is pinned.
    PlotRunInput plain = *Shown();
    QVERIFY(plain.pins.empty());
    QCOMPARE(plain.family.count, 0);
    QCOMPARE(before, RunPlot(plain));

    Comparison()->PinShown();
    // The braces give first, last and count in that order: a family of 5 curves for P from 0 to 1.
    // Pinning and the family both change the picture.
    Comparison()->SetFamily({0, 1, 5});
    QVERIFY(Picture() != before);
    Comparison()->RemoveAllPins();
    // An empty family has count 0 and draws no curves, so the picture must be pixel for pixel the
    // one from before.
    Comparison()->SetFamily({});
    QCOMPARE(Picture(), before);
}

void ComparisonTest::upToEightPinsInTheirOwnColours()
{
    std::set<TColor> colours;
    // Each pin is a circle R = P/4 with P = 1 .. 8, giving radii 0.25 to 2, so no pin covers
    // another.
    for (int i = 0; i < int(MaxPins); ++i) {
        Draw("P/4", QString::number(i + 1));
        QVERIFY(Comparison()->PinAction->isEnabled());
        Comparison()->PinAction->trigger();
        // The newest pin is the last element, so its colour is noted right after pinning.
        colours.insert(Comparison()->Pins().back().colour);
    }
    // Eight distinct colours in the set prove that every pin got its own.
    QCOMPARE(colours.size(), MaxPins);
    // No pin colour may equal the live curve's colour in the light scheme.
    QVERIFY(!colours.count(ColoursOf(ColorScheme::Light).curve));
    // The live curve apart from every pin.
    Draw("P/4", "9");
    // All taken: the entry and its key pin nothing and say why.
    QVERIFY(Comparison()->PinAction->isEnabled());
    // The message is cleared first, so the check below sees only what the refused pin wrote.
    window->statusBar()->clearMessage();
    // Here the shortcut goes to the window itself.
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Comparison()->Pins().size(), MaxPins);
    QVERIFY(window->statusBar()->currentMessage().startsWith("Höchstens 8 festgehaltene Kurven"));
    // Calling PinShown directly is refused in the same way, and the count stays at eight.
    Comparison()->PinShown();
    QCOMPARE(Comparison()->Pins().size(), MaxPins);
    QCOMPARE(Picture(), RunPlot(*Shown()));
    // Every pin must still show with more than 50 pixels. On failure the colour is printed in hex.
    for (const TColor colour : colours)
        QVERIFY2(CountColour(Picture(), colour) > 50, qPrintable(QString::number(colour, 16)));
}

void ComparisonTest::removeOneOrAll()
{
    // Pins of R = 0.5, 1 and 1.5, which take colours 0, 1 and 2.
    for (int i = 1; i <= 3; ++i) {
        Draw("P/2", QString::number(i));
        Comparison()->PinShown();
    }
    emit Comparison()->PinsMenu->aboutToShow();
    // Removing entry 2 takes the middle pin. The others keep their order, so the params left are 1
    // and 3.
    Child<QAction>("RemovePinAction2")->trigger();
    QCOMPARE(Comparison()->Pins().size(), std::size_t(2));
    QCOMPARE(Comparison()->Pins()[0].param, 1.0);
    QCOMPARE(Comparison()->Pins()[1].param, 3.0);
    QCOMPARE(Shown()->pins.size(), std::size_t(2));
    // Colour 1 belonged to the removed pin, so none of its pixels may remain in the redrawn
    // picture.
    QCOMPARE(CountColour(Picture(), PinColour(1)), 0);

    // A new pin takes the colour set free.
    Draw("P/2", "4");
    Comparison()->PinShown();
    // The new pin is appended at position 2 but takes colour 1. Colours go to the lowest free one,
    // not by position.
    QCOMPARE(Comparison()->Pins()[2].colour, PinColour(1));

    emit Comparison()->PinsMenu->aboutToShow();
    Child<QAction>("RemoveAllPinsAction")->trigger();
    QVERIFY(Comparison()->Pins().empty());
    QVERIFY(Shown()->pins.empty());
    // With the last pin gone, the submenu is disabled again, as it was before the first pin.
    QVERIFY(!Comparison()->PinsMenu->isEnabled());
    QCOMPARE(CountColour(Picture(), PinColour(0)), 0);
}

void ComparisonTest::zoomAndRotationApplyToAll()
{
    // Sets up a pinned circle R = 1 and a family over P from 1.5 to 3 in 3 curves, then draws a
    // live circle R = 0.5.
    Draw("1", "1");
    Comparison()->PinShown();
    Comparison()->SetFamily({1.5, 2, 3});
    Draw("0.5");
    const QImage before = Picture();
    // This click must leave the run's zoom factor below 1, and the checkbox click below must set
    // rotateGrid.
    QTest::mouseClick(Child<QToolButton>("SpeedButton1"), Qt::LeftButton);
    QTest::mouseClick(Child<QCheckBox>("CB7"), Qt::LeftButton);
    QVERIFY(Shown()->zoomFactor < 1);
    QVERIFY(Shown()->rotateGrid);
    QCOMPARE(Shown()->pins.size(), std::size_t(1));
    QCOMPARE(Shown()->family.count, 3);
    QCOMPARE(Picture(), RunPlot(*Shown()));
    // The pinned circle R = 1 grows with the zoom, as the live one does.
    QVERIFY(CountColour(Picture(), PinColour(0)) > CountColour(before, PinColour(0)));
}

void ComparisonTest::exportsCarryPinsAndFamily()
{
    // Pins a cardioid and adds a family over P from 0.2 to 0.8 in 4 curves, then draws the live
    // curve.
    Draw("1+COS(W)");
    Comparison()->PinShown();
    Comparison()->SetFamily({0.2, 0.8, 4});
    Draw("P*SIN(2*W)");
    QCOMPARE(Shown()->pins.size(), std::size_t(1));

    const QString png = dir.filePath("bild.png");
    QVERIFY(window->Output()->SaveTo(png));
    QImage saved;
    QVERIFY(saved.load(png, "PNG"));
    // Both sides are converted to RGB32, because the loaded PNG may come back in a different
    // format from the picture.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), Picture().convertToFormat(QImage::Format_RGB32));
    QVERIFY(CountColour(saved, PinColour(0)) > 100);
    // FamilyColour(family, 0) is the colour of the family's first curve. More than 20 pixels of it
    // show that the family was saved too.
    QVERIFY(CountColour(saved, FamilyColour(Shown()->family, 0)) > 20);

    const QString svg = dir.filePath("bild.svg");
    QVERIFY(window->Output()->SaveTo(svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The SVG file must match the core's SVG of the shown input byte for byte.
    QCOMPARE(file.readAll().toStdString(), RunPlotSvg(*Shown()));
    // An SVG of the same input without pins and family must differ. Otherwise the equality above
    // would not show that pins and family are in the file.
    QVERIFY(RunPlotSvg(*Shown()) != RunPlotSvg([&] {
                PlotRunInput plain = *Shown();
                plain.pins.clear();
                plain.family = {};
                return plain;
            }()));

    // Clearing the clipboard first ensures the image compared is the one the copy action put
    // there.
    QApplication::clipboard()->clear();
    Child<QAction>("CopyAction")->trigger();
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             Picture().convertToFormat(QImage::Format_RGB32));
}

void ComparisonTest::animationExportCarriesPins()
{
    // Sets up a pinned circle R = 1.5 and a live circle R = P/2, animated once over P from 1 to
    // 1.1.
    Draw("1.5");
    Comparison()->PinShown();
    Draw("P/2", "1");
    AnimationSettings settings;
    settings.pFrom = 1;
    settings.pTo = 1.1;
    settings.mode = AnimationMode::Once;
    window->ApplyAnimationSettings(settings);
    auto* studio = window->findChild<AnimationStudio*>();
    // The spy is set up before Export, so an exportFinished signal sent quickly is not missed. The
    // wait allows up to 60 s.
    QSignalSpy finished(studio, &AnimationStudio::exportFinished);
    const QString folder = dir.filePath("frames") + "/";
    QVERIFY(studio->Export(folder));
    QVERIFY(finished.wait(60000));
    // Only the PNG files of the folder count. At least two frames must exist, and each must show
    // the pin's colour.
    const QStringList frames = QDir(folder).entryList({"*.png"}, QDir::Files, QDir::Name);
    QVERIFY(frames.size() >= 2);
    for (const QString& name : frames) {
        QImage frame;
        QVERIFY(frame.load(QDir(folder).filePath(name)));
        QVERIFY2(CountColour(frame, PinColour(0)) > 100, qPrintable(name));
    }
}

void ComparisonTest::familyFromItsDialog()
{
    Draw("P*COS(W)");
    QDialog* dialog = OpenFamilyDialog();
    QVERIFY(dialog);
    // The box starts unticked because no family has been confirmed yet.
    QVERIFY(!Child<QCheckBox>("FamilyShown")->isChecked());
    Child<QCheckBox>("FamilyShown")->setChecked(true);
    Child<QDoubleSpinBox>("FamilyFrom")->setValue(0.5);
    Child<QDoubleSpinBox>("FamilyTo")->setValue(2.5);
    Child<QSpinBox>("FamilyCount")->setValue(50);
    // accept() confirms as OK does, and the family (first 0.5, last 2.5, 50 curves) is then drawn.
    dialog->accept();
    QCOMPARE(Comparison()->Family().first, 0.5);
    QCOMPARE(Comparison()->Family().last, 2.5);
    QCOMPARE(Comparison()->Family().count, 50);
    QCOMPARE(Shown()->family.count, 50);
    QCOMPARE(Picture(), RunPlot(*Shown()));
    // The colours of the first curve (index 0) and the last curve (index 49) must both show.
    QVERIFY(CountColour(Picture(), FamilyColour(Shown()->family, 0)) > 20);
    QVERIFY(CountColour(Picture(), FamilyColour(Shown()->family, 49)) > 20);

    // Opened again it shows the family; cancelled it changes nothing, unticked it removes it.
    dialog = OpenFamilyDialog();
    QVERIFY(Child<QCheckBox>("FamilyShown")->isChecked());
    QCOMPARE(Child<QSpinBox>("FamilyCount")->value(), 50);
    Child<QSpinBox>("FamilyCount")->setValue(7);
    // Rejecting drops the typed 7, and the confirmed 50 stay.
    dialog->reject();
    QCOMPARE(Comparison()->Family().count, 50);
    dialog = OpenFamilyDialog();
    Child<QCheckBox>("FamilyShown")->setChecked(false);
    // Confirming with the box unticked removes the family, giving count 0 in the comparison and in
    // the run.
    dialog->accept();
    QCOMPARE(Comparison()->Family().count, 0);
    QCOMPARE(Shown()->family.count, 0);
}

void ComparisonTest::familyDialogKeepsWhatWasConfirmed_data()
{
    QTest::addColumn<bool>("shownBefore"); // a family 1 .. 3 of 5 drawn before the dialog opens
    QTest::addColumn<bool>("change");      // 0.5 .. 1.5 of 4 typed
    QTest::addColumn<bool>("tick");        // "Kurvenschar zeichnen" as left by the user
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("drawn");   // curves of the family drawn afterwards
    QTest::addColumn<double>("from"); // what the dialog shows when opened again
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("ticked");

    // With nothing confirmed before, the dialog shows 0 to 2 of 10, as the unchanged rows expect.
    // Rows with tick false but changed values still draw 4 curves, because editing the values
    // counts as ticking the box.
    QTest::newRow("unticked, changed, OK: drawn") << false << true << false << true << 4 << 0.5 << 1.5 << 4 << true;
    QTest::newRow("unticked, unchanged, OK: nothing")
        << false << false << false << true << 0 << 0.0 << 2.0 << 10 << false;
    QTest::newRow("unticked, changed, Cancel: nothing kept")
        << false << true << false << false << 0 << 0.0 << 2.0 << 10 << false;
    QTest::newRow("ticked, changed, OK: drawn") << false << true << true << true << 4 << 0.5 << 1.5 << 4 << true;
    // Cancel after changes keeps the 1 .. 3 of 5 that were drawn before.
    QTest::newRow("drawn, changed, Cancel: the confirmed kept")
        << true << true << true << false << 5 << 1.0 << 3.0 << 5 << true;
    // Unticked and confirmed, nothing is drawn, but reopening still shows 1 .. 3 of 5, unticked.
    QTest::newRow("drawn, unticked, OK: removed, values kept")
        << true << false << false << true << 0 << 1.0 << 3.0 << 5 << false;
    QTest::newRow("drawn, unticked and changed, OK: drawn")
        << true << true << false << true << 4 << 0.5 << 1.5 << 4 << true;
    QTest::newRow("drawn, unchanged, OK: kept") << true << false << true << true << 5 << 1.0 << 3.0 << 5 << true;
}

void ComparisonTest::familyDialogKeepsWhatWasConfirmed()
{
    QFETCH(bool, shownBefore);
    QFETCH(bool, change);
    QFETCH(bool, tick);
    QFETCH(bool, ok);
    QFETCH(int, drawn);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, count);
    QFETCH(bool, ticked);

    Draw("P");
    if (shownBefore)
        Comparison()->SetFamily({1, 3, 5});
    QDialog* dialog = OpenFamilyDialog();
    QVERIFY(dialog);
    QCOMPARE(Child<QCheckBox>("FamilyShown")->isChecked(), shownBefore);
    // The tick is set before the values. A later value change can therefore tick the box again, as
    // the rows with tick false and change true expect.
    Child<QCheckBox>("FamilyShown")->setChecked(tick);
    if (change) {
        Child<QDoubleSpinBox>("FamilyFrom")->setValue(0.5);
        Child<QDoubleSpinBox>("FamilyTo")->setValue(1.5);
        Child<QSpinBox>("FamilyCount")->setValue(4);
    }
    if (ok)
        dialog->accept();
    else
        dialog->reject();
    // The comparison and the shown run must agree on the count.
    QCOMPARE(Comparison()->Family().count, drawn);
    QCOMPARE(Shown()->family.count, drawn);
    QCOMPARE(Picture(), RunPlot(*Shown()));

    dialog = OpenFamilyDialog();
    QVERIFY(dialog);
    QCOMPARE(Child<QDoubleSpinBox>("FamilyFrom")->value(), from);
    QCOMPARE(Child<QDoubleSpinBox>("FamilyTo")->value(), to);
    QCOMPARE(Child<QSpinBox>("FamilyCount")->value(), count);
    QCOMPARE(Child<QCheckBox>("FamilyShown")->isChecked(), ticked);
    // Confirmed again as shown, nothing changes.
    dialog->accept();
    // Confirming unchanged draws count curves when the box is ticked and none otherwise.
    QCOMPARE(Comparison()->Family().count, ticked ? count : 0);
}

void ComparisonTest::familyDialogTakesNoBadInput_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("count");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<int>("curves");

    // NaN: what is left of the text depends on the locale's number keys, only the bounds count.
    const double any = qQNaN();
    // Text that is no number leaves the defaults 0, 2 and 10 in place, and so do lone signs and
    // empty fields.
    QTest::newRow("letters") << "abc"
                             << "x"
                             << "zehn" << 0.0 << 2.0 << 10;
    // These values lie beyond the spin boxes' ranges, so only the general bounds checked below
    // apply.
    QTest::newRow("beyond the bounds") << "-1e99"
                                       << "99999999"
                                       << "5000" << any << any << 0;
    QTest::newRow("signs alone") << "-"
                                 << "+"
                                 << "-" << 0.0 << 2.0 << 10;
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << 0.0 << 2.0 << 10;
    // "From 1 to 0" is kept as typed, with first above last. A count of 0 is not taken, so 10
    // stays.
    QTest::newRow("too few curves") << "1"
                                    << "0"
                                    << "0" << 1.0 << 0.0 << 10;
}

void ComparisonTest::familyDialogTakesNoBadInput()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, count);
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(int, curves);

    Draw("P");
    QDialog* dialog = OpenFamilyDialog();
    Child<QCheckBox>("FamilyShown")->setChecked(true);
    // Each box is cleared and typed into as a user would. Tab then moves the focus out, which
    // makes the box take or fix up the text before the dialog is confirmed.
    const auto type = [](QAbstractSpinBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    };
    type(Child<QDoubleSpinBox>("FamilyFrom"), from);
    type(Child<QDoubleSpinBox>("FamilyTo"), to);
    type(Child<QSpinBox>("FamilyCount"), count);
    // Return goes to the dialog, so its default button confirms it after all three boxes have been
    // left.
    QTest::keyClick(dialog, Qt::Key_Return);
    // The dialog may close only after the key event has been handled, so the check retries.
    QTRY_VERIFY(!Child<QDialog>("FamilyDialog"));
    const CurveFamily& family = Comparison()->Family();
    // These bounds hold for every row, whatever the locale made of the typed text: values within
    // ±1e6 and between 1 and MaxFamilyCurves curves.
    QVERIFY(std::fabs(family.first) <= 1e6 && std::fabs(family.last) <= 1e6);
    QVERIFY(family.count >= 1 && family.count <= MaxFamilyCurves);
    // NaN equals nothing, so rows marked with it skip the exact comparison.
    if (!qIsNaN(first)) {
        QCOMPARE(family.first, first);
        QCOMPARE(family.last, last);
        QCOMPARE(family.count, curves);
    }
    QCOMPARE(Picture(), RunPlot(*Shown()));
}

void ComparisonTest::keptWithTheSession()
{
    // The first pin uses step 0.2 over 0 to 180 with P = 2, and the second uses step 1 with P =
    // 0.5. The two pins therefore differ in the kept fields.
    Child<QAction>("SamplingStep02")->trigger();
    Draw("COS(2*W)", "2", "0", "180");
    Comparison()->PinShown();
    Child<QAction>("SamplingStep1")->trigger();
    Draw("1+P", "0.5");
    Comparison()->PinShown();
    Comparison()->SetFamily({-1, 1, 21});
    // Copied, so the pins can be compared after the window is closed and opened again.
    const std::vector<PinnedCurve> pins = Comparison()->Pins();
    window->close();
    Open();
    // A newly opened window starts without pins or family, and only Restore brings them back.
    QVERIFY(Comparison()->Pins().empty());
    QCOMPARE(Comparison()->Family().count, 0);
    QVERIFY(window->LastSession()->Restore());
    QCOMPARE(Comparison()->Pins().size(), pins.size());
    for (std::size_t i = 0; i < pins.size(); ++i) {
        QCOMPARE(Comparison()->Pins()[i].formula, pins[i].formula);
        QCOMPARE(Comparison()->Pins()[i].lower, pins[i].lower);
        QCOMPARE(Comparison()->Pins()[i].upper, pins[i].upper);
        QCOMPARE(Comparison()->Pins()[i].param, pins[i].param);
        QCOMPARE(Comparison()->Pins()[i].step, pins[i].step);
        QCOMPARE(Comparison()->Pins()[i].negative, pins[i].negative);
        // The colour is restored as well, not handed out afresh.
        QCOMPARE(Comparison()->Pins()[i].colour, pins[i].colour);
    }
    QCOMPARE(Comparison()->Family().first, -1.0);
    QCOMPARE(Comparison()->Family().last, 1.0);
    QCOMPARE(Comparison()->Family().count, 21);
    // The restored pins and family also go into the shown run.
    QCOMPARE(Shown()->pins.size(), pins.size());
    QCOMPARE(Shown()->family.count, 21);
}

void ComparisonTest::handEditedSessionLeftOut()
{
    // Three pins of the same curve give the session three pin entries to spoil.
    Draw("1");
    Comparison()->PinShown();
    Comparison()->PinShown();
    Comparison()->PinShown();
    window->close();
    {
        // QSettings numbers array entries from 1 and keeps their count in "size". Pin 1 gets a P
        // that is not a number, pin 2 gets a negative step, and the count claims 99 entries. The
        // family gets 100000 curves and an infinite start.
        QSettings settings;
        settings.setValue("session/pins/1/p", "nan");
        settings.setValue("session/pins/2/step", -1);
        settings.setValue("session/pins/size", 99);
        settings.setValue("session/familyCount", 100000);
        settings.setValue("session/familyFrom", "inf");
    }
    Open();
    QVERIFY(window->LastSession()->Restore());
    // Only pin 3 is intact, so exactly one pin is restored. The claimed entries beyond the stored
    // three add nothing.
    QCOMPARE(Comparison()->Pins().size(), std::size_t(1));
    // The family with bad values is dropped entirely, leaving count 0.
    QCOMPARE(Comparison()->Family().count, 0);
    QCOMPARE(Picture(), RunPlot(*Shown()));
}

void ComparisonTest::curveDataAsTheCommandLineMeasures_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    // The suffix of the sampling action's name, for example "01" for "SamplingStep01".
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("mirror");

    QTest::newRow("cardioid at 0.1 degree") << "1+COS(W)"
                                            << "1"
                                            << "0"
                                            << "360"
                                            << "01" << false;
    QTest::newRow("rose mirrored") << "P*COS(2*W)"
                                   << "2"
                                   << "0"
                                   << "360"
                                   << "05" << true;
    QTest::newRow("drawn despite a fault code") << "1+SQRT(COS(W))"
                                                << "1"
                                                << "0"
                                                << "360"
                                                << "1" << false;
    QTest::newRow("faults and rejects") << "SQRT(COS(W))*12"
                                        << "1"
                                        << "0"
                                        << "P*360"
                                        << "1" << false;
    QTest::newRow("spiral over a turn") << "W"
                                        << "1"
                                        << "0"
                                        << "360"
                                        << "02" << false;
    QTest::newRow("nothing drawn") << "0"
                                   << "1"
                                   << "0"
                                   << "360"
                                   << "1" << false;
}

void ComparisonTest::curveDataAsTheCommandLineMeasures()
{
    QFETCH(QString, formula);
    QFETCH(QString, param);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, step);
    QFETCH(bool, mirror);

    // The action name is built from the row, so "05" triggers "SamplingStep05".
    Child<QAction>(("SamplingStep" + step).toLatin1().constData())->trigger();
    Child<QAction>(mirror ? "NegativeRadiiMirror" : "NegativeRadiiSkip")->trigger();
    Draw(formula, param, lower, upper);
    // Pins and family do not count.
    Comparison()->PinShown();
    Comparison()->SetFamily({0, 3, 4});
    CurveData()->MeasureAction->trigger();
    // The check retries until the result dialog exists, for up to MeasureTimeoutMs.
    QTRY_VERIFY_WITH_TIMEOUT(Child<QDialog>("CurveDataDialog"), MeasureTimeoutMs);
    // The progress of a quick measuring never shows, and is gone with it.
    QTRY_VERIFY(!window->findChild<QProgressDialog*>());
    // Counts are grouped by narrow spaces; the command line's are not.
    const auto shownRow = [&](const char* name) { return Child<QLabel>(name)->text().remove(QChar(0x202F)); };

    QProcess cli;
    // Turns the action suffix into the command line's step: "1" stays "1", "05" gives "0.5", "01"
    // gives "0.1" and "02" gives "0.2".
    const QString cliStep = step == "1" ? "1" : "0." + step.mid(1);
    // The same inputs go to the command line's measure with JSON output. Pins and family are not
    // passed, so the window must leave them out too for the numbers to match.
    cli.start(ROSETTARIUM_CLI, {"measure", "--formula", formula, "--p", param, "--from", lower, "--to", upper, "--step",
                                cliStep, "--negative", mirror ? "mirror" : "skip", "--json"});
    QVERIFY(cli.waitForFinished(MeasureTimeoutMs));
    const QJsonObject m = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    // An empty object means the output was not a JSON object, for example because the process
    // failed.
    QVERIFY(!m.isEmpty());

    QCOMPARE(shownRow("DataParam"), Number(m["p"].toDouble()));
    // For 0 to 360 at 0.1, this row reads "0° bis 360°, alle 0.1° (3601 Punkte)".
    QCOMPARE(shownRow("DataRange"), QString("%1° bis %2°, alle %3° (%4 Punkte)")
                                        .arg(Number(m["from"].toDouble()), Number(m["to"].toDouble()),
                                             Number(m["step"].toDouble()), QString::number(m["samples"].toInt())));
    QCOMPARE(shownRow("DataDrawn"), QString::number(m["drawn"].toInt()));
    QCOMPARE(shownRow("DataRejected"), QString::number(m["rejected"].toInt()));
    QCOMPARE(shownRow("DataDrawnFaulted"), QString::number(m["drawn_faulted"].toInt()));
    // With faults, the row begins with their count, the first faulting W and its code. Whatever
    // follows the code is not compared.
    if (m["faulted"].toInt() == 0) {
        QCOMPARE(shownRow("DataFaulted"), QString("0"));
    } else {
        const QJsonObject fault = m["first_fault"].toObject();
        QVERIFY(shownRow("DataFaulted")
                    .startsWith(QString("%1, zuerst bei W = %2°: Code %3, ")
                                    .arg(m["faulted"].toInt())
                                    .arg(Number(fault["w"].toDouble()))
                                    .arg(fault["code"].toInt())));
    }
    // The maximum and minimum rows give values only when something was drawn. Otherwise the
    // maximum row shows a dash.
    if (m["drawn"].toInt() > 0) {
        const QJsonObject max = m["r_max"].toObject();
        const QJsonObject min = m["r_min"].toObject();
        QCOMPARE(shownRow("DataMax"),
                 QString("%1 bei W = %2°").arg(Number(max["r"].toDouble()), Number(max["w"].toDouble())));
        QCOMPARE(shownRow("DataMin"),
                 QString("%1 bei W = %2°").arg(Number(min["r"].toDouble()), Number(min["w"].toDouble())));
    } else {
        QCOMPARE(shownRow("DataMax"), QString("—"));
    }
    QCOMPARE(shownRow("DataStretches"), QString::number(m["stretches"].toInt()));
    QCOMPARE(shownRow("DataArea"), Number(m["area"].toDouble()));
    QCOMPARE(shownRow("DataEnclosedArea"), Number(m["enclosed_area"].toDouble()));
    QCOMPARE(shownRow("DataLength"), Number(m["length"].toDouble()));
    // Only the leading "ja" is compared against the boolean closes.
    QCOMPARE(shownRow("DataCloses").startsWith("ja"), m["closes"].toBool());
    // 3601 samples come only from the cardioid row (0 to 360 at 0.1). Its drawn count must keep
    // the narrow space, as "3 600".
    if (m["samples"].toInt() == 3601)
        QCOMPARE(Child<QLabel>("DataDrawn")->text(), QString("3\u202F600"));
}

void ComparisonTest::longMeasuringShowsProgressAndCancels()
{
    Draw("1");
    // A range that takes a long while to walk through.
    PlotRunInput run = *Shown();
    // An upper bound of 1000000000 degrees at the shown run's step leaves far too many samples to
    // finish before the cancel.
    run.upper = "1000000000";
    // Measure is called with the changed run directly, not through the menu.
    CurveData()->Measure(run);
    QVERIFY(CurveData()->Measuring());
    // While measuring, the menu entry is disabled, so no second measuring can be started from it.
    QVERIFY(!CurveData()->MeasureAction->isEnabled());
    // The progress dialog may appear only after a delay, so the checks retry until it is visible
    // and its value has passed 0.
    QTRY_VERIFY(CurveData()->MeasureProgress && CurveData()->MeasureProgress->isVisible());
    QTRY_VERIFY(CurveData()->MeasureProgress->value() > 0);
    // The first push button found in the progress dialog is clicked to cancel.
    QTest::mouseClick(CurveData()->MeasureProgress->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(!CurveData()->Measuring());
    // A cancelled measuring shows no result dialog, and the menu entry is enabled again.
    QVERIFY(!Child<QDialog>("CurveDataDialog"));
    QVERIFY(CurveData()->MeasureAction->isEnabled());

    // Closing the window while it measures ends the measuring.
    CurveData()->Measure(run);
    QVERIFY(CurveData()->Measuring());
    // The window is destroyed directly while the measuring still runs.
    window.reset();
}

QTEST_MAIN(ComparisonTest)
#include "tst_comparison.moc"
