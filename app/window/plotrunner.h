// plotrunner: how the window runs the plotting run. The picture model pushes it the input of the
// next run; it schedules the runs, shows their pictures in PB6 and writes the zoom steps and each
// run's outcome into the model. A run longer than a moment lets the event
// loop run now and then and shows its progress in the status bar; an event that asks for a run
// meanwhile has the run in progress abandoned and the newest request run after it, so runs never
// nest and the window never freezes. After each run the status bar says what was drawn.
#pragma once

#include "plotting/plotrun.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <optional>
#include <string>

class PictureModel;
class PlotBox;
class PlotView;

class PlotRunner : public QObject {
    Q_OBJECT
public:
    // What asked for a run: the run of an animation step drops the ticks that fall due meanwhile,
    // and the run of a paint must not let the event loop run inside the paint (nor a run of the
    // window's first show: a long one goes on from the event loop once the window is on screen).
    enum class Trigger { Event, Step, Paint };

    // Runs draw what model pushes into box at its size and view's pixel scale, hand their
    // read-back to view and report in status.
    PlotRunner(PlotBox* box, PlotView* view, QLabel* status, PictureModel* model, QObject* parent);

    // Runs now, or, while a run is in progress, has it abandoned and the newest request run after it.
    void Request(Trigger trigger);
    bool Running() const { return runActive; }
    // Whether the run in progress is an animation step's.
    bool RunningStep() const { return runActive && runTrigger == Trigger::Step; }
    // The window closes: a run in progress ends at its next report.
    void AbandonForClose() { closeWanted = runActive; }
    // What the picture in PB6 was drawn from, with the value P had; none before the first picture.
    const std::optional<PlotRunInput>& ShownRun() const;

    // The zoom buttons, the wheel over the picture (away from the user in, towards out) and
    // "Zoom zurücksetzen" (which puts the pole back in the middle too): the model's zoom changed,
    // then a run. With "Mausrad zoomt um den Mauszeiger" the wheel moves the pole as well, so
    // that the point under the mouse (at, in pixels of the box) stays where it is.
    void ZoomIn();
    void ZoomOut();
    void ZoomByWheel(int notches, std::optional<QPointF> at = std::nullopt);
    void ResetZoom();
    void SetWheelAboutMouse(bool on) { wheelAboutMouse = on; }
    bool WheelAboutMouse() const { return wheelAboutMouse; }
    // "Einpassen": the zoom at which the shown curve's largest radius lies just inside the rim,
    // with the pole in the middle, then a run; nothing when the picture shows no curve.
    void FitZoom();
    // Dragging with the middle button: the pole follows the mouse, moved since the drag began.
    // Moves that come faster than pictures are drawn make one run, of the newest position.
    void BeginDrag();
    void Drag(QPoint moved);
    // "Immer einpassen": every run of a new formula, range, sampling step or negative-radii
    // choice is fitted; animation steps and zoom clicks are not.
    void SetAlwaysFit(bool on);
    // The input of the next run, pushed by the model.
    void SetInput(const PlotRunInput& next) { input = next; }

signals:
    // An arithmetic fault ended a run; its message.
    void faulted(const QString& message);
    // A run ended, drawn or faulted: what it drew and noted.
    void ran(const PlotRunWatch& watch);

private:
    // A paint during a run shows the last picture.
    void Paint();
    // One run; false when it was abandoned.
    bool RunOnce();
    // The watch's progress report: false abandons the run.
    bool ContinueRun(std::int64_t done, std::int64_t total);
    void ShowRunSummary(const PlotRunWatch& watch);
    // The pole moved so that the shown point at (in pixels of the box) stays there at zoom.
    void KeepPointAt(QPointF at, double zoom);

    PlotBox* box;
    PlotView* view;
    QLabel* status;
    PictureModel* model;
    PlotRunInput input;
    bool runActive = false;
    Trigger runTrigger = Trigger::Event;
    // Set by requests during a run: the run in progress is abandoned for the newest one.
    bool runWanted = false;
    Trigger wantedTrigger = Trigger::Event;
    bool closeWanted = false;
    QElapsedTimer runClock;
    qint64 lastYieldMs = 0;
    double shownLargest = 0; // the largest |R| of the shown picture's curve
    // What the last fitted run drew from, besides P and the zoom.
    std::string fittedCurve;
    // The read-back the next run fills, traded with the read-out's after each picture.
    PlotReadBack spareReadBack;

    bool wheelAboutMouse = false;
    // The pole's shift when the drag began, and whether a run for the drag is already due.
    int dragStartX = 0;
    int dragStartY = 0;
    bool dragRunDue = false;
};
