// usortier: the main window Tfsortier, its controls and handlers, and the globals the window
// keeps between events. Every picture comes from PB6P through the shared plotting run; the
// window draws nothing else and never reads the interpreter's outcome code. The shown picture
// can be saved (PNG, SVG) and copied from the plot box's context menu and the window's shortcuts.
// A menu bar above and a status bar below frame the fixed 1008 x 690 client area.
#pragma once

#include "animation/animation.h"
#include "plotting/formatreal.h"
#include "window/controls.h"
#include "window/plotimage.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <optional>
#include <string>

class OwnCurves;
class Session;
class PlotView;

// The rim of the polar grid stands for the radius 2.4 * ZoomFactor. No bounds.
extern double ZoomFactor;
// Direction of the animation of P: true adds the step width. Never reset.
extern bool SimAscending;

// The file name for a picture chosen in the save dialog: kept when it ends in ".png" or ".svg" (any
// case), else given the ending of the chosen type.
QString WithPictureEnding(const QString& path, bool svgChosen);

class Tfsortier : public QMainWindow {
    Q_OBJECT
    // The own curves and the session read and fill the controls.
    friend class OwnCurves;
    friend class Session;

public:
    explicit Tfsortier(QWidget* parent = nullptr);

    // Handlers, named after their controls and events.
    void FormShow();
    void S46C();
    void S48C();
    void PB6P();
    void LB7Click();
    void Timer3Timer();
    void D20C();

    // Whether a plotting run is in progress; a long one lets the event loop run now and then.
    bool RunInProgress() const { return runActive; }

    // The animation's range, interval and loop mode; a tick reads them when it runs.
    AnimationSettings Animation;
    using AnimationTickRule = AnimationTick (*)(double, bool, long double, const AnimationSettings&);
    // One tick by rule (forwards for the timer and "Einzelschritt vor", backwards for
    // "Einzelschritt zurück"): P from E8, the step width of Rx10, the new P into E8, a run.
    void StepAnimation(AnimationTickRule rule);

    // Hooks of the animation menu and its dialogs (animationstudio.cpp).
    bool AnimationRunning() const { return Timer3->isActive(); }
    // New settings: the interval at once, the rest at the next tick.
    void ApplyAnimationSettings(const AnimationSettings& settings);
    double StepWidth() const;
    // What the picture in PB6 was drawn from, with the value P had; none before the first picture.
    const std::optional<PlotRunInput>& ShownRun() const { return shownRun; }
    // "Beenden", the last entry of "Datei".
    QAction* QuitEntry() const { return QuitAction; }

    // Fills LB7 with the names of the polar curves in German order.
    void FillCurveList();

    // Writes the picture PB6 shows to path: SVG when the name ends in ".svg" (any case), drawn anew
    // from the same inputs and P, else the shown pixels as PNG. A failure shows a message box with
    // the reason and changes nothing else. Returns whether the file was written.
    bool SaveTo(const QString& path);
    // Asks for a file name, then SaveTo.
    void SavePicture();
    // Puts the picture PB6 shows onto the clipboard as an image.
    void CopyPicture();
    // "Ansicht → Zoom zurücksetzen": ZoomFactor back to 1, then a run.
    void ResetZoom();

    // The menus in the bar, in their order; other modules add their entries to them.
    QMenu* FileMenu() const { return fileMenu; }
    QMenu* CurvesMenu() const { return curvesMenu; }
    QMenu* AnimationMenu() const { return animationMenu; }
    QMenu* ViewMenu() const { return viewMenu; }
    // The status bar's left part (what the last run drew, its progress) and its permanent right
    // part (free for a read-out of the picture).
    QLabel* RunStatusLabel() const { return runStatusLabel; }
    QLabel* ReadoutLabel() const { return readoutLabel; }
    // The "Kurven" menu with LB7's own entries, and the last session.
    OwnCurves* Curves() const { return ownCurves; }
    Session* LastSession() const { return session; }

