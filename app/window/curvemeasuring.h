// curvemeasuring: "Kurven → Kurvendaten …" shows the numbers of the shown curve (its samples,
// what was drawn, rejected and faulted, extremes, area, length, whether it closes). The curve is
// measured on a worker thread; a long measuring shows its progress and can be cancelled.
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

class QWidget;

class CurveDataMeasuring : public QObject {
    Q_OBJECT
public:
    // Adds the entry to curvesMenu; shown gives what the picture now shown was drawn from.
    CurveDataMeasuring(QMenu* curvesMenu, std::function<std::optional<PlotRunInput>()> shown, QWidget* window);
    ~CurveDataMeasuring() override;

    // Measures the shown curve (Measure), when a picture is shown.
    void ShowMeasures();
    // Measures the live curve of run on a worker thread, then opens CurveDataDialog with its
    // numbers; a progress dialog with a cancel button shows while a long measuring runs.
    void Measure(const PlotRunInput& run);
    bool Measuring() const { return measuring->Running(); }

    QAction* MeasureAction;
    QPointer<QDialog> DataDialog;
    QPointer<QProgressDialog> MeasureProgress;

private:
    void MeasuringDone();
    void ShowMeasureDialog(const PlotRunInput& run, const CurveMeasuring& outcome);

    std::function<std::optional<PlotRunInput>()> shown;
    QWidget* window;

    // The measuring in progress: its job, its input and its outcome.
    BackgroundJob* measuring;
    PlotRunInput measuredRun;
    CurveMeasuring measured;
};
