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
#include <array>

class PictureModel;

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
    // From now on model holds the fields as typed and the grid switches: at once, and at every
    // change, whether the user or the program makes it.
    void Feed(PictureModel* model);

    // What the animation clock drives, and where the tab order leaves the panel.
    UpperCaseEdit* ParamEdit() const { return E8; }
    StepWidthSpinBox* StepWidthBox() const { return Rx10; }
    QPushButton* SimulationButton() const { return D20; }
    QWidget* LastInTabOrder() const { return d22; }
    // The four fields that hold formulas: E7, E5, E6, E8, in this order.
    std::array<QLineEdit*, 4> FormulaFields() const { return {E7, E5, E6, E8}; }
    // Puts text into E7 at its cursor, as if typed, and gives E7 the focus.
    void InsertIntoFormula(const QString& text);
    // What the zoom buttons say under the mouse.
    void SetZoomTips(const QString& zoomIn, const QString& zoomOut);
    // The panel's width at which E7 shows the longest formula of the library whole.
    int WantedWidth() const;

signals:
    // "Darstellung" or a grid switch clicked.
    void drawRequested();
    // Enter pressed in one of the four fields.
    void fieldEntered();
    void simulationClicked();
    // SpeedButton1 and SpeedButton2.
    void zoomInClicked();
    void zoomOutClicked();

protected:
    // E7 takes the panel's width; the zoom buttons keep to its right edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildFields();
    void BuildSwitches();
    void BuildStepWidth();
    void BuildZoomButtons();
    void SetTabOrder();
    void Connect();

    // The controls, named by kind and number; each name is its objectName, which tests find.
    QLabel* L5;                // "Polarkoordinaten R = f(P;W) =", the formula's caption
    UpperCaseEdit* E7;         // the formula R = f(P; W)
    QLabel* L6;                // "Der Winkel W läuft von "
    UpperCaseEdit* E5;         // lower bound of W in degrees
    QLabel* L7;                // "° bis … °" behind E5 and E6
    UpperCaseEdit* E6;         // upper bound of W in degrees
    QLabel* L10;               // "Parameter P = "
    UpperCaseEdit* E8;         // the parameter P
    QCheckBox* CB6;            // "Polarkoordinatengitter": the full grid
    QCheckBox* CB7;            // "Gitter drehen": angle 0 points up
    QPushButton* d22;          // "Darstellung": draw
    QPushButton* D20;          // "Simulation" / "Stopp": the animation on or off
    QLabel* L44;               // Δ, the step width's sign
    QLabel* L45;               // "="
    StepWidthSpinBox* Rx10;    // the animation's step width, -0.2 to 0.2
    QLabel* L38;               // "Kurvenbibliothek", the curve list's caption
    QToolButton* SpeedButton1; // zoom in
    QToolButton* SpeedButton2; // zoom out
};
