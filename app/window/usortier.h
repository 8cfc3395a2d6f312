// usortier: the main window Tfsortier. It puts its parts together and keeps the handlers named
// after the controls and events; each handler only hands on to a part:
//   FieldsPanel     P23: formula, range, P, grid switches, "Darstellung", "Simulation", step
//                   width, zoom buttons
//   CurveListPanel  P24: the curve list LB7, library and own curves
//   PictureModel    what the picture is made of: fields, view choices, zoom, pins, scheme, outcome
//   PlotRunner      runs every picture into PB6 from the input the model pushes it
//   AnimationClock  Timer3: the animation of P in E8
//   AnimationStudio the "Animation" menu and saving an animation
//   OwnCurves, Session, PlotView: the "Kurven" menu, the last session, the "Ansicht" choices
//   CurveComparison pinned curves and a family over P ("Kurven")
//   CurveDataMeasuring the numbers of the shown curve ("Kurvendaten")
//   EditHistory     the "Bearbeiten" menu: undo and redo over the fields
//   PictureOutput   the picture out of the window: save, copy, PDF and print
// Every picture comes from PB6P through the shared plotting run; the window never reads the
// interpreter's outcome code. A menu bar above and a status bar below frame the client area,
// 1008 x 690 where the screen has room; the window can be resized, maximised and shown full
// screen (ClientArea, ScreenPlacement, FitActions).
#pragma once

#include "window/animationclock.h"
#include "window/controls.h"
#include "window/plotrunner.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <optional>
#include <string>

class CurveComparison;
class CurveDataMeasuring;
class CurveListPanel;
class EditHistory;
class FaultedSamplesChoice;
class FormulaHistory;
class FieldsPanel;
class OwnCurves;
class PictureModel;
class PictureOutput;
class PlotView;
class SchemeChoice;
class Session;
class FitLink;
class FormulaNoteDisplay;
class FormulaReferenceWindow;

class Tfsortier : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfsortier(QWidget* parent = nullptr);

    // Handlers, named after their controls and events.
    void PB6P();        // PB6's paint and d22, CB6, CB7: the plotting run
    void LB7Click();    // a pick in LB7: the curve's formula into E7, then a run
    void Timer3Timer(); // a tick of Timer3: P one step on, then a run

    // What the picture is made of.
    PictureModel* Model() const { return model; }

    // Whether a plotting run is in progress; a long one lets the event loop run now and then.
    bool RunInProgress() const;
    // The animation's range, interval and loop mode, and new ones: the interval at once, the rest
    // at the next tick.
    const AnimationSettings& Animation() const;
    void ApplyAnimationSettings(const AnimationSettings& settings);

    // The menus in the bar, in their order; other modules add their entries to them.
    QMenu* FileMenu() const { return fileMenu; }
    QMenu* EditMenu() const { return editMenu; }
    QMenu* CurvesMenu() const { return curvesMenu; }
    QMenu* AnimationMenu() const { return animationMenu; }
    QMenu* ViewMenu() const { return viewMenu; }
    // The picture out of the window: save, copy, PDF and print.
    PictureOutput* Output() const { return output; }
    SchemeChoice* Scheme() const { return scheme; }
    QMenu* HelpMenu() const { return helpMenu; }
    // The notes of the last run in the status bar and the fields.
    FormulaNoteDisplay* Notes() const { return noteDisplay; }
    // "Hilfe → Formelsprache …" (F1): the reference window, made at the first call, shown and
    // raised; a double-click on a name there puts "NAME(" into E7 at its cursor.
    FormulaReferenceWindow* ShowFormulaReference();
    // The status bar's left part (what the last run drew, its progress) and its permanent right
    // part (the read-out of the picture).
    QLabel* RunStatusLabel() const { return runStatusLabel; }
    QLabel* ReadoutLabel() const { return readoutLabel; }
    // The "Kurven" menu with LB7's own entries, and the last session.
    OwnCurves* Curves() const { return ownCurves; }
    Session* LastSession() const { return session; }
    // Pinned curves and the family; the numbers of the shown curve.
    CurveComparison* Comparison() const { return comparison; }
    CurveDataMeasuring* CurveData() const { return curveData; }
    FormulaHistory* Formulas() const { return formulaHistory; }

    // The fault box on screen, if any: there is never more than one.
    QPointer<QMessageBox> FaultBox;
    // The box that says a settings file was not read, while it is open.
    QPointer<QMessageBox> SettingsFileBox;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Local files dragged onto the window: each is offered to the own curves for import.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The first show: animation stopped, zoom 1, LB7 filled, its second entry loaded.
    void FormShow();
    // Fills LB7 with the names of the polar curves in German order, and the own curves among them.
    void FillCurveList();
    void SetLook();
    void BuildClientArea();
    void BuildMenuBar();
    void BuildStatusBar();
    void BuildParts();
    void ConnectHandlers();
    // Enter in a field draws, as "Darstellung" does; in E8 it also hands P back to the typed text
    // (the field reports the end of the edit only after the key).
    void FieldEntered();
    // The user typed in E7: LB7's highlight goes once the formula is no longer the picked curve's.
    void ForgetRetypedPick(const QString& typed);
    void ShowFault(const QString& message);
    void ShowAbout();

    // The panels of the client area and the plot box, each with its name as its objectName.
    QWidget* P4 = nullptr;               // the client area
    QWidget* P22 = nullptr;              // the left column
    FieldsPanel* fields = nullptr;       // P23, the column's upper part
    CurveListPanel* curveList = nullptr; // P24, the column's lower part
    PlotBox* PB6 = nullptr;              // the plot, right of P22
    QAction* QuitAction = nullptr;
    QAction* ZoomInAction = nullptr;  // "Vergrößern", as SpeedButton1
    QAction* ZoomOutAction = nullptr; // "Verkleinern", as SpeedButton2
    QAction* ResetZoomAction = nullptr;
    QAction* ReferenceAction = nullptr; // "Formelsprache …", F1
    QAction* AboutAction = nullptr;     // "Über Rosettarium"
    QPointer<FormulaReferenceWindow> reference;

    QWidget* clientArea = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* curvesMenu = nullptr;
    QMenu* animationMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* helpMenu = nullptr;
    PictureModel* model = nullptr;
    FormulaNoteDisplay* noteDisplay = nullptr;
    FitLink* fitLink = nullptr;
    QLabel* runStatusLabel = nullptr;
    QLabel* readoutLabel = nullptr;
    PlotView* plotView = nullptr;
    PlotRunner* runner = nullptr;
    AnimationClock* clock = nullptr;
    OwnCurves* ownCurves = nullptr;
    Session* session = nullptr;
    CurveComparison* comparison = nullptr;
    CurveDataMeasuring* curveData = nullptr;
    EditHistory* edits = nullptr;
    FormulaHistory* formulaHistory = nullptr;
    SchemeChoice* scheme = nullptr;
    FaultedSamplesChoice* faultedSamples = nullptr;
    PictureOutput* output = nullptr;
    bool shownBefore = false;
    // The formula the last pick in LB7 loaded (UTF-8).
    std::string pickedFormula;
    // Why a settings file was not read, for the first show; "" when all were.
    QString settingsProblem;
    // Inside FormShow: runs must not let the event loop run before the window is on screen.
    bool showing = false;
};
