// How Tfsortier runs the plotting run. A run longer than a moment lets the event loop run now and
// then and shows its progress in the status bar; an event that asks for a run meanwhile has the
// run in progress abandoned and the newest request run after it, so runs never nest and the
// window never freezes. After each run the status bar says what was drawn.
#include "window/usortier.h"

#include "window/plotimage.h"
#include "window/plotview.h"

#include <QCoreApplication>
#include <QLocale>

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

// The meaning of the interpreter's outcome codes.
QString FormulaCodeMeaning(std::uint8_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Syntaxfehler in der Formel");
    case 2:
        return QStringLiteral("Argument außerhalb des Definitionsbereichs");
    case 3:
        return QStringLiteral("Wert außerhalb des zulässigen Bereichs");
    case 4:
        return QStringLiteral("Überlauf, Ergebnis über 10¹⁰");
    default:
        return QStringLiteral("Fehler in der Formel");
    }
}

QString DrawnText(std::int64_t points)
{
    if (points == 1)
        return QStringLiteral("1 Punkt gezeichnet");
    return QStringLiteral("%1 Punkte gezeichnet").arg(QLocale(QLocale::German).toString(qlonglong(points)));
}

} // namespace

void Tfsortier::PB6P()
{
    RequestRun(RunTrigger::Event);
}

// A paint during a run shows the last picture.
void Tfsortier::PB6Paint()
{
    if (!runActive)
        RequestRun(RunTrigger::Paint);
}

void Tfsortier::RequestRun(RunTrigger trigger)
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
        } else if (runTrigger == RunTrigger::Paint) {
            // Too long to finish inside the paint: it goes on from the event loop.
            QTimer::singleShot(0, this, &Tfsortier::PB6P);
            break;
        }
        // Otherwise a run begun meanwhile (an export) took the plotting library: this one again.
    }
    runActive = false;
    closeWanted = false;
}

bool Tfsortier::RunOnce()
{
    PlotRunInput input = InputFromFields();
    PlotRunWatch watch;
    watch.progress = [this](std::int64_t done, std::int64_t total) { return ContinueRun(done, total); };
    runClock.start();
    lastYieldMs = 0;
    try {
        double paramUsed = 0;
        QImage picture = RunPlot(input, &paramUsed, &spareReadBack, &watch);
        picture.setDevicePixelRatio(input.scale);
        PB6->ShowPicture(picture);
        plotView->Show(spareReadBack);
        input.paramValue = paramUsed;
        shownRun = std::move(input);
        ShowRunSummary(watch);
    } catch (const PlotRunAbandoned&) {
        return false;
    } catch (const std::exception& fault) {
        runStatusLabel->setText(NoPictureText);
        ShowFault(fault.what());
    }
    return true;
}

bool Tfsortier::ContinueRun(std::int64_t done, std::int64_t total)
{
    const qint64 elapsed = runClock.elapsed();
    if (elapsed < YieldAfterMs || elapsed - lastYieldMs < YieldIntervalMs)
        return true;
    if (runTrigger == RunTrigger::Paint)
        return false;
    lastYieldMs = elapsed;
    runStatusLabel->setText(ProgressText(done, total));
    QCoreApplication::processEvents();
    return !runWanted && !closeWanted;
}

void Tfsortier::ShowRunSummary(const PlotRunWatch& watch)
{
    QString text = DrawnText(watch.drawnPoints);
    if (watch.rejectCode != 0)
        text += QStringLiteral(" – %1 (Code %2)").arg(FormulaCodeMeaning(watch.rejectCode)).arg(watch.rejectCode);
    runStatusLabel->setText(text);
}
