// The picture model: the input it makes for the next run from what the parts wrote into it, what
// it announces for each change, and that the window's controls and the runner go through it.
#include "window/picturemodel.h"
#include "window/usortier.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

// Registering PictureChange lets it travel in a QFETCH column and in QSignalSpy's QVariant
// arguments. The value<PictureChange>() read of the spied signal depends on it.
Q_DECLARE_METATYPE(PictureChange)

class PictureModelTest : public QObject {
    Q_OBJECT

private slots:
    void eachSetterAnnouncesItsKindAndPushesTheInput_data();
    void eachSetterAnnouncesItsKindAndPushesTheInput();
    void theAnimatedParamStandsInForTheTypedOne();
    void theWindowsControlsAndRunsGoThroughTheModel();
};

using Edit = std::function<void(PictureModel&)>;
using Check = std::function<bool(const PlotRunInput&)>;
// Edit and Check are std::function types. Registering both lets each data row carry a lambda that
// edits the model and a lambda that judges the resulting run input.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Check)

void PictureModelTest::eachSetterAnnouncesItsKindAndPushesTheInput_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<PictureChange>("kind");
    QTest::addColumn<Check>("check");

    // The typed formula ends in a two-byte UTF-8 sequence, and the check expects the single byte
    // that the row name says it becomes. The lower bound passes through unchanged.
    QTest::newRow("fields, to Windows-1252") << Edit([](PictureModel& m) {
        CurveFields typed;
        typed.formula = "2*SIN(W)\xC2\xB2";
        typed.lower = "10";
        m.SetTyped(typed);
    }) << PictureChange::Fields << Check([](const PlotRunInput& i) {
        return i.formula == "2*SIN(W)\xB2" && i.lower == "10";
    });
    QTest::newRow("grid") << Edit([](PictureModel& m) { m.SetGrid(false, true); }) << PictureChange::Grid
                          << Check([](const PlotRunInput& i) { return !i.showGrid && i.rotateGrid; });
    QTest::newRow("sampling") << Edit([](PictureModel& m) { m.SetSampling(0.2, NegativeRadii::Mirror); })
                              << PictureChange::View << Check([](const PlotRunInput& i) {
                                     return i.step == 0.2 && i.negative == NegativeRadii::Mirror;
                                 });
    QTest::newRow("zoom") << Edit([](PictureModel& m) { m.SetZoom(0.75); }) << PictureChange::Zoom
                          << Check([](const PlotRunInput& i) { return i.zoomFactor == 0.75; });
    QTest::newRow("scheme") << Edit([](PictureModel& m) { m.SetScheme(ColorScheme::Dark); }) << PictureChange::Scheme
                            << Check([](const PlotRunInput& i) { return i.scheme == ColorScheme::Dark; });
    // The check reads this brace list back as family.last == 2.0 for the second value and
    // family.count == 4 for the third.
    QTest::newRow("family") << Edit([](PictureModel& m) {
        m.SetFamily({1.0, 2.0, 4});
    }) << PictureChange::Comparison
                            << Check([](const PlotRunInput& i) { return i.family.count == 4 && i.family.last == 2.0; });
    QTest::newRow("pins") << Edit([](PictureModel& m) {
        PinnedCurve pin;
        pin.formula = "COS(W)";
        m.SetPins({pin});
    }) << PictureChange::Comparison
                          << Check([](const PlotRunInput& i) {
                                 return i.pins.size() == 1 && i.pins[0].formula == "COS(W)";
                             });
}

// Each row builds a fresh model with no parent, so the spies count only the row's one edit.
void PictureModelTest::eachSetterAnnouncesItsKindAndPushesTheInput()
{
    QFETCH(Edit, edit);
    QFETCH(PictureChange, kind);
    QFETCH(Check, check);
    PictureModel model(nullptr);
    // The check must fail on an untouched model first. Without this, a row whose wanted value were
    // already the default would pass whether or not the setter did anything.
    QVERIFY(!check(model.RunInput()));
    // The spies are connected after construction and before the edit. A count of exactly 1
    // therefore means the setter emits each signal once, not once per field.
    QSignalSpy changes(&model, &PictureModel::changed);
    QSignalSpy inputs(&model, &PictureModel::inputChanged);
    edit(model);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<PictureChange>(), kind);
    QCOMPARE(inputs.count(), 1);
    // inputChanged carries the new PlotRunInput as its first argument. The same check must also
    // hold for RunInput() read afterwards, so the pushed and the stored input agree.
    QVERIFY(check(inputs.first().first().value<PlotRunInput>()));
    QVERIFY(check(model.RunInput()));
}

void PictureModelTest::theAnimatedParamStandsInForTheTypedOne()
{
    PictureModel model(nullptr);
    CurveFields typed;
    typed.param = "2";
    model.SetTyped(typed);
    // The animated value replaces param only in RunInput(). Typed() keeps the typed "2", and
    // passing std::nullopt brings the typed value back.
    model.SetAnimatedParam(std::string("3.5"));
    QCOMPARE(model.RunInput().param, std::string("3.5"));
    QCOMPARE(model.Typed().param, std::string("2"));
    model.SetAnimatedParam(std::nullopt);
    QCOMPARE(model.RunInput().param, std::string("2"));

    // The direction and the outcome are no part of the next run's input: nothing is pushed for them.
    QSignalSpy inputs(&model, &PictureModel::inputChanged);
    // Neither setter may emit inputChanged. Ascending() still reports the new direction.
    model.SetAscending(false);
    model.SetLastRun(PlotRunWatch());
    QCOMPARE(inputs.count(), 0);
    QVERIFY(!model.Ascending());
}

void PictureModelTest::theWindowsControlsAndRunsGoThroughTheModel()
{
    Tfsortier window;
    // The window is shown and waited on until exposed before any control is clicked.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PictureModel* model = window.Model();
    // Setting E7's text reaches the model's typed formula straight away, before any click.
    window.findChild<QLineEdit*>("E7")->setText("3*COS(2*W)");
    QCOMPARE(model->Typed().formula, std::string("3*COS(2*W)"));
    // After the CB7 click the model reports RotateGrid(), and the shown run carries both this
    // rotation and the formula typed before it.
    window.findChild<QCheckBox*>("CB7")->click();
    QVERIFY(model->RotateGrid());
    QCOMPARE(model->ShownRun()->formula, std::string("3*COS(2*W)"));
    QVERIFY(model->ShownRun()->rotateGrid);
    // One click on SpeedButton2 moves the start zoom of 1.0 one ZoomOutStep, in the model and in
    // the shown run.
    window.findChild<QToolButton*>("SpeedButton2")->click();
    QCOMPARE(model->Zoom(), ZoomOutStep(1.0));
    QCOMPARE(model->ShownRun()->zoomFactor, ZoomOutStep(1.0));
    // A zoom written into the model is drawn by the next run.
    model->SetZoom(0.5);
    // After SetZoom(0.5) straight on the model, the run shown after PB6P carries 0.5. A zoom set
    // outside the controls is therefore not lost.
    window.PB6P();
    QCOMPARE(model->ShownRun()->zoomFactor, 0.5);
}

QTEST_MAIN(PictureModelTest)
#include "tst_picturemodel.moc"
