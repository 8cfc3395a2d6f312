// plotrunner: the scheduling of runs, the zoom and the status bar's report of each run.
#include "window/plotrunner.h"

#include "formula/notetext.h"

#include "plotting/formatreal.h"
#include "window/controls.h"
#include "window/picturemodel.h"
#include "window/plotimage.h"
#include "window/plotview.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

// A run shorter than this never lets the event loop run: it behaves as a run always has.
constexpr qint64 YieldAfterMs = 50;
// Between two turns of the event loop during a long run.
constexpr qint64 YieldIntervalMs = 10;

const QString NoPictureText = QStringLiteral("Kein Bild: die Rechnung ist abgebrochen.");

QString ProgressText(std::int64_t done, std::int64_t total)
{
    const std::int64_t percent = total > 0 ? done * 100 / total : 0;
    return QStringLiteral("Das Bild wird berechnet … %1 %").arg(percent);
}

// What makes a curve new for "Immer einpassen": its formula, range and sampling.
std::string CurveKey(const PlotRunInput& input)
{
    return input.formula + '\n' + input.lower + '\n' + input.upper + '\n' + std::to_string(input.step) + '\n' +
           std::to_string(int(input.negative));
}

// Thousands apart by a narrow space: a point there would read as the decimal point.
QString DrawnText(std::int64_t points)
{
    if (points == 1)
        return QStringLiteral("1 Punkt gezeichnet");
    return QStringLiteral("%1 Punkte gezeichnet").arg(QString::fromStdString(GroupedDigits(points, "\u202F")));
}

// Why the picture is empty or odd, after the count.
QString ReasonsText(const PlotRunWatch& watch)
{
    const RunReasonTexts reasons = ReasonTexts(watch.reasons, NoteLanguage::German);
    QString text;
    for (const std::string* reason : {&reasons.empty, &reasons.hidden, &reasons.range}) {
        if (!reason->empty())
            text += QStringLiteral(" – ") + QString::fromStdString(*reason);
    }
    return text;
}

} // namespace

PlotRunner::PlotRunner(PlotBox* plotBox, PlotView* plotView, QLabel* statusLabel, PictureModel* pictureModel,
                       QObject* parent)
    : QObject(parent), box(plotBox), view(plotView), status(statusLabel), model(pictureModel),
      input(pictureModel->RunInput())
{
    connect(pictureModel, &PictureModel::inputChanged, this, &PlotRunner::SetInput);
    connect(plotBox, &PlotBox::paintRequested, this, &PlotRunner::Paint);
    connect(plotBox, &PlotBox::wheelTurned, this, [this](int notches, QPointF at) { ZoomByWheel(notches, at); });
    connect(plotBox, &PlotBox::dragBegun, this, &PlotRunner::BeginDrag);
    connect(plotBox, &PlotBox::dragged, this, &PlotRunner::Drag);
}

void PlotRunner::Paint()
{
    if (!runActive)
        Request(Trigger::Paint);
}

void PlotRunner::Request(Trigger trigger)
{
    if (runActive) {
        runWanted = true;
        wantedTrigger = trigger;
        return;
    }
    runActive = true;
    runTrigger = trigger;
    for (;;) {
        runWanted = false;
        const bool finished = RunOnce();
        if (closeWanted || (finished && !runWanted))
            break;
        if (runWanted) {
            runTrigger = wantedTrigger;
        } else if (runTrigger == Trigger::Paint) {
            // Too long to finish inside the paint: it goes on from the event loop.
            QTimer::singleShot(0, this, [this] { Request(Trigger::Event); });
            break;
        }
        // Otherwise a run begun meanwhile (an export) took the plotting library: this one again.
    }
    runActive = false;
    closeWanted = false;
}

bool PlotRunner::RunOnce()
{
    PlotRunInput run = input;
    run.width = box->width();
    run.height = box->height();
    view->Apply(run);
    PlotRunWatch watch;
    watch.progress = [this](std::int64_t done, std::int64_t total) { return ContinueRun(done, total); };
    runClock.start();
    lastYieldMs = 0;
    try {
        double paramUsed = 0;
        QImage picture = RunPlot(run, &paramUsed, &spareReadBack, &watch);
        picture.setDevicePixelRatio(run.scale);
        box->ShowPicture(picture);
        view->Show(spareReadBack);
        run.paramValue = paramUsed;
        shownLargest = watch.largestDrawn;
        // A new curve drawn at another zoom than its fitted one, or with the pole moved, is drawn
        // again, fitted.
        if (model->AlwaysFit() && runTrigger != Trigger::Step && CurveKey(run) != fittedCurve) {
            fittedCurve = CurveKey(run);
            const std::optional<double> fitted = FitZoomFactor(shownLargest);
            const bool moved = model->PoleShiftX() != 0 || model->PoleShiftY() != 0;
            if (fitted && (*fitted != model->Zoom() || moved)) {
                model->SetPoleShift(0, 0);
                model->SetZoom(*fitted);
                runWanted = true;
                wantedTrigger = runTrigger;
            }
        }
        model->SetShownRun(std::move(run));
        ShowRunSummary(watch);
        model->SetLastRun(watch);
        emit ran(watch);
    } catch (const PlotRunAbandoned&) {
        return false;
    } catch (const std::exception& fault) {
        status->setText(NoPictureText);
        // The notes met before the fault say where the formula went wrong.
        model->SetLastRun(watch);
        emit ran(watch);
        emit faulted(QString::fromUtf8(fault.what()));
    }
    return true;
}

