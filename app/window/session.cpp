// The last session in QSettings under the application's organisation and name.
#include "window/session.h"

#include "window/owncurves.h"
#include "window/usortier.h"

#include <QSettings>
#include <cmath>

namespace {

const QString FormulaKey = QStringLiteral("session/formula");
const QString LowerKey = QStringLiteral("session/from");
const QString UpperKey = QStringLiteral("session/to");
const QString ParamKey = QStringLiteral("session/p");
const QString StepKey = QStringLiteral("session/step");
const QString ZoomKey = QStringLiteral("session/zoom");
const QString GridKey = QStringLiteral("session/grid");
const QString RotateKey = QStringLiteral("session/rotate");
const QString EntryKey = QStringLiteral("session/entry");
const QString EntryOwnKey = QStringLiteral("session/entryOwn");
const QString AnimationFromKey = QStringLiteral("session/animationFrom");
const QString AnimationToKey = QStringLiteral("session/animationTo");
const QString AnimationIntervalKey = QStringLiteral("session/animationInterval");
const QString AnimationModeKey = QStringLiteral("session/animationMode");
const QString RestoreAtStartKey = QStringLiteral("settings/restoreSessionAtStart");

} // namespace

Session::Session(Tfsortier* window) : QObject(window), window(window)
{
    RestoreAction = MakeNamed<QAction>("RestoreSessionAction", QStringLiteral("Letzte Sitzung wiederherstellen"), this);
    RestoreAtStartAction =
        MakeNamed<QAction>("RestoreAtStartAction", QStringLiteral("Beim Start letzte Sitzung wiederherstellen"), this);
    RestoreAtStartAction->setCheckable(true);
    RestoreAtStartAction->setChecked(QSettings().value(RestoreAtStartKey, false).toBool());
    QMenu* menu = window->FileMenu();
    QAction* last = menu->actions().isEmpty() ? nullptr : menu->actions().last();
    menu->insertActions(last, {RestoreAction, RestoreAtStartAction});
    menu->insertSeparator(last);

    connect(menu, &QMenu::aboutToShow, this, [this] { RestoreAction->setEnabled(QSettings().contains(FormulaKey)); });
    connect(RestoreAction, &QAction::triggered, this, &Session::Restore);
    connect(RestoreAtStartAction, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(RestoreAtStartKey, on); });
}

void Session::Save() const
{
    QSettings settings;
    settings.setValue(FormulaKey, window->E7->text());
    settings.setValue(LowerKey, window->E5->text());
    settings.setValue(UpperKey, window->E6->text());
    settings.setValue(ParamKey, window->E8->text());
    settings.setValue(StepKey, window->Rx10->value());
    settings.setValue(ZoomKey, ZoomFactor);
    settings.setValue(GridKey, window->CB6->isChecked());
    settings.setValue(RotateKey, window->CB7->isChecked());
    const QListWidgetItem* entry = window->LB7->currentItem();
    const bool selected = entry && entry->isSelected();
    settings.setValue(EntryKey, selected ? entry->text() : QString());
    settings.setValue(EntryOwnKey, selected && OwnCurves::IsOwn(entry));
    settings.setValue(AnimationFromKey, window->Animation.pFrom);
    settings.setValue(AnimationToKey, window->Animation.pTo);
    settings.setValue(AnimationIntervalKey, window->Animation.intervalMs);
    settings.setValue(AnimationModeKey, int(window->Animation.mode));
}

void Session::RestoreAnimation(const QSettings& settings)
{
    AnimationSettings animation;
    animation.pFrom = settings.value(AnimationFromKey, animation.pFrom).toDouble();
    animation.pTo = settings.value(AnimationToKey, animation.pTo).toDouble();
    animation.intervalMs = settings.value(AnimationIntervalKey, animation.intervalMs).toInt();
    const int mode = settings.value(AnimationModeKey, int(animation.mode)).toInt();
    // Settings edited by hand into something the animation cannot run are left as they are.
    if (!AnimationSettingsValid(animation) || mode < int(AnimationMode::Bounce) || mode > int(AnimationMode::Once))
        return;
    animation.mode = AnimationMode(mode);
    window->ApplyAnimationSettings(animation);
}

bool Session::Restore()
{
    const QSettings settings;
    if (!settings.contains(FormulaKey))
        return false;
    window->E7->setText(settings.value(FormulaKey).toString());
    window->E5->setText(settings.value(LowerKey).toString());
    window->E6->setText(settings.value(UpperKey).toString());
    window->E8->setText(settings.value(ParamKey).toString());
    window->Rx10->setValue(settings.value(StepKey, window->Rx10->value()).toDouble());
    // A zoom edited by hand into nothing usable is left as it is.
    const double zoom = settings.value(ZoomKey, ZoomFactor).toDouble();
    if (std::isfinite(zoom) && zoom > 0)
        ZoomFactor = zoom;
    window->CB6->setChecked(settings.value(GridKey, true).toBool());
    window->CB7->setChecked(settings.value(RotateKey, false).toBool());
    RestoreAnimation(settings);

    const QString entry = settings.value(EntryKey).toString();
    const bool entryOwn = settings.value(EntryOwnKey, false).toBool();
    window->LB7->clearSelection();
    for (int row = 0; !entry.isEmpty() && row < window->LB7->count(); ++row) {
        const QListWidgetItem* item = window->LB7->item(row);
        if (item->text() == entry && OwnCurves::IsOwn(item) == entryOwn)
            window->LB7->setCurrentRow(row);
    }
    window->PB6P();
    return true;
}

void Session::RestoreAtStartIfWanted()
{
    if (RestoreAtStartAction->isChecked())
        Restore();
}
