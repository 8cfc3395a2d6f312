// comparison: curves drawn together with the live one. "Kurven → Festhalten" pins the curve as it
// is shown (up to MaxPins, each in a colour of its own), "Festgehaltene Kurven" removes one or all,
// "Kurvenschar …" sets a family over P, "Kurvendaten …" shows the numbers of the shown curve. Pins
// and family go into every run's input, so the picture, its files, the clipboard and the
// animation carry them, and the run draws their legend. The picture model holds them (and the
// session keeps them with the rest of it).
#pragma once

#include "plotting/measure.h"
#include "plotting/plotrun.h"
#include "window/backgroundjob.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <optional>
#include <vector>

class PictureModel;
class QWidget;

class CurveComparison : public QObject {
    Q_OBJECT
public:
    // Adds the entries to curvesMenu; shown gives what the picture now shown was drawn from; the
    // pins and the family are model's.
    CurveComparison(QMenu* curvesMenu, std::function<std::optional<PlotRunInput>()> shown, PictureModel* model,
                    QWidget* window);
    ~CurveComparison() override;

    const std::vector<PinnedCurve>& Pins() const;
    const CurveFamily& Family() const;
    // The shown curve pinned (nothing when no picture is shown or all pins are taken), one pin or
    // all removed, a family set (count 0: none); each then changed().
    void PinShown();
    void RemovePin(std::size_t index);
    void RemoveAllPins();
    void SetFamily(const CurveFamily& newFamily);
    // Opens the family's dialog (FamilyDialog).
    void AskFamily();
    // Measures the shown curve (Measure), when a picture is shown.
    void ShowMeasures();
    // Measures the live curve of run on a worker thread, then opens CurveDataDialog with its
    // numbers; a progress dialog with a cancel button shows while a long measuring runs.
    void Measure(const PlotRunInput& run);
    bool Measuring() const { return measuring->Running(); }

    QAction* PinAction;
    QMenu* PinsMenu;
    QAction* FamilyAction;
    QAction* MeasureAction;
    QPointer<QDialog> DataDialog;
    QPointer<QProgressDialog> MeasureProgress;

signals:
    // Pins or family changed: the picture is to be drawn anew.
    void changed();

private:
    void UpdateActions();
    void FillPinsMenu();
    void MeasuringDone();
    void ShowMeasureDialog(const PlotRunInput& run, const CurveMeasuring& measuring);

    std::function<std::optional<PlotRunInput>()> shown;
    QWidget* window;
    PictureModel* model;

    // The measuring in progress: its job, its input and its outcome.
    BackgroundJob* measuring;
    PlotRunInput measuredRun;
    CurveMeasuring measured;
};
