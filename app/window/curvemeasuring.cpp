// The numbers of the shown curve: measured by the core off the window's thread, shown in a dialog.
#include "window/curvemeasuring.h"

#include "cp1252/cp1252.h"
#include "formula/notetext.h"
#include "plotting/formatreal.h"
#include "window/controls.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int NumberDigits = 10;
// A measuring that takes longer than this shows its progress.
constexpr int MeasureProgressAfterMs = 400;

// A decimal number with a point, as everywhere in the window, to ten digits as the command line.
QString Number(double value)
{
    return QString::number(value, 'g', NumberDigits);
}

// A count with its thousands apart by a narrow space, as the status bar's.
QString Count(std::int64_t count)
{
    return QString::fromStdString(GroupedDigits(count, "\u202F"));
}

// One row of numbers: a value and, where it has one, the angle it lies at.
QString AtAngle(double value, double degrees)
{
    return QStringLiteral("%1 bei W = %2°").arg(Number(value), Number(degrees));
}

} // namespace

CurveDataMeasuring::CurveDataMeasuring(QMenu* curvesMenu, std::function<std::optional<PlotRunInput>()> shownInput,
                                       QWidget* mainWindow)
    : QObject(mainWindow), shown(std::move(shownInput)), window(mainWindow), measuring(new BackgroundJob(mainWindow))
{
    connect(measuring, &BackgroundJob::finished, this, &CurveDataMeasuring::MeasuringDone);
    MeasureAction = MakeNamed<QAction>("MeasureAction", QStringLiteral("Kurven&daten …"), this);
    curvesMenu->addAction(MeasureAction);
    connect(MeasureAction, &QAction::triggered, this, &CurveDataMeasuring::ShowMeasures);
}

// A measuring still running is cancelled first: it writes into this object.
CurveDataMeasuring::~CurveDataMeasuring()
{
    delete measuring;
}

void CurveDataMeasuring::ShowMeasures()
{
    if (const std::optional<PlotRunInput> run = shown())
        Measure(*run);
}

void CurveDataMeasuring::Measure(const PlotRunInput& run)
{
    if (measuring->Running()) {
        if (MeasureProgress)
            MeasureProgress->raise();
        return;
    }
    measuredRun = run;
    measured = CurveMeasuring();
    // A long range takes a while: its progress shows, and it can be cancelled.
    BackgroundJob::Look look;
    look.objectName = QStringLiteral("MeasureProgress");
    look.title = QStringLiteral("Kurvendaten");
    look.label = QStringLiteral("Die Kurve wird vermessen …");
    look.showAfterMs = MeasureProgressAfterMs;
    measuring->Start(look, [this](JobProgress& progress) {
        measured = MeasurePlotRun(measuredRun, [&progress](std::int64_t done, std::int64_t total) {
            progress.Report(done, total);
            return !progress.Cancelled();
        });
    });
    MeasureProgress = measuring->Dialog;
    MeasureAction->setEnabled(false);
}

void CurveDataMeasuring::MeasuringDone()
{
    MeasureAction->setEnabled(true);
    if (!measured.abandoned)
        ShowMeasureDialog(measuredRun, measured);
}

void CurveDataMeasuring::ShowMeasureDialog(const PlotRunInput& run, const CurveMeasuring& outcome)
{
    const CurveMeasures& m = outcome.measures;
    // One dialog at a time: the numbers asked for last.
    if (DataDialog)
        DataDialog->close();
    auto* dialog = MakeNamed<QDialog>("CurveDataDialog", window);
    DataDialog = dialog;
    dialog->setWindowTitle(QStringLiteral("Kurvendaten"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new QFormLayout;
    const auto row = [&](const char* name, const QString& label, const QString& value) {
        auto* text = MakeNamed<QLabel>(name, value);
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, text);
    };
    row("DataFormula", QStringLiteral("R ="), QString::fromStdString(Cp1252ToUtf8(run.formula)));
    row("DataParam", QStringLiteral("P ="), Number(m.param));
    row("DataRange", QStringLiteral("W"),
        QStringLiteral("%1° bis %2°, alle %3° (%4 Punkte)")
            .arg(Number(double(SampleDegrees(m.firstIndex, m.perDegree))),
                 Number(double(SampleDegrees(m.lastIndex, m.perDegree))), Number(1.0 / m.perDegree), Count(m.samples)));
    row("DataDrawn", QStringLiteral("Gezeichnet"), Count(m.drawn));
    row("DataRejected", QStringLiteral("Verworfen (R außerhalb des Bereichs)"), Count(m.rejected));
    row("DataFaulted", QStringLiteral("Fehlerhaft"),
        m.faulted == 0 ? QStringLiteral("0")
                       : QStringLiteral("%1, zuerst bei W = %2°: Code %3, %4")
                             .arg(Count(m.faulted), Number(m.firstFaultDegrees), QString::number(m.firstFaultCode),
                                  QString::fromStdString(FormulaCodeText(m.firstFaultCode, NoteLanguage::German))));
    row("DataDrawnFaulted", QStringLiteral("Gezeichnet trotz Fehlercode"), Count(m.drawnFaulted));
    row("DataMax", QStringLiteral("R max"), m.drawn > 0 ? AtAngle(m.maxRadius, m.maxDegrees) : QStringLiteral("—"));
    row("DataMin", QStringLiteral("R min"), m.drawn > 0 ? AtAngle(m.minRadius, m.minDegrees) : QStringLiteral("—"));
    row("DataStretches", QStringLiteral("Gezeichnete Stücke"), Count(m.stretches));
    row("DataArea", QStringLiteral("Überstrichene Fläche ½∫R² dW (mehrfach gezählt)"), Number(m.area));
    // Each point once: what the curve encloses, by the non-zero rule.
    row("DataEnclosedArea", QStringLiteral("Umschlossene Fläche"),
        std::isnan(m.enclosedArea) ? QStringLiteral("—") : Number(m.enclosedArea));
    row("DataLength", QStringLiteral("Bogenlänge"), Number(m.length));
    row("DataCloses", QStringLiteral("Geschlossen"),
        m.closes ? QStringLiteral("ja (Anfang und Ende weniger als ein Pixel auseinander)") : QStringLiteral("nein"));
    if (!outcome.fault.empty())
        row("DataFault", QStringLiteral("Abbruch"),
            QString::fromStdString(outcome.fault) + QStringLiteral(" (gezählt bis dahin)"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->open();
}
