// wheelchoice: the wheel's zoom about the mouse, as an entry of "Ansicht" kept in the settings.
#include "window/wheelchoice.h"

#include "window/controls.h"
#include "window/plotrunner.h"

#include <QMenu>
#include <QSettings>

namespace {

const QString WheelAboutMouseKey = QStringLiteral("view/wheelAboutMouse");

} // namespace

WheelChoice::WheelChoice(PlotRunner* runner, QMenu* viewMenu, QAction* after, QObject* parent) : QObject(parent)
{
    WheelAboutMouseAction =
        MakeNamed<QAction>("WheelAboutMouseAction", QStringLiteral("Mausrad zoomt um den &Mauszeiger"), this);
    WheelAboutMouseAction->setCheckable(true);
    // Reads the kept choice, which is off when the key is absent. It is set before the toggled
    // connection exists, so start-up rewrites nothing.
    WheelAboutMouseAction->setChecked(QSettings().value(WheelAboutMouseKey, false).toBool());
    runner->SetWheelAboutMouse(WheelAboutMouseAction->isChecked());
    const QList<QAction*> entries = viewMenu->actions();
    const auto at = entries.indexOf(after);
    // Inserts before the entry that follows after. A null position appends, which covers both
    // after being missing and after being last.
    viewMenu->insertAction(at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr, WheelAboutMouseAction);
    // Each toggle reaches the runner and is written to the settings at once.
    connect(WheelAboutMouseAction, &QAction::toggled, this, [runner](bool on) {
        runner->SetWheelAboutMouse(on);
        QSettings().setValue(WheelAboutMouseKey, on);
    });
}