bool PlotRunner::ContinueRun(std::int64_t done, std::int64_t total)
{
    const qint64 elapsed = runClock.elapsed();
    if (elapsed < YieldAfterMs || elapsed - lastYieldMs < YieldIntervalMs)
        return true;
    if (runTrigger == Trigger::Paint)
        return false;
    lastYieldMs = elapsed;
    status->setText(ProgressText(done, total));
    QCoreApplication::processEvents();
    return !runWanted && !closeWanted;
}

void PlotRunner::ShowRunSummary(const PlotRunWatch& watch)
{
    QString text = DrawnText(watch.drawnPoints) + ReasonsText(watch);
    if (watch.rejectCode != 0)
        text += QStringLiteral(" – ") + QString::fromStdString(FormulaCodeText(watch.rejectCode, NoteLanguage::German));
    status->setText(text);
}

const std::optional<PlotRunInput>& PlotRunner::ShownRun() const
{
    return model->ShownRun();
}

void PlotRunner::ZoomIn()
{
    model->SetZoom(ZoomInStep(model->Zoom()));
    Request(Trigger::Event);
}

void PlotRunner::ZoomOut()
{
    model->SetZoom(ZoomOutStep(model->Zoom()));
    Request(Trigger::Event);
}

void PlotRunner::ZoomByWheel(int notches, std::optional<QPointF> at)
{
    double zoom = model->Zoom();
    for (int notch = 0; notch < std::abs(notches); ++notch)
        zoom = notches > 0 ? ZoomInStep(zoom) : ZoomOutStep(zoom);
    if (wheelAboutMouse && at)
        KeepPointAt(*at, zoom);
    model->SetZoom(zoom);
    Request(Trigger::Event);
}

void PlotRunner::KeepPointAt(QPointF at, double zoom)
{
    const std::optional<PlotRunInput>& shownRun = model->ShownRun();
    const PlotReadBack& shown = view->Shown();
    const PolarFrame& frame = shown.frame;
    if (!shownRun || shown.scale < 1 || frame.radiusPixels <= 0)
        return;
    // The rim's radius as the run gives it to the grid; a point keeps its place when its distance
    // from the pole shrinks or grows as the rim's radius does.
    const double rimBefore = frame.radiusAtRim - frame.radiusAtCenter;
    const double rimAfter = static_cast<float>(RimRadius * zoom);
    const double ratio = rimBefore / rimAfter;
    if (!std::isfinite(ratio) || !(ratio > 0))
        return;
    const double scale = shown.scale;
    const double fromPoleX = at.x() - frame.centerX / scale;
    const double fromPoleY = at.y() - frame.centerY / scale;
    const auto shifted = [ratio](int shift, double fromPole) {
        const double moved = std::nearbyint(shift + fromPole * (1 - ratio));
        return static_cast<int>(std::clamp(moved, double(-MaxPoleShift), double(MaxPoleShift)));
    };
    model->SetPoleShift(shifted(shownRun->poleShiftX, fromPoleX), shifted(shownRun->poleShiftY, fromPoleY));
}

void PlotRunner::ResetZoom()
{
    model->SetPoleShift(0, 0);
    model->SetZoom(1.0);
    Request(Trigger::Event);
}

void PlotRunner::BeginDrag()
{
    dragStartX = model->PoleShiftX();
    dragStartY = model->PoleShiftY();
}

void PlotRunner::Drag(QPoint moved)
{
    const auto add = [](int start, int by) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(start) + by, -MaxPoleShift, MaxPoleShift));
    };
    model->SetPoleShift(add(dragStartX, moved.x()), add(dragStartY, moved.y()));
    // A run in progress is abandoned for the newest position; moves before the next run merge.
    if (dragRunDue)
        return;
    dragRunDue = true;
    QTimer::singleShot(0, this, [this] {
        dragRunDue = false;
        Request(Trigger::Event);
    });
}

void PlotRunner::FitZoom()
{
    if (!model->ShownRun())
        return;
    const std::optional<double> fitted = FitZoomFactor(shownLargest);
    if (!fitted)
        return;
    model->SetPoleShift(0, 0);
    model->SetZoom(*fitted);
    Request(Trigger::Event);
}

void PlotRunner::SetAlwaysFit(bool on)
{
    model->SetAlwaysFit(on);
    fittedCurve.clear();
    if (on)
        Request(Trigger::Event);
}
