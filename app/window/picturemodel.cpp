// picturemodel: the state of the picture and the input it makes for the next run.
#include "window/picturemodel.h"

#include <algorithm>
#include <utility>

PictureModel::PictureModel(QObject* parent) : QObject(parent) {}

// Every change is announced. The runner gets a new input only for kinds that can alter it: the
// animation's direction is not part of RunInput, and an outcome is what a run produced.
void PictureModel::Announce(PictureChange what)
{
    emit changed(what);
    if (what != PictureChange::Outcome && what != PictureChange::Animation)
        emit inputChanged(RunInput());
}

void PictureModel::SetTyped(const CurveFields& fields)
{
    typed = fields;
    Announce(PictureChange::Fields);
}

void PictureModel::SetAnimatedParam(const std::optional<std::string>& param)
{
    // An unchanged value, including nullopt after nullopt, returns without announcing, so a
    // repeated P does not push the same input again.
    if (param == animatedParam)
        return;
    animatedParam = param;
    Announce(PictureChange::Fields);
}

void PictureModel::SetGrid(bool show, bool rotate)
{
    showGrid = show;
    rotateGrid = rotate;
    Announce(PictureChange::Grid);
}

void PictureModel::SetSampling(double step, NegativeRadii mode)
{
    samplingStep = step;
    negative = mode;
    Announce(PictureChange::View);
}

void PictureModel::SetAlwaysFit(bool on)
{
    alwaysFit = on;
    Announce(PictureChange::View);
}

void PictureModel::SetSkipFaulted(bool on)
{
    skipFaulted = on;
    Announce(PictureChange::View);
}

void PictureModel::SetZoom(double zoom)
{
    ZoomFactor = zoom;
    Announce(PictureChange::Zoom);
}

void PictureModel::SetPoleShift(int x, int y)
{
    // Each offset is held to ±MaxPoleShift on its own; a value beyond the bound stops at it.
    poleShiftX = std::clamp(x, -MaxPoleShift, MaxPoleShift);
    poleShiftY = std::clamp(y, -MaxPoleShift, MaxPoleShift);
    Announce(PictureChange::Zoom);
}

void PictureModel::SetAscending(bool ascending)
{
    SimAscending = ascending;
    Announce(PictureChange::Animation);
}

void PictureModel::SetScheme(ColorScheme scheme)
{
    WindowScheme = scheme;
    Announce(PictureChange::Scheme);
}

void PictureModel::SetPins(std::vector<PinnedCurve> newPins)
{
    pins = std::move(newPins);
    Announce(PictureChange::Comparison);
}

void PictureModel::SetFamily(const CurveFamily& newFamily)
{
    family = newFamily;
    Announce(PictureChange::Comparison);
}

void PictureModel::SetShownRun(PlotRunInput run)
{
    shownRun = std::move(run);
    Announce(PictureChange::Outcome);
}

void PictureModel::SetLastRun(const PlotRunWatch& watch)
{
    lastRun = watch;
    // The run's progress report and measures belong to the run, not to its outcome.
    lastRun.progress = nullptr;
    lastRun.measures = nullptr;
    Announce(PictureChange::Outcome);
}

PlotRunInput PictureModel::RunInput() const
{
    // The animated P replaces the typed one before conversion, so the model keeps UTF-8 and only
    // the run's input is in Windows-1252.
    CurveFields fields = typed;
    if (animatedParam)
        fields.param = *animatedParam;
    PlotRunInput input;
    static_cast<CurveFields&>(input) = Cp1252Fields(fields);
    input.showGrid = showGrid;
    input.rotateGrid = rotateGrid;
    input.zoomFactor = ZoomFactor;
    input.step = samplingStep;
    input.negative = negative;
    input.skipFaulted = skipFaulted;
    input.pins = pins;
    input.family = family;
    input.scheme = WindowScheme;
    input.poleShiftX = poleShiftX;
    input.poleShiftY = poleShiftY;
    return input;
}
