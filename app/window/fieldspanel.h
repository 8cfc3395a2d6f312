// fieldspanel: P23, the upper panel of the left column. It holds the formula field E7, the range
// of W (E5, E6), the parameter P (E8), the grid switches CB6 and CB7, "Darstellung" (d22),
// "Simulation" (D20) with its step width Rx10, the zoom buttons and the curve list's caption.
// It reads and fills the fields as one value and reports what the user asks for; it runs nothing.
#pragma once

#include "curves/curvefields.h"
#include "window/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

class FieldsPanel : public QWidget {
    Q_OBJECT
public:
    explicit FieldsPanel(QWidget* parent);

    // The fields' texts as typed (UTF-8) and the step width.
    CurveFields Fields() const;
    // Fills the fields; the formula shows from its start.
    void SetFields(const CurveFields& fields);
    // Puts a formula into E7, shown from its start.
    void ShowFormula(const QString& formula);
    bool ShowGrid() const { return CB6->isChecked(); }
    bool RotateGrid() const { return CB7->isChecked(); }
    void SetGrid(bool show, bool rotate);

    // What the animation clock drives, and where the tab order leaves the panel.
    UpperCaseEdit* ParamEdit() const { return E8; }
    StepWidthSpinBox* StepWidthBox() const { return Rx10; }
    QPushButton* SimulationButton() const { return D20; }
    QWidget* LastInTabOrder() const { return d22; }

signals:
    // "Darstellung" or a grid switch clicked.
    void drawRequested();
    // Enter pressed in one of the four fields.
    void fieldEntered();
    void simulationClicked();
    // SpeedButton1 and SpeedButton2.
    void zoomInClicked();
    void zoomOutClicked();

private:
    void BuildFields();
    void BuildSwitches();
    void BuildStepWidth();
    void BuildZoomButtons();
    void SetTabOrder();
    void Connect();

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
};
