// Pins, family and the numbers of a curve in the window; the drawing is the plotting run's.
#include "window/comparison.h"

#include "cp1252/cp1252.h"
#include "formula/notetext.h"
#include "plotting/measure.h"
#include "window/controls.h"
#include "window/picturemodel.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double FamilyBound = 1e6;
constexpr int FamilyDecimals = 4;
constexpr int SwatchSize = 12;
constexpr int NumberDigits = 10;
// A measuring that takes longer than this shows its progress.
constexpr int MeasureProgressAfterMs = 400;

QColor ColourOf(TColor colour)
{
    const ColorChannels c = ChannelsOf(colour);
    return QColor(int(c.red), int(c.green), int(c.blue));
}

// A decimal number with a point, as everywhere in the window, to ten digits as the command line.
QString Number(double value)
{
    return QString::number(value, 'g', NumberDigits);
}

// A count with its thousands apart by a narrow space, as the status bar's.
QString Count(std::int64_t count)
{
    QString text = QString::number(count);
    for (int end = int(text.size()) - 3; end > (count < 0 ? 1 : 0); end -= 3)
        text.insert(end, QChar(0x202F));
    return text;
}

// A text for a menu entry: its ampersands shown, not read as the keyboard's underline.
QString MenuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString PinText(const PinnedCurve& pin)
{
    return MenuText(QString::fromStdString(Cp1252ToUtf8(pin.formula))) +
           QStringLiteral("  (P = %1)").arg(Number(pin.param));
}

// The first colour of the palette no pin has.
TColor FreeColour(const std::vector<PinnedCurve>& pins)
{
    for (std::size_t i = 0; i < MaxPins; ++i) {
        const TColor colour = PinColour(i);
        if (std::none_of(pins.begin(), pins.end(), [&](const PinnedCurve& pin) { return pin.colour == colour; }))
            return colour;
    }
    return PinColour(pins.size());
}

// One row of numbers: a value and, where it has one, the angle it lies at.
QString AtAngle(double value, double degrees)
{
    return QStringLiteral("%1 bei W = %2°").arg(Number(value), Number(degrees));
}

} // namespace

CurveComparison::CurveComparison(QMenu* curvesMenu, std::function<std::optional<PlotRunInput>()> shown,
                                 PictureModel* model, QWidget* window)
    : QObject(window), shown(std::move(shown)), window(window), model(model), measuring(new BackgroundJob(window))
{
    connect(measuring, &BackgroundJob::finished, this, &CurveComparison::MeasuringDone);
    PinAction = MakeNamed<QAction>("PinAction", QStringLiteral("&Festhalten"), this);
    PinAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    PinsMenu = MakeNamed<QMenu>("PinsMenu", QStringLiteral("Fest&gehaltene Kurven"), window);
    FamilyAction = MakeNamed<QAction>("FamilyAction", QStringLiteral("Kurvensc&har …"), this);
    MeasureAction = MakeNamed<QAction>("MeasureAction", QStringLiteral("Kurven&daten …"), this);
    curvesMenu->addSeparator();
    curvesMenu->addAction(PinAction);
    curvesMenu->addMenu(PinsMenu);
    curvesMenu->addAction(FamilyAction);
    curvesMenu->addAction(MeasureAction);
    // The shortcut works wherever the focus is in the window.
    window->addAction(PinAction);
    UpdateActions();

    connect(this, &CurveComparison::changed, this, &CurveComparison::UpdateActions);
    connect(PinsMenu, &QMenu::aboutToShow, this, &CurveComparison::FillPinsMenu);
    connect(PinAction, &QAction::triggered, this, &CurveComparison::PinShown);
    connect(FamilyAction, &QAction::triggered, this, &CurveComparison::AskFamily);
    connect(MeasureAction, &QAction::triggered, this, &CurveComparison::ShowMeasures);
}

// A measuring still running is cancelled first: it writes into this object.
CurveComparison::~CurveComparison()
{
    delete measuring;
}

// With all pins taken the shortcut does nothing either; with none there is nothing to remove.
void CurveComparison::UpdateActions()
{
    PinAction->setEnabled(Pins().size() < MaxPins);
    PinsMenu->setEnabled(!Pins().empty());
}

const std::vector<PinnedCurve>& CurveComparison::Pins() const
{
    return model->Pins();
}

const CurveFamily& CurveComparison::Family() const
{
    return model->Family();
}

void CurveComparison::PinShown()
{
    const std::optional<PlotRunInput> run = shown();
    std::vector<PinnedCurve> pins = Pins();
    if (!run || pins.size() >= MaxPins)
        return;
    PinnedCurve pin;
    pin.formula = run->formula;
    pin.lower = run->lower;
    pin.upper = run->upper;
    pin.param = run->paramValue.value_or(0.0);
    pin.step = run->step;
    pin.negative = run->negative;
    pin.colour = FreeColour(pins);
    pins.push_back(std::move(pin));
    model->SetPins(std::move(pins));
    emit changed();
}

