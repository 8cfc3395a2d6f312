// picturemodel: what the window's picture is made of, in one place: the fields as typed, the grid
// switches, the "Ansicht" choices, the zoom, the animation's direction, the pins and the family,
// the colour scheme and the outcome of the last run. The parts write it through the setters and
// it announces each change; it pushes the input of the next run to the runner, which never asks
// the window for it. It runs nothing and asks for no run: the window's events do that.
#pragma once

#include "curves/curvefields.h"
#include "plotting/plotrun.h"

#include <QObject>
#include <optional>
#include <string>
#include <vector>

// What changed in the model, one kind per signal.
enum class PictureChange { Fields, Grid, View, Zoom, Animation, Comparison, Scheme, Outcome };

class PictureModel : public QObject {
    Q_OBJECT
public:
    explicit PictureModel(QObject* parent);

    // The fields as typed (UTF-8) and the step width.
    const CurveFields& Typed() const { return typed; }
    void SetTyped(const CurveFields& fields);
    // While the user edits E8 during the animation, the runs draw the animation's own P rather
    // than the typed text; none otherwise.
    void SetAnimatedParam(const std::optional<std::string>& param);

    bool ShowGrid() const { return showGrid; }
    bool RotateGrid() const { return rotateGrid; }
    void SetGrid(bool show, bool rotate);
    // "Ansicht": the sampling step in degrees, the negative radii and "Immer einpassen".
    double SamplingStep() const { return samplingStep; }
    NegativeRadii Negative() const { return negative; }
    void SetSampling(double step, NegativeRadii mode);
    bool AlwaysFit() const { return alwaysFit; }
    void SetAlwaysFit(bool on);
    // "Stellen mit Fehlercode auslassen".
    bool SkipFaulted() const { return skipFaulted; }
    void SetSkipFaulted(bool on);

    // The rim of the polar grid stands for the radius 2.4 * zoom. No bounds.
    double Zoom() const { return ZoomFactor; }
    void SetZoom(double zoom);
    // The view's centre: the pole moved right and down by this many pixels of the box, each held
    // to MaxPoleShift; announced as a zoom change.
    int PoleShiftX() const { return poleShiftX; }
    int PoleShiftY() const { return poleShiftY; }
    void SetPoleShift(int x, int y);
    // The direction of the animation of P: true adds the step width.
    bool Ascending() const { return SimAscending; }
    void SetAscending(bool ascending);
    // The scheme of the window and its picture.
    ColorScheme Scheme() const { return WindowScheme; }
    void SetScheme(ColorScheme scheme);

    const std::vector<PinnedCurve>& Pins() const { return pins; }
    const CurveFamily& Family() const { return family; }
    void SetPins(std::vector<PinnedCurve> newPins);
    void SetFamily(const CurveFamily& newFamily);

    // What the picture shown was drawn from, with the value P had; none before the first picture.
    const std::optional<PlotRunInput>& ShownRun() const { return shownRun; }
    void SetShownRun(PlotRunInput run);
    // What the last run, drawn or faulted, noted: its notes and outcome codes.
    const PlotRunWatch& LastRun() const { return lastRun; }
    void SetLastRun(const PlotRunWatch& watch);

    // The next run's input but for the box's size and pixel scale, in Windows-1252.
    PlotRunInput RunInput() const;

signals:
    void changed(PictureChange what);
    // The next run's input after a change that alters it.
    void inputChanged(const PlotRunInput& input);

private:
    void Announce(PictureChange what);

    CurveFields typed;
    std::optional<std::string> animatedParam;
    bool showGrid = true;
    bool rotateGrid = false;
    double samplingStep = 1.0;
    NegativeRadii negative = NegativeRadii::Skip;
    bool alwaysFit = false;
    bool skipFaulted = false;
    double ZoomFactor = 1.0;
    int poleShiftX = 0;
    int poleShiftY = 0;
    bool SimAscending = true;
    ColorScheme WindowScheme = ColorScheme::Light;
    std::vector<PinnedCurve> pins;
    CurveFamily family;
    std::optional<PlotRunInput> shownRun;
    PlotRunWatch lastRun;
};
