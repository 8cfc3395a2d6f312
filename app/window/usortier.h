// usortier: the main window Tfsortier, its controls and handlers, and the globals the window
// keeps between events. Every picture comes from PB6P through the shared plotting run; the
// window draws nothing else and never reads the interpreter's outcome code.
#pragma once

#include "controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <string>

// The rim of the polar grid stands for the radius 2.4 * ZoomFactor. No bounds.
extern double ZoomFactor;
// Direction of the animation of P: true adds the step width. Never reset.
extern bool SimAscending;

// value in fixed point with decimals digits after a "." (any locale), padded on the left with
// blanks to width; with decimals > 0 trailing zeros and then a bare point are dropped; "-0"
// becomes "0".
std::string FormatReal(int width, int decimals, double value);

class Tfsortier : public QWidget {
    Q_OBJECT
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

    // Fills LB7 with the names of the polar curves in German order.
    void FillCurveList();

    // The fault box on screen, if any: there is never more than one.
    QPointer<QMessageBox> FaultBox;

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
    QLineEdit* E8;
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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPanels();
    void BuildInputs();
    void BuildCurveList();
    void BuildPlotBox();
    void BuildTimer();
    void ConnectHandlers();
    void ShowFault(const char* message);

    bool shownBefore = false;
};
