// Pins and family in the window; the drawing is the plotting run's.
#include "window/comparison.h"

#include "cp1252/cp1252.h"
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

} // namespace

const QString CurveComparison::AllPinsTakenText =
    QStringLiteral("Höchstens %1 festgehaltene Kurven: erst eine unter „Kurven → Festgehaltene Kurven“ entfernen.")
        .arg(MaxPins);

CurveComparison::CurveComparison(QMenu* curvesMenu, std::function<std::optional<PlotRunInput>()> shownInput,
                                 PictureModel* pictureModel, QWidget* mainWindow)
    : QObject(mainWindow), shown(std::move(shownInput)), window(mainWindow), model(pictureModel)
{
    PinAction = MakeNamed<QAction>("PinAction", QStringLiteral("&Festhalten"), this);
    PinAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    PinsMenu = MakeNamed<QMenu>("PinsMenu", QStringLiteral("Fest&gehaltene Kurven"), mainWindow);
    FamilyAction = MakeNamed<QAction>("FamilyAction", QStringLiteral("Kurvensc&har …"), this);
    curvesMenu->addSeparator();
    curvesMenu->addAction(PinAction);
    curvesMenu->addMenu(PinsMenu);
    curvesMenu->addAction(FamilyAction);
    // The shortcut works wherever the focus is in the window.
    mainWindow->addAction(PinAction);
    UpdateActions();

    // Pins and family also change when the session brings them back into the model.
    connect(model, &PictureModel::changed, this, [this](PictureChange what) {
        if (what == PictureChange::Comparison) {
            UpdateActions();
            KeepAsked();
        }
    });
    KeepAsked();
    connect(PinsMenu, &QMenu::aboutToShow, this, &CurveComparison::FillPinsMenu);
    connect(PinAction, &QAction::triggered, this, &CurveComparison::PinShown);
    connect(FamilyAction, &QAction::triggered, this, &CurveComparison::AskFamily);
}

// With none there is nothing to remove. With all pins taken "Festhalten" stays, to say why it
// pins nothing.
void CurveComparison::UpdateActions()
{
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
    if (pins.size() >= MaxPins) {
        emit told(AllPinsTakenText);
        return;
    }
    if (!run)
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

void CurveComparison::KeepAsked()
{
    if (Family().count > 0)
        asked = Family();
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
    shownBox->setChecked(Family().count > 0);
    // Spin boxes take only numbers in their range: nothing typed there can make a bad family.
    const auto bound = [&](const char* name, double value) {
        auto* box = MakeNamed<DecimalPointSpinBox>(name, nullptr);
        box->setRange(-FamilyBound, FamilyBound);
        box->setDecimals(FamilyDecimals);
        box->setSingleStep(0.1);
        box->setValue(value);
        return box;
    };
    QDoubleSpinBox* first = bound("FamilyFrom", asked.first);
    QDoubleSpinBox* last = bound("FamilyTo", asked.last);
    auto* count = MakeNamed<QSpinBox>("FamilyCount");
    count->setRange(1, MaxFamilyCurves);
    count->setValue(asked.count);
    // As the boxes show them: a value with more decimals than they show counts as unchanged.
    const CurveFamily shownValues{first->value(), last->value(), count->value()};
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
    connect(dialog, &QDialog::accepted, this, [this, shownBox, first, last, count, shownValues] {
        const CurveFamily typed{first->value(), last->value(), count->value()};
        // Values changed and confirmed are meant to be drawn.
        if (typed.first != shownValues.first || typed.last != shownValues.last || typed.count != shownValues.count)
            shownBox->setChecked(true);
        asked = typed;
        SetFamily({typed.first, typed.last, shownBox->isChecked() ? typed.count : 0});
    });
    dialog->open();
}