void CurveComparison::RemovePin(std::size_t index)
{
    std::vector<PinnedCurve> pins = Pins();
    if (index >= pins.size())
        return;
    pins.erase(pins.begin() + std::ptrdiff_t(index));
    model->SetPins(std::move(pins));
    emit changed();
}

void CurveComparison::RemoveAllPins()
{
    model->SetPins({});
    emit changed();
}

void CurveComparison::SetFamily(const CurveFamily& newFamily)
{
    CurveFamily family = newFamily;
    family.count = std::clamp(family.count, 0, MaxFamilyCurves);
    model->SetFamily(family);
    emit changed();
}

void CurveComparison::FillPinsMenu()
{
    PinsMenu->clear();
    const std::vector<PinnedCurve>& pins = Pins();
    for (std::size_t i = 0; i < pins.size(); ++i) {
        QPixmap swatch(SwatchSize, SwatchSize);
        swatch.fill(ColourOf(pins[i].colour));
        // Numbered from 1, which is the entry's key as well.
        QAction* remove =
            PinsMenu->addAction(QIcon(swatch), QStringLiteral("&%1  Entfernen: ").arg(i + 1) + PinText(pins[i]));
        remove->setObjectName(QStringLiteral("RemovePinAction%1").arg(i + 1));
        connect(remove, &QAction::triggered, this, [this, i] { RemovePin(i); });
    }
    PinsMenu->addSeparator();
    QAction* all = PinsMenu->addAction(QStringLiteral("&Alle entfernen"));
    all->setObjectName(QStringLiteral("RemoveAllPinsAction"));
    connect(all, &QAction::triggered, this, &CurveComparison::RemoveAllPins);
}

void CurveComparison::AskFamily()
{
    auto* dialog = MakeNamed<QDialog>("FamilyDialog", window);
    dialog->setWindowTitle(QStringLiteral("Kurvenschar"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* shownBox = MakeNamed<QCheckBox>("FamilyShown", QStringLiteral("Kurvenschar &zeichnen"));
    const CurveFamily& family = Family();
    shownBox->setChecked(family.count > 0);
    // Spin boxes take only numbers in their range: nothing typed there can make a bad family.
    const auto bound = [&](const char* name, double value) {
        auto* box = MakeNamed<DecimalPointSpinBox>(name, nullptr);
        box->setRange(-FamilyBound, FamilyBound);
        box->setDecimals(FamilyDecimals);
        box->setSingleStep(0.1);
        box->setValue(value);
        return box;
    };
    QDoubleSpinBox* first = bound("FamilyFrom", family.count > 0 ? family.first : 0.0);
    QDoubleSpinBox* last = bound("FamilyTo", family.count > 0 ? family.last : 2.0);
    auto* count = MakeNamed<QSpinBox>("FamilyCount");
    count->setRange(1, MaxFamilyCurves);
    count->setValue(family.count > 0 ? family.count : 10);
    auto* form = new QFormLayout;
    form->addRow(shownBox);
    form->addRow(QStringLiteral("P &von"), first);
    form->addRow(QStringLiteral("&bis"), last);
    form->addRow(QStringLiteral("&Anzahl der Kurven (bis %1)").arg(MaxFamilyCurves), count);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Die Formel aus dem Formelfeld, mit Bereich, Abtastung und\n"
                                                "negativen Radien wie gezeigt, für gleichmäßig verteilte P.")));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, this, [this, shownBox, first, last, count] {
        SetFamily({first->value(), last->value(), shownBox->isChecked() ? count->value() : 0});
    });
    dialog->open();
}

void CurveComparison::ShowMeasures()
{
    if (const std::optional<PlotRunInput> run = shown())
        Measure(*run);
}

void CurveComparison::Measure(const PlotRunInput& run)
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

void CurveComparison::MeasuringDone()
{
    MeasureAction->setEnabled(true);
    if (!measured.abandoned)
        ShowMeasureDialog(measuredRun, measured);
}

void CurveComparison::ShowMeasureDialog(const PlotRunInput& run, const CurveMeasuring& measuring)
{
    const CurveMeasures& m = measuring.measures;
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
    row("DataMax", QStringLiteral("R max"), m.drawn > 0 ? AtAngle(m.maxRadius, m.maxDegrees) : QStringLiteral("—"));
    row("DataMin", QStringLiteral("R min"), m.drawn > 0 ? AtAngle(m.minRadius, m.minDegrees) : QStringLiteral("—"));
    row("DataStretches", QStringLiteral("Gezeichnete Stücke"), Count(m.stretches));
    row("DataArea", QStringLiteral("Fläche (½∫R² dW)"), Number(m.area));
    row("DataLength", QStringLiteral("Bogenlänge"), Number(m.length));
    row("DataCloses", QStringLiteral("Geschlossen"),
        m.closes ? QStringLiteral("ja (Anfang und Ende weniger als ein Pixel auseinander)") : QStringLiteral("nein"));
    if (!measuring.fault.empty())
        row("DataFault", QStringLiteral("Abbruch"),
            QString::fromStdString(measuring.fault) + QStringLiteral(" (gezählt bis dahin)"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->open();
}