    // The fault box on screen, if any: there is never more than one.
    QPointer<QMessageBox> FaultBox;
    // The box of the last failed save, while it is open.
    QPointer<QMessageBox> SaveFailureBox;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What asked for a plotting run: the run of an animation step drops the ticks that fall due
    // meanwhile, and the run of a paint must not let the event loop run inside the paint.
    enum class RunTrigger { Event, Step, Paint };

    void BuildClientArea();
    void BuildPanels();
    void BuildInputs();
    void BuildCurveList();
    void BuildPlotBox();
    void SetTabOrder();
    void BuildTimer();
    void BuildExportActions();
    void BuildMenuBar();
    void BuildStatusBar();
    void BuildPlotView();
    void ConnectHandlers();
    void ShowFault(const char* message);
    PlotRunInput InputFromFields() const;
    // Runs the plotting run now, or, while one is in progress, has it abandoned and the newest
    // request run after it.
    void RequestRun(RunTrigger trigger);
    // One run from the fields; false when it was abandoned.
    bool RunOnce();
    // The watch's progress report: false abandons the run.
    bool ContinueRun(std::int64_t done, std::int64_t total);
    void PB6Paint();
    void ZoomByWheel(int notches);
    void ShowRunSummary(const PlotRunWatch& watch);
    void StopAnimation();
    // Whether the user is at work in E8 while the animation runs: it has the focus, and the user
    // has changed it, clicked or pressed a key in it or entered it since it was last entered or left.
    bool ParamBeingEdited() const;
    void ParamEditDone();
    void FieldEntered();

    // The controls and actions, each with its name here as its objectName: tests find them by it.
    // Panels.
    QWidget* P4;
    QWidget* P22;
    QWidget* P23;
    QWidget* P24;
    QWidget* P28;
    QWidget* P29;
    // Inputs and buttons in P23.
    QLabel* L5;
    UpperCaseEdit* E7;
    QLabel* L6;
    UpperCaseEdit* E5;
    QLabel* L7;
    UpperCaseEdit* E6;
    QLabel* L10;
    UpperCaseEdit* E8;
    QCheckBox* CB6;
    QCheckBox* CB7;
    QPushButton* d22;
    QPushButton* D20;
    QLabel* L44;
    QLabel* L45;
    StepWidthSpinBox* Rx10;
    QLabel* L38;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    // The curve list in P24, the plot right of P22, the animation clock.
    CurveListBox* LB7;
    PlotBox* PB6;
    QTimer* Timer3;
    // "Bild speichern …" (Ctrl+S) and "Bild kopieren" (Ctrl+C, unless an edit has the focus and
    // copies its own text): in PB6's context menu and active in the whole window.
    QAction* SaveAction;
    QAction* CopyAction;
    QAction* QuitAction;
    QAction* ResetZoomAction;

    QWidget* clientArea = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* curvesMenu = nullptr;
    QMenu* animationMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QLabel* runStatusLabel = nullptr;
    QLabel* readoutLabel = nullptr;
    OwnCurves* ownCurves = nullptr;
    Session* session = nullptr;
    // The "Ansicht" choices, the pixel scale and the read-out of PB6's picture.
    PlotView* plotView = nullptr;
    bool runActive = false;
    RunTrigger runTrigger = RunTrigger::Event;
    // Set by requests during a run: the run in progress is abandoned for the newest one.
    bool runWanted = false;
    RunTrigger wantedTrigger = RunTrigger::Event;
    bool closeWanted = false;
    QElapsedTimer runClock;
    qint64 lastYieldMs = 0;
    bool shownBefore = false;
    bool paramEdited = false;
    bool paramTouched = false;
    // The text of P the animation goes on from: E8's text at the last tick, or the tick's own value
    // while the user edits E8.
    std::string tickParamText;
    // What the picture in PB6 was drawn from, with the value P had; none before the first picture.
    std::optional<PlotRunInput> shownRun;
    // The read-back the next run fills, traded with the read-out's after each picture.
    PlotReadBack spareReadBack;
};
