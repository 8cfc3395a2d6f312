// Pins and family in the window; the drawing is the plotting run's.
#include "window/comparison.h"

#include "cp1252/cp1252.h"
#include "window/controls.h"
#include "window/session.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString PinsKey = QStringLiteral("session/pins");
const QString FamilyFirstKey = QStringLiteral("session/familyFrom");
const QString FamilyLastKey = QStringLiteral("session/familyTo");
const QString FamilyCountKey = QStringLiteral("session/familyCount");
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

CurveComparison::CurveComparison(QMenu* curvesMenu, std::function<std::optional<PlotRunInput>()> shown,
                                 Session* session, QWidget* window)
    : QObject(window), shown(std::move(shown)), window(window)
{
    PinAction = MakeNamed<QAction>("PinAction", QStringLiteral("&Festhalten"), this);
    PinAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    PinsMenu = MakeNamed<QMenu>("PinsMenu", QStringLiteral("Fest&gehaltene Kurven"), window);
    FamilyAction = MakeNamed<QAction>("FamilyAction", QStringLiteral("Kurvensc&har …"), this);
    curvesMenu->addSeparator();
    curvesMenu->addAction(PinAction);
    curvesMenu->addMenu(PinsMenu);
    curvesMenu->addAction(FamilyAction);
    // The shortcut works wherever the focus is in the window.
    window->addAction(PinAction);
    UpdateActions();

    connect(this, &CurveComparison::changed, this, &CurveComparison::UpdateActions);
    connect(PinsMenu, &QMenu::aboutToShow, this, &CurveComparison::FillPinsMenu);
    connect(PinAction, &QAction::triggered, this, &CurveComparison::PinShown);
    connect(FamilyAction, &QAction::triggered, this, &CurveComparison::AskFamily);
    if (session)
        connect(session, &Session::restored, this, &CurveComparison::Restore);
}

// With all pins taken the shortcut does nothing either; with none there is nothing to remove.
void CurveComparison::UpdateActions()
{
    PinAction->setEnabled(pins.size() < MaxPins);
    PinsMenu->setEnabled(!pins.empty());
}

void CurveComparison::Apply(PlotRunInput& input) const
{
    input.pins = pins;
    input.family = family;
}

void CurveComparison::PinShown()
{
    const std::optional<PlotRunInput> run = shown();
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
    emit changed();
}

void CurveComparison::RemovePin(std::size_t index)
{
    if (index >= pins.size())
        return;
    pins.erase(pins.begin() + std::ptrdiff_t(index));
    emit changed();
}

void CurveComparison::RemoveAllPins()
{
    pins.clear();
    emit changed();
}

void CurveComparison::SetFamily(const CurveFamily& newFamily)
{
    family = newFamily;
    family.count = std::clamp(family.count, 0, MaxFamilyCurves);
    emit changed();
}

void CurveComparison::FillPinsMenu()
{
    PinsMenu->clear();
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

void CurveComparison::Save() const
{
    QSettings settings;
    settings.beginWriteArray(PinsKey, int(pins.size()));
    for (std::size_t i = 0; i < pins.size(); ++i) {
        settings.setArrayIndex(int(i));
        settings.setValue("formula", QString::fromStdString(Cp1252ToUtf8(pins[i].formula)));
        settings.setValue("from", QString::fromStdString(Cp1252ToUtf8(pins[i].lower)));
        settings.setValue("to", QString::fromStdString(Cp1252ToUtf8(pins[i].upper)));
        settings.setValue("p", pins[i].param);
        settings.setValue("step", pins[i].step);
        settings.setValue("mirror", pins[i].negative == NegativeRadii::Mirror);
        settings.setValue("colour", int(pins[i].colour));
    }
    settings.endArray();
    settings.setValue(FamilyFirstKey, family.first);
    settings.setValue(FamilyLastKey, family.last);
    settings.setValue(FamilyCountKey, family.count);
}

void CurveComparison::Restore()
{
    QSettings settings;
    pins.clear();
    const int count = std::min(settings.beginReadArray(PinsKey), int(MaxPins));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        if (!settings.contains("formula"))
            continue;
        PinnedCurve pin;
        pin.formula = Utf8ToCp1252(settings.value("formula").toString().toStdString());
        pin.lower = Utf8ToCp1252(settings.value("from", "0").toString().toStdString());
        pin.upper = Utf8ToCp1252(settings.value("to", "360").toString().toStdString());
        pin.param = settings.value("p", 1.0).toDouble();
        pin.step = settings.value("step", 1.0).toDouble();
        pin.negative = settings.value("mirror", false).toBool() ? NegativeRadii::Mirror : NegativeRadii::Skip;
        pin.colour = TColor(settings.value("colour", int(PinColour(std::size_t(i)))).toInt());
        // Values edited by hand into nothing drawable are left out.
        if (std::isfinite(pin.param) && pin.step > 0)
            pins.push_back(std::move(pin));
    }
    settings.endArray();
    family.first = settings.value(FamilyFirstKey, 0.0).toDouble();
    family.last = settings.value(FamilyLastKey, 1.0).toDouble();
    family.count = std::clamp(settings.value(FamilyCountKey, 0).toInt(), 0, MaxFamilyCurves);
    if (!std::isfinite(family.first) || !std::isfinite(family.last))
        family.count = 0;
}
