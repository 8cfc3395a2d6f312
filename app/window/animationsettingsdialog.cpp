/*
 * Edits an AnimationSettings value in a form of four fields: P from, P to, the tick interval and
 * the loop mode, each filled from the settings passed in. Settings reads the fields back into a
 * fresh AnimationSettings, so any member the form does not show keeps its default-constructed
 * value. The mode list and Modes share one order, so a combo index maps to a mode in both
 * directions. accept lets the dialog close only when AnimationSettingsValid approves what Settings
 * returns.
 */
#include "window/animationsettingsdialog.h"

#include "window/controls.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

const QString Title = QStringLiteral("Animation einstellen");
// Both P fields allow -1e6 to 1e6 with two decimals, so a value from settings outside that range
// is clamped when it is set.
constexpr double PLimit = 1e6;
constexpr int PDecimals = 2;

// The loop modes in the order of the list.
constexpr AnimationMode Modes[] = {AnimationMode::Bounce, AnimationMode::Restart, AnimationMode::Once};
// Must keep the count and order of Modes: combo index i stands for Modes[i].
const char* const ModeTexts[] = {"Hin und zurück", "Immer wieder von vorn", "Einmal"};

// The decimal point whatever the locale, as everywhere in the window.
QDoubleSpinBox* MakePField(double value, QWidget* parent)
{
    auto* field = new DecimalPointSpinBox(parent);
    field->setRange(-PLimit, PLimit);
    field->setDecimals(PDecimals);
    field->setValue(value);
    return field;
}

} // namespace

AnimationSettingsDialog::AnimationSettingsDialog(const AnimationSettings& settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Title);
    PFrom = MakePField(settings.pFrom, this);
    PFrom->setObjectName(QStringLiteral("PFrom"));
    PTo = MakePField(settings.pTo, this);
    PTo->setObjectName(QStringLiteral("PTo"));
    Interval = new QSpinBox(this);
    Interval->setObjectName(QStringLiteral("Interval"));
    Interval->setRange(MinAnimationIntervalMs, MaxAnimationIntervalMs);
    Interval->setSuffix(QStringLiteral(" ms"));
    Interval->setValue(settings.intervalMs);
    Mode = new QComboBox(this);
    Mode->setObjectName(QStringLiteral("Mode"));
    for (const char* text : ModeTexts)
        Mode->addItem(QString::fromUtf8(text));
    // The index of settings.mode within Modes selects the entry; for example, Restart gives index
    // 1.
    Mode->setCurrentIndex(int(std::find(std::begin(Modes), std::end(Modes), settings.mode) - std::begin(Modes)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("P von:"), PFrom);
    form->addRow(QStringLiteral("P bis:"), PTo);
    form->addRow(QStringLiteral("Takt:"), Interval);
    form->addRow(QStringLiteral("Ablauf:"), Mode);
    form->addRow(buttons);
}

AnimationSettings AnimationSettingsDialog::Settings() const
{
    AnimationSettings settings;
    settings.pFrom = PFrom->value();
    settings.pTo = PTo->value();
    settings.intervalMs = Interval->value();
    // currentIndex is -1 when the combo has no current item; clamping it to 0 reads Bounce instead
    // of indexing before the array.
    settings.mode = Modes[std::max(Mode->currentIndex(), 0)];
    return settings;
}

void AnimationSettingsDialog::accept()
{
    if (!AnimationSettingsValid(Settings())) {
        auto* box = new QMessageBox(QMessageBox::Warning, Title,
                                    QStringLiteral("„P von“ muss kleiner sein als „P bis“."), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() does not block, and the box deletes itself when closed; accept returns without
        // calling QDialog::accept, so the dialog stays open with the user's values.
        box->open();
        PFrom->setFocus();
        return;
    }
    QDialog::accept();
}
